// How large the installed wave flower, fairy, wizard and hat stand in the scene at the scales they
// load with: the flower a game unit to a model unit, so that its stem is the lift its placement
// gives it; the fairy, which flies far nearer the camera than the players, no wider than a
// player; the wizard a ghost grown as his radius is; and his hat the size of a player's reach.
#include "Code/Actors/Fairy.h"
#include "Code/Actors/Flower.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Actors/ZanwickSpells.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Code/World/GameMaths.h"
#include "Code/World/PhysicsConsts.h"
#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class ModelSizes : public WorldTests::RecordedThingFixture {
protected:
    void SetUp() override
    {
        RecordedThingFixture::SetUp();
        PreferenceLoader::Instance().LoadFile("Config/Preferences");
    }

    // The scene position of the world list's bone (an entity without a component) of that name in
    // the pose the model loads with; false when there is none.
    static bool BoneAt(const std::string& name, Vector& at)
    {
        WorldEnv().MarkAllDirty();
        Vandrel::ElementList bones;
        WorldEnv().Collect(0, bones);
        for (Vandrel::IElement* element : bones) {
            Entity* const entity = dynamic_cast<Entity*>(element);
            if (entity == nullptr || entity->GetName() != name)
                continue;
            const Matrix4& world = *entity->WorldMatrix();
            at = Vector(world.m[3][0], world.m[3][1], world.m[3][2]);
            return true;
        }
        return false;
    }

    // How far the bone of that name stands from the scene point of the thing's position, the
    // foot of its model.
    static float FromFoot(const Thing& thing, const std::string& bone)
    {
        Vector at;
        EXPECT_TRUE(BoneAt(bone, at)) << bone;
        const Vector foot = GameToScene(thing.GetPosition());
        return std::hypot(at.x - foot.x, at.y - foot.y, at.z - foot.z);
    }

    // The head's height over the foot of a ghost of that kind on a level of that type, with its radius.
    static std::pair<float, float> GhostHead(const int32_t kind, const int levelType)
    {
        LevelType::Set(levelType);
        Ghost ghost(nullptr, 0, kind);
        ghost.myHasShadow = false;
        ghost.Load();
        ghost.SetPosition(Vector(450.0f, 450.0f, 0.0f));
        ghost.ForceVisible(true);
        ghost.UpdateVisual();
        const std::pair<float, float> head { FromFoot(ghost, "head"), ghost.GetRadius() };
        LevelType::Set(LevelType::TIMED);
        return head;
    }

    static float Apart(const std::string& a, const std::string& b)
    {
        Vector p, q;
        EXPECT_TRUE(BoneAt(a, p)) << a;
        EXPECT_TRUE(BoneAt(b, q)) << b;
        // Exactly: the vector's own length is the game's table root.
        return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z);
    }
};

// The flower's head stands 13 game units over the foot of its stem: the 13 its placement adds to
// the item height, so that the stem reaches down to there.
TEST_F(ModelSizes, TheFlowersStemIsTheLiftOfItsPlacement)
{
    Cage flower([] { return 0.0; });
    flower.Load();
    // To 5 %: the loader's frames take their scale through the table root.
    EXPECT_NEAR(Apart("head", "stem"), 13.0f * SCENE_SCALE, 0.05f * 13.0f * SCENE_SCALE);
}

// A fairy 400 over the floor is 20 of the camera's 56 scene units nearer it than a player: at no
// more than a player's width it stays a small thing on the screen.
TEST_F(ModelSizes, TheFairyIsNoWiderThanAPlayer)
{
    float player = 0.0f;
    {
        Gub gub;
        gub.myModelPath = "assets/Characters/Gubbo";
        gub.myIsAnimatedMesh = true;
        gub.Load();
        gub.UpdateVisual();
        player = Apart("arm_l", "arm_r");
    }
    ASSERT_GT(player, 0.0f);
    Fairy fairy(nullptr);
    fairy.Load();
    const float wings = Apart("wing_l", "wing_r");
    EXPECT_GT(wings, 0.0f);
    EXPECT_LT(wings, player);
}

// The wizard is drawn as a ghost is for its radius: on his level his head stands as far over his
// feet, to a tenth, as a ghost's over its foot, times his radius over the ghost's.
TEST_F(ModelSizes, TheWizardIsAGhostGrownAsHisRadiusIs)
{
    const auto [ghostHead, ghostRadius] = GhostHead(Ghost::SKARVO, LevelType::TIMED);
    const auto [wizardHead, wizardRadius] = GhostHead(Ghost::WIZARD, LevelType::WIZARD);
    ASSERT_GT(ghostHead, 0.0f);
    ASSERT_GT(wizardRadius, ghostRadius);
    EXPECT_NEAR(wizardHead / ghostHead, wizardRadius / ghostRadius, 0.1f * wizardRadius / ghostRadius);
}

// The hat is drawn the size of the reach at which a player takes it: its crown's tip stands no
// higher over its foot than that reach, and lower than the wizard's head on a plain level.
TEST_F(ModelSizes, TheHatIsAsLargeAsThePlayersReachForIt)
{
    const float head = GhostHead(Ghost::WIZARD, LevelType::TIMED).first;
    Zanwick hat;
    hat.Load();
    hat.SetPosition(Vector(450.0f, 450.0f, 0.0f));
    hat.ForceVisible(true);
    hat.UpdateVisual();
    const float tip = FromFoot(hat, "tip");
    EXPECT_GT(tip, 0.0f);
    EXPECT_LE(tip / SCENE_SCALE, PhysicsSizes::HatPickupDistance() + PhysicsSizes::ItemSize());
    EXPECT_LT(tip, head);
}

} // namespace
