// The render-state cache on both seams: the default state, one send per change, nothing for a
// repeat, and everything with the switch off.
#include "Technology/Code/DisplayDevices/StateCache/RenderStateCache.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstring>
#include "Platform/D3D8/RecordingD3D8.h"
#include "Platform/DDraw7/RecordingDDraw7.h"
#include "Technology/Code/DisplayDevices/Hardware/HwStateSeam.h"
#include "Technology/Code/DisplayDevices/Software/SwStateSeam.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace Vandrel;

// Runs one set of cache tests over the hardware and the software seam. A Rig for each seam builds
// a recording device whose tables keep a call log and the state values, and the cache under test
// stands between the test and that device. A test calls the cache and compares the log with the
// sends it expects. The cache needs its device first and its defaults second, since later calls
// are compared with the values the defaults left. Bits and RenderStateCall spell the expected log
// lines.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A float state is logged as the decimal form of its bits: 50.0f is 0x42480000, so setting state
// 37 to it reads "SetRenderState 37 1112014848".
std::string RenderStateCall(uint32_t state, uint32_t value)
{
    return "SetRenderState " + std::to_string(state) + " " + std::to_string(value);
}

// Left without a body, so a seam that has no specialisation fails to compile. The specialisations
// must offer the same functions under the same names, because one test body uses them for both
// seams.
template <class Seam>
struct Rig;

// The device is made from the same shared tables that the rig holds, so the log and the states
// read here are those the device writes.
template <>
struct Rig<HardwareSeam> {
    std::shared_ptr<Platform::D3D8::RecordingTables> myTables =
        std::make_shared<Platform::D3D8::RecordingTables>(Platform::D3D8::RecordingTables::Default());
    std::unique_ptr<Platform::D3D8::IDirect3DDevice> myDevice;
    std::vector<std::shared_ptr<Platform::D3D8::ITexture>> myTextures;

    Rig()
    {
        Platform::D3D8::PresentParameters parameters;
        parameters.myBackBufferWidth = 640;
        parameters.myBackBufferHeight = 480;
        parameters.myBackBufferFormat = Platform::D3D8::FMT_X8R8G8B8;
        Platform::D3D8::MakeRecordingDirect3D(myTables)->CreateDevice(0, Platform::D3D8::DEVTYPE_HAL, nullptr, 0x40,
                                                                       parameters, myDevice);
    }
    // myTextures keeps a reference, so the bare pointer returned stays valid for as long as the
    // rig lives.
    Platform::D3D8::ITexture* MakeTexture()
    {
        std::shared_ptr<Platform::D3D8::ITexture> texture;
        myDevice->CreateTexture(8, 8, 1, 0, Platform::D3D8::FMT_A8R8G8B8, Platform::D3D8::POOL_MANAGED, texture);
        myTextures.push_back(texture);
        return texture.get();
    }
    Platform::D3D8::IDirect3DDevice* Device() { return myDevice.get(); }
    std::vector<std::string>& Calls() { return myTables->myCalls; }
    uint32_t DeviceRenderState(uint32_t state) const { return myTables->myRenderStates[state]; }
    uint32_t DeviceStageState(uint32_t stage, uint32_t state) const { return myTables->myStageStates[stage][state]; }
};

// Members are initialised in the order they are declared, so myTables has to stay above
// myDirectDraw, whose initialiser uses it. The device is reached in steps: DirectDraw gives
// Direct3D, and that makes the device on a surface.
template <>
struct Rig<SoftwareSeam> {
    std::shared_ptr<Platform::DDraw7::RecordingTables> myTables =
        std::make_shared<Platform::DDraw7::RecordingTables>(Platform::DDraw7::RecordingTables::Default());
    std::unique_ptr<Platform::DDraw7::IDirectDraw> myDirectDraw = Platform::DDraw7::MakeRecordingDirectDraw(myTables);
    std::unique_ptr<Platform::DDraw7::IDirect3D> myDirect3D;
    std::unique_ptr<Platform::DDraw7::IDirect3DDevice> myDevice;
    std::vector<std::shared_ptr<Platform::DDraw7::ISurface>> myTextures;

