// Engine models from .x meshes: the layout the features give, one compact surface per used
// material, packed colours and skin weights, and meshes that name what they do not hold refused.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"
#include "Technology/Code/Vandrel/XTranslator/XModelBuild.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

using namespace XFile;

namespace {

// Each test writes a mesh as .x text, has the fixture's Read parse it with XLoader, and passes the
// result to BuildModel to inspect the returned parts. Small helpers assemble the text for material
// lists, skin weights and skinned quads. The expected values spell out the float layout of a
// vertex: position first, then blend weights and a bone index word, normal, packed colour or
// texture coordinates when the mesh has them. Refusals go through Error, which also holds
// CheckModel to the same verdict as BuildModel.
const std::string HEADER = "xof 0303txt 0032\n";
const char* const PLAIN = "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }";
// A unit quad of two triangles over vertices 0 to 3.
const char* const QUAD = "4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 2; 3;0,1,2;, 3;0,2,3;;";
// The lengths differ on purpose: vertex 0 has length 2 and must be scaled, vertex 2 has length 0
// and cannot be.
const char* const QUAD_NORMALS = "MeshNormals { 4; 0;0;-2;, 0;0;-1;, 0;0;0;, 0;0;-1;; 2; 3;0,1,2;, 3;0,2,3;; }";
const char* const QUAD_UVS = "MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }";
const char* const OFFSET = "1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;";

// The list of face materials holds one index per face, and nothing here checks it against the two
// counts, so a test can name a material that is not there.
std::string MaterialList(const std::string& faceMaterials, const int materials, const int faces = 2)
{
    std::string list = "MeshMaterialList { " + std::to_string(materials) + "; " + std::to_string(faces) + "; " + faceMaterials + ";;";
    for (int i = 0; i < materials; ++i)
        list += std::string(" ") + PLAIN;
    return list + " }";
}

// The count must equal the number of entries in both lists, because it tells the parser where each
// one ends.
std::string SkinWeights(const std::string& bone, const std::string& vertices, const std::string& weights, const int count)
{
    return "SkinWeights { \"" + bone + "\"; " + std::to_string(count) + "; " + vertices + "; " + weights + "; " + OFFSET + " }";
}

class XModelBuildTest : public ::testing::Test {
protected:
    // The mesh is taken from the last root frame because a test may call Read several times on one
    // loader. The reference points into myLoader, so it must not outlive the fixture.
    const XMesh& Read(const std::string& children, const std::string& geometry = QUAD)
    {
        const std::string text = HEADER + "Mesh M { " + geometry + " " + children + " }";
        myLoader.LoadFromMemory(text.data(), text.size(), "m.x", XLoader::LOAD_MESHES);
        return *myLoader.GetRootFrame(myLoader.GetRootFrameCount() - 1)->GetMesh();
    }
    // Returns the refusal's message, or an empty string when BuildModel and CheckModel both accept
    // the mesh. A disagreement in verdict or wording fails the test.
    std::string Error(const std::string& children, const std::string& geometry = QUAD)
    {
        const XMesh& mesh = Read(children, geometry);
        try {
            BuildModel(mesh);
        } catch (const Exception& failure) {
            try {
                CheckModel(mesh);
            } catch (const Exception& checked) {
                EXPECT_EQ(checked.GetMessage(), failure.GetMessage());
                return failure.GetMessage();
            }
            ADD_FAILURE() << "CheckModel let through: " << failure.GetMessage();
            return failure.GetMessage();
        }
        EXPECT_NO_THROW(CheckModel(mesh));
        return "";
    }

    XLoader myLoader;
};

// Colours and bone indices sit in the float array as raw bits, so they are compared as integers
// and not by float value.
uint32_t Word(const float value)
{
    return std::bit_cast<uint32_t>(value);
}

TEST_F(XModelBuildTest, FacesAllOnOneMaterialMakeOneSurfaceAndTheOthersNone)
{
    const XModelParts parts = BuildModel(Read(MaterialList("2, 2", 4)));
    // Surfaces are numbered over used materials only: material 2 is the sole one used and gets
    // surface 0, the rest get -1.
    EXPECT_EQ(parts.mySurfaceOfMaterial, (std::vector<int32_t> { -1, -1, 0, -1 }));
    ASSERT_EQ(parts.myModel->GetSurfaceCount(), 1u);
    EXPECT_EQ(parts.myFormat, 0u);
    EXPECT_EQ(parts.myFloatsPerVertex, 3u);
    const Vandrel::Model::Surface& surface = *parts.myModel->GetSurface(0);
    EXPECT_EQ(surface.GetVertexFormat(), 0u);
    EXPECT_EQ(surface.GetVertexCount(), 4u);
    ASSERT_EQ(surface.GetIndexCount(), 6u);
    const uint16_t* const indices = surface.GetIndexData();
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t> { 0, 1, 2, 0, 2, 3 }));
}

