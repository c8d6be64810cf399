// Fill rates of the software device, in pixels a second: the sprite blitters on one thread
// (equal, scaled, mirrored, keyed and palette blits in 16 and 32 bits) and the rasteriser
// (flat, Gouraud with depth, affine and perspective-correct textures, blending) on a 640 x 480
// target, with screen-filling and small triangles, on one thread and on all it may use.
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <vector>
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Platform/DDraw7/RasterWorkers.h"
#include "Technology/Code/DisplayDevices/Common/ColourRamp.h"
#include "Technology/Code/DisplayDevices/Software/SpriteBlitters.h"

namespace {

namespace DDraw7 = Platform::DDraw7;

// Both sides divide evenly by the small cells of 8 and 32 used further down, and by the 2 of the
// scaled blit, so no strip is left uncovered in those runs.
constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;

// Call it after the timed loop, when iterations() holds the final count. The library divides a
// kIsRate counter by the run's measured time, so 1000 iterations of 307,200 pixels in half a
// second show as 614.4 million a second.
void CountPixels(benchmark::State& state, const int64_t pixelsPerIteration)
{
    state.counters["pixels"] = benchmark::Counter(
        static_cast<double>(pixelsPerIteration) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Blit kinds.
enum Kind { EQUAL, SCALED, MIRRORED, KEYED, PALETTE, PALETTE_KEYED };

// A whole 640 x 480 destination from a source of the same size (half the size when scaled),
// whose pixels are half zeros so that the key matters.
void BM_SpriteBlit(benchmark::State& state)
{
    const auto kind = static_cast<Kind>(state.range(0));
    const uint32_t bytes = static_cast<uint32_t>(state.range(1));
    const bool palette = kind == PALETTE || kind == PALETTE_KEYED;
    const int32_t sourceWidth = kind == SCALED ? WIDTH / 2 : WIDTH;
    const int32_t sourceHeight = kind == SCALED ? HEIGHT / 2 : HEIGHT;
    // Palette sources hold one byte a pixel whatever the destination's depth, so only the
    // destination's pitch follows the bytes argument.
    const uint32_t sourceBytes = palette ? 1 : bytes;
    std::vector<uint8_t> source(static_cast<size_t>(sourceWidth) * sourceHeight * sourceBytes);
    // Even pixels are all zero bytes and odd ones are not: an odd pixel has a byte at an odd i,
    // where i * 7 is odd and so stays nonzero when cut to 8 bits. With 4 bytes, pixel 1 is 28, 35,
    // 42, 49. The widths are even, so the zeros form columns.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>((i / sourceBytes) % 2 ? i * 7 : 0);
    std::vector<uint8_t> destination(static_cast<size_t>(WIDTH) * HEIGHT * bytes, 0x55);
    Vandrel::BlitRequest request;
    request.mySource = source.data();
    request.mySourcePitch = sourceWidth * static_cast<int32_t>(sourceBytes);
    request.mySourceWidth = sourceWidth;
    request.mySourceHeight = sourceHeight;
    request.myDestination = destination.data();
    request.myDestinationPitch = WIDTH * static_cast<int32_t>(bytes);
    request.myWidth = WIDTH;
    request.myHeight = HEIGHT;
    request.myBytesPerPixel = bytes;
    request.myKeyed = kind == KEYED || kind == PALETTE_KEYED;
    request.myMirrorLeftRight = request.myMirrorTopBottom = kind == MIRRORED;
    const Vandrel::ChannelMasks masks = bytes == 2 ? Vandrel::ChannelMasks{16, 0, 0xF800, 0x07E0, 0x001F}
                                                   : Vandrel::ChannelMasks{32, 0, 0xFF0000, 0xFF00, 0xFF};
    // Built before the loop, so that making the ramp is not part of the measured time.
    const Vandrel::ColourRamp ramp(Vandrel::ColourEntry{0, 200, 100, 50}, masks);
    for (auto _ : state) {
        // The four kinds without a palette share one call and differ only in the request: its
        // source size, mirror flags and key flag. The two lines after it keep the optimiser from
        // dropping writes that nothing reads.
        palette ? Vandrel::PaletteBlit(request, ramp) : Vandrel::SpanBlit(request);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    // Counts the whole destination for each kind, so a keyed blit's rate includes the pixels its
    // key leaves alone.
    CountPixels(state, int64_t{WIDTH} * HEIGHT);
}

// Six kinds at two depths make 12 runs. The order in Args is the one BM_SpriteBlit reads back with
// state.range: kind at 0, bytes at 1.
void SpriteArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"kind", "bytes"});
    for (const int kind : {EQUAL, SCALED, MIRRORED, KEYED, PALETTE, PALETTE_KEYED})
        for (const int bytes : {2, 4})
            benchmark->Args({kind, bytes});
}
BENCHMARK(BM_SpriteBlit)->Apply(SpriteArguments);

// Copied byte for byte into the vertex buffer, so the fields' order and sizes must agree with
// VERTEX_FORMAT: position with rhw, then colour, then one pair of texture coordinates.
struct Vertex {
    float myX, myY, myZ, myRhw;
    uint32_t myColour;
    float myU, myV;
};
constexpr uint32_t VERTEX_FORMAT = 0x4 | 0x40 | 0x100;

// The rasteriser's modes.
enum Mode { FLAT, GOURAUD_DEPTH, TEXTURED_AFFINE, TEXTURED_PERSPECTIVE, BLENDED };

// A 640 x 480 target with a depth buffer, its device and a 256 x 256 texture.
class Scene {
public:
    Scene(const uint32_t bits, const Mode mode) : myDirectDraw(DDraw7::MakeMemoryDirectDraw())
    {
        // Without a DirectDraw object myDevice stays null, which IsReady reports; Fill and Draw
        // may not be called then.
        if (!myDirectDraw)
            return;
        myDirectDraw->GetDirect3D(myDirect3D);
        DDraw7::SurfaceDesc desc;
        desc.myFlags = DDraw7::SD_CAPS | DDraw7::SD_WIDTH | DDraw7::SD_HEIGHT | DDraw7::SD_PIXELFORMAT;
        desc.myCaps = DDraw7::SCAPS_OFFSCREENPLAIN | DDraw7::SCAPS_3DDEVICE;
        desc.myWidth = WIDTH;
        desc.myHeight = HEIGHT;
        desc.myPixelFormat.myFlags = DDraw7::PF_RGB;
        desc.myPixelFormat.myBitCount = bits;
        desc.myPixelFormat.myRedMask = bits == 16 ? 0xF800 : 0xFF0000;
        desc.myPixelFormat.myGreenMask = bits == 16 ? 0x07E0 : 0xFF00;
        desc.myPixelFormat.myBlueMask = bits == 16 ? 0x001F : 0xFF;
        myDirectDraw->CreateSurface(desc, myTarget);
        // The description is used again for the depth buffer: size and flags stay, while the pixel
        // format is reset so that no colour masks carry over.
        desc.myCaps = DDraw7::SCAPS_ZBUFFER;
        desc.myPixelFormat = DDraw7::PixelFormat();
        desc.myPixelFormat.myFlags = DDraw7::PF_ZBUFFER;
        desc.myPixelFormat.myBitCount = 16;
        std::shared_ptr<DDraw7::ISurface> depth;
        myDirectDraw->CreateSurface(desc, depth);
        // Attached before CreateDevice, as a Direct3D 7 device takes up the depth buffer its
        // target has when it is made.
        myTarget->AddAttachedSurface(depth);
        myDirect3D->CreateDevice(DDraw7::DEVICE_RGB, myTarget, myDevice);
        MakeTexture();
        DDraw7::IDirect3DDevice& d = *myDevice;
        d.SetRenderState(DDraw7::RS_LIGHTING, 0);
        d.SetRenderState(DDraw7::RS_CULLMODE, DDraw7::CULL_NONE);
        d.SetRenderState(DDraw7::RS_ZENABLE, mode == GOURAUD_DEPTH || mode == TEXTURED_AFFINE || mode == TEXTURED_PERSPECTIVE);
        // Nothing clears the depth buffer between draws and all vertices lie at 0.5; with the test
        // always passing, each draw fills the same pixels as the first.
        d.SetRenderState(DDraw7::RS_ZFUNC, DDraw7::CMP_ALWAYS);
        d.SetRenderState(DDraw7::RS_SHADEMODE, mode == FLAT ? DDraw7::SHADE_FLAT : DDraw7::SHADE_GOURAUD);
        d.SetRenderState(DDraw7::RS_TEXTUREPERSPECTIVE, mode == TEXTURED_PERSPECTIVE);
        const bool textured = mode == TEXTURED_AFFINE || mode == TEXTURED_PERSPECTIVE || mode == BLENDED;
        d.SetTexture(0, textured ? myTexture.get() : nullptr);
        d.SetTextureStageState(0, DDraw7::TSS_COLOROP, textured ? DDraw7::TOP_MODULATE : DDraw7::TOP_DISABLE);
        d.SetTextureStageState(0, DDraw7::TSS_COLORARG2, DDraw7::TA_DIFFUSE);
        // The blended mode's source alpha comes from the texture, whose texels all have alpha
        // 0x80, so about half of each new pixel mixes with what is already there.
        d.SetTextureStageState(0, DDraw7::TSS_ALPHAOP, textured ? DDraw7::TOP_SELECTARG1 : DDraw7::TOP_DISABLE);
        d.SetRenderState(DDraw7::RS_ALPHABLENDENABLE, mode == BLENDED);
        d.SetRenderState(DDraw7::RS_SRCBLEND, DDraw7::BLEND_SRCALPHA);
        d.SetRenderState(DDraw7::RS_DESTBLEND, DDraw7::BLEND_INVSRCALPHA);
    }
    bool IsReady() const { return myDevice != nullptr; }

