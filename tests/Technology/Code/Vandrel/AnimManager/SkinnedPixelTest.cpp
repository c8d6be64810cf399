// A skinned strip of two bones bent by its controller through the registry, drawn on the
// software and the hardware device: read back, written to HwFrames/ and checked where each half
// lands.
#include "Code/World/Entity.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/SkinnedMeshCallback.h"
#include "tests/Technology/Code/Vandrel/DeviceFrameTest.h"

#include <bit>
#include <cmath>

namespace {

using namespace Vandrel;
using namespace HwFrames;

constexpr uint32_t PLAIN_FORMAT = 0x10010; // position, normal, u, v
constexpr uint32_t ONE_BONE_FORMAT = 0x20010010; // position, the bone index word, normal, u, v
constexpr uint32_t STRIP_ARGB = 0xFFFFFF00;
constexpr uint32_t BLACK = 0xFF000000;

// Two quads 0.5 wide stacked in model space: x in -0.25..0.25, y in 0..1 on bone 0 ("lower")
// and y in 1..2 on bone 1 ("upper"), facing the camera (-z).
std::vector<float> SkinnedVertices()
{
    std::vector<float> all;
    for (uint32_t bone = 0; bone < 2; ++bone)
        for (const float y : { 0.0f, 1.0f })
            for (const float x : { -0.25f, 0.25f })
                all.insert(all.end(),
                    { x, y + static_cast<float>(bone), 0.0f, std::bit_cast<float>(bone), 0.0f, 0.0f, -1.0f, 0.0f, 0.0f });
    return all;
}

// The plain surface the device mesh is made from: the counts, the layout and the indices.
void MakeStripModel(Model& model)
{
    model.SetSurfaceCount(1);
    Model::Surface& surface = *model.GetSurface(0);
    surface.Set(PLAIN_FORMAT, 8);
    // The skinning writes the vertices at every draw; the frame only gives their count.
    surface.AddFrame();
    const uint16_t indices[] = { 0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7 };
    surface.SetIndices(12, indices);
}

class SkinnedPixelTest : public EngineFrames::DeviceFrameTest {
protected:
    using DeviceFrameTest::DeviceFrameTest;
    void DrawBending();
};

void SkinnedPixelTest::DrawBending()
{
    // The bones: "lower" at (0, -1, 5), "upper" one unit above it; the visual's node beside them.
    // At depth 5 a point (x, y) lands on pixel (320 - 64 x, 240 - 64 y).
    Vandrel::RefPtr<Entity> root(new Entity);
    root->SetName("lower");
    root->SetPosition(0.0f, -1.0f, 5.0f);
    auto* const upper = new Entity;
    upper->SetName("upper");
    upper->SetPosition(0.0f, 1.0f, 0.0f);
    root->AddChild(upper);
    auto* const skinNode = new Entity;
    skinNode->SetName("skin");
    root->AddChild(skinNode);

    Model model;
    MakeStripModel(model);
    const RefPtr<Mesh> mesh = myDisplay.GetMeshFromModel(model, MESH_USAGE_DYNAMIC, MESH_USAGE_STATIC, "strip", false);
    ASSERT_TRUE(mesh);
    SkinnedMeshCallback skin(SkinnedVertices(), &ONE_BONE_FORMAT);
    skin.AddBone("lower");
    skin.AddBone("upper");
    // Model space to each bone's space: the upper bone's origin is the joint at model y = 1.
    Matrix4 jointOffset;
    jointOffset.m[3][1] = -1.0f;
    skin.SetBoneOffset(1, jointOffset);
    mesh->SetSurfaceCallback(0, &skin);
    mesh->SetSurfaceVertexCount(0, static_cast<int32_t>(skin.GetVertexCount()));

    const RefPtr<Material> material = EmissiveMaterial(Colour { 1.0f, 1.0f, 0.0f, 1.0f }, "yellow");
    auto* const visual = dynamic_cast<Visual*>(myDisplay.CreateVisual(skinNode, VISUAL_MESH));
    ASSERT_NE(visual, nullptr);
    visual->SetMaterial(visual->AddMesh(mesh, 0, 0), material);

    // The animation: the upper bone turns from rest to 90 degrees about z in one second.
    Vandrel::RefPtr<AnimSystem::Controller> controller(new AnimSystem::Controller);
    Vandrel::RefPtr<AnimSystem::ControlledElement> turning(new AnimSystem::ControlledElement("upper"));
    AnimSystem::Track& track = turning->AddTrack(AnimSystem::Rotation);
    track.AddKey(AnimKeys::NewQuatKey(0.0f, 1.0f, 0.0f, 0.0f, 0.0f));
    const float half = std::sqrt(0.5f);
    track.AddKey(AnimKeys::NewQuatKey(1.0f, half, 0.0f, 0.0f, half));
    controller->AddElement(turning.Get());
    // The lower bone stands still where it is; a bone without an element would skin as the identity.
    Vandrel::RefPtr<AnimSystem::ControlledElement> standing(new AnimSystem::ControlledElement("lower"));
    standing->AddTrack(AnimSystem::Position).AddKey(AnimKeys::NewVectorKey(0.0f, 0.0f, -1.0f, 5.0f));
    controller->AddElement(standing.Get());
    controller->SetLoopMode(0);
    controller->Bind(root.Get());
    controller->BindSkinnedMeshes(root.Get());
    AnimRegistry& registry = AnimRegistry::Instance();
    registry.AddController(controller.Get());

    // What the entity list does each frame: advance the animation, then refresh the world matrices.
    const auto advance = [&](const float dt) {
        registry.Update(dt);
        root->MarkTreeDirty();
        upper->WorldMatrix();
        skinNode->WorldMatrix();
    };
    advance(0.0f);
    const Frame rest = Draw(skinNode);
    ASSERT_EQ(rest.myWidth, 640u);
    // The strip stands upright: lower half on 304..336 x 240..304, upper half on 176..240.
    EXPECT_EQ(rest.At(320, 280), STRIP_ARGB);
    EXPECT_EQ(rest.At(320, 200), STRIP_ARGB);
    EXPECT_EQ(rest.At(360, 240), BLACK);

    // Turned 90 degrees (x towards y), the upper half's bone-space point (0, y) goes to world
    // (-y, 0) about the joint at (0, 0, 5): pixels 320..384 x 224..256, right of the joint.
    advance(1.0f);
    const Frame bent = Draw(skinNode);
    SavePng(bent);
    EXPECT_EQ(bent.At(320, 280), STRIP_ARGB);
    EXPECT_EQ(bent.At(320, 200), BLACK);
    EXPECT_EQ(bent.At(360, 240), STRIP_ARGB);
    EXPECT_EQ(bent.At(280, 240), BLACK);

    registry.RemoveController(controller.Get());
    visual->Release();
    mesh->SetSurfaceCallback(0, nullptr);
}

class SwSkinnedPixelTest : public SkinnedPixelTest {
protected:
    SwSkinnedPixelTest() : SkinnedPixelTest(DEVICE_KIND_SOFTWARE) {}
};

class HwSkinnedPixelTest : public SkinnedPixelTest {
protected:
    HwSkinnedPixelTest() : SkinnedPixelTest(DEVICE_KIND_HARDWARE) {}
};

TEST_F(SwSkinnedPixelTest, TheUpperBoneTurnsItsHalfOfTheStripAboutTheJoint)
{
    DrawBending();
}

TEST_F(HwSkinnedPixelTest, TheUpperBoneTurnsItsHalfOfTheStripAboutTheJoint)
{
    DrawBending();
}

} // namespace
