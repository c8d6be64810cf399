// The construct loader: the generated sample as a named entity tree with its skinning, the
// materials from the "Animation" options with their textures or the white fallback, per-face
// physics, the hierarchy switch off, and files that name what they do not hold building nothing.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/Material.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "tests/Code/XConstructLoader/ConstructFixture.h"

namespace {

using namespace ConstructTests;
using Vandrel::RefPtr;

// A quad at the origin on one bone, three materials listed and faces on the first and the last;
// the last's texture is stored with folders.
const char* const QUAD_X = R"(xof 0303txt 0032
Mesh Quad {
  4; -1;-1;0;, 1;-1;0;, 1;1;0;, -1;1;0;; 2; 3;0,1,2;, 3;0,2,3;;
  MeshNormals { 4; 0;0;-1;, 0;0;-1;, 0;0;-1;, 0;0;-1;; 2; 3;0,1,2;, 3;0,2,3;; }
  MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
  MeshMaterialList { 3; 2; 0, 2;;
    Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }
    Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }
    Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "deep\\folder\\sample.png"; } }
  }
  XSkinMeshHeader { 1; 1; 1; }
  SkinWeights { "bone"; 4; 0, 1, 2, 3; 1, 1, 1, 1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
}
)";

class XConstructLoaderTest : public ConstructFixture {
protected:
    std::string WriteQuad() { return myTemp.Write("quad.x", QUAD_X); }

    static Vandrel::Visual* VisualOf(Vandrel::BaseElement* const element)
    {
        return element ? dynamic_cast<Vandrel::Visual*>(element->GetComponent()) : nullptr;
    }
    static RefPtr<Vandrel::Material> MaterialOf(Vandrel::Visual& visual, const int32_t entry)
    {
        RefPtr<Vandrel::Material> material;
        return visual.GetMaterial(material, entry);
    }

    Support::TempDir myTemp;
};

TEST_F(XConstructLoaderTest, TheSampleBecomesTheTreeOfItsFramesWithASkinnedVisual)
{
    const uint32_t listed = WorldEnv().GetCount();
    Entity* const root = Build();
    EXPECT_EQ(root->GetName(), "xconstructloader root");
    ASSERT_EQ(root->myChildren.size(), 1u);
    Vandrel::BaseElement* const root2 = root->myChildren[0];
    EXPECT_EQ(root2->GetName(), "xconstructloader root2");
    ASSERT_EQ(root2->myChildren.size(), 1u);
    Vandrel::BaseElement* const sample = root2->myChildren[0];
    EXPECT_EQ(sample->GetName(), "sample");
    ASSERT_EQ(sample->myChildren.size(), 2u);
    EXPECT_EQ(sample->myChildren[0]->GetName(), "lower");
    EXPECT_EQ(sample->myChildren[1]->GetName(), "sample_skin");
    auto* const upper = dynamic_cast<Entity*>(Find(root, "upper"));
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->myParent, sample->myChildren[0]);
    // The frame's transform in channel 0.
    ASSERT_EQ(upper->GetUsedChannelCount(), 1u);
    EXPECT_EQ(upper->GetChannels()[0].myPosition.y, 1.0f);
    EXPECT_EQ(upper->GetChannels()[0].myWeight, 1.0f);

    Vandrel::Visual* const visual = VisualOf(sample->myChildren[1]);
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->GetMeshCount(), 2);
    EXPECT_EQ(myKeeper.GetObjectCount(), 1u);
    // One skinning callback a surface, over the two bones.
    EXPECT_EQ(myKeeper.GetMeshCallbackCount(), 2u);
    EXPECT_EQ(VisualOf(sample), nullptr);
    // Every entity made is listed: the roots, the frames and the mesh's frame.
    EXPECT_EQ(WorldEnv().GetCount(), listed + 6);
}

