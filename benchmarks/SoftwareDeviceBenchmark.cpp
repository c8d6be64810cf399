// Frames per second of 20,000 lit, textured triangles at 640 x 480 through the whole software
// display device, beside the whole hardware display device on OpenGL, and the ratios. Mesa's
// software OpenGL (llvmpipe) reads its thread count when it starts, so the hardware device is
// measured in two child runs of this program: one with LP_NUM_THREADS=1 and one with the
// variable unset (all threads).
#include <benchmark/benchmark.h>
#include <chrono>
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
#include "benchmarks/GridScene.h"

namespace {

namespace D3D8 = Platform::D3D8;
namespace DDraw7 = Platform::DDraw7;
namespace Win32 = Platform::Win32;
using namespace Vandrel;
using namespace GridScene;

// Names the file a child run writes the hardware device's rate to.
constexpr const char* FPS_FILE_VARIABLE = "SORVANTO_BENCHMARK_FPS_FILE";

double theSoftwareFps = 0.0;
double theHardwareFps = 0.0;

// The frames per second of the device drawing the grid (each frame ending with finish).
double MeasureDevice(benchmark::State& state, IDevice& device, void (*finish)())
{
    DeviceGrid grid(device);
    const double fps = MeasureFrames(state, [&] {
        grid.DrawFrame();
        finish();
    });
    if (!grid.DrewEveryTriangle())
        state.SkipWithError("the device did not draw every triangle");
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
