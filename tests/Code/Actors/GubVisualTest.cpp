// The player's model each frame: the animation asked of it, the multiplier billboard over it,
// the flicker while recovering and the players' switch; drawn from the installed characters.
#include "Code/Actors/Gub.h"
#include "Code/World/Entity.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Physics.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"
#include "tests/Code/World/CarFixture.h"
#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace WorldTests;

namespace {

// Drives Gub::UpdateVisual by hand and checks what each call leaves behind: the animation's number
// with the target weights and speeds in its list controller, the multiplier billboards, and
// whether the model shows. SetUp writes the options first and then loads one Gub, so a test starts
// with no animation forced and the round in PLAYING. The tests change the Gub's fields, its body
// or an option, call UpdateVisual and read the result back through State, GetMultiplierBillboard
// or IsVisible.
class GubVisualTest : public RecordedThingFixture {
protected:
    void SetUp() override
    {
        RecordedThingFixture::SetUp();
        myOptions.SetBool("Debug", 6, true);
        myOptions.SetBool("Gub", 14, true);
        myOptions.SetBool("Gub", 20, true);
        myOptions.SetInt("Gub", 1, -1);
        myOptions.SetInt("Gub", 5, 9);
        myOptions.SetFloat("Gub", 2, 0.5f);
        myOptions.SetFloat("Gub", 8, 0.25f);
        myOptions.SetFloat("PhysicsConsts_Sizes", 1, 8.0f);
        myOptions.SetFloat("Car", 1, 1.0f);
        myGub = std::make_unique<Gub>();
        myGub->myModelPath = "assets/Characters/Gubbo";
        myGub->myIsAnimatedMesh = true;
        myGub->Load();
    }
    void TearDown() override
    {
        // The Gub goes before the base fixture is torn down, the reverse of the order in SetUp.
        myGub.reset();
        RecordedThingFixture::TearDown();
    }

    // An unknown id fails the test but still returns a static default state, so the caller's
    // comparisons go on without a null pointer.
    const AnimSystem::ListController::State& State(const int32_t id) const
    {
        const AnimSystem::ListController::State* const state = myGub->GetListController()->FindState(id);
        EXPECT_NE(state, nullptr) << id;
        static const AnimSystem::ListController::State none;
        return state ? *state : none;
    }

