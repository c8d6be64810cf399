// .x meshes: positions, triangles and every child the mesh reads, with counts that do not fit
// their arrays cut to them and malformed meshes refused word for word.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"

#include <gtest/gtest.h>

#include <string>

using namespace XFile;

namespace {

const std::string HEADER = "xof 0303txt 0032\n";

// The mesh of the only frame of a file holding one top-level mesh.
class XMeshTest : public ::testing::Test {
protected:
    // The reference points into myLoader and stays valid as long as the fixture does. Call it once
    // in a test: loads add up, and root frame 0 would still be the one from the first call.
    const XMesh& Read(const std::string& mesh)
    {
        const std::string text = HEADER + mesh;
        myLoader.LoadFromMemory(text.data(), text.size(), "assets/Levels/Castle/m.x", XLoader::LOAD_MESHES);
        return *myLoader.GetRootFrame(0)->GetMesh();
    }

    std::string Error(const std::string& mesh)
    {
        // Uses a loader of its own, so a failed load leaves myLoader untouched. The result is
        // empty when the mesh loads.
        XLoader loader;
        const std::string text = HEADER + mesh;
        try {
            loader.LoadFromMemory(text.data(), text.size(), "m.x", XLoader::LOAD_MESHES);
        } catch (const Exception& failure) {
            return failure.GetMessage();
        }
        return "";
    }

