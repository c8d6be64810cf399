// The recording software graphics layer: its creator hook, its tables and its surfaces.
#include "Platform/DDraw7/RecordingDDraw7.h"
#include <gtest/gtest.h>

namespace {

using namespace Platform::DDraw7;

// The null checks on both sides show that the scope's destructor takes the creator away again, and
// that no earlier test left one installed.
TEST(RecordingDDraw7Test, TheCreatorIsInstalledForTheScopeOnly)
{
    EXPECT_EQ(DirectDrawCreateEx(), nullptr);
    {
        RecordingScope scope;
        EXPECT_NE(DirectDrawCreateEx(), nullptr);
    }
    EXPECT_EQ(DirectDrawCreateEx(), nullptr);
}

TEST(RecordingDDraw7Test, ListsModesAndDevicesInTheirOrder)
{
    RecordingScope scope;
    const auto directDraw = DirectDrawCreateEx();
    std::vector<uint32_t> depths;
    // The callback returns true to go on. The size is tested after the push, so the fourth mode is
    // kept and then ends the listing, however many modes would follow.
    directDraw->EnumDisplayModes(0, [&depths](const SurfaceDesc& mode) {
        depths.push_back(mode.myPixelFormat.myBitCount);
        return depths.size() < 4;
    });
    EXPECT_EQ(depths, (std::vector<uint32_t>{8, 8, 8, 16}));
    std::unique_ptr<IDirect3D> direct3D;
    ASSERT_EQ(directDraw->GetDirect3D(direct3D), OK);
    std::vector<DeviceId> devices;
    direct3D->EnumDevices([&devices](const DeviceDesc& device) {
        devices.push_back(device.myId);
        return true;
    });
    EXPECT_EQ(devices, std::vector<DeviceId>{DEVICE_RGB});
}

TEST(RecordingDDraw7Test, AFlippingPrimaryHasItsBackBufferAttached)
{
    RecordingScope scope;
    const auto directDraw = DirectDrawCreateEx();
    SurfaceDesc desc;
    // Neither size nor pixel format is flagged, so the width and pitch checked below come from the
    // layer's own display mode: 1024 pixels at 4 bytes give a pitch of 4096.
    desc.myFlags = SD_CAPS | SD_BACKBUFFERCOUNT;
    desc.myCaps = SCAPS_PRIMARYSURFACE | SCAPS_FLIP | SCAPS_COMPLEX | SCAPS_3DDEVICE;
    desc.myBackBufferCount = 1;
    std::shared_ptr<ISurface> primary;
    ASSERT_EQ(directDraw->CreateSurface(desc, primary), OK);
    std::shared_ptr<ISurface> back;
    ASSERT_EQ(primary->GetAttachedSurface(SCAPS_BACKBUFFER, back), OK);
    SurfaceDesc locked;
    ASSERT_EQ(back->Lock(nullptr, locked, LOCK_WAIT), OK);
    EXPECT_EQ(locked.myWidth, 1024u);
    EXPECT_EQ(locked.myPitch, 4096);
    ASSERT_NE(locked.mySurface, nullptr);
    // Writes the last byte of row 768, at offset 3145727, so the locked memory has to span the
    // whole back buffer and not just its first row.
    static_cast<uint8_t*>(locked.mySurface)[4096 * 768 - 1] = 1;
    back->Unlock(nullptr);

    // Loss is switched on through the scope's tables and touches the primary alone. Restore has to
    // clear it, or the final IsLost would still report the loss.
    scope.Tables().myPrimaryLost = true;
    EXPECT_EQ(primary->IsLost(), ERR_SURFACELOST);
    EXPECT_EQ(back->IsLost(), OK);
    EXPECT_EQ(primary->Restore(), OK);
    EXPECT_EQ(primary->IsLost(), OK);
}

TEST(RecordingDDraw7Test, ColourKeysRoundTripAndVertexBuffersAreSizedByFormat)
{
    RecordingScope scope;
    const auto directDraw = DirectDrawCreateEx();
    SurfaceDesc desc;
    desc.myFlags = SD_CAPS | SD_WIDTH | SD_HEIGHT;
    desc.myCaps = SCAPS_TEXTURE | SCAPS_SYSTEMMEMORY;
    desc.myWidth = desc.myHeight = 16;
    std::shared_ptr<ISurface> texture;
    ASSERT_EQ(directDraw->CreateSurface(desc, texture), OK);
    ColourKey key;
    // A surface starts without a colour key, and asking for one is an error rather than a key of
    // zero.
    EXPECT_EQ(texture->GetColorKey(CKEY_SRCBLT, key), ERR_NOTFOUND);
    const ColourKey set{0xF81F, 0xF81F};
    texture->SetColorKey(CKEY_SRCBLT, &set);
    ASSERT_EQ(texture->GetColorKey(CKEY_SRCBLT, key), OK);
    EXPECT_EQ(key.myLow, 0xF81Fu);

    // XYZRHW | DIFFUSE | TEX1: 16 + 4 + 8 bytes; XYZ | NORMAL | TEX2: 12 + 12 + 16.
    EXPECT_EQ(VertexSize(0x144), 28u);
    EXPECT_EQ(VertexSize(0x212), 40u);
    EXPECT_EQ(VertexSize(0x0), 0u);
    std::unique_ptr<IDirect3D> direct3D;
    directDraw->GetDirect3D(direct3D);
    std::shared_ptr<IVertexBuffer> buffer;
    ASSERT_EQ(direct3D->CreateVertexBuffer({VBCAPS_SYSTEMMEMORY | VBCAPS_WRITEONLY, 0x144, 100}, 0, buffer), OK);
    void* bytes = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(buffer->Lock(LOCK_NOOVERWRITE | LOCK_WRITEONLY, bytes, size), OK);
    // 100 vertices of format 0x144 at 28 bytes each.
    EXPECT_EQ(size, 2800u);
}

} // namespace