    // The screen in cells of cell x cell pixels, two triangles each; answers the pixels covered.
    int64_t Fill(const int32_t cell)
    {
        // Only whole cells are laid out. A cell of 480 fits once, giving 230,400 pixels and
        // leaving the right 160 columns untouched; a cell of 8 fits 80 x 60 times and covers all
        // 307,200.
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        for (int32_t y = 0; y + cell <= HEIGHT; y += cell)
            for (int32_t x = 0; x + cell <= WIDTH; x += cell) {
                // Indices are 16 bits wide; the smallest cell used, 8, needs 4800 x 4 = 19,200
                // vertices, well within their range.
                const auto base = static_cast<uint16_t>(vertices.size());
                // Direct3D 7 has pixel centres at whole coordinates, so the half-pixel shift keeps
                // edges between centres: a cell of 8 at x = 0 runs from -0.5 to 7.5 and covers
                // pixels 0 to 7, with none shared with its neighbour.
                const float left = x - 0.5f, top = y - 0.5f, right = left + cell, bottom = top + cell;
                // The rhw differs from corner to corner, so that perspective correction changes
                // the texture's mapping. Coordinates up to 4 span 1024 texels a side.
                vertices.push_back({left, top, 0.5f, 1.0f, 0x80FF8040, 0, 0});
                vertices.push_back({right, top, 0.5f, 0.5f, 0x8040FF80, 4, 0});
                vertices.push_back({right, bottom, 0.5f, 0.25f, 0x808040FF, 4, 4});
                vertices.push_back({left, bottom, 0.5f, 0.5f, 0x80FFFFFF, 0, 4});
                indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                               base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
                if (vertices.size() > 65000)
                    break;
            }
        DDraw7::VertexBufferDesc desc;
        desc.myVertexFormat = VERTEX_FORMAT;
        desc.myVertexCount = static_cast<uint32_t>(vertices.size());
        myDirect3D->CreateVertexBuffer(desc, 0, myBuffer);
        void* bytes = nullptr;
        uint32_t size = 0;
        myBuffer->Lock(DDraw7::LOCK_WRITEONLY, bytes, size);
        std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(Vertex));
        myBuffer->Unlock();
        // Kept as a member because each draw passes the indices by pointer, while the vertices
        // stay in the buffer.
        myIndices = std::move(indices);
        myVertexCount = static_cast<uint32_t>(vertices.size());
        return static_cast<int64_t>(vertices.size() / 4) * cell * cell;
    }