    XLoader myLoader;
};

// Three vertices and one face with the indices 0, 1, 2. The braces are left to the tests, which
// add child objects behind it.
const char* const TRIANGLE = "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;";

TEST_F(XMeshTest, AMeshWithoutChildrenHasPositionsAndFacesOnly)
{
    const XMesh& mesh = Read(std::string("Mesh Tri { ") + TRIANGLE + " }");
    EXPECT_EQ(mesh.GetName(), "Tri");
    EXPECT_EQ(mesh.GetDirectory(), "assets/Levels/Castle/");
    ASSERT_EQ(mesh.GetPositions().size(), 3u);
    EXPECT_EQ(mesh.GetPositions()[1].x, 1.0f);
    ASSERT_EQ(mesh.GetFaces().size(), 1u);
    EXPECT_EQ(mesh.GetFaces()[0].myIndexCount, 3u);
    EXPECT_EQ(mesh.GetFaces()[0].myIndices[2], 2u);
    // With no child objects, none of the optional parts may claim to be there.
    EXPECT_FALSE(mesh.HasNormals() || mesh.HasVertexColours() || mesh.HasTexCoords() || mesh.HasMaterials()
        || mesh.HasMaterialList() || mesh.HasDuplicationIndices() || mesh.HasSkinHeader() || mesh.HasPerFacePhysics());
    // Without duplication indices the original vertex count is 0 and not the 3 vertices of the
    // mesh, so a caller has to ask HasDuplicationIndices() first.
    EXPECT_EQ(mesh.GetOriginalVertexCount(), 0);
}

TEST_F(XMeshTest, EveryChildItReads)
{
    // The children are written so that mistakes show. The face normals run 2,1,0 against the order
    // of the vertices, the colours start with vertex 2, and an object that is no material stands
    // between the two materials.
    const XMesh& mesh = Read(std::string("Mesh Tri { ") + TRIANGLE + R"(
  MeshNormals { 3; 0;0;1;, 0;1;0;, 2;0;0;; 1; 3;2,1,0;; }
  MeshVertexColors { 2; 2; 1;0;0;1;;, 0; 0;1;0;0.5;;; }
  MeshTextureCoords { 3; 0;0;, 1;0;, 0;1;; }
  MeshMaterialList { 3; 1; 2;;
    Material { 1;0;0;1;; 8; 1;1;1;; 0;0;0.5;; }
    Header { 1; 0; 0; }
    Material { 0;1;0;1;; 2; 0;0;0;; 0;0;0;; TextureFilename { "maps\stone.png"; } }
  }
  VertexDuplicationIndices { 3; 2; 0, 1, 0; }
  XSkinMeshHeader { 2; 3; 2; }
  SkinWeights { "Hip"; 2; 0, 2; 0.25, 0.75; 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1;; }
  SkinWeights { "Knee"; 1; 1; 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  PerFacePhysics { 1; 7; }
})");
    ASSERT_TRUE(mesh.HasNormals());
    // Normal i belongs to vertex i, whatever the face normals say, and stays as written.
    EXPECT_EQ(mesh.GetNormals()[0].z, 1.0f);
    EXPECT_EQ(mesh.GetNormals()[2].x, 2.0f);
    ASSERT_TRUE(mesh.HasVertexColours());
    // The array has an entry for each of the three vertices, though the file gives two colours.
    ASSERT_EQ(mesh.GetVertexColours().size(), 3u);
    // The entries keep the order of the file and carry their vertex number with them, so entry 0
    // is the colour of vertex 2. Indexing this array by vertex would give the wrong colour.
    EXPECT_EQ(mesh.GetVertexColours()[0].myVertex, 2u);
    EXPECT_EQ(mesh.GetVertexColours()[0].myRed, 1.0f);
    EXPECT_EQ(mesh.GetVertexColours()[1].myVertex, 0u);
    EXPECT_EQ(mesh.GetVertexColours()[1].myAlpha, 0.5f);
    ASSERT_TRUE(mesh.HasTexCoords());
    EXPECT_EQ(mesh.GetTexCoords()[2].myV, 1.0f);
    ASSERT_TRUE(mesh.HasMaterialList());
    EXPECT_TRUE(mesh.HasMaterials());
    // The only face uses material 2, the one behind the unknown child. Closing the gap at index 1
    // would therefore break the face indices.
    EXPECT_EQ(mesh.GetFaceMaterials(), std::vector<uint32_t>{2});
    ASSERT_EQ(mesh.GetMaterials().size(), 3u);
    EXPECT_EQ(mesh.GetMaterials()[0].myFaceColour[0], 1.0f);
    EXPECT_EQ(mesh.GetMaterials()[0].myPower, 8.0f);
    EXPECT_EQ(mesh.GetMaterials()[0].myEmissive[2], 0.5f);
    EXPECT_EQ(mesh.GetMaterials()[0].myTextureName, "");
    // The unknown child takes index 1; the material after it is index 2.
    EXPECT_EQ(mesh.GetMaterials()[1].myPower, 0.0f);
    EXPECT_EQ(mesh.GetMaterials()[2].myFaceColour[1], 1.0f);
    EXPECT_EQ(mesh.GetMaterials()[2].myTextureName, "maps\\stone.png");
    ASSERT_TRUE(mesh.HasDuplicationIndices());
    // Vertex 2 is a duplicate of vertex 0, so the three vertices come from two original ones.
    EXPECT_EQ(mesh.GetDuplicationIndices(), (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(mesh.GetOriginalVertexCount(), 2);
    ASSERT_TRUE(mesh.HasSkinHeader());
    EXPECT_EQ(mesh.GetSkinHeader().myMaxWeightsPerVertex, 2);
    EXPECT_EQ(mesh.GetSkinHeader().myMaxWeightsPerFace, 3);
    // The header announces two bones as its third number, and two SkinWeights blocks fill them in
    // order.
    ASSERT_EQ(mesh.GetBones().size(), 2u);
    EXPECT_EQ(mesh.GetBones()[0].myName, "Hip");
    EXPECT_EQ(mesh.GetBones()[0].myVertices, (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(mesh.GetBones()[0].myWeights, (std::vector<float>{0.25f, 0.75f}));
    // The bone matrix is laid out like a frame's, with the translation 5,6,7 in elements 12 to 14.
    EXPECT_EQ(mesh.GetBones()[0].myOffset[12], 5.0f);
    EXPECT_EQ(mesh.GetBones()[1].myName, "Knee");
    ASSERT_TRUE(mesh.HasPerFacePhysics());
    // One face, so one type.
    EXPECT_EQ(mesh.GetPerFacePhysics().GetTypes(), std::vector<uint32_t>{7});
}

TEST_F(XMeshTest, OnlyAFirstTextureFilenameChildNamesTheTexture)
{
    // The first child of the material is a Header. The texture name behind it is not looked at, so
    // the name stays empty.
    const XMesh& mesh = Read(std::string("Mesh { ") + TRIANGLE + R"(
  MeshMaterialList { 1; 1; 0;;
    Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; Header { 1; 0; 0; } TextureFilename { "late.png"; } }
  }
})");
    EXPECT_EQ(mesh.GetMaterials()[0].myTextureName, "");
}

TEST_F(XMeshTest, CountsPastTheirArraysAreCutAndChildrenWithoutASlotPassedOver)
{
    // Each child disagrees with the mesh or with the header. Early comes before the skin header,
    // when there are no bone slots yet, and Extra comes after the single slot has been filled.
    const XMesh& mesh = Read(std::string("Mesh { ") + TRIANGLE + R"(
  SkinWeights { "Early"; 1; 0; 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  MeshNormals { 4; 0;0;1;, 0;0;1;, 0;0;1;, 9;9;9;; 0;; }
  MeshTextureCoords { 1; 0.5;0.5;; }
  MeshMaterialList { 1; 3; 0, 0, 0;; }
  XSkinMeshHeader { 1; 1; 1; }
  SkinWeights { "Only"; 1; 0; 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  SkinWeights { "Extra"; 1; 0; 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
})");
    // Four normals for three vertices: the fourth, 9,9,9, is dropped.
    ASSERT_EQ(mesh.GetNormals().size(), 3u);
    EXPECT_EQ(mesh.GetNormals()[2].z, 1.0f);
    // One pair for three vertices: the array still has three entries, and the ones the file does
    // not give are 0. It can be indexed by vertex without a check of its own.
    ASSERT_EQ(mesh.GetTexCoords().size(), 3u);
    EXPECT_EQ(mesh.GetTexCoords()[0].myU, 0.5f);
    EXPECT_EQ(mesh.GetTexCoords()[2].myU, 0.0f);
    // Three material indices are written for a single face, and one is kept.
    EXPECT_EQ(mesh.GetFaceMaterials().size(), 1u);
    // The list announces a material but holds none, so HasMaterials() is false.
    EXPECT_FALSE(mesh.HasMaterials());
    ASSERT_EQ(mesh.GetBones().size(), 1u);
    EXPECT_EQ(mesh.GetBones()[0].myName, "Only");
}

TEST_F(XMeshTest, ExtendedMaterialsAreReadyMaterialDescriptions)
{
    // The count of 4000000000 is far more than the list holds. The array comes out with 4 entries,
    // the number of children written, so its size does not follow the claimed count.
    const XMesh& mesh = Read(std::string("Mesh { ") + TRIANGLE + R"(
  ExMaterialList { 4000000000;
    TerrainShader { 0; 1; 0; 0; }
    D3DSimpleShader { 0.5;0.6;0.7;0.8;; 0.1;0.2;0.3;0.4;; 1;1;0;1;; 0;0;0.25;1;; 12; TextureFilename { "maps/stone.png"; } }
    Header { 1; 0; 0; }
    D3DSimpleShader { 1;1;1;1;; 0;0;0;1;; 0.1;0.1;0.1;1;; 0;0;0;0;; 2; }
  }
})");
    ASSERT_TRUE(mesh.HasExMaterials());
    const XExMaterialArray& materials = mesh.GetExMaterials();
    // The unknown child takes no slot, so the second shader fills slot 2 and slot 3 stays empty.
    ASSERT_EQ(materials.GetCount(), 4u);
    EXPECT_EQ(materials.GetEntry(3), nullptr);
    // TerrainShader takes slot 0 but leaves it empty, so a caller has to check an entry for null
    // even below GetCount().
    EXPECT_EQ(materials.GetEntry(0), nullptr);
    const XExMaterial* stone = materials.GetEntry(1);
    ASSERT_NE(stone, nullptr);
    // The four colours stand in the order diffuse, ambient, specular, emissive, and the single
    // number behind them is the sharpness.
    EXPECT_EQ(stone->myMaterial.myDiffuse.r, 0.5f);
    EXPECT_EQ(stone->myMaterial.myDiffuse.a, 0.8f);
    EXPECT_EQ(stone->myMaterial.myAmbient.b, 0.3f);
    EXPECT_EQ(stone->myMaterial.myEmissive.b, 0.25f);
    EXPECT_EQ(stone->myMaterial.mySpecular.g, 1.0f);
    EXPECT_FALSE(stone->myMaterial.mySpecularEnabled);
    EXPECT_EQ(stone->myMaterial.mySharpness, 12.0f);
    // What the shader does not give keeps its default. Comparing with a fresh description lets the
    // test follow if the default changes.
    EXPECT_EQ(stone->myMaterial.myDepthOffset, Vandrel::MaterialDesc().myDepthOffset);
    ASSERT_EQ(stone->myPasses.size(), 1u);
    EXPECT_EQ(stone->myPasses[0].mySrcBlend, Vandrel::PassDesc().mySrcBlend);
    // The folder in "maps/stone.png" is dropped and the bare file name is put behind the directory
    // of the mesh.
    EXPECT_EQ(stone->myTextures, std::vector<std::string>{"assets/Levels/Castle/stone.png"});
    EXPECT_EQ(stone->myFolder, "assets/Levels/Castle/");
    const XExMaterial* plain = materials.GetEntry(2);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->myMaterial.mySpecularEnabled);
    // A shader without a texture still has one entry, an empty name, so the list is not empty.
    EXPECT_EQ(plain->myTextures, std::vector<std::string>{""});
}

TEST_F(XMeshTest, MalformedMeshesWordForWord)
{
    // A face with four indices is refused, not split into triangles. References are refused
    // wherever a child is expected, and the message tells which reader met them. The huge material
    // count fails here, while the same count in an ExMaterialList is cut to what is there.
    const struct {
        const char* myName;
        std::string myMesh;
        const char* myMessage;
    } cases[] = {
        {"a quad", "Mesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 1; 4;0,1,2,3;; }", "XMesh::XMesh GetData Failed"},
        {"a material by reference", std::string("Material Red { 1;0;0;1;; 1; 0;0;0;; 0;0;0;; }\nMesh { ") + TRIANGLE
            + " MeshMaterialList { 1; 1; 0;; { Red } } }", "XFile::XMesh::XMesh QI Failed"},
        {"a reference child", std::string("Frame F { }\nMesh { ") + TRIANGLE + " { F } }", "XFile::XMesh::XMesh QI Failed"},
        {"a texture by reference", std::string("TextureFilename T { \"t.png\"; }\nMesh { ") + TRIANGLE
            + " MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 1; 0;0;0;; 0;0;0;; { T } } } }", "XFile::XMesh::LoadMaterial QI Failed"},
        {"a shader by reference", std::string("D3DSimpleShader S { 1;1;1;1;; 0;0;0;1;; 0;0;0;1;; 0;0;0;0;; 2; }\nMesh { ") + TRIANGLE
            + " ExMaterialList { 1; { S } } }", "XFile::XMesh::XMesh QI Failed"},
        {"a shader texture by reference", std::string("TextureFilename T { \"t.png\"; }\nMesh { ") + TRIANGLE
            + " ExMaterialList { 1; D3DSimpleShader { 1;1;1;1;; 0;0;0;1;; 0;0;0;1;; 0;0;0;0;; 2; { T } } } }",
            "TypeD3DSimpleShader QI Failed"},
        {"a material count no file means", std::string("Mesh { ") + TRIANGLE + " MeshMaterialList { 4000000000; 1; 0;; } }",
            "XMesh::LoadMaterialList GetData Failed"},
    };
    // A mesh that loads after all gives an empty string, which matches none of the messages.
    for (const auto& test : cases)
        EXPECT_EQ(Error(test.myMesh), test.myMessage) << test.myName;
}

} // namespace
