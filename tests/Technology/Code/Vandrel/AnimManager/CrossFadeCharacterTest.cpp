// A small skinned character whose animation list names an idle and a walk in .x files: the list
// controller cross-fades them through the registry, the arm's channels carry the blend weights,
// and the half-way pose is drawn, read back and written to HwFrames/.
#include "Code/World/Entity.h"
#include "Technology/Code/Vandrel/AnimManager/AnimList.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/SkinnedMeshCallback.h"
#include "tests/Support/TestSupport.h"
#include "tests/Technology/Code/Vandrel/DeviceFrameTest.h"

#include <bit>
#include <cmath>

namespace {

using namespace Vandrel;
using namespace HwFrames;

constexpr uint32_t PLAIN_FORMAT = 0x10010; // position, normal, u, v
constexpr uint32_t ONE_BONE_FORMAT = 0x20010010; // position, the bone index word, normal, u, v
constexpr uint32_t ARM_ARGB = 0xFFFFFF00;
constexpr uint32_t BLACK = 0xFF000000;

// The arm holds still in both: idle hangs it out to the left (x -1) unturned, walk holds it at
// x +1 turned 90 degrees about z, its length pointing up. Keys at 0 and 4800 ticks: one second.
const char* const IDLE_X = R"(xof 0303txt 0032
Frame Gub { Frame Arm { } }
AnimationSet idle {
  Animation { { Arm }
    AnimationKey { 0; 2; 0; 4; 1,0,0,0;;, 4800; 4; 1,0,0,0;;; }
    AnimationKey { 1; 2; 0; 3; -1,0,0;;, 4800; 3; -1,0,0;;; }
  }
}
)";

const char* const WALK_X = R"(xof 0303txt 0032
Frame Gub { Frame Arm { } }
AnimationSet walk {
  Animation { { Arm }
    AnimationKey { 0; 2; 0; 4; 0.70710678,0,0,0.70710678;;, 4800; 4; 0.70710678,0,0,0.70710678;;; }
    AnimationKey { 1; 2; 0; 3; 1,0,0;;, 4800; 3; 1,0,0;;; }
  }
}
)";

const char* const ANIMLIST = R"(anim { id 0 name idle source { filename idle.x repeat loop } }
anim { id 1 name walk source { filename walk.x repeat loop } }
)";

// The arm's skin: a bar one unit long along the bone's x and 0.2 wide, facing the camera (-z).
std::vector<float> ArmVertices()
{
    std::vector<float> all;
    for (const float y : { -0.1f, 0.1f })
        for (const float x : { 0.0f, 1.0f })
            all.insert(all.end(), { x, y, 0.0f, std::bit_cast<float>(0u), 0.0f, 0.0f, -1.0f, 0.0f, 0.0f });
    return all;
}

class CrossFadeCharacterTest : public EngineFrames::DeviceFrameTest {
protected:
    using DeviceFrameTest::DeviceFrameTest;
    // Everything made on the display goes before it closes.
    void TearDown() override
    {
        if (myLists)
            AnimRegistry::Instance().RemoveListController(myLists.Get());
        myLists.Reset();
        if (myVisual)
            myVisual->Release();
        if (myMesh)
            myMesh->SetSurfaceCallback(0, nullptr);
        myMesh.Reset();
        myMaterial.Reset();
        DeviceFrameTest::TearDown();
    }
    void CrossFade();

    // The character "Gub" at (0, 0, 5), where a point (x, y) lands on pixel (320 - 64 x, 240 - 64 y),
    // with its "Arm" and the node of the skin's visual.
    void BuildCharacter();
    // What a frame does: the entities refresh, the animation advances, the world matrices follow.
    void Advance(float dt);
    Frame DrawSkin() { return Draw(mySkinNode); }

    Support::TempDir myFolder;
    RefPtr<Entity> myGub { new Entity };
    Entity* myArm = new Entity;
    Entity* mySkinNode = new Entity;
    RefPtr<Mesh> myMesh;
    SkinnedMeshCallback mySkin { ArmVertices(), &ONE_BONE_FORMAT };
    RefPtr<Material> myMaterial;
    Visual* myVisual = nullptr;
    RefPtr<AnimSystem::ListController> myLists;
};

void CrossFadeCharacterTest::BuildCharacter()
{
    myGub->SetName("Gub");
    myGub->SetPosition(0.0f, 0.0f, 5.0f);
    myArm->SetName("Arm");
    myArm->SetClearChannelsOnRefresh(true);
    myGub->AddChild(myArm);
    mySkinNode->SetName("skin");
    myGub->AddChild(mySkinNode);

    Model model;
    model.SetSurfaceCount(1);
    Model::Surface& surface = *model.GetSurface(0);
    surface.Set(PLAIN_FORMAT, 4);
    surface.AddFrame();
    const uint16_t indices[] = { 0, 2, 1, 1, 2, 3 };
    surface.SetIndices(6, indices);
    myMesh = myDisplay.GetMeshFromModel(model, MESH_USAGE_DYNAMIC, MESH_USAGE_STATIC, "arm", false);
    ASSERT_TRUE(myMesh);
    mySkin.AddBone("Arm");
    myMesh->SetSurfaceCallback(0, &mySkin);
    myMesh->SetSurfaceVertexCount(0, static_cast<int32_t>(mySkin.GetVertexCount()));

    myMaterial = EmissiveMaterial(Colour { 1.0f, 1.0f, 0.0f, 1.0f }, "arm yellow");
    myVisual = dynamic_cast<Visual*>(myDisplay.CreateVisual(mySkinNode, VISUAL_MESH));
    ASSERT_NE(myVisual, nullptr);
    myVisual->SetMaterial(myVisual->AddMesh(myMesh, 0, 0), myMaterial);
}