    // Needs an earlier Fill, which makes the buffer and indices; it can then be repeated without
    // further setup.
    void Draw()
    {
        myDevice->BeginScene();
        myDevice->DrawIndexedPrimitiveVB(DDraw7::PT_TRIANGLELIST, *myBuffer, 0, myVertexCount, myIndices.data(),
                                         static_cast<uint32_t>(myIndices.size()), 0);
        myDevice->EndScene();
    }

private:
    void MakeTexture()
    {
        DDraw7::SurfaceDesc desc;
        desc.myFlags = DDraw7::SD_CAPS | DDraw7::SD_WIDTH | DDraw7::SD_HEIGHT | DDraw7::SD_PIXELFORMAT;
        desc.myCaps = DDraw7::SCAPS_TEXTURE;
        desc.myWidth = 256;
        desc.myHeight = 256;
        desc.myPixelFormat.myFlags = DDraw7::PF_RGB | DDraw7::PF_ALPHAPIXELS;
        desc.myPixelFormat.myBitCount = 32;
        desc.myPixelFormat.myRedMask = 0xFF0000;
        desc.myPixelFormat.myGreenMask = 0xFF00;
        desc.myPixelFormat.myBlueMask = 0xFF;
        desc.myPixelFormat.myAlphaMask = 0xFF000000;
        myDirectDraw->CreateSurface(desc, myTexture);
        DDraw7::SurfaceDesc locked;
        myTexture->Lock(nullptr, locked, DDraw7::LOCK_WAIT);
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t x = 0; x < 256; ++x) {
                // Alpha 0x80, red x, green y, blue x ^ y: the texel at x = 3, y = 5 is 0x80030506.
                // Rows are stepped by the locked pitch, which may be more than 1024 bytes.
                const uint32_t texel = 0x80000000u | (x << 16) | (y << 8) | ((x ^ y) & 0xFF);
                std::memcpy(static_cast<uint8_t*>(locked.mySurface) + y * locked.myPitch + x * 4, &texel, 4);
            }
        myTexture->Unlock(nullptr);
    }

    // Members are destroyed in reverse order, so the buffer and device go before the surfaces, and
    // the DirectDraw object they came from goes last. Keep that order when adding members.
    std::unique_ptr<DDraw7::IDirectDraw> myDirectDraw;
    std::unique_ptr<DDraw7::IDirect3D> myDirect3D;
    std::shared_ptr<DDraw7::ISurface> myTarget;
    std::shared_ptr<DDraw7::ISurface> myTexture;
    std::unique_ptr<DDraw7::IDirect3DDevice> myDevice;
    std::shared_ptr<DDraw7::IVertexBuffer> myBuffer;
    std::vector<uint16_t> myIndices;
    uint32_t myVertexCount = 0;
};

