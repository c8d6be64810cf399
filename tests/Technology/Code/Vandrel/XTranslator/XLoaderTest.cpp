// The .x scene loader: frame trees, transforms, meshes, animation sets and key sets, the
// matrix-key split, the load flags, and its failures word for word.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

using namespace XFile;

namespace {

const std::string HEADER = "xof 0303txt 0032\n";

// The framework builds a new fixture for each test, so myLoader starts empty every time. That
// matters because loads add up within one loader. The flags are often given as numbers: 1 loads
// meshes, 2 animations and 3 both.
class XLoaderTest : public ::testing::Test {
protected:
    // The switch is static and so shared by all loaders in the process. Left on, it would split
    // the matrix keys of whichever test runs next.
    void TearDown() override { XLoader::DecomposeMatrixKeys = false; }

    void Load(const std::string& body, const int flags, const std::string& name = "assets/Models/thing.x")
    {
        // The default name has a folder in it, which is what the tests on GetDirectory() look for.
        const std::string text = HEADER + body;
        myLoader.LoadFromMemory(text.data(), text.size(), name, flags);
    }

    // The message of the Exception that the load raises; empty when none.
    std::string LoadError(const std::string& body, const int flags = 3)
    {
        // Loads into the fixture's own loader, so a test can look afterwards at what was read
        // before the failure.
        try {
            Load(body, flags);
        } catch (const Exception& failure) {
            return failure.GetMessage();
        }
        return "";
    }

    const XAnimKeySet& KeySet(const size_t set, const size_t animation, const size_t keys) const
    {
        // Returns the base class, and the caller casts it to the kind it expects. The indices are
        // not checked here, so the load has to have produced the set, the animation and the key
        // set asked for.
        return myLoader.GetAnimationSet(set)->GetAnimation(animation)->GetKeySet(keys);
    }

    XLoader myLoader;
};

// Arm has a transform and a mesh, Leg has neither, and Second is another root. Loose is a material
// that the second animation refers to in place of a frame.
const char* const SCENE = R"(
Header { 1; 0; 1; }
Material Loose { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; }
Frame Root {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,2,0,1;; }
  Frame Arm {
    FrameTransformMatrix { 0,1,0,0, -1,0,0,0, 0,0,1,0, 1,0,0,1;; }
    Mesh ArmMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }
  }
  Frame Leg { }
}
Frame Second { }
AnimationSet Wave {
  Animation {
    { Arm }
    AnimationKey { 0; 2; 0; 4; 1,0,0,0;;, 4800; 4; 0.7071,0,0,0.7071;;; }
    AnimationKey { 1; 1; 9600; 3; 1,2,3;;; }
    AnimationKey { 2; 1; 2400; 3; 2,2,2;;; }
    AnimationOptions { 1; 0; }
  }
  Animation { { Loose } }
}
)";

TEST_F(XLoaderTest, FrameTreeTransformsAndMeshes)
{
    Load(SCENE, 3);
    // The top-level header and material make no frames, so only Root and Second count.
    ASSERT_EQ(myLoader.GetRootFrameCount(), 2u);
    const XFrame* root = myLoader.GetRootFrame(0);
    EXPECT_EQ(root->GetName(), "Root");
    float matrix[16];
    root->GetMatrix(matrix);
    // The translation is the last row of the sixteen numbers. The 2 in 0,2,0,1 is element 13.
    EXPECT_EQ(matrix[13], 2.0f);
    ASSERT_EQ(root->GetChildCount(), 2);
    const XFrame* arm = root->GetChild(0);
    EXPECT_EQ(arm->GetName(), "Arm");
    arm->GetMatrix(matrix);
    const float expected[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrix[i], expected[i]) << i;
    ASSERT_TRUE(arm->GetMesh());
    EXPECT_EQ(arm->GetMeshName(), "ArmMesh");
    EXPECT_EQ(arm->GetMesh()->GetPositions().size(), 3u);
    // The directory is the loaded name up to and including its last slash, and the mesh is given
    // the same one as the loader.
    EXPECT_EQ(arm->GetMesh()->GetDirectory(), "assets/Models/");
    const XFrame* leg = root->GetChild(1);
    EXPECT_EQ(leg->GetName(), "Leg");
    EXPECT_FALSE(leg->GetMesh());
    leg->GetMatrix(matrix);
    // Leg has no transform and gets the identity. The indices divisible by 5 are 0, 5, 10 and 15,
    // the diagonal of a 4 by 4 matrix.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrix[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    EXPECT_EQ(myLoader.GetRootFrame(1)->GetName(), "Second");
    EXPECT_EQ(myLoader.GetDirectory(), "assets/Models/");
}

