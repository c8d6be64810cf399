// Pixel tests on the OpenGL graphics layer: a small device on a hidden window, drawing
// helpers, read-back of the frame and its PNG beside the test output (GlFrames/).
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include "Platform/D3D8/GlDirect3D.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"

namespace GlPixel {

using namespace Platform::D3D8;

constexpr uint32_t SIZE = 64;

// A vertex on the screen: pixels, depth, reciprocal w, colour, one texture pair.
struct ScreenVertex {
    float myX, myY, myZ, myRhw;
    uint32_t myDiffuse;
    float myU, myV;
};
constexpr uint32_t SCREEN_FORMAT = FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1;

// A vertex in space with a normal and one texture pair.
struct LitVertex {
    float myX, myY, myZ;
    float myNx, myNy, myNz;
    float myU, myV;
};
constexpr uint32_t LIT_FORMAT = FVF_XYZ | FVF_NORMAL | FVF_TEX1;

// A vertex in space with a colour.
struct ColourVertex {
    float myX, myY, myZ;
    uint32_t myDiffuse;
};
constexpr uint32_t COLOUR_FORMAT = FVF_XYZ | FVF_DIFFUSE;

inline uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
inline uint32_t Green(uint32_t argb) { return (argb >> 8) & 0xFF; }
inline uint32_t Blue(uint32_t argb) { return argb & 0xFF; }

inline Matrix Identity()
{
    Matrix m;
    for (int i = 0; i < 4; ++i)
        m.myM[i][i] = 1.0f;
    return m;
}

// The left-handed perspective of the layer: depth 0 at near and 1 at far, w = view z.
inline Matrix Perspective(float fieldX, float fieldY, float nearPlane, float farPlane)
{
    Matrix m;
    m.myM[0][0] = 1.0f / std::tan(fieldX / 2.0f);
    m.myM[1][1] = 1.0f / std::tan(fieldY / 2.0f);
    m.myM[2][2] = farPlane / (farPlane - nearPlane);
    m.myM[2][3] = 1.0f;
    m.myM[3][2] = -nearPlane * farPlane / (farPlane - nearPlane);
    return m;
}

// A device of SIZE x SIZE (X8R8G8B8 with a D24S8 depth-stencil buffer unless asked otherwise)
// whose frame is written to GlFrames/<suite>.<test>.png when the scene goes.
class Scene {
public:
    explicit Scene(uint32_t width = SIZE, uint32_t height = SIZE, Format depth = FMT_D24S8)
    {
        myDirect3D = MakeGlDirect3D();
        if (!myDirect3D)
            return;
        PresentParameters parameters;
        parameters.myBackBufferWidth = width;
        parameters.myBackBufferHeight = height;
        parameters.myBackBufferFormat = FMT_X8R8G8B8;
        parameters.myBackBufferCount = 1;
        parameters.mySwapEffect = SWAPEFFECT_DISCARD;
        parameters.myWindowed = true;
        parameters.myEnableAutoDepthStencil = depth != FMT_UNKNOWN;
        parameters.myAutoDepthStencilFormat = depth;
        myDirect3D->CreateDevice(0, DEVTYPE_HAL, nullptr, CREATE_HARDWARE_VERTEXPROCESSING, parameters, myDevice);
        if (myDevice) {
            myDevice->Clear(0, nullptr, CLEAR_TARGET | (depth != FMT_UNKNOWN ? CLEAR_ZBUFFER : 0u) |
                                            (depth == FMT_D24S8 ? CLEAR_STENCIL : 0u),
                            0xFF000000, 1.0f, 0);
            myDevice->BeginScene();
        }
    }
    ~Scene()
    {
        if (myDevice)
            SaveFrame();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool Ready() const { return myDevice != nullptr; }
    IDirect3DDevice& Device() { return *myDevice; }
    IDirect3D& Direct3D() { return *myDirect3D; }

    // Draws the vertices as a list of primitives.
    template <class Vertex>
    Result Draw(uint32_t vertexFormat, const std::vector<Vertex>& vertices, uint32_t type = PT_TRIANGLELIST)
    {
        std::shared_ptr<IVertexBuffer> buffer;
        const uint32_t bytes = static_cast<uint32_t>(vertices.size() * sizeof(Vertex));
        if (myDevice->CreateVertexBuffer(bytes, USAGE_WRITEONLY, vertexFormat, POOL_MANAGED, buffer) != OK)
            return FAIL;
        void* out = nullptr;
        buffer->Lock(0, 0, out, 0);
        std::memcpy(out, vertices.data(), bytes);
        buffer->Unlock();
        myBuffers.push_back(buffer);
        myDevice->SetVertexShader(vertexFormat);
        myDevice->SetStreamSource(0, buffer.get(), sizeof(Vertex));
        const uint32_t perPrimitive = type == PT_LINELIST ? 2 : 3;
        return myDevice->DrawPrimitive(type, 0, static_cast<uint32_t>(vertices.size()) / perPrimitive);
    }

    // A screen rectangle from (left, top) to (right, bottom) in the layer's pixel
    // coordinates, texture coordinates 0 to 1, as two triangles clockwise on the screen.
    static std::vector<ScreenVertex> ScreenQuad(float left, float top, float right, float bottom, uint32_t colour,
                                                float z = 0.5f, float rhw = 1.0f)
    {
        const ScreenVertex a{left, top, z, rhw, colour, 0.0f, 0.0f};
        const ScreenVertex b{right, top, z, rhw, colour, 1.0f, 0.0f};
        const ScreenVertex c{left, bottom, z, rhw, colour, 0.0f, 1.0f};
        const ScreenVertex d{right, bottom, z, rhw, colour, 1.0f, 1.0f};
        return {a, b, c, b, d, c};
    }

    // A texture of one level filled from texels (rows top first, the format's own layout).
    std::shared_ptr<ITexture> MakeTexture(uint32_t width, uint32_t height, Format format, const void* texels,
                                          uint32_t bytesPerPixel, uint32_t levels = 1)
    {
        std::shared_ptr<ITexture> texture;
        if (myDevice->CreateTexture(width, height, levels, 0, format, POOL_MANAGED, texture) != OK)
            return nullptr;
        LockedRect locked;
        texture->LockRect(0, locked, nullptr, 0);
        for (uint32_t row = 0; row < height; ++row)
            std::memcpy(static_cast<uint8_t*>(locked.myBits) + row * static_cast<uint32_t>(locked.myPitch),
                        static_cast<const uint8_t*>(texels) + row * width * bytesPerPixel, width * bytesPerPixel);
        texture->UnlockRect(0);
        return texture;
    }

    // The frame as ARGB values, rows top first.
    std::vector<uint32_t> Frame()
    {
        std::shared_ptr<ISurface> back;
        myDevice->GetBackBuffer(0, BACKBUFFER_TYPE_MONO, back);
        SurfaceDesc desc;
        back->GetDesc(desc);
        LockedRect locked;
        back->LockRect(locked, nullptr, 0);
        std::vector<uint32_t> pixels(static_cast<size_t>(desc.myWidth) * desc.myHeight);
        for (uint32_t row = 0; row < desc.myHeight; ++row)
            std::memcpy(pixels.data() + row * desc.myWidth,
                        static_cast<uint8_t*>(locked.myBits) + row * static_cast<uint32_t>(locked.myPitch),
                        desc.myWidth * 4);
        back->UnlockRect();
        myWidth = desc.myWidth;
        return pixels;
    }

    // The pixel at column x, row y (from the top), alpha dropped.
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        const std::vector<uint32_t> frame = Frame();
        return frame[static_cast<size_t>(y) * myWidth + x] & 0xFFFFFF;
    }