TEST_F(XModelBuildTest, AVertexSharedByTwoMaterialsIsCopiedOntoEachSurface)
{
    const XModelParts parts = BuildModel(Read(MaterialList("0, 1", 2)));
    ASSERT_EQ(parts.mySurfaces.size(), 2u);
    // The second triangle's vertices 0, 2, 3 are its surface's 0, 1, 2.
    const Vandrel::Model::Surface& second = *parts.myModel->GetSurface(1);
    ASSERT_EQ(second.GetVertexCount(), 3u);
    // Surface vertex 1 is mesh vertex 2 at (1,1,0), and surface vertex 2 is mesh vertex 3 at
    // (0,1,0).
    EXPECT_EQ(second.GetVertex(0, 1)[0], 1.0f);
    EXPECT_EQ(second.GetVertex(0, 1)[1], 1.0f);
    EXPECT_EQ(second.GetVertex(0, 2)[0], 0.0f);
    EXPECT_EQ(second.GetVertex(0, 2)[1], 1.0f);
    const uint16_t* const indices = second.GetIndexData();
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 3), (std::vector<uint16_t> { 0, 1, 2 }));
    EXPECT_EQ(parts.mySurfaces[0].myVertexCount, 3u);
    EXPECT_EQ(parts.mySurfaces[1].myIndexCount, 3u);
}

TEST_F(XModelBuildTest, ColoursPackTruncatedBytesAndTheLaterRecordWins)
{
    // Vertex 1 is red first, then (0.5, 1, 0, 1). Half of 255 is 127.5, which truncates to 0x7F;
    // rounding would give 0x80.
    const XModelParts parts = BuildModel(Read(std::string("MeshVertexColors { 3; 1; 1;0;0;1;;, 1; 0.5;1;0;1;;, 9; 1;1;1;1;;; } ")
        + MaterialList("0, 0", 1)));
    EXPECT_EQ(parts.myFormat, 0x20u);
    ASSERT_EQ(parts.myFloatsPerVertex, 4u);
    // Alpha, red, green, blue; the record naming vertex 9 is passed over.
    EXPECT_EQ(Word(parts.myVertices[1 * 4 + 3]), 0xFF7FFF00u);
    // No record names vertex 0, so its colour word stays zero.
    EXPECT_EQ(Word(parts.myVertices[0 * 4 + 3]), 0u);
}

TEST_F(XModelBuildTest, NormalsAreMadeUnitAndAZeroNormalStaysZero)
{
    const XModelParts parts = BuildModel(Read(std::string(QUAD_NORMALS) + " " + QUAD_UVS + " " + MaterialList("0, 0", 1)));
    EXPECT_EQ(parts.myFormat, 0x10010u);
    // Three floats of position, three of normal and two of texture coordinates.
    ASSERT_EQ(parts.myFloatsPerVertex, 8u);
    EXPECT_EQ(parts.myVertices[0 * 8 + 5], -1.0f);
    // Dividing by the zero length would give NaN here.
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(parts.myVertices[2 * 8 + i], 0.0f);
    EXPECT_EQ(parts.myVertices[2 * 8 + 6], 1.0f);
}

// Four bones over the quad, weights per vertex as given.
std::string Skinned(const int weights, const std::string& bones)
{
    // The header announces four bones whatever the bones argument holds; some tests pass fewer.
    return std::string(QUAD_NORMALS) + " " + QUAD_UVS + " " + MaterialList("0, 0", 1) + " XSkinMeshHeader { "
        + std::to_string(weights) + "; 3; 4; } " + bones;
}