TEST_F(XLoaderTest, AnimationSetsKeySetsAndTimes)
{
    Load(SCENE, 3);
    ASSERT_EQ(myLoader.GetAnimationSetCount(), 1u);
    const XAnimationSet* set = myLoader.GetAnimationSet(0);
    EXPECT_EQ(set->GetName(), "Wave");
    ASSERT_EQ(set->GetAnimationCount(), 2u);
    const XAnimation* animation = set->GetAnimation(0);
    EXPECT_EQ(animation->GetFrameName(), "Arm");
    // Three AnimationKey blocks give three key sets. The frame reference and the AnimationOptions
    // block add none.
    ASSERT_EQ(animation->GetKeySetCount(), 3u);

    const auto& rotation = dynamic_cast<const XQuatKeySet&>(animation->GetKeySet(0));
    EXPECT_EQ(rotation.GetKeyType(), KEY_ROTATION);
    EXPECT_EQ(rotation.GetKeyCount(), 2);
    ASSERT_EQ(rotation.GetKeys().size(), 2u);
    EXPECT_EQ(rotation.GetKeys()[0].myTime, 0.0f);
    EXPECT_EQ(rotation.GetKeys()[0].myW, 1.0f);
    EXPECT_EQ(rotation.GetKeys()[1].myTime, 1.0f);
    // A rotation key is written with w first, so in 0.7071,0,0,0.7071 the last number is z.
    EXPECT_EQ(rotation.GetKeys()[1].myZ, 0.7071f);

    const auto& position = dynamic_cast<const XVector3KeySet&>(animation->GetKeySet(1));
    EXPECT_EQ(position.GetKeyType(), KEY_POSITION);
    // 9600 ticks at 4800 a second are 2 seconds.
    EXPECT_EQ(position.GetKeys()[0].myTime, 2.0f);
    EXPECT_EQ(position.GetKeys()[0].myZ, 3.0f);
    const auto& scale = dynamic_cast<const XVector3KeySet&>(animation->GetKeySet(2));
    EXPECT_EQ(scale.GetKeyType(), KEY_SCALE);
    // The expected time is the tick count times 1/4800, which comes to 0.5.
    EXPECT_EQ(scale.GetKeys()[0].myTime, 2400.0f * (1.0f / 4800.0f));
    EXPECT_EQ(scale.GetKeys()[0].myX, 2.0f);

    // A reference to a material is no frame: the name stays empty and only an unnamed frame matches.
    EXPECT_EQ(set->GetAnimation(1)->GetFrameName(), "");
    EXPECT_EQ(myLoader.FindAnimation("Arm"), animation);
    EXPECT_EQ(myLoader.FindAnimation(""), set->GetAnimation(1));
    // Names are compared with regard to case, so "arm" does not find Arm.
    EXPECT_EQ(myLoader.FindAnimation("arm"), nullptr);
}

