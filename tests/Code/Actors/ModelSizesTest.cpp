// How large the installed wave flower and fairy stand in the scene at the scales they load with:
// the flower a game unit to a model unit, so that its stem is the lift its placement gives it,
// and the fairy, which flies far nearer the camera than the players, no wider than a player.
#include "Code/Actors/Fairy.h"
#include "Code/Actors/Flower.h"
#include "Code/Actors/Gub.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Code/World/GameMaths.h"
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

} // namespace