TEST_F(XModelBuildTest, WeightSlotsAndTheIndexWordFollowTheOrderOfTheBones)
{
    // Slots are the weights expected right after the position of vertex 0, and word is the bone
    // index word that follows them.
    struct Case {
        int weights;
        std::string bones;
        uint32_t format;
        std::vector<float> slots;
        uint32_t word;
    };
    // Bones 1 and 2 claim another vertex only.
    const std::string none = SkinWeights("b1", "3", "1", 1) + SkinWeights("b2", "3", "1", 1);
    // One weight fewer is stored than the mesh allows, and each bone index takes one byte, lowest
    // first. In the first case bones 0 and 3 give 0x0300 and only 0.25 is stored. In the second,
    // bone 0 misses vertex 0, so bone 3 takes the first slot. In the last there is a single place,
    // and the later bone takes it.
    const Case cases[] = {
        { 2, SkinWeights("b0", "0", "0.25", 1) + none + SkinWeights("b3", "0", "0.75", 1), 0x10011, { 0.25f }, 0x0300 },
        { 3, SkinWeights("b0", "1", "0.5", 1) + none + SkinWeights("b3", "0", "1", 1), 0x10012, { 1.0f, 0.0f }, 3 },
        { 4, SkinWeights("b0", "0", "0.1", 1) + SkinWeights("b1", "0", "0.2", 1) + SkinWeights("b2", "0", "0.3", 1)
                + SkinWeights("b3", "0", "0.4", 1), 0x10014, { 0.1f, 0.2f, 0.3f }, 0x03020100 },
        { 1, SkinWeights("b0", "0", "1", 1) + none + SkinWeights("b3", "0", "1", 1), 0x20010010, {}, 3 },
    };
    for (const Case& c : cases) {
        const XModelParts parts = BuildModel(Read(Skinned(c.weights, c.bones)));
        EXPECT_EQ(parts.myFormat, c.format) << c.weights;
        EXPECT_EQ(parts.myWeights, c.weights);
        const float* const vertex = &parts.myVertices[0];
        for (size_t slot = 0; slot < c.slots.size(); ++slot)
            EXPECT_EQ(vertex[3 + slot], c.slots[slot]) << c.weights << " slot " << slot;
        EXPECT_EQ(Word(vertex[3 + c.slots.size()]), c.word) << c.weights;
        // The surface holds its vertices without blend data, as its format says.
        EXPECT_EQ(parts.GetSurfaceFormat(), 0x10010u);
        const float* const plain = parts.myModel->GetSurface(0)->GetVertex(0, 0);
        // Without blend data the normal's z is float 5; in the full layout with two weights it
        // would be float 7.
        EXPECT_EQ(plain[5], -1.0f) << c.weights;
        // The full layout is kept for skinning.
        EXPECT_EQ(parts.mySurfaces[0].myVertices.size(), 4u * parts.myFloatsPerVertex);
    }
}

TEST_F(XModelBuildTest, FiveWeightsBuildUnskinnedAndEntriesPastTheVerticesArePassedOver)
{
    const XModelParts five = BuildModel(Read(Skinned(5, SkinWeights("b0", "0", "1", 1))));
    EXPECT_EQ(five.myFormat, 0x10010u);
    EXPECT_FALSE(five.IsSkinned());

    // Bone 0 names vertex 7 of four and leaves no trace, so bone 1 fills the first slot of vertex
    // 1. The stride is 10: 3 position, 1 weight, 1 index word, 3 normal, 2 texture.
    const XModelParts parts = BuildModel(Read(Skinned(2, SkinWeights("b0", "7", "0.5", 1) + SkinWeights("b1", "1", "0.5", 1))));
    EXPECT_EQ(Word(parts.myVertices[1 * 10 + 4]), 1u);
    EXPECT_EQ(parts.myVertices[1 * 10 + 3], 0.5f);
}

TEST_F(XModelBuildTest, MeshesNamingWhatTheyDoNotHoldAreRefused)
{
    // Three vertices are given, but the second face still uses index 3.
    EXPECT_EQ(Error(MaterialList("0, 0", 1), "3; 0;0;0;, 1;0;0;, 1;1;0;; 2; 3;0,1,2;, 3;0,2,3;;"), "XMesh 'M' has a face past its vertices");
    // Two materials allow indices 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(Error(MaterialList("0, 2", 2)), "XMesh 'M' has a face past its materials");
    // Colours with blend data have no vertex size.
    EXPECT_EQ(Error(std::string("MeshVertexColors { 1; 0; 1;1;1;1;;; } ") + Skinned(2, SkinWeights("b0", "0", "1", 1))),
        "XMesh 'M' has no vertex format for its features");
    // The unaltered quad passes, so the refusals above come from what each case changed.
    EXPECT_EQ(Error(MaterialList("0, 0", 1)), "");
}

TEST_F(XModelBuildTest, AMeshWithoutAMaterialListHasVerticesAndNoSurfaces)
{
    const XModelParts parts = BuildModel(Read(""));
    // Four vertices of three floats; the quad's faces yield no surface without materials.
    EXPECT_EQ(parts.myVertices.size(), 12u);
    EXPECT_EQ(parts.myModel->GetSurfaceCount(), 0u);
    EXPECT_TRUE(parts.mySurfaceOfMaterial.empty());
}

} // namespace