    Rig()
    {
        myDirectDraw->GetDirect3D(myDirect3D);
        myDirect3D->CreateDevice(Platform::DDraw7::DEVICE_RGB, MakeSurface(), myDevice);
    }
    // Textures are surfaces in this API, so the same function serves for the render target and for
    // the textures. Each surface is also held in myTextures, which keeps the pointer from
    // MakeTexture valid.
    std::shared_ptr<Platform::DDraw7::ISurface> MakeSurface()
    {
        Platform::DDraw7::SurfaceDesc desc;
        desc.myFlags = Platform::DDraw7::SD_CAPS | Platform::DDraw7::SD_WIDTH | Platform::DDraw7::SD_HEIGHT;
        desc.myCaps = Platform::DDraw7::SCAPS_TEXTURE | Platform::DDraw7::SCAPS_SYSTEMMEMORY;
        desc.myWidth = 8;
        desc.myHeight = 8;
        std::shared_ptr<Platform::DDraw7::ISurface> surface;
        myDirectDraw->CreateSurface(desc, surface);
        myTextures.push_back(surface);
        return surface;
    }
    Platform::DDraw7::ISurface* MakeTexture() { return MakeSurface().get(); }
    Platform::DDraw7::IDirect3DDevice* Device() { return myDevice.get(); }
    std::vector<std::string>& Calls() { return myTables->myCalls; }
    uint32_t DeviceRenderState(uint32_t state) const { return myTables->myRenderStates[state]; }
    uint32_t DeviceStageState(uint32_t stage, uint32_t state) const { return myTables->myStageStates[stage][state]; }
};

template <class Seam>
class RenderStateCacheTest : public ::testing::Test {
protected:
    // The device must be set before the defaults can be sent to it. Clearing the log afterwards
    // means a test sees its own sends and not the whole default state.
    RenderStateCacheTest()
    {
        myCache.SetDevice(myRig.Device());
        myCache.ApplyDefaults(true);
        myRig.Calls().clear();
    }
    // Writes the diagonal alone; the other elements are whatever a newly made Matrix holds.
    typename Seam::Matrix Identity() const
    {
        typename Seam::Matrix matrix;
        for (int i = 0; i < 4; ++i)
            matrix.myM[i][i] = 1;
        return matrix;
    }

    // Declared before the cache so that it is destroyed after it: the cache is given a bare
    // pointer to the rig's device.
    Rig<Seam> myRig;
    RenderStateCache<Seam> myCache;
};

using Seams = ::testing::Types<HardwareSeam, SoftwareSeam>;
TYPED_TEST_SUITE(RenderStateCacheTest, Seams);

// Uses a rig and cache of its own, because the fixture has already sent its defaults and cleared
// the log. Passing false to ApplyDefaults stands for a device without a depth buffer.
TYPED_TEST(RenderStateCacheTest, DefaultsReachTheDeviceAndAgreeWithTheCache)
{
    Rig<TypeParam> rig;
    RenderStateCache<TypeParam> cache;
    cache.SetDevice(rig.Device());
    rig.Calls().clear();
    cache.ApplyDefaults(false);

    // 41 named states and 8 wrap states; the software seam adds texture perspective.
    const size_t renderStates = TypeParam::HARDWARE ? 49 : 50;
    EXPECT_EQ(rig.myTables->CallsNamed("SetRenderState").size(), renderStates);
    EXPECT_EQ(rig.myTables->CallsNamed("SetTexture").size(), 8u);
    EXPECT_EQ(rig.myTables->CallsNamed("SetTextureStageState").size(), 8u * 15u);
    EXPECT_EQ(rig.myTables->CallsNamed("SetTransform").size(), 11u);
    EXPECT_EQ(rig.Calls().front(), RenderStateCall(7, 0)); // ZENABLE off without a depth buffer
    // The loop goes through the states that were not sent as well: there the cache's starting
    // value must equal the one the device reports.
    for (uint32_t state = 0; state < 256; ++state)
        EXPECT_EQ(cache.GetRenderState(state), rig.DeviceRenderState(state)) << state;
    EXPECT_EQ(rig.DeviceRenderState(37), Bits(100.0f)); // FOGEND
    EXPECT_EQ(rig.DeviceRenderState(22), 2u);           // CULLMODE CW
    EXPECT_EQ(rig.DeviceRenderState(58), 0xFFFFFFFFu);  // STENCILMASK
    // MIPFILTER NONE is 0 on the hardware seam and 1 on the software seam.
    EXPECT_EQ(rig.DeviceStageState(7, 18), TypeParam::HARDWARE ? 0u : 1u);
    EXPECT_EQ(rig.DeviceStageState(3, 1), 1u); // COLOROP DISABLE
    // The world transform is 256 on the hardware seam and 1 on the software seam, sent after
    // projection (3) and view (2).
    const auto transforms = rig.myTables->CallsNamed("SetTransform");
    EXPECT_THAT(std::vector<std::string>(transforms.begin(), transforms.begin() + 3),
                ElementsAre("SetTransform 3", "SetTransform 2", TypeParam::HARDWARE ? "SetTransform 256" : "SetTransform 1"));
}

