// One scene written by hand in each .x encoding loads to the same frames, transforms and key sets.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"
#include "tests/Support/XFileBytes.h"

#include <gtest/gtest.h>

#include <string>

using namespace XFile;
using Support::XBinaryFile;

namespace {

// The reference scene. Root is shifted by 2 in y, and Arm is a quarter turn about z shifted by 1
// in x. The animation has a rotation set of two keys and a matrix set of one. Any change here has
// to be repeated in Binary(), or the encodings no longer describe the same scene.
const char* const TEXT = R"(xof 0302txt 0032
Frame Root {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,2,0,1;; }
  Frame Arm { FrameTransformMatrix { 0,1,0,0, -1,0,0,0, 0,0,1,0, 1,0,0,1;; } }
}
AnimationSet Wave {
  Animation Arm1 {
    { Arm }
    AnimationKey { 0; 2; 0; 4; 1,0,0,0;;, 4800; 4; 0.5,0.5,0.5,0.5;;; }
    AnimationKey { 4; 1; 2400; 16; 2,0,0,0, 0,2,0,0, 0,0,2,0, 7,8,9,1;;; }
  }
}
)";

// Writes the scene of TEXT token by token. The separators of the text form have no counterpart
// here, while names, braces and number lists follow in the same order.
std::string Binary()
{
    XBinaryFile file;
    file.Name("Frame").Name("Root").Open();
    file.Name("FrameTransformMatrix").Open().Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1}).Close();
    file.Name("Frame").Name("Arm").Open().Name("FrameTransformMatrix").Open();
    // The three closing braces end the matrix, then Arm, then Root.
    file.Floats({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}).Close().Close().Close();
    // The second Open() in a row starts the reference { Arm } inside the animation, and the
    // Close() ends that reference, leaving the animation open for its keys.
    file.Name("AnimationSet").Name("Wave").Open().Name("Animation").Name("Arm1").Open().Open().Name("Arm").Close();
    // Times and counts are integers and key values are floats, so the lists alternate. The first
    // one, 0, 2, 0, 4, reads as key type 0, two keys, time 0, four values. The next, 4800, 4,
    // opens the second key.
    file.Name("AnimationKey").Open().Integers({0, 2, 0, 4}).Floats({1, 0, 0, 0}).Integers({4800, 4}).Floats({0.5, 0.5, 0.5, 0.5}).Close();
    file.Name("AnimationKey").Open().Integers({4, 1, 2400, 16}).Floats({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 7, 8, 9, 1}).Close();
    // Closes the animation and then the set.
    file.Close().Close();
    return file.Bytes();
}

void Load(XLoader& loader, const std::string& file)
{
    // The size comes from the string and not from a terminator, because the binary and compressed
    // forms may hold zero bytes.
    loader.LoadFromMemory(file.data(), file.size(), "assets/m.x", XLoader::LOAD_MESHES | XLoader::LOAD_ANIMATIONS);
}

// Walks both trees together and compares name, matrix and child count at each frame. The label
// grows on the way down, so a difference in the arm of the binary scene is reported as
// "binary/Arm".
void ExpectSameFrames(const XFrame& a, const XFrame& b, const std::string& where)
{
    EXPECT_EQ(a.GetName(), b.GetName()) << where;
    float ma[16];
    float mb[16];
    a.GetMatrix(ma);
    b.GetMatrix(mb);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ma[i], mb[i]) << where << " element " << i;
    // A failed ASSERT leaves this call only, which is enough to keep the loop below from asking b
    // for a child it does not have. The caller carries on.
    ASSERT_EQ(a.GetChildCount(), b.GetChildCount()) << where;
    for (int i = 0; i < a.GetChildCount(); ++i)
        ExpectSameFrames(*a.GetChild(i), *b.GetChild(i), where + "/" + a.GetChild(i)->GetName());
}

