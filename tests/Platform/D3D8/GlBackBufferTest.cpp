// The OpenGL device's back buffer on the window's own buffers (a discarded swap at the
// window's size) and on a framebuffer of its own (a copied swap): clears, copies in and reads
// back alike, and only the copied one keeps its frame through a present.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/D3D8/GlDirect3D.h"

namespace {

using namespace Platform::D3D8;

constexpr uint32_t SIZE = 64;

// A 64 x 64 windowed device with the swap effect and a depth-stencil buffer, its back buffer.
class BackBuffer {
public:
    void Open(uint32_t swapEffect)
    {
        myDirect3D = MakeGlDirect3D();
        ASSERT_NE(myDirect3D, nullptr);
        PresentParameters parameters;
        parameters.myBackBufferWidth = SIZE;
        parameters.myBackBufferHeight = SIZE;
        parameters.myBackBufferFormat = FMT_X8R8G8B8;
        parameters.myBackBufferCount = 1;
        parameters.mySwapEffect = swapEffect;
        parameters.myWindowed = true;
        parameters.myEnableAutoDepthStencil = true;
        parameters.myAutoDepthStencilFormat = FMT_D24S8;
        myDirect3D->CreateDevice(0, DEVTYPE_HAL, nullptr, CREATE_HARDWARE_VERTEXPROCESSING, parameters, myDevice);
        ASSERT_NE(myDevice, nullptr);
        ASSERT_EQ(myDevice->GetBackBuffer(0, BACKBUFFER_TYPE_MONO, myBack), OK);
    }

    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        LockedRect locked;
        if (myBack->LockRect(locked, nullptr, 0) != OK)
            return 0;
        uint32_t pixel = 0;
        std::memcpy(&pixel, static_cast<const uint8_t*>(locked.myBits) + y * static_cast<uint32_t>(locked.myPitch) + x * 4,
                    4);
        myBack->UnlockRect();
        return pixel & 0xFFFFFF;
    }

    std::unique_ptr<IDirect3D> myDirect3D;
    std::unique_ptr<IDirect3DDevice> myDevice;
    std::shared_ptr<ISurface> myBack;
};

class GlBackBufferTest : public ::testing::TestWithParam<uint32_t>, protected BackBuffer {
protected:
    void SetUp() override { Open(GetParam()); }
};

class GlCopiedBackBufferTest : public ::testing::Test, protected BackBuffer {
protected:
    void SetUp() override { Open(SWAPEFFECT_COPY); }
};

TEST_P(GlBackBufferTest, ClearsTakesCopiesAndReadsBackRowsFromTheTop)
{
    ASSERT_EQ(myDevice->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFF336699, 1.0f, 0), OK);
    // A cleared scissor must not cut the copy: a clear of a corner last.
    const Rect corner{0, 0, 4, 4};
    ASSERT_EQ(myDevice->Clear(1, &corner, CLEAR_TARGET, 0xFF102030, 1.0f, 0), OK);
    std::shared_ptr<ISurface> image;
    ASSERT_EQ(myDevice->CreateImageSurface(2, 2, FMT_X8R8G8B8, image), OK);
    LockedRect locked;
    ASSERT_EQ(image->LockRect(locked, nullptr, 0), OK);
    const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (uint32_t row = 0; row < 2; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.myBits) + row * static_cast<uint32_t>(locked.myPitch), texels + 2 * row, 8);
    image->UnlockRect();
    const Point at{40, 50};
    ASSERT_EQ(myDevice->CopyRects(*image, nullptr, 0, *myBack, &at), OK);
    EXPECT_EQ(Pixel(0, 0), 0x102030u);
    EXPECT_EQ(Pixel(10, 10), 0x336699u);
    EXPECT_EQ(Pixel(40, 50), 0xFF0000u);
    EXPECT_EQ(Pixel(41, 50), 0x00FF00u);
    EXPECT_EQ(Pixel(40, 51), 0x0000FFu);
    EXPECT_EQ(Pixel(41, 51), 0xFFFFFFu);
    EXPECT_EQ(Pixel(42, 51), 0x336699u);
}

// A discarded back buffer is undefined after a present; a copied one is not.
TEST_F(GlCopiedBackBufferTest, KeepsTheFrameThroughAPresent)
{
    ASSERT_EQ(myDevice->Clear(0, nullptr, CLEAR_TARGET, 0xFF445566, 1.0f, 0), OK);
    ASSERT_EQ(myDevice->Present(), OK);
    EXPECT_EQ(Pixel(20, 30), 0x445566u);
}

INSTANTIATE_TEST_SUITE_P(SwapEffects, GlBackBufferTest, ::testing::Values(SWAPEFFECT_DISCARD, SWAPEFFECT_COPY),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return info.param == SWAPEFFECT_DISCARD ? "discarded" : "copied";
                         });

} // namespace