    void SaveFrame()
    {
        const ::testing::TestInfo* const test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "frame";
        for (char& c : name)
            if (c == '/')
                c = '_';
        const std::vector<uint32_t> frame = Frame();
        Image image;
        image.myFormat = MakePixelFormat(3, PixelFormat::RED_LOW, 8, 8, 8, 0);
        image.myWidth = myWidth;
        image.myHeight = static_cast<uint32_t>(frame.size() / myWidth);
        for (const uint32_t pixel : frame) {
            image.myPixels.push_back(static_cast<uint8_t>(Red(pixel)));
            image.myPixels.push_back(static_cast<uint8_t>(Green(pixel)));
            image.myPixels.push_back(static_cast<uint8_t>(Blue(pixel)));
        }
        std::filesystem::create_directories("GlFrames");
        PNGFormat().Save(image, "GlFrames/" + name + ".png");
    }

private:
    std::unique_ptr<IDirect3D> myDirect3D;
    std::unique_ptr<IDirect3DDevice> myDevice;
    std::vector<std::shared_ptr<IVertexBuffer>> myBuffers; // alive while the scene is
    uint32_t myWidth = SIZE;
};

// Whether each channel of actual is within tolerance of the expected one.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    const auto close = [&](uint32_t a, uint32_t b) { return std::abs(static_cast<int>(a) - static_cast<int>(b)) <= tolerance; };
    if (close(Red(actual), Red(expected)) && close(Green(actual), Green(expected)) && close(Blue(actual), Blue(expected)))
        return ::testing::AssertionSuccess();
    char text[64];
    std::snprintf(text, sizeof text, "0x%06X, expected 0x%06X", actual & 0xFFFFFF, expected & 0xFFFFFF);
    return ::testing::AssertionFailure() << text;
}

// The packed colour of channels 0..1, rounded.
inline uint32_t Rgb(double red, double green, double blue)
{
    const auto channel = [](double value) {
        return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(value, 0.0), 1.0) * 255.0));
    };
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

} // namespace GlPixel