TEST(XLoaderEncodingsTest, EachEncodingGivesTheSameFramesTransformsAndKeySets)
{
    XLoader text;
    Load(text, TEXT);
    ASSERT_EQ(text.GetRootFrameCount(), 1u);
    ASSERT_EQ(text.GetAnimationSetCount(), 1u);
    const XAnimation& animation = *text.GetAnimationSet(0)->GetAnimation(0);
    EXPECT_EQ(animation.GetFrameName(), "Arm");
    ASSERT_EQ(animation.GetKeySetCount(), 2u);
    // A dynamic_cast to a reference throws std::bad_cast when the set is of another class, so the
    // cast itself checks the kind. Both references point into the text loader, which outlives the
    // loop below.
    const auto& rotations = dynamic_cast<const XQuatKeySet&>(animation.GetKeySet(0)).GetKeys();
    const auto& matrices = dynamic_cast<const XMatrix4KeySet&>(animation.GetKeySet(1)).GetKeys();
    ASSERT_EQ(rotations.size(), 2u);
    ASSERT_EQ(matrices.size(), 1u);

    const struct {
        const char* myName;
        std::string myFile;
    } encodings[] = {
        {"binary", Binary()},
        {"compressed text", Support::CompressXFile(TEXT, 64)},
        {"compressed binary", Support::CompressXFile(Binary(), 64)},
    };
    for (const auto& encoding : encodings) {
        // Each encoding gets a loader of its own, because a loader adds what it reads to what it
        // already holds.
        XLoader other;
        Load(other, encoding.myFile);
        ASSERT_EQ(other.GetRootFrameCount(), 1u) << encoding.myName;
        ExpectSameFrames(*text.GetRootFrame(0), *other.GetRootFrame(0), encoding.myName);
        ASSERT_EQ(other.GetAnimationSetCount(), 1u) << encoding.myName;
        EXPECT_EQ(other.GetAnimationSet(0)->GetName(), "Wave");
        const XAnimation& same = *other.GetAnimationSet(0)->GetAnimation(0);
        EXPECT_EQ(same.GetFrameName(), "Arm") << encoding.myName;
        ASSERT_EQ(same.GetKeySetCount(), 2u) << encoding.myName;
        const auto& otherRotations = dynamic_cast<const XQuatKeySet&>(same.GetKeySet(0)).GetKeys();
        // The sizes have to agree before the loop indexes both lists by the same i.
        ASSERT_EQ(otherRotations.size(), rotations.size()) << encoding.myName;
        for (size_t i = 0; i < rotations.size(); ++i) {
            EXPECT_EQ(otherRotations[i].myTime, rotations[i].myTime);
            EXPECT_EQ(otherRotations[i].myW, rotations[i].myW);
            EXPECT_EQ(otherRotations[i].myZ, rotations[i].myZ);
        }
        const auto& otherMatrices = dynamic_cast<const XMatrix4KeySet&>(same.GetKeySet(1)).GetKeys();
        ASSERT_EQ(otherMatrices.size(), 1u) << encoding.myName;
        // The matrix key stands at 2400 ticks, which is 0.5 seconds. The fixed number also guards
        // against both loaders being wrong in the same way.
        EXPECT_EQ(otherMatrices[0].myTime, 0.5f);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(otherMatrices[0].myMatrix[i], matrices[0].myMatrix[i]) << encoding.myName << " " << i;
    }
}

TEST(XLoaderEncodingsTest, ATruncatedCompressedFileIsRefused)
{
    const std::string good = Support::CompressXFile(TEXT, 64);
    XLoader loader;
    try {
        // Dropping the last five bytes leaves the final compressed block shorter than it should
        // be, while everything before it is intact.
        Load(loader, good.substr(0, good.size() - 5));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& failure) {
        // rfind with position 0 gives 0 only if the message begins with this text. The byte offset
        // that follows is left out of the comparison, since it depends on how the scene was
        // compressed.
        EXPECT_EQ(failure.GetMessage().rfind("GetNextDataObject: a compressed block cut short or unmarked at byte ", 0), 0u)
            << failure.GetMessage();
    }
    // Nothing of the scene is kept here, although a loader does keep the frames it finished before
    // a failure in plain text.
    EXPECT_EQ(loader.GetRootFrameCount(), 0u);
}

} // namespace