TEST_F(XLoaderTest, FlagsChooseMeshesAndAnimations)
{
    Load(SCENE, XLoader::LOAD_MESHES);
    // Without the animation flag the set is passed over, while the mesh of Arm is loaded.
    EXPECT_EQ(myLoader.GetAnimationSetCount(), 0u);
    EXPECT_TRUE(myLoader.GetRootFrame(0)->GetChild(0)->GetMesh());

    // A second loader is needed, since the first one already holds the frames of the load above.
    XLoader animations;
    const std::string text = HEADER + SCENE;
    animations.LoadFromMemory(text.data(), text.size(), "a.x", XLoader::LOAD_ANIMATIONS);
    EXPECT_EQ(animations.GetAnimationSetCount(), 1u);
    ASSERT_EQ(animations.GetRootFrameCount(), 2u);
    const XFrame* arm = animations.GetRootFrame(0)->GetChild(0);
    // Without the mesh flag the frame keeps neither the mesh nor its name, but its transform is
    // still read, as the 1 in element 12 shows.
    EXPECT_FALSE(arm->GetMesh());
    EXPECT_EQ(arm->GetMeshName(), "");
    float matrix[16];
    arm->GetMatrix(matrix);
    EXPECT_EQ(matrix[12], 1.0f);
    // A name without a folder gives "/" and not an empty directory.
    EXPECT_EQ(animations.GetDirectory(), "/");
}

TEST_F(XLoaderTest, TopLevelMeshesGetFramesOfTheirOwnAndASecondMeshReplacesTheFirst)
{
    Load(R"(
Mesh First { 1; 0;0;0;; 0;; }
Mesh Second { 1; 0;0;0;; 0;; }
Frame Holder {
  Mesh A { 1; 0;0;0;; 0;; }
  Mesh B { 2; 0;0;0;, 1;1;1;; 0;; }
}
)", 1);
    // Each of the two top-level meshes gets an unnamed frame, and Holder makes the third. They
    // stand in the order of the file.
    ASSERT_EQ(myLoader.GetRootFrameCount(), 3u);
    EXPECT_EQ(myLoader.GetRootFrame(0)->GetName(), "");
    EXPECT_EQ(myLoader.GetRootFrame(0)->GetMeshName(), "First");
    EXPECT_EQ(myLoader.GetRootFrame(1)->GetMeshName(), "Second");
    const XFrame* holder = myLoader.GetRootFrame(2);
    EXPECT_EQ(holder->GetMeshName(), "B");
    // A has one vertex and B has two, so the count tells which mesh the frame kept.
    EXPECT_EQ(holder->GetMesh()->GetPositions().size(), 2u);
}

TEST_F(XLoaderTest, FilesOfUnknownObjectsOnlyLoadEmpty)
{
    // The template Odd is open, so its object may hold children. The frame inside it is not picked
    // up, because the loader does not look into objects it does not know.
    Load("Header { 1; 0; 1; }\ntemplate Odd { <00000000-0000-0000-0000-0000000000AA> DWORD n; [...] }\nOdd { 5; Frame Hidden { } }\n", 3);
    EXPECT_EQ(myLoader.GetRootFrameCount(), 0u);
    EXPECT_EQ(myLoader.GetAnimationSetCount(), 0u);
}

// Objects outside their standard places have nothing to belong to and are passed over.
TEST_F(XLoaderTest, AnimationsKeysAndTransformsOutsideTheirParentsAreIgnored)
{
    // Each stray object would leave a trace if it were used. Nowhere is not a frame, so resolving
    // it would make the load fail, the stray transform would put a 2 into the matrix of F, and the
    // key after S would end up in animation A.
    Load(R"(
Animation Early { { Nowhere } AnimationKey { 0; 1; 0; 4; 1,0,0,0;;; } }
AnimationKey { 1; 1; 0; 3; 1,2,3;;; }
FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;; }
AnimationSet S { Animation A { } }
AnimationKey { 1; 1; 0; 3; 1,2,3;;; }
Frame F { }
)", 3);
    ASSERT_EQ(myLoader.GetAnimationSetCount(), 1u);
    ASSERT_EQ(myLoader.GetAnimationSet(0)->GetAnimationCount(), 1u);
    // S is closed by the time the second stray key comes, so the key must not go to the animation
    // read last.
    EXPECT_EQ(myLoader.GetAnimationSet(0)->GetAnimation(0)->GetKeySetCount(), 0u);
    ASSERT_EQ(myLoader.GetRootFrameCount(), 1u);
    float matrix[16];
    myLoader.GetRootFrame(0)->GetMatrix(matrix);
    EXPECT_EQ(matrix[0], 1.0f);

    XLoader meshesOnly;
    const std::string text = HEADER + "Animation Lost { AnimationKey { 0; 1; 0; 4; 1,0,0,0;;; } }\n";
    meshesOnly.LoadFromMemory(text.data(), text.size(), "m.x", XLoader::LOAD_MESHES);
    EXPECT_EQ(meshesOnly.GetAnimationSetCount(), 0u);
}

