// The recording display device that the engine's tests stand on: logged calls, small handles
// per kind, and releases that null the caller's handle.
#include "tests/Support/RecordingDevice.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using namespace Vandrel;

// Exercises the recording device directly: first its handles, log lines and releases, then the
// answers that depend on the device kind. A create call returns an id counted within its own kind
// and adds a line to myCalls, which the first test compares as a whole and in order. The size
// check holds a handle to a bare 32-bit id.
static_assert(sizeof(TextureHandle) == 4 && sizeof(MeshHandle) == 4, "handles are 32-bit ids");

TEST(RecordingDeviceTest, HandsOutSmallHandlesPerKindAndLogsEveryCall)
{
    Support::RecordingDevice device;
    TextureDesc desc;
    desc.myWidth = 64;
    desc.myHeight = 32;
    TextureHandle first = device.CreateTexture(desc);
    const TextureHandle second = device.CreateTexture(desc);
    MaterialHandle material = device.CreateMaterialFromDesc(MaterialDesc());
    device.AddMaterialPass(material, DevicePass(second, PassSettings()));
    device.ReleaseTexture(first);
    device.ReleaseMaterial(material);

    // Ids start at 1 within a kind, which is why the material is also logged as 1 although two
    // textures came before it.
    EXPECT_EQ(second.Id(), 2u);
    EXPECT_FALSE(first);
    EXPECT_FALSE(material);
    EXPECT_EQ(device.GetTextureWidth(second), 64);
    // The release has already nulled this handle, so the width asked for is that of no texture.
    EXPECT_EQ(device.GetTextureWidth(first), 0);
    EXPECT_THAT(device.myCalls, ElementsAre("CreateTexture 1 64 32 0 1 0", "CreateTexture 2 64 32 0 1 0",
                                            "CreateMaterialFromDesc 1", "AddMaterialPass 1 2 0 1 0",
                                            "ReleaseTexture 1", "ReleaseMaterial 1"));
}

TEST(RecordingDeviceTest, AnswersAsTheDevicesDo)
{
    Support::RecordingDevice hardware(DEVICE_KIND_HARDWARE);
    Support::RecordingDevice software(DEVICE_KIND_SOFTWARE);
    EXPECT_EQ(hardware.GetBatchLimit(), 30000);
    EXPECT_EQ(software.GetBatchLimit(), 16000);
    software.SetRenderOption(RENDER_OPTION_OVERDRAW, true);
    hardware.SetRenderOption(RENDER_OPTION_OVERDRAW, true);
    EXPECT_FALSE(software.GetRenderOption(RENDER_OPTION_OVERDRAW));
    EXPECT_TRUE(hardware.GetRenderOption(RENDER_OPTION_OVERDRAW));
    TextureDesc compressed;
    compressed.myFormat = PIXEL_DXT1;
    EXPECT_FALSE(hardware.CreateTexture(compressed));
    const DrawObjectHandle mesh = hardware.CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
    // A mesh instance takes no sprite count, so its record stays at 0.
    hardware.SetSpriteCount(mesh, 4);
    EXPECT_EQ(hardware.myDrawObjects[mesh.Id()].mySpriteCount, 0);
    // The result is a running count of submissions and not the object's id: the same object gives
    // 1, then 2.
    EXPECT_EQ(hardware.SubmitDrawObject(mesh, RenderInfo()), 1);
    EXPECT_EQ(hardware.SubmitDrawObject(mesh, RenderInfo()), 2);
}

} // namespace