TEST_F(XConstructLoaderTest, PerFacePhysicsReachesTheModelsMesh)
{
    XConstructLoader loader(&myDisplay, &myKeeper);
    Build(loader, SAMPLE, false);
    const XFile::XFrame& skin = *loader.GetRootFrame(0)->GetChild(1);
    ASSERT_TRUE(skin.GetMesh());
    ASSERT_TRUE(skin.GetMesh()->HasPerFacePhysics());
    // Twelve triangles a box: the lower box's are type 3, the upper box's type 5.
    std::vector<uint32_t> expected(12, 3);
    expected.resize(24, 5);
    EXPECT_EQ(skin.GetMesh()->GetPerFacePhysics().GetTypes(), expected);
}

TEST_F(XConstructLoaderTest, MaterialsTakeTheOptionsAndTheirTexturesOrTheWhiteOne)
{
    Vandrel::Visual* const visual = VisualOf(Find(Build(), "sample_skin"));
    ASSERT_NE(visual, nullptr);
    const std::string textures[] = { "assets/samples/models/sample.png", "assets/textures/white.png" };
    for (int32_t entry = 0; entry < 2; ++entry) {
        const RefPtr<Vandrel::Material> material = MaterialOf(*visual, entry);
        ASSERT_TRUE(material);
        const Vandrel::MaterialDesc& desc = material->GetProperties();
        EXPECT_EQ(desc.myAmbient.r, 0.4f);
        EXPECT_EQ(desc.myAmbient.a, 1.0f);
        EXPECT_EQ(desc.myDiffuse.g, 0.8f);
        EXPECT_EQ(desc.myEmissive.b, 0.0f);
        EXPECT_FALSE(desc.myUseVertexColours);
        EXPECT_FALSE(desc.mySpecularEnabled);
        ASSERT_EQ(material->GetPassCount(), 1);
        const Vandrel::PassDesc& pass = material->GetPass(0);
        EXPECT_EQ(pass.myTextureName, textures[entry]);
        EXPECT_TRUE(pass.myTexture);
        EXPECT_TRUE(pass.myAlphaTestEnabled);
        EXPECT_EQ(pass.myAlphaFunc, 6);
        EXPECT_EQ(pass.myAlphaRef, 0.5f);
        EXPECT_EQ(pass.myCullMode, 0);
        EXPECT_EQ(pass.myMagFilter, 2);
        EXPECT_EQ(pass.myMinFilter, 2);
        EXPECT_EQ(pass.myMipmapFilter, 1);
    }
}

TEST_F(XConstructLoaderTest, SpecularIsOnOnlyWithSharpnessAndASpecularLevel)
{
    struct Case {
        float specular, sharpness;
        bool on;
    };
    for (const Case c : { Case { 0.5f, 0.0f, false }, Case { 0.5f, 8.0f, true }, Case { 0.0f, 8.0f, false } }) {
        SetFloat(SPECULAR, c.specular);
        SetFloat(SHARPNESS, c.sharpness);
        Vandrel::Visual* const visual = VisualOf(Find(Build(), "sample_skin"));
        ASSERT_NE(visual, nullptr);
        const Vandrel::MaterialDesc& desc = MaterialOf(*visual, 0)->GetProperties();
        EXPECT_EQ(desc.mySpecularEnabled, c.on) << c.specular << " " << c.sharpness;
        EXPECT_EQ(desc.mySpecular.g, c.specular);
        EXPECT_EQ(desc.mySharpness, c.sharpness);
    }
}

