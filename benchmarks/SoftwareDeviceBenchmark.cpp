// Frames per second of 20,000 lit, textured triangles at 640 x 480 through the whole software
// display device, beside the whole hardware display device on OpenGL, and the ratios. Mesa's
// software OpenGL (llvmpipe) reads its thread count when it starts, so the hardware device is
// measured in two child runs of this program: one with LP_NUM_THREADS=1 and one with the
// variable unset (all threads).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Platform/D3D8/GlBareScene.h"
#include "Platform/D3D8/GlDirect3D.h"
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"

namespace {

namespace D3D8 = Platform::D3D8;
namespace DDraw7 = Platform::DDraw7;
namespace Win32 = Platform::Win32;
using namespace Vandrel;

constexpr uint32_t WIDTH = 640;
constexpr uint32_t HEIGHT = 480;
constexpr uint32_t QUADS = 100; // per side: 100 x 100 quads, 20,000 triangles
constexpr uint32_t TEXTURE_SIDE = 256;
// Names the file a child run writes the hardware device's rate to.
constexpr const char* FPS_FILE_VARIABLE = "SORVANTO_BENCHMARK_FPS_FILE";

// A wavy grid filling the screen at z = -2 (the camera sees x from -2 to 2 and y from -1.5 to
// 1.5 there), facing the camera, with its normals.
void MakeGrid(std::vector<D3D8::BareVertex>& vertices, std::vector<uint16_t>& indices)
{
    for (uint32_t row = 0; row <= QUADS; ++row)
        for (uint32_t column = 0; column <= QUADS; ++column) {
            const float u = static_cast<float>(column) / QUADS;
            const float v = static_cast<float>(row) / QUADS;
            const float wave = 0.05f * std::sin(u * 12.0f) * std::cos(v * 9.0f);
            const float slopeX = 0.05f * 12.0f * std::cos(u * 12.0f) * std::cos(v * 9.0f) / 4.0f;
            const float slopeY = -0.05f * 9.0f * std::sin(u * 12.0f) * std::sin(v * 9.0f) / 3.0f;
            const float length = std::sqrt(slopeX * slopeX + slopeY * slopeY + 1.0f);
            vertices.push_back(D3D8::BareVertex{-2.0f + 4.0f * u, 1.5f - 3.0f * v, -2.0f + wave, -slopeX / length,
                                                slopeY / length, 1.0f / length, u * 4.0f, v * 4.0f});
        }
    for (uint32_t row = 0; row < QUADS; ++row)
        for (uint32_t column = 0; column < QUADS; ++column) {
            const auto at = [](uint32_t r, uint32_t c) { return static_cast<uint16_t>(r * (QUADS + 1) + c); };
            for (const uint16_t index : {at(row, column), at(row + 1, column), at(row, column + 1), at(row, column + 1),
                                         at(row + 1, column), at(row + 1, column + 1)})
                indices.push_back(index);
        }
}

std::vector<uint32_t> Checker()
{
    std::vector<uint32_t> texels(TEXTURE_SIDE * TEXTURE_SIDE);
    for (uint32_t y = 0; y < TEXTURE_SIDE; ++y)
        for (uint32_t x = 0; x < TEXTURE_SIDE; ++x)
            texels[y * TEXTURE_SIDE + x] = ((x / 32 + y / 32) % 2) ? 0xFFE0C040 : 0xFF3060A0;
    return texels;
}

double theSoftwareFps = 0.0;
double theHardwareFps = 0.0;

// The grid as a device mesh with a textured, lit material; the frames of the device drawing it
// (begin, queue, view, end and present) until the state stops, in frames per second.
double MeasureDevice(benchmark::State& state, IDevice& device, void (*finish)())
{
    std::vector<D3D8::BareVertex> vertices;
    std::vector<uint16_t> indices;
    MakeGrid(vertices, indices);
    const std::vector<uint32_t> texels = Checker();
    TextureDesc textureDesc{TEXTURE_SIDE, TEXTURE_SIDE};
    textureDesc.myPixels = texels.data();
    TextureHandle texture = device.CreateTexture(textureDesc);
    LightDesc lightDesc;
    lightDesc.myDirection = Vector{0.0f, 0.0f, -1.0f};
    lightDesc.myDiffuse = Colour{1.0f, 1.0f, 1.0f, 1.0f};
    lightDesc.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
    LightHandle light = device.CreateLight(lightDesc);
    MaterialDesc materialDesc;
    materialDesc.myDiffuse = Colour{1.0f, 1.0f, 1.0f, 1.0f};
    materialDesc.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
    MaterialHandle material = device.CreateMaterialFromDesc(materialDesc);
    PassSettings pass;
    pass.myCullMode = 0;
    device.AddMaterialPass(material, DevicePass(texture, pass));
    MeshDesc meshDesc;
    meshDesc.myVertexCount = static_cast<uint32_t>(vertices.size());
    meshDesc.myFrameCount = 1;
    meshDesc.myIndexCount = static_cast<uint32_t>(indices.size());
    MeshHandle mesh = device.CreateMesh(meshDesc);
    device.SetMeshVertices(mesh, static_cast<int32_t>(vertices.size()), vertices.data(), 0);
    device.SetMeshIndices(mesh, static_cast<int32_t>(indices.size()), indices.data());
    DrawObjectHandle object = device.CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
    device.SetDrawObjectMaterial(object, material);
    device.SetDrawObjectMesh(object, mesh);
    RenderInfo info;
    // Looking along -z: a half turn about y, whose right axis is -x.
    info.myCamera.myRight = Vector{-1.0f, 0.0f, 0.0f};
    info.myCamera.myFovX = 2.0f * std::atan(1.0f);
    info.myCamera.myFovY = 2.0f * std::atan(0.75f);
    info.myLightSet.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
    info.myLightSet.myLights[0] = light;
    info.myLightSet.myLightCount = 1;
    device.SetClearColour(Colour{0.0f, 0.0f, 0.0f, 1.0f});
    const auto frame = [&] {
        device.BeginFrame();
        device.SetQueueMode(QUEUE_MODE_IN_ORDER);
        device.SubmitDrawObject(object, info);
        device.RenderView(true, false);
        device.EndFrame();
        finish();
    };
    frame(); // the first frame makes the buffers
    int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double fps = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
    state.counters["fps"] = fps;
    state.counters["triangles"] = 2.0 * QUADS * QUADS;
    if (device.GetTriangleCount() != static_cast<int32_t>(2 * QUADS * QUADS))
        state.SkipWithError("the device did not draw every triangle");
    device.ReleaseDrawObject(object);
    device.ReleaseMesh(mesh);
    device.ReleaseMaterial(material);
    device.ReleaseLight(light);
    device.ReleaseTexture(texture);
    return fps;
}

void Nothing() {}

// The software device in a 640 x 480 window on the real software layer.
void SoftwareDevice(benchmark::State& state)
{
    const DDraw7::Creator old = DDraw7::SetCreator(DDraw7::SoftwareCreator());
    const Win32::HWND window = Win32::CreateWindow("Sorvanto", Win32::WS_POPUP, 0, 0, WIDTH, HEIGHT);
    {
        SwDevice device;
        if (!window || !device.Initialise(DeviceSettings(), window) ||
            device.GetWidth() != static_cast<int32_t>(WIDTH))
            state.SkipWithError("the software device does not open at 640 x 480");
        else
            theSoftwareFps = MeasureDevice(state, device, &Nothing);
    }
    Win32::DestroyWindow(window);
    DDraw7::SetCreator(old);
}

// The hardware device full screen at 640 x 480 on the OpenGL layer; every frame ends with a
// finish of the GL work, since offscreen swaps do not wait.
void HardwareDevice(benchmark::State& state)
{
    const D3D8::Creator oldD3D8 = D3D8::SetCreator(D3D8::GlCreator());
    const DDraw7::Creator oldDDraw = DDraw7::SetCreator(DDraw7::SoftwareCreator());
    {
        HwDevice device;
        DeviceSettings settings;
        settings.myFullscreen = true;
        if (!device.Initialise(settings, nullptr) || device.GetWidth() != static_cast<int32_t>(WIDTH))
            state.SkipWithError("the hardware device does not open at 640 x 480");
        else
            theHardwareFps = MeasureDevice(state, device, &D3D8::FinishGl);
    }
    DDraw7::SetCreator(oldDDraw);
    D3D8::SetCreator(oldD3D8);
}

BENCHMARK(SoftwareDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(HardwareDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Runs this program for the hardware device alone with the environment prefix; its rate, 0
// when the run fails.
double HardwareRun(const std::string& program, const std::string& environment)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sorvanto-fps-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                                                            ".txt");
    const std::string command = environment + " " + FPS_FILE_VARIABLE + "='" + file.string() + "' '" + program +
                                "' --benchmark_filter=HardwareDevice > /dev/null";
    double fps = 0.0;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(file);
        in.imbue(std::locale::classic());
        in >> fps;
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return fps;
}

} // namespace

