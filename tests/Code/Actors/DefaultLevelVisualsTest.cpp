// Every default level's scenery drawn as the game draws it: every object's visual loads with one
// mesh entry per collision surface, its material plain, unlit and drawn from both sides.
#include "Code/World/Object.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "tests/Code/Actors/InstalledLevel.h"
#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The level index comes in through WithParamInterface because the recorded fixture already brings
// the gtest Test base, which TestWithParam would add a second time.
class DefaultLevelVisuals : public WorldTests::RecordedThingFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DefaultLevelVisuals, EveryObjectDrawsEachSurfaceUnlitFromBothSides)
{
    // Stands before the level so that a box raised while it is built or loaded is caught too.
    const Support::BoxCapture boxes;
    ActorsTests::InstalledLevel level(LevelTable::GetLevelName(GetParam()));
    level.myLand.Load();
    EXPECT_TRUE(boxes.Boxes().empty());
    // With no objects the loop below would pass without checking anything.
    ASSERT_GT(level.myLand.GetObjectCount(), 0);
    for (int i = 0; i < level.myLand.GetObjectCount(); ++i) {
        Object& object = *level.myLand.GetObject(i);
        Vandrel::Visual* const visual = object.GetModelVisual();
        ASSERT_NE(visual, nullptr) << object.myModelPath;
        // One entry per surface: an object with three surfaces needs exactly three, numbered 0 to
        // 2 below.
        ASSERT_EQ(static_cast<size_t>(visual->GetMeshCount()), object.GetSurfaces().size()) << object.myModelPath;
        ASSERT_EQ(object.LoadCollisionModel().GetSurfaceCount(), object.GetSurfaces().size()) << object.myModelPath;
        for (int32_t entry = 0; entry < visual->GetMeshCount(); ++entry) {
            // Fresh for each entry, so a material left from the one before cannot satisfy the
            // check.
            Vandrel::RefPtr<Vandrel::Material> material;
            visual->GetMaterial(material, entry);
            ASSERT_TRUE(material) << object.myModelPath << " " << entry;
            ASSERT_EQ(material->GetPassCount(), 1);
            const Vandrel::PassDesc& pass = material->GetPass(0);
            // These expectations do not stop the test, so one run reports every wrong setting of
            // every object.
            EXPECT_EQ(pass.myCullMode, 0) << object.myModelPath;
            EXPECT_EQ(pass.myLightMode, 0) << object.myModelPath;
            EXPECT_EQ(pass.myColourBlend, 1) << object.myModelPath;
            EXPECT_TRUE(pass.myTexture) << object.myModelPath << " " << entry;
        }
    }
}

// Range leaves out its end, so the last index is LEVEL_COUNT - 1.
INSTANTIATE_TEST_SUITE_P(Installation, DefaultLevelVisuals, ::testing::Range(0, LevelTable::LEVEL_COUNT),
    &ActorsTests::LevelTestName);

} // namespace
