// A small render target (with a depth buffer) on the real software layer, its device, and
// helpers that draw pre-transformed or untransformed vertices and read the pixels back.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "Platform/DDraw7/MemoryDirectDraw.h"

namespace RasterTesting {

using namespace Platform::DDraw7;

// Sets up a memory-backed drawing device in the order surface, attached depth buffer, device,
// default states, clear, so a test can draw at once and compare exact pixel values. Vertices go
// from a vector through Buffer() into a new vertex buffer, and Draw() submits that buffer inside
// its own scene; DrawRect() is a shortcut onto Draw(). Results come back through Pixels(), which
// locks the target and widens each pixel to 32 bits. States set through Device() stay in force for
// later draws on the same fixture.
constexpr uint32_t SCREEN_FORMAT = 0x4 | 0x40 | 0x100; // x, y, z, 1/w, diffuse, one set of u, v

// Copied byte for byte into vertex buffers, so the members must keep the order and sizes that
// SCREEN_FORMAT promises: seven 4-byte values, 28 bytes a vertex.
struct ScreenVertex {
    float myX;
    float myY;
    float myZ;
    float myRhw;
    uint32_t myColour;
    float myU;
    float myV;
};

constexpr uint32_t WORLD_FORMAT = 0x2 | 0x10 | 0x40; // x, y, z, normal, diffuse

// Matches WORLD_FORMAT in the same way: three position values, three of the normal and a colour,
// also 28 bytes.
struct WorldVertex {
    float myX;
    float myY;
    float myZ;
    float myNormal[3];
    uint32_t myColour;
};

inline PixelFormat Rgb(const uint32_t bits, const uint32_t red, const uint32_t green, const uint32_t blue,
                       const uint32_t alpha = 0)
{
    PixelFormat format;
    // A non-zero alpha mask is what marks the format as having alpha, so A8R8G8B8 and X8R8G8B8
    // differ in this flag and the mask alone.
    format.myFlags = PF_RGB | (alpha ? PF_ALPHAPIXELS : 0);
    format.myBitCount = bits;
    format.myRedMask = red;
    format.myGreenMask = green;
    format.myBlueMask = blue;
    format.myAlphaMask = alpha;
    return format;
}

inline const PixelFormat X8R8G8B8 = Rgb(32, 0xFF0000, 0xFF00, 0xFF);
inline const PixelFormat R5G6B5 = Rgb(16, 0xF800, 0x07E0, 0x001F);
inline const PixelFormat A8R8G8B8 = Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);

class RasterFixture {
public:
    explicit RasterFixture(const int32_t width = 16, const int32_t height = 16, const PixelFormat& format = X8R8G8B8,
                           const bool withDepth = true)
        : myWidth(width), myHeight(height), myDirectDraw(MakeMemoryDirectDraw())
    {
        myDirectDraw->GetDirect3D(myDirect3D);
        SurfaceDesc desc;
        desc.myFlags = SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
        desc.myCaps = SCAPS_OFFSCREENPLAIN | SCAPS_SYSTEMMEMORY | SCAPS_3DDEVICE;
        desc.myWidth = static_cast<uint32_t>(width);
        desc.myHeight = static_cast<uint32_t>(height);
        desc.myPixelFormat = format;
        myDirectDraw->CreateSurface(desc, myTarget);
        if (withDepth) {
            // The description is reused so that the depth buffer has the target's width and
            // height; its caps and pixel format are replaced, which also drops the colour masks.
            desc.myCaps = SCAPS_ZBUFFER | SCAPS_SYSTEMMEMORY;
            desc.myPixelFormat = PixelFormat();
            desc.myPixelFormat.myFlags = PF_ZBUFFER;
            desc.myPixelFormat.myBitCount = 16;
            std::shared_ptr<ISurface> depth;
            myDirectDraw->CreateSurface(desc, depth);
            myTarget->AddAttachedSurface(depth);
        }
        // The depth buffer has to be attached to the target by now, as the device takes its
        // surfaces from the target it is created on.
        myDirect3D->CreateDevice(DEVICE_RGB, myTarget, myDevice);
        // A plain state: no lighting, culling or textures; colours pass as they are.
        Device().SetRenderState(RS_LIGHTING, 0);
        // With culling off, tests may list corners in either winding.
        Device().SetRenderState(RS_CULLMODE, CULL_NONE);
        Device().SetTextureStageState(0, TSS_COLOROP, TOP_DISABLE);
        Device().SetTextureStageState(0, TSS_ALPHAOP, TOP_DISABLE);
        // Depth is cleared only when there is a depth buffer. It starts at 1.0, the farthest
        // value, so a first draw at 0.5 passes a less-or-equal compare.
        Device().Clear(0, nullptr, CLEAR_TARGET | (withDepth ? CLEAR_ZBUFFER : 0), 0, 1.0f, 0);
    }

    IDirect3DDevice& Device() { return *myDevice; }
    IDirectDraw& DirectDraw() { return *myDirectDraw; }

