// The installed wave flower's animations: a touch while it appears bursts it at once, and its
// state machine keeps its timings with the animations switched off.
#include "Code/Actors/Flower.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"
#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

namespace {

// Past a duration, whatever the clock's rounding.
constexpr double EPSILON = 1e-6;

// Holds a loaded flower whose clock is myNow, so a test moves time by adding to it and then
// calling Step.
class FlowerTest : public WorldTests::RecordedThingFixture {
protected:
    // The base sets up first because loading the flower needs what it provides, and the animations
    // are switched on before the load.
    void SetUp() override
    {
        RecordedThingFixture::SetUp();
        myOptions.SetBool("Debug", 6, true);
        myFlower = std::make_unique<Cage>([this] { return myNow; });
        myFlower->Load();
    }
    // The flower is released before the base takes down what it was loaded with.
    void TearDown() override
    {
        myFlower.reset();
        RecordedThingFixture::TearDown();
    }

    float TargetWeight(const int32_t id) const
    {
        const AnimSystem::ListController::State* state = myFlower->GetListController()->FindState(id);
        EXPECT_NE(state, nullptr) << id;
        // A failed EXPECT does not stop the test, so a missing state gives -1, which matches no
        // weight expected here, instead of being dereferenced.
        return state ? state->myTargetWeight : -1.0f;
    }

    double myNow = 10.0;
    std::unique_ptr<Cage> myFlower;
};

TEST_F(FlowerTest, ATouchWhileAppearingBurstsAtOnce)
{
    ASSERT_NE(myFlower->GetListController(), nullptr);
    myFlower->PlayAnim(Cage::APPEARING, false);
    EXPECT_FLOAT_EQ(TargetWeight(0), 1.0f);
    // Half of the one second that appearing lasts, so the burst has to cut it short.
    myNow += 0.5;
    myFlower->Step();
    EXPECT_EQ(myFlower->myState, Cage::APPEARING);
    myFlower->PlayAnim(Cage::BURSTING, false);
    EXPECT_EQ(myFlower->myState, Cage::BURSTING);
    EXPECT_EQ(myFlower->myAnimation, 2);
    EXPECT_FLOAT_EQ(TargetWeight(2), 1.0f);
    // Animation 0 has to fade out as 2 comes in, or the two would stay blended.
    EXPECT_FLOAT_EQ(TargetWeight(0), 0.0f);
}

TEST_F(FlowerTest, TheStatesFollowTheirDurationsWithOrWithoutAnimations)
{
    for (const bool animations : { true, false }) {
        myOptions.SetBool("Debug", 6, animations);
        // The first pass ends with the flower hidden, so the second has to show it again.
        myFlower->ForceVisible(true);
        myFlower->PlayAnim(Cage::APPEARING, false);
        // Each time is added to the one before. Appearing ends just past 0.99 + 0.01 = 1 s, and
        // idling has no end of its own, as the further 100 s show.
        const struct {
            double myAfter;
            int16_t myState;
        } steps[] = {
            { 0.99, Cage::APPEARING }, { 0.01 + EPSILON, Cage::IDLE }, { 100.0, Cage::IDLE },
        };
        for (const auto& step : steps) {
            myNow += step.myAfter;
            myFlower->Step();
            EXPECT_EQ(myFlower->myState, step.myState) << animations << " after " << step.myAfter;
        }
        myFlower->PlayAnim(Cage::BURSTING, false);
        // Bursting lasts 0.9 s, closing 0.2 and wilting 0.1. Each state is timed from the step
        // that entered it, so the last two entries stop just short of 0.1 s of wilting and then
        // just past it.
        const struct {
            double myAfter;
            int16_t myState;
        } burst[] = {
            { 0.89, Cage::BURSTING }, { 0.01 + EPSILON, Cage::CLOSING }, { 0.2 + EPSILON, Cage::WILTING },
            { 0.1 - EPSILON, Cage::WILTING }, { 2.0 * EPSILON, Cage::HIDDEN },
        };
        for (const auto& step : burst) {
            myNow += step.myAfter;
            myFlower->Step();
            EXPECT_EQ(myFlower->myState, step.myState) << animations << " after " << step.myAfter;
        }
        EXPECT_FALSE(myFlower->IsShowAllowed());
    }
}

// This flower is never loaded and so has no list controller; PlayAnim then has to leave both the
// state and the animation number as they were.
TEST_F(FlowerTest, WithoutAListControllerNothingChanges)
{
    Cage bare([this] { return myNow; });
    bare.PlayAnim(Cage::BURSTING, false);
    EXPECT_EQ(bare.myState, Cage::HIDDEN);
    EXPECT_EQ(bare.myAnimation, 0);
}

} // namespace