void BM_TriangleFill(benchmark::State& state)
{
    DDraw7::SetRasterThreads(static_cast<int>(state.range(3)));
    Scene scene(static_cast<uint32_t>(state.range(1)), static_cast<Mode>(state.range(0)));
    if (!scene.IsReady()) {
        state.SkipWithError("no video driver (try SDL_VIDEODRIVER=offscreen)");
        return;
    }
    // Geometry is built outside the loop, so only Draw is timed.
    const int64_t pixels = scene.Fill(static_cast<int32_t>(state.range(2)));
    for (auto _ : state)
        scene.Draw();
    CountPixels(state, pixels);
    DDraw7::SetRasterThreads(0);
}

// threads 0: as many as the machine offers, up to the device's bound.
void TriangleArguments(benchmark::internal::Benchmark* benchmark)
{
    // Each thread setting has 12 runs: five modes in two depths with one large cell, then the two
    // small cells. A cell of 8 means 9600 triangles against 2 for 480, so its rate shows the cost
    // of each triangle beside that of each pixel.
    benchmark->ArgNames({"mode", "bits", "cell", "threads"});
    for (const int threads : {1, 0}) {
        for (const int mode : {FLAT, GOURAUD_DEPTH, TEXTURED_AFFINE, TEXTURED_PERSPECTIVE, BLENDED})
            for (const int bits : {16, 32})
                benchmark->Args({mode, bits, 480, threads});
        for (const int cell : {8, 32})
            benchmark->Args({TEXTURED_AFFINE, 32, cell, threads});
    }
}
BENCHMARK(BM_TriangleFill)->Apply(TriangleArguments);

} // namespace

// Supplies main, which runs both benchmarks registered above and takes the library's flags, such
// as --benchmark_filter=BM_SpriteBlit.
BENCHMARK_MAIN();