TYPED_TEST(RenderStateCacheTest, ARenderStateIsSentOncePerChange)
{
    // The fixture's base class depends on the type parameter, so its members are found only
    // through this->.
    this->myCache.SetRenderStateFloat(37, 100.0f); // FOGEND as the defaults left it
    EXPECT_THAT(this->myRig.Calls(), IsEmpty());

    this->myCache.SetRenderStateFloat(37, 50.0f);
    this->myCache.SetRenderStateFloat(37, 50.0f);
    this->myCache.SetRenderState(22, 3); // CULLMODE CCW
    this->myCache.SetRenderState(22, 3);
    EXPECT_THAT(this->myRig.Calls(), ElementsAre(RenderStateCall(37, Bits(50.0f)), RenderStateCall(22, 3)));
}

TYPED_TEST(RenderStateCacheTest, AStageStateIsSentOncePerChange)
{
    this->myCache.SetStageState(1, 13, 1); // ADDRESSU WRAP, the default
    this->myCache.SetStageState(1, 13, 3);
    this->myCache.SetStageState(1, 13, 3);
    // The value 3 was just sent for stage 1, but stages are remembered separately, so stage 0
    // still needs its own send.
    this->myCache.SetStageState(0, 13, 3);
    EXPECT_THAT(this->myRig.Calls(), ElementsAre("SetTextureStageState 1 13 3", "SetTextureStageState 0 13 3"));
}

// Four calls give two sends: the identity matches the default, the first change goes out, its
// repeat does not, and a change to one other element goes out again. The log names the transform
// kind without its elements, so the sends are told apart by number alone.
TYPED_TEST(RenderStateCacheTest, AWorldMatrixIsSentOnceUntilAnElementChanges)
{
    auto matrix = this->Identity();
    this->myCache.SetTransform(TypeParam::TS_WORLD, matrix); // the default
    matrix.myM[3][0] = 5;
    this->myCache.SetTransform(TypeParam::TS_WORLD, matrix);
    this->myCache.SetTransform(TypeParam::TS_WORLD, matrix);
    matrix.myM[1][2] = 0.5f;
    this->myCache.SetTransform(TypeParam::TS_WORLD, matrix);
    const std::string world = "SetTransform " + std::to_string(TypeParam::TS_WORLD);
    EXPECT_THAT(this->myRig.Calls(), ElementsAre(world, world));
}

// The cache has no slot for kind 5, so a plain SetTransform drops it instead of passing it on. The
// forced call does reach the device but leaves nothing behind, and the plain call after it is
// dropped as before.
TYPED_TEST(RenderStateCacheTest, AnUnknownTransformKindIsNeverCached)
{
    this->myCache.SetTransform(5, this->Identity());
    EXPECT_THAT(this->myRig.Calls(), IsEmpty());
    this->myCache.SetTransformForced(5, this->Identity());
    this->myCache.SetTransform(5, this->Identity());
    EXPECT_THAT(this->myRig.Calls(), ElementsAre("SetTransform 5"));
}

TYPED_TEST(RenderStateCacheTest, ATextureIsSentOncePerChange)
{
    auto* const texture = this->myRig.MakeTexture();
    this->myRig.Calls().clear();
    this->myCache.SetTexture(0, nullptr); // the default
    this->myCache.SetTexture(0, texture);
    this->myCache.SetTexture(0, texture);
    EXPECT_EQ(this->myRig.myTables->CallsNamed("SetTexture").size(), 1u);
    EXPECT_TRUE(this->myCache.IsTextureCurrent(0, texture));
    // The texture is current on stage 0 alone; being set on one stage says nothing of another.
    EXPECT_FALSE(this->myCache.IsTextureCurrent(1, texture));
}