int main(int argc, char** argv)
{
    const char* const fpsFile = std::getenv(FPS_FILE_VARIABLE);
    std::vector<char*> arguments(argv, argv + argc);
    std::string filter = "--benchmark_filter=SoftwareDevice";
    // Before the caller's arguments, so that a filter given there wins.
    if (!fpsFile)
        arguments.insert(arguments.begin() + 1, filter.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (fpsFile) {
        std::ofstream out(fpsFile);
        out.imbue(std::locale::classic());
        out << theHardwareFps << "\n";
        return theHardwareFps > 0.0 ? 0 : 1;
    }
    const double oneThread = HardwareRun(argv[0], "LP_NUM_THREADS=1");
    const double allThreads = HardwareRun(argv[0], "env -u LP_NUM_THREADS");
    std::printf("software device: %.1f frames per second\n", theSoftwareFps);
    std::printf("hardware device on llvmpipe, one thread: %.1f frames per second\n", oneThread);
    std::printf("hardware device on llvmpipe, all threads: %.1f frames per second\n", allThreads);
    if (oneThread > 0.0)
        std::printf("software / hardware one thread: %.3f\n", theSoftwareFps / oneThread);
    if (allThreads > 0.0)
        std::printf("software / hardware all threads: %.3f\n", theSoftwareFps / allThreads);
    return 0;
}