TEST_F(XLoaderTest, MatrixKeysWholeOrSplitIntoRotationPositionAndScale)
{
    // The first key is the identity. The second, at 4800 ticks, is a quarter turn about z with x
    // and y doubled and a translation of 3,4,5.
    const std::string body = R"(
AnimationSet S { Animation {
  AnimationKey { 4; 2;
    0; 16; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;,
    4800; 16; 0,2,0,0, -2,0,0,0, 0,0,1,0, 3,4,5,1;;;
  }
} }
)";
    // The switch is still off here, so the matrices stay whole in a single key set.
    Load(body, 2);
    const auto& whole = dynamic_cast<const XMatrix4KeySet&>(KeySet(0, 0, 0));
    EXPECT_EQ(whole.GetKeyType(), KEY_MATRIX);
    ASSERT_EQ(whole.GetKeys().size(), 2u);
    EXPECT_EQ(whole.GetKeys()[1].myTime, 1.0f);
    EXPECT_EQ(whole.GetKeys()[1].myMatrix[1], 2.0f);
    EXPECT_EQ(whole.GetKeys()[1].myMatrix[14], 5.0f);

    // Has to be set before the load, because the split happens while the keys are read. TearDown()
    // turns it off again.
    XLoader::DecomposeMatrixKeys = true;
    XLoader split;
    const std::string text = HEADER + body;
    split.LoadFromMemory(text.data(), text.size(), "s.x", 2);
    const XAnimation* animation = split.GetAnimationSet(0)->GetAnimation(0);
    // One matrix set turns into three, in the order rotation, position, scale, and each has a key
    // for each matrix.
    ASSERT_EQ(animation->GetKeySetCount(), 3u);
    const auto& rotation = dynamic_cast<const XQuatKeySet&>(animation->GetKeySet(0));
    const auto& position = dynamic_cast<const XVector3KeySet&>(animation->GetKeySet(1));
    const auto& scale = dynamic_cast<const XVector3KeySet&>(animation->GetKeySet(2));
    EXPECT_EQ(rotation.GetKeyType(), KEY_ROTATION);
    EXPECT_EQ(position.GetKeyType(), KEY_POSITION);
    EXPECT_EQ(scale.GetKeyType(), KEY_SCALE);
    for (const XAnimKeySet* set : {static_cast<const XAnimKeySet*>(&rotation), static_cast<const XAnimKeySet*>(&position),
             static_cast<const XAnimKeySet*>(&scale)})
        EXPECT_EQ(set->GetKeyCount(), 2);
    // The identity: no rotation, no translation, unit scale.
    const XQuatKey& q0 = rotation.GetKeys()[0];
    EXPECT_EQ(q0.myTime, 0.0f);
    EXPECT_FLOAT_EQ(q0.myW, 1.0f);
    EXPECT_FLOAT_EQ(q0.myX, 0.0f);
    EXPECT_FLOAT_EQ(q0.myZ, 0.0f);
    EXPECT_EQ(position.GetKeys()[0].myX, 0.0f);
    EXPECT_NEAR(scale.GetKeys()[0].myX, 1.0f, 2e-5f);
    EXPECT_NEAR(scale.GetKeys()[0].myZ, 1.0f, 2e-5f);
    // A quarter turn about z with the x and y axes doubled: rows (0,1,0) and (-1,0,0) give
    // w = z = sqrt(1/2).
    const XQuatKey& q1 = rotation.GetKeys()[1];
    EXPECT_EQ(q1.myTime, 1.0f);
    EXPECT_NEAR(q1.myW, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(q1.myZ, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(q1.myX, 0.0f, 1e-6f);
    // The translation is compared exactly because it is taken over as written, whereas rotation
    // and scale are worked out and get a tolerance.
    EXPECT_EQ(position.GetKeys()[1].myX, 3.0f);
    EXPECT_EQ(position.GetKeys()[1].myZ, 5.0f);
    // The scale is the length of each row: (0,2,0) and (-2,0,0) give 2, and (0,0,1) gives 1.
    EXPECT_NEAR(scale.GetKeys()[1].myX, 2.0f, 1e-4f);
    EXPECT_NEAR(scale.GetKeys()[1].myY, 2.0f, 1e-4f);
    EXPECT_NEAR(scale.GetKeys()[1].myZ, 1.0f, 2e-5f);
}

TEST_F(XLoaderTest, AZeroLengthAxisSplitsIntoTheIdentityRotation)
{
    XLoader::DecomposeMatrixKeys = true;
    // The first row is 0,0,0. Its length is 0, so it cannot be brought to unit length and no
    // rotation can be taken from the matrix. The result is the identity rotation with 0 as the x
    // scale.
    Load("AnimationSet { Animation { AnimationKey { 4; 1; 0; 16; 0,0,0,0, 0,1,0,0, 0,0,1,0, 7,8,9,1;;; } } }", 2);
    const auto& rotation = dynamic_cast<const XQuatKeySet&>(KeySet(0, 0, 0));
    const auto& scale = dynamic_cast<const XVector3KeySet&>(KeySet(0, 0, 2));
    EXPECT_EQ(rotation.GetKeys()[0].myW, 1.0f);
    EXPECT_EQ(rotation.GetKeys()[0].myX, 0.0f);
    EXPECT_EQ(scale.GetKeys()[0].myX, 0.0f);
}

TEST_F(XLoaderTest, FailuresWordForWord)
{
    const struct {
        const char* myName;
        std::string myBody;
        const char* myMessage;
    } cases[] = {
        {"key type 3", "AnimationSet { Animation { AnimationKey { 3; 1; 0; 3; 1,2,3;;; } } }", "TypeAnimationKey dwKeyType invalid"},
        {"record with too few values", "AnimationSet { Animation { AnimationKey { 0; 1; 0; 3; 1,2,3;;; } } }",
            "TypeAnimationKey GetData Failed"},
        {"second record short", "AnimationSet { Animation { AnimationKey { 1; 2; 0; 3; 1,2,3;;, 1; 1; 5;;; } } }",
            "TypeAnimationKey GetData Failed"},
        {"missing frame", "AnimationSet { Animation { { Nowhere } } }", "TypeFrame Resolve Failed"},
        {"reference inside a frame", "Frame A { } Frame B { { A } }", "TypeFrame QI Failed"},
        {"reference inside a set", "Frame A { } AnimationSet { { A } }", "TypeFrame QI Failed"},
        {"frame inside a set", "AnimationSet { Frame A { } }", "GetNextDataObject: line 2: 'Frame' is not allowed inside 'AnimationSet'"},
        {"unterminated block", "Frame A {\nFrame B {\n}\n", "GetNextDataObject: line 5: unexpected end of file in 'Frame' object opened on line 2"},
        {"count past the data", "Frame { Mesh { 4000000000; 0;0;0;; 0;; } }",
            "GetNextDataObject: line 2: the count 4000000000 of 'vertices' in 'Mesh' runs past the end of the data"},
        {"long name", "Frame " + std::string(10000, 'x') + " { }", "GetNextDataObject: line 2: a name or number longer than 255 characters"},
    };
    for (const auto& test : cases) {
        // A new loader for each case keeps the frames left by one failure out of the next.
        XLoader loader;
        std::string message;
        try {
            const std::string text = HEADER + test.myBody;
            loader.LoadFromMemory(text.data(), text.size(), "f.x", 3);
        } catch (const Exception& failure) {
            // If nothing is thrown, the message stays empty and the comparison below fails under
            // the name of the case.
            message = failure.GetMessage();
        }
        EXPECT_EQ(message, test.myMessage) << test.myName;
    }
}

TEST_F(XLoaderTest, WhatWasReadBeforeAFailureStays)
{
    // Kept is complete by the time the reference inside Broken stops the load, since a frame may
    // not be given by reference within another frame.
    EXPECT_EQ(LoadError("Frame Kept { Frame Inner { } }\nFrame Broken { { Kept } }\n"), "TypeFrame QI Failed");
    // Broken counts as well, although reading its children failed.
    ASSERT_EQ(myLoader.GetRootFrameCount(), 2u);
    EXPECT_EQ(myLoader.GetRootFrame(0)->GetChild(0)->GetName(), "Inner");
    EXPECT_EQ(myLoader.GetRootFrame(1)->GetName(), "Broken");
    // The open-frame stack is empty again: the next load starts at the top level.
    Load("Frame Next { }", 3);
    // The two frames from before and Next make three. Had Broken still been open, Next would have
    // become its child and the count would have stayed at two.
    EXPECT_EQ(myLoader.GetRootFrameCount(), 3u);
}

TEST_F(XLoaderTest, LoadReadsTheFileAndNamesAMissingOne)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "xloader";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "scene.x").string();
    // Binary mode writes the line ending exactly as given on any platform. The stream is a
    // temporary, so it is flushed and closed at the end of this statement, before the loader opens
    // the file.
    std::ofstream(path, std::ios::binary) << HEADER << "Frame OnDisk { }\r\n";
    myLoader.Load(path, 3);
    ASSERT_EQ(myLoader.GetRootFrameCount(), 1u);
    EXPECT_EQ(myLoader.GetRootFrame(0)->GetName(), "OnDisk");
    EXPECT_EQ(myLoader.GetDirectory(), folder.string() + "/");

    const std::string missing = (folder / "absent.x").string();
    try {
        myLoader.Load(missing, 3);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& failure) {
        // The message carries the path just as it was passed in.
        EXPECT_EQ(failure.GetMessage(), "File not found " + missing);
    }
    // Bytes without a valid header are reported with the same words as a missing file, using the
    // name given to LoadFromMemory().
    const std::string text = "not a .x file at all";
    try {
        myLoader.LoadFromMemory(text.data(), text.size(), "odd.x", 3);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.GetMessage(), "File not found odd.x");
    }
}

TEST_F(XLoaderTest, DispatchTableKnowsSixTemplates)
{
    // The position in this list is the index that FindTemplate() has to return, so the order
    // matters as much as the entries.
    const char* const known[] = {"3D82AB46-62DA-11CF-AB39-0020AF71E433", "3D82AB50-62DA-11CF-AB39-0020AF71E433",
        "3D82AB4F-62DA-11CF-AB39-0020AF71E433", "F6F23F41-7686-11CF-8F52-0040333594A3",
        "3D82AB44-62DA-11CF-AB39-0020AF71E433", "10DD46A8-775B-11CF-8F52-0040333594A3"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(XLoader::FindTemplate(*Platform::XFile::Guid::Parse(known[i])), i);
    // Differs from the fifth entry in a single digit, which shows that the whole identifier is
    // compared. An unknown one gives -1.
    EXPECT_EQ(XLoader::FindTemplate(*Platform::XFile::Guid::Parse("3D82AB43-62DA-11CF-AB39-0020AF71E433")), -1);
}

} // namespace