void CrossFadeCharacterTest::Advance(const float dt)
{
    myGub->RefreshPose();
    myArm->RefreshPose();
    AnimRegistry::Instance().Update(dt);
    myGub->MarkTreeDirty();
    myArm->WorldMatrix();
    mySkinNode->WorldMatrix();
}

void CrossFadeCharacterTest::CrossFade()
{
    BuildCharacter();
    ASSERT_NE(myVisual, nullptr);
    myFolder.Write("idle.x", IDLE_X);
    myFolder.Write("walk.x", WALK_X);
    AnimSystem::AnimList list;
    list.Load(myFolder.Write("animlist.animlist", ANIMLIST));

    // The game's set-up of a new list controller.
    AnimRegistry& registry = AnimRegistry::Instance();
    const std::string directory = registry.myDirectory;
    registry.myDirectory = myFolder.Path().string();
    myLists = new AnimSystem::ListController(list, myGub.Get());
    registry.myDirectory = directory;
    AnimSystem::ListController* const lists = myLists.Get();
    lists->myImmediateSpeed = 1;
    lists->SetBlendCount(4);
    registry.AddListController(lists);
    lists->Pause(false);

    lists->Play(0, true, 0.0f, 1.0f, 1.0f);
    Advance(0.1f);
    ASSERT_EQ(myArm->GetUsedChannelCount(), 1u);
    EXPECT_EQ(myArm->GetChannels()[0].myWeight, 1.0f);
    EXPECT_EQ(myArm->GetChannels()[0].myPosition.x, -1.0f);
    const Frame idle = DrawSkin();
    ASSERT_EQ(idle.myWidth, 640u);
    // The bar lies on y 0 from x -1 to 0: pixels 320..384 across row 240.
    EXPECT_EQ(idle.At(352, 240), ARM_ARGB);
    EXPECT_EQ(idle.At(256, 208), BLACK);

    // The cross-fade: idle out and walk in over half a second, a quarter second a frame.
    lists->Play(1, true, 0.5f, 1.0f, 1.0f);
    lists->Play(0, false, 0.5f, 0.0f, 1.0f);
    Advance(0.25f);
    ASSERT_EQ(myArm->GetUsedChannelCount(), 2u);
    const TransformChannel& idleChannel = myArm->GetChannels()[0];
    const TransformChannel& walkChannel = myArm->GetChannels()[1];
    EXPECT_FLOAT_EQ(idleChannel.myWeight, 0.5f);
    EXPECT_FLOAT_EQ(walkChannel.myWeight, 0.5f);
    EXPECT_EQ(idleChannel.myPosition.x, -1.0f);
    EXPECT_EQ(walkChannel.myPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(walkChannel.myRotation.w, std::sqrt(0.5f));
    // Half of each: the arm at the character's origin, turned 45 degrees.
    const Matrix4& arm = *myArm->WorldMatrix();
    const float half = std::sqrt(0.5f);
    EXPECT_NEAR(arm.m[3][0], 0.0f, 1e-5f);
    EXPECT_NEAR(arm.m[3][2], 5.0f, 1e-5f);
    EXPECT_NEAR(arm.m[0][0], half, 1e-4f);
    EXPECT_NEAR(arm.m[0][1], half, 1e-4f);
    const Frame blended = DrawSkin();
    SavePng(blended);
    // The bar's middle at (0.354, 0.354) lands on (297, 217); neither pure pose is drawn.
    EXPECT_EQ(blended.At(297, 217), ARM_ARGB);
    EXPECT_EQ(blended.At(352, 240), BLACK);
    EXPECT_EQ(blended.At(256, 208), BLACK);

    Advance(0.25f);
    EXPECT_EQ(lists->FindState(0)->myActive, 0);
    ASSERT_EQ(myArm->GetUsedChannelCount(), 1u);
    EXPECT_EQ(myArm->GetChannels()[0].myWeight, 1.0f);
    EXPECT_EQ(myArm->GetChannels()[0].myPosition.x, 1.0f);
    const Frame walk = DrawSkin();
    // The bar stands on x 1 from y 0 to 1: pixels 176..240 down column 256.
    EXPECT_EQ(walk.At(256, 208), ARM_ARGB);
    EXPECT_EQ(walk.At(297, 217), BLACK);
}

class SwCrossFadeCharacterTest : public CrossFadeCharacterTest {
protected:
    SwCrossFadeCharacterTest() : CrossFadeCharacterTest(DEVICE_KIND_SOFTWARE) {}
};

class HwCrossFadeCharacterTest : public CrossFadeCharacterTest {
protected:
    HwCrossFadeCharacterTest() : CrossFadeCharacterTest(DEVICE_KIND_HARDWARE) {}
};

TEST_F(SwCrossFadeCharacterTest, IdleAndWalkCrossFadeOverTheArmsChannels)
{
    CrossFade();
}

TEST_F(HwCrossFadeCharacterTest, IdleAndWalkCrossFadeOverTheArmsChannels)
{
    CrossFade();
}

} // namespace