namespace {

// The same scene as an exporter writes it, in text, binary and both compressed forms (the folder's
// README says how the last three were made from the first).
std::string Exported(const char* name)
{
    // The root of the test data comes from a macro that the build defines, so the tests do not
    // depend on the working directory.
    return std::string(SORVANTO_TEST_DATA) + "/x/" + name;
}

// Loads the fixture; a failure names the file and the loader's message.
void LoadExported(XLoader& loader, const char* name)
{
    try {
        loader.Load(Exported(name), XLoader::LOAD_MESHES | XLoader::LOAD_ANIMATIONS);
    } catch (const Exception& failure) {
        // ADD_FAILURE does not stop the test. After a failed load the caller goes on to its own
        // ASSERT on the root frame count.
        ADD_FAILURE() << name << ": " << failure.GetMessage();
    }
}

TEST(XLoaderEncodingsTest, AnExportersFileLoadsInEveryEncoding)
{
    XLoader text;
    LoadExported(text, "exported.x");
    ASSERT_EQ(text.GetRootFrameCount(), 1u);
    const XFrame& root = *text.GetRootFrame(0);
    EXPECT_EQ(root.GetName(), "Scene_Root");
    ASSERT_EQ(root.GetChildCount(), 1);
    const XFrame& box = *root.GetChild(0);
    EXPECT_EQ(box.GetName(), "Box01");
    float matrix[16];
    box.GetMatrix(matrix);
    // Element 13 is the y part of the translation row.
    EXPECT_EQ(matrix[13], 2.5f);
    // The mesh handle is checked first because the lines below go through it.
    ASSERT_TRUE(box.GetMesh());
    EXPECT_EQ(box.GetMesh()->GetPositions().size(), 4u);
    EXPECT_EQ(box.GetMesh()->GetFaces().size(), 2u);
    ASSERT_EQ(box.GetMesh()->GetMaterials().size(), 1u);
    // The literal stands for two backslashes between maps and box.png. The loader is expected to
    // hand the name over with both of them and not to fold them into one.
    EXPECT_EQ(box.GetMesh()->GetMaterials()[0].myTextureName, "maps\\\\box.png");
    ASSERT_EQ(text.GetAnimationSetCount(), 1u);
    const XAnimation& animation = *text.GetAnimationSet(0)->GetAnimation(0);
    EXPECT_EQ(animation.GetFrameName(), "Box01");
    ASSERT_EQ(animation.GetKeySetCount(), 1u);
    const auto& keys = dynamic_cast<const XMatrix4KeySet&>(animation.GetKeySet(0)).GetKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].myMatrix[13], 3.5f);

    // The three other forms are compared with the text form, whose root, box and keys are
    // references into the first loader. The literal values are checked on that form alone.
    for (const char* const name : { "exported-bin.x", "exported-tzip.x", "exported-bzip.x" }) {
        XLoader other;
        LoadExported(other, name);
        ASSERT_EQ(other.GetRootFrameCount(), 1u) << name;
        ExpectSameFrames(root, *other.GetRootFrame(0), name);
        const XMesh& mesh = *other.GetRootFrame(0)->GetChild(0)->GetMesh();
        EXPECT_EQ(mesh.GetPositions().size(), 4u) << name;
        EXPECT_EQ(mesh.GetTexCoords().size(), 4u) << name;
        ASSERT_EQ(mesh.GetMaterials().size(), 1u) << name;
        EXPECT_EQ(mesh.GetMaterials()[0].myTextureName, box.GetMesh()->GetMaterials()[0].myTextureName) << name;
        ASSERT_EQ(other.GetAnimationSetCount(), 1u) << name;
        const XAnimation& same = *other.GetAnimationSet(0)->GetAnimation(0);
        const auto& sameKeys = dynamic_cast<const XMatrix4KeySet&>(same.GetKeySet(0)).GetKeys();
        ASSERT_EQ(sameKeys.size(), 2u) << name;
        for (size_t k = 0; k < keys.size(); ++k) {
            // Times and matrix elements are compared exactly, so an encoding may not cost any
            // precision against the text form.
            EXPECT_EQ(sameKeys[k].myTime, keys[k].myTime) << name;
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(sameKeys[k].myMatrix[i], keys[k].myMatrix[i]) << name << " key " << k << " " << i;
        }
    }
}

} // namespace