TEST_F(XConstructLoaderTest, WithoutTheSwitchOnlyTopFramesAreBuiltAndSkinsAreStatic)
{
    SetBool(HIERARCHY, false);
    const uint32_t listed = WorldEnv().GetCount();
    Entity* const sample = Build(SAMPLE, false);
    ASSERT_EQ(sample->myChildren[0]->myChildren.size(), 1u);
    Vandrel::BaseElement* const top = sample->myChildren[0]->myChildren[0];
    // The sample's top frame has no mesh of its own, and its children are not converted.
    EXPECT_EQ(top->GetName(), "xconstructloader construct 2");
    EXPECT_TRUE(top->myChildren.empty());

    Entity* const quad = Build(WriteQuad(), false);
    Vandrel::BaseElement* const mesh = quad->myChildren[0]->myChildren[0];
    EXPECT_EQ(mesh->GetName(), "xconstructloader construct");
    Vandrel::Visual* const visual = VisualOf(mesh);
    ASSERT_NE(visual, nullptr);
    // Three materials listed, two used.
    ASSERT_EQ(visual->GetMeshCount(), 2);
    EXPECT_EQ(MaterialOf(*visual, 0)->GetPass(0).myTextureName, "assets/textures/white.png");
    EXPECT_EQ(MaterialOf(*visual, 1)->GetPass(0).myTextureName, "assets/samples/models/sample.png");
    EXPECT_EQ(myKeeper.GetMeshCallbackCount(), 0u);
    EXPECT_EQ(static_cast<Entity*>(mesh)->GetUsedChannelCount(), 0u);
    EXPECT_EQ(WorldEnv().GetCount(), listed);
}

TEST_F(XConstructLoaderTest, WithTheSwitchATopLevelMeshIsUnnamedAtTheIdentity)
{
    Entity* const quad = Build(WriteQuad(), true);
    auto* const mesh = static_cast<Entity*>(quad->myChildren[0]->myChildren[0]);
    EXPECT_EQ(mesh->GetName(), "");
    ASSERT_EQ(mesh->GetUsedChannelCount(), 1u);
    const TransformChannel& channel = mesh->GetChannels()[0];
    EXPECT_EQ(channel.myPosition.x, 0.0f);
    EXPECT_EQ(channel.myRotation.w, 1.0f);
    EXPECT_EQ(channel.myScale.z, 1.0f);
    EXPECT_EQ(myKeeper.GetMeshCallbackCount(), 2u);
}

TEST_F(XConstructLoaderTest, AFileNamingAVertexItDoesNotHoldBuildsNothing)
{
    std::string text = QUAD_X;
    text.replace(text.find("3;0,2,3;;\n  MeshNormals"), 9, "3;0,2,7;;");
    XConstructLoader loader(&myDisplay, &myKeeper);
    loader.Load(myTemp.Write("bad.x", text), XLoader::LOAD_MESHES);
    const uint32_t listed = WorldEnv().GetCount();
    try {
        loader.Build(true);
        ADD_FAILURE() << "built";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.GetMessage(), "XMesh 'Quad' has a face past its vertices");
    }
    EXPECT_EQ(WorldEnv().GetCount(), listed);
    EXPECT_EQ(myKeeper.GetObjectCount(), 0u);
}

} // namespace

namespace {

// A frame tree two deep whose inner mesh names a texture that is not there.
const char* const MISSING_TEXTURE_X = R"(xof 0303txt 0032
Frame Outer {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Frame Inner {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    Mesh Quad {
      4; -1;-1;0;, 1;-1;0;, 1;1;0;, -1;1;0;; 2; 3;0,1,2;, 3;0,2,3;;
      MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
      MeshMaterialList { 1; 2; 0, 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "missing.png"; } } }
    }
  }
}
)";

TEST_F(XConstructLoaderTest, ATextureThatDoesNotLoadLeavesNothingBuiltOrListed)
{
    // The hierarchy switch is on: the outer frame is listed before the inner one fails.
    for (const bool addToEnv : { true, false }) {
        XConstructLoader loader(&myDisplay, &myKeeper);
        loader.Load(myTemp.Write("missing.x", MISSING_TEXTURE_X), XLoader::LOAD_MESHES);
        const uint32_t listed = WorldEnv().GetCount();
        EXPECT_THROW(loader.Build(addToEnv), Exception) << addToEnv;
        // Whatever was made is freed: the leak checker sees every entity that stayed behind.
        EXPECT_EQ(WorldEnv().GetCount(), listed) << addToEnv;
    }
}

} // namespace