    template <class Vertex>
    std::shared_ptr<IVertexBuffer> Buffer(const uint32_t format, const std::vector<Vertex>& vertices)
    {
        VertexBufferDesc desc;
        desc.myCaps = VBCAPS_SYSTEMMEMORY;
        desc.myVertexFormat = format;
        desc.myVertexCount = static_cast<uint32_t>(vertices.size());
        std::shared_ptr<IVertexBuffer> buffer;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_EQ(myDirect3D->CreateVertexBuffer(desc, 0, buffer), OK);
        void* bytes = nullptr;
        uint32_t size = 0;
        buffer->Lock(LOCK_WRITEONLY, bytes, size);
        // The length comes from the vector, so sizeof(Vertex) must equal the vertex size that the
        // format describes.
        std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(Vertex));
        buffer->Unlock();
        return buffer;
    }

    // Draws an indexed list (all vertices in order when indices is empty) within a scene.
    template <class Vertex>
    Result Draw(const uint32_t format, const std::vector<Vertex>& vertices, std::vector<uint16_t> indices = {},
                const uint32_t type = PT_TRIANGLELIST)
    {
        // Three vertices without indices become 0, 1, 2. Indices are 16 bits wide, so such a list
        // may hold at most 65,536 vertices.
        if (indices.empty())
            for (size_t i = 0; i < vertices.size(); ++i)
                indices.push_back(static_cast<uint16_t>(i));
        const auto buffer = Buffer(format, vertices);
        myDevice->BeginScene();
        const Result result = myDevice->DrawIndexedPrimitiveVB(type, *buffer, 0, static_cast<uint32_t>(vertices.size()),
                                                               indices.data(), static_cast<uint32_t>(indices.size()), 0);
        // The scene is closed whether or not the draw succeeded; the caller gets the draw's own
        // result.
        myDevice->EndScene();
        return result;
    }

    // A screen-space rectangle from (left, top) to (right, bottom), texture 0..1 across it.
    Result DrawRect(const float left, const float top, const float right, const float bottom, const float z,
                    const uint32_t colour)
    {
        // Corners run clockwise from the top left, and the two triangles share the diagonal to the
        // bottom right. With 1/w at 1 throughout, affine and perspective-correct texturing agree.
        return Draw(SCREEN_FORMAT,
                    std::vector<ScreenVertex>{{left, top, z, 1, colour, 0, 0},
                                              {right, top, z, 1, colour, 1, 0},
                                              {right, bottom, z, 1, colour, 1, 1},
                                              {left, bottom, z, 1, colour, 0, 1}},
                    {0, 1, 2, 0, 2, 3});
    }

    // The target's pixels, row by row.
    std::vector<uint32_t> Pixels()
    {
        SurfaceDesc locked;
        myTarget->Lock(nullptr, locked, LOCK_WAIT);
        const uint32_t bytes = locked.myPixelFormat.myBitCount / 8;
        // Starts at zero because a 16-bit pixel fills just two bytes of its word; the other two
        // must not hold leftovers.
        std::vector<uint32_t> out(static_cast<size_t>(myWidth) * myHeight, 0);
        // Rows are found by the pitch, which may be larger than the width times the pixel size.
        for (int32_t y = 0; y < myHeight; ++y)
            for (int32_t x = 0; x < myWidth; ++x)
                std::memcpy(&out[y * myWidth + x], static_cast<uint8_t*>(locked.mySurface) + y * locked.myPitch + x * bytes,
                            bytes);
        myTarget->Unlock(nullptr);
        return out;
    }
    // Copies the whole target for one pixel and does not check the range; loops over many pixels
    // do better to keep one Pixels() result.
    uint32_t Pixel(const int32_t x, const int32_t y) { return Pixels()[y * myWidth + x]; }

    // A texture of the format (32-bit pixels given) made for the device.
    std::shared_ptr<ISurface> Texture(const uint32_t width, const uint32_t height, const std::vector<uint32_t>& texels,
                                      const PixelFormat& format = A8R8G8B8)
    {
        SurfaceDesc desc;
        desc.myFlags = SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
        desc.myCaps = SCAPS_TEXTURE | SCAPS_SYSTEMMEMORY;
        desc.myWidth = width;
        desc.myHeight = height;
        desc.myPixelFormat = format;
        std::shared_ptr<ISurface> texture;
        myDirectDraw->CreateSurface(desc, texture);
        SurfaceDesc locked;
        texture->Lock(nullptr, locked, LOCK_WAIT);
        const uint32_t bytes = format.myBitCount / 8;
        // Needs width times height texels. For a format narrower than 32 bits, the low bytes of
        // each word are the ones stored.
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.mySurface) + y * locked.myPitch + x * bytes,
                            &texels[y * width + x], bytes);
        texture->Unlock(nullptr);
        return texture;
    }

    const int32_t myWidth;
    const int32_t myHeight;

private:
    // Members are destroyed in reverse order, so the device goes before the target it draws on,
    // and both before the objects that made them.
    std::unique_ptr<IDirectDraw> myDirectDraw;
    std::unique_ptr<IDirect3D> myDirect3D;
    std::shared_ptr<ISurface> myTarget;
    std::unique_ptr<IDirect3DDevice> myDevice;
};

} // namespace RasterTesting
