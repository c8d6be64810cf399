// A ghost's looks over a display: with the temporary-model switch every ghost wears the
// installation's temporary visual, stood up like the ghosts' own models.
#include "Code/Actors/Ghost.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

namespace {

using WorldTests::RecordedThingFixture;

class GhostVisualTest : public RecordedThingFixture {};

TEST_F(GhostVisualTest, TheTemporaryModelIsTheInstalledVisualForEveryKind)
{
    const Support::BoxCapture boxes;
    myOptions.SetBool("Ghost", 6, true);
    myOptions.SetFloat("Ghost", 5, 1.0f);
    for (const int32_t kind : { Ghost::SKARVO, Ghost::GRUMO, Ghost::WIZARD }) {
        Ghost ghost(nullptr, 0, kind);
        EXPECT_EQ(ghost.myModelPath, Ghost::TEMPORARY_VISUAL);
        EXPECT_FALSE(ghost.myIsAnimatedMesh);
        ghost.Load();
        ASSERT_NE(ghost.GetModelVisual(), nullptr) << kind;
        // A body, a head, two eyes and two pupils.
        EXPECT_EQ(ghost.GetModelVisual()->GetMeshCount(), 6) << kind;
        Vector up(0.0f, 1.0f, 0.0f);
        up.RotateByQuaternion(ghost.GetOrientation());
        EXPECT_NEAR(up.z, -1.0f, 1e-4f) << kind;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