// The texture is already current on stage 2, so a plain repeat would send nothing. With the third
// argument true the software seam sends it on both calls, while the hardware seam still treats
// them as repeats.
TYPED_TEST(RenderStateCacheTest, ATextureWithADrawPaletteIsResentOnTheSoftwareSeamOnly)
{
    auto* const texture = this->myRig.MakeTexture();
    this->myCache.SetTexture(2, texture);
    this->myRig.Calls().clear();
    this->myCache.SetTexture(2, texture, true);
    this->myCache.SetTexture(2, texture, true);
    EXPECT_EQ(this->myRig.myTables->CallsNamed("SetTexture").size(), TypeParam::HARDWARE ? 0u : 2u);
}

// Resetting must replace the remembered values too. Had the cache kept the 3 from before the
// reset, setting 2 would have counted as a change and the log would hold two sends instead of one.
TYPED_TEST(RenderStateCacheTest, AfterAResetStatesCompareAgainstTheDefaults)
{
    this->myCache.SetRenderState(22, 3); // CULLMODE CCW
    this->myCache.ApplyDefaults(true);
    this->myRig.Calls().clear();
    this->myCache.SetRenderState(22, 2); // CW, the default
    this->myCache.SetRenderState(22, 3);
    EXPECT_THAT(this->myRig.Calls(), ElementsAre(RenderStateCall(22, 3)));
}

// Values equal to the defaults and plain repeats both reach the device, in the order of the calls.
// Kind 5 is still dropped, so the switch turns off the comparison but not the check of the
// transform kind.
TYPED_TEST(RenderStateCacheTest, WithTheSwitchOffEverythingIsSent)
{
    auto* const texture = this->myRig.MakeTexture();
    this->myRig.Calls().clear();
    this->myCache.SetCachingEnabled(false);
    this->myCache.SetRenderStateFloat(37, 100.0f);
    this->myCache.SetRenderStateFloat(37, 100.0f);
    this->myCache.SetStageState(0, 13, 1);
    this->myCache.SetTexture(0, nullptr);
    this->myCache.SetTexture(1, texture);
    this->myCache.SetTexture(1, texture);
    this->myCache.SetTransform(TypeParam::TS_VIEW, this->Identity());
    this->myCache.SetTransform(5, this->Identity()); // still no transform of the cache
    // A null texture is logged as 0. The text for a real one is not known beforehand, so only the
    // start of those lines is matched.
    EXPECT_THAT(this->myRig.Calls(),
                ElementsAre(RenderStateCall(37, Bits(100.0f)), RenderStateCall(37, Bits(100.0f)),
                            "SetTextureStageState 0 13 1", "SetTexture 0 0", ::testing::StartsWith("SetTexture 1 "),
                            ::testing::StartsWith("SetTexture 1 "), "SetTransform 2"));
}

// A cache reads the process switch when it is constructed and keeps that setting, so the first one
// stays off after the switch is turned on again. The switch outlives the test, so it has to be put
// back to true for the caches made later.
TYPED_TEST(RenderStateCacheTest, TheProcessSwitchSetsNewCaches)
{
    SetRenderStateCachingDefault(false);
    const RenderStateCache<TypeParam> off;
    SetRenderStateCachingDefault(true);
    const RenderStateCache<TypeParam> on;
    EXPECT_FALSE(off.IsCachingEnabled());
    EXPECT_TRUE(on.IsCachingEnabled());
}

// Both the plain and the forced setter change the number the cache remembers, and ApplyDefaults
// returns it to 0. The device's log is searched at the end, after all three, to show that no
// palette call came from them.
TEST(HardwareStateCacheTest, ThePaletteNumberIsRecordedButNeverSent)
{
    Rig<HardwareSeam> rig;
    HardwareStateCache cache;
    cache.SetDevice(rig.Device());
    cache.SetPalette(12);
    cache.SetPaletteForced(14);
    EXPECT_EQ(cache.GetPalette(), 14);
    cache.ApplyDefaults(true);
    EXPECT_EQ(cache.GetPalette(), 0);
    EXPECT_THAT(rig.myTables->CallsNamed("SetPaletteEntries"), IsEmpty());
}

} // namespace