    RoundStateScope myRound { RoundStateValue::PLAYING };
    std::unique_ptr<Gub> myGub;
};

// The rows give the precedence: the option beats the session's pose, that beats the round's end,
// and the body's state comes last. Row two sets them all and gets 11; row three drops the option
// and gets 3.
TEST_F(GubVisualTest, TheAnimationIsTheForcedOneThePoseTheRoundsEndOrTheBodys)
{
    ASSERT_NE(myGub->GetListController(), nullptr);
    const struct {
        const char* what;
        int option;
        uint8_t forcedPose;
        uint8_t roundEnd;
        uint8_t won;
        int32_t bodyState;
        int32_t expected;
    } cases[] = {
        { "the body's", -1, 0, 0, 0, PhysicsBody::ANIM_STUNNED, 6 },
        { "the option's", 11, 1, 1, 1, PhysicsBody::ANIM_STUNNED, 11 },
        { "the session's pose", -1, 1, 1, 1, PhysicsBody::ANIM_STUNNED, 3 },
        { "won", -1, 0, 1, 1, PhysicsBody::ANIM_STUNNED, 7 },
        { "lost", -1, 0, 1, 0, PhysicsBody::ANIM_STUNNED, 8 },
        { "caught", -1, 0, 0, 0, PhysicsBody::ANIM_CAUGHT, 12 },
    };
    for (const auto& c : cases) {
        myOptions.SetInt("Gub", 1, c.option);
        myGub->myForcedPose = c.forcedPose;
        myGub->myRoundEndPose = c.roundEnd;
        myGub->myRoundEndWon = c.won;
        myGub->GetBody().myAnimState = c.bodyState;
        const int32_t previous = myGub->myAnimation;
        myGub->UpdateVisual();
        EXPECT_EQ(myGub->myAnimation, c.expected) << c.what;
        EXPECT_EQ(State(c.expected).myTargetWeight, 1.0f) << c.what;
        // When the animation stays the same its weight has to remain 1, so only a replaced one is
        // expected to fade to 0.
        if (previous != c.expected) {
            EXPECT_EQ(State(previous).myTargetWeight, 0.0f) << c.what;
        }
    }
}

TEST_F(GubVisualTest, TheRunPlaysAtTheHorizontalSpeedAndChangesBlendAtTheBodysRate)
{
    PhysicsBody& body = myGub->GetBody();
    body.myAnimState = PhysicsBody::ANIM_MOVING;
    // The vertical 100 must not count: with it the length would be about 100.1 and the speed about
    // 50.
    body.myVelocity = Vector(3, 4, 100);
    body.myAnimSpeed = 2.0f;
    myGub->UpdateVisual();
    // |(3, 4)| x 0.5.
    EXPECT_FLOAT_EQ(State(0).myTargetSpeed, 2.5f);
    body.myAnimState = PhysicsBody::ANIM_FALLING;
    myGub->UpdateVisual();
    // Leaving the run still sets its level from the speed; the new one plays at level 1.
    EXPECT_EQ(State(0).myTargetWeight, 0.0f);
    EXPECT_EQ(State(3).myTargetWeight, 1.0f);
    EXPECT_FLOAT_EQ(State(3).myTargetSpeed, 2.5f);
    // Falling is already current when this update begins, so its speed drops from 2.5 to 1.
    myGub->UpdateVisual();
    EXPECT_FLOAT_EQ(State(3).myTargetSpeed, 1.0f);
}

TEST_F(GubVisualTest, OnlyTheCurrentMultipliersBillboardShowsAboveTheModel)
{
    myGub->SetPosition(Vector(100, 200, 30));
    // Multiplier 1 has no billboard, so the last pass expects all eight hidden, the one for 9
    // included.
    for (const int32_t multiplier : { 4, 9, 1 }) {
        myGub->myMultiplier = multiplier;
        myGub->UpdateVisual();
        for (int32_t i = 2; i <= 9; ++i) {
            Thing* const billboard = myGub->GetMultiplierBillboard(i);
            ASSERT_NE(billboard, nullptr);
            const bool shown = i == multiplier;
            EXPECT_EQ(billboard->IsShowAllowed() && billboard->IsVisible(), shown) << multiplier << " " << i;
            ExpectNear(billboard->GetScale(), myGub->GetScale() * 0.7f, 1e-6f);
            if (shown) {
                // Three scene units above the model's entity.
                Vector above = GameToScene(Vector(100, 200, 30)) + myGub->myModelOffset;
                above.z -= 3.0f;
                ExpectNear(billboard->GetPosition(), SceneToGame(above), 1e-3f);
            }
        }
    }
    // Outside the round's states nothing changes.
    myGub->myMultiplier = 5;
    // The pass at multiplier 1 left billboard 5 hidden, so it would show now if this update still
    // acted.
    myRound.Set(RoundStateValue::LOBBY);
    myGub->UpdateVisual();
    EXPECT_FALSE(myGub->GetMultiplierBillboard(5)->IsShowAllowed());
}

TEST_F(GubVisualTest, ARecoveringPlayerFlickersUnlessPausedAndTheSwitchHidesEveryone)
{
    myGub->SetRecovering(true);
    // A fixed seed makes the random flicker the same on every run.
    Maths::CSRand(3);
    int shown = 0;
    for (int frame = 0; frame < 40; ++frame) {
        myGub->UpdateVisual();
        shown += myGub->IsVisible() ? 1 : 0;
    }
    EXPECT_GT(shown, 5);
    EXPECT_LT(shown, 35);
    // The player is still recovering here; the pause alone has to keep the model visible.
    myGub->SetAnimationPaused(true);
    for (int frame = 0; frame < 10; ++frame) {
        myGub->UpdateVisual();
        EXPECT_TRUE(myGub->IsVisible());
    }
    myGub->SetAnimationPaused(false);
    // Recovery ends first, so that a flicker cannot be what hides the model below.
    myGub->SetRecovering(false);
    myOptions.SetBool("Gub", 20, false);
    myGub->UpdateVisual();
    EXPECT_FALSE(myGub->IsVisible());
}

} // namespace
