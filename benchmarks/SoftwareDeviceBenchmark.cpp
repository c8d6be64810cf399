// Frames per second of the software display device beside the hardware display device on
// Mesa's software OpenGL (llvmpipe) and beside a bare OpenGL loop, like for like: one thread
// beside one thread, and the software device's thread count beside llvmpipe on as many; the
// software rasteriser affine (the device's default) and perspective-correct. Two scenes: the
// 20,000-triangle grid, and a frame shaped like a game's (hundreds of small meshes with their
// own materials, blended quads, sprites and text). Every run's last frame is written under
// BenchmarkFrames/ and checked at the scene's sample points.
//
// llvmpipe reads its thread count when it starts, so the OpenGL side runs in child runs of
// this program, one with LP_NUM_THREADS=1 and one with the software device's thread count.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "Platform/D3D8/GlBareScene.h"
#include "Platform/DDraw7/RasterWorkers.h"
#include "benchmarks/BenchmarkDevices.h"
#include "benchmarks/FrameCheck.h"
#include "benchmarks/FrameRate.h"
#include "benchmarks/GameScene.h"
#include "benchmarks/GridScene.h"

namespace {

namespace D3D8 = Platform::D3D8;
namespace DDraw7 = Platform::DDraw7;
using namespace Vandrel;

// Names the file a child run writes its rates to, one "name fps" a line.
constexpr const char* FPS_FILE_VARIABLE = "SORVANTO_BENCHMARK_FPS_FILE";

// The rate of each benchmark run, by its name.
std::map<std::string, double> theRates;
// What the frame checks found wrong, one line each.
std::vector<std::string> theFaults;

// Writes the frame as name.png (with '/' and ':' as '.') and checks it; a fault stops the
// benchmark's report.
void CheckFrame(benchmark::State& state, const FrameCheck::Frame& frame, std::string name,
                const FrameCheck::Expectation& expectation)
{
    for (char& c : name)
        if (c == '/' || c == ':')
            c = '.';
    FrameCheck::SavePng(frame, name);
    const std::string faults = FrameCheck::Check(frame, expectation);
    if (!faults.empty()) {
        theFaults.push_back(name + ": " + faults);
        state.SkipWithError(("the frame is wrong: " + faults).c_str());
    }
}

void Nothing() {}

// The scene's frames on an open device, each ending with finish; its rate under name, and its
// last frame checked.
template <class Scene, class Rig>
void Measure(benchmark::State& state, Rig& rig, void (*finish)(), const std::string& name,
             const FrameCheck::Expectation& expectation)
{
    if (!rig.Open()) {
        state.SkipWithError("the device does not open at 640 x 480");
        return;
    }
    Scene scene(rig.Device());
    theRates[name] = FrameRate::Measure(state, [&] {
        scene.DrawFrame();
        finish();
    });
    CheckFrame(state, FrameCheck::Read(rig.Device()), name, expectation);
}

// The software device on threads (0 for all it uses), its rasteriser perspective-correct or
// affine.
template <class Scene>
void SoftwareDevice(benchmark::State& state, const std::string& name, int threads, bool perspective,
                    const FrameCheck::Expectation& expectation)
{
    DDraw7::SetRasterThreads(threads);
    {
        BenchmarkDevices::Software rig(GridScene::WIDTH, GridScene::HEIGHT);
        if (rig.Open())
            rig.Device().GetContext().GetDevice()->SetRenderState(DDraw7::RS_TEXTUREPERSPECTIVE, perspective ? 1 : 0);
        Measure<Scene>(state, rig, &Nothing, name, expectation);
    }
    DDraw7::SetRasterThreads(0);
}

template <class Scene>
void HardwareDevice(benchmark::State& state, const std::string& name, const FrameCheck::Expectation& expectation)
{
    BenchmarkDevices::Hardware rig(GridScene::WIDTH, GridScene::HEIGHT);
    Measure<Scene>(state, rig, &D3D8::FinishGl, name, expectation);
}

void BareOpenGl(benchmark::State& state, const std::string& name)
{
    std::vector<D3D8::BareVertex> vertices;
    std::vector<uint16_t> indices;
    GridScene::MakeGrid(vertices, indices);
    const std::unique_ptr<D3D8::GlBareScene> scene = D3D8::GlBareScene::Create(
        GridScene::WIDTH, GridScene::HEIGHT, vertices, indices, GridScene::TEXTURE_SIDE, GridScene::Checker());
    if (!scene) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    theRates[name] = FrameRate::Measure(state, [&] {
        scene->DrawFrame();
        D3D8::FinishGl();
    });
    scene->Draw();
    CheckFrame(state, FrameCheck::Read(*scene, GridScene::WIDTH, GridScene::HEIGHT), name, GridScene::Expectation());
}

// The software device's thread count when it takes all it uses.
int AllThreads() { return DDraw7::RasterThreads(); }

template <class Function>
void Register(const std::string& name, Function function)
{
    benchmark::RegisterBenchmark(name.c_str(), [name, function](benchmark::State& state) { function(state, name); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
}

// Every run: the software device's in this process, the OpenGL ones in the child runs.
void RegisterAll()
{
    const std::string all = std::to_string(AllThreads());
    for (const std::string& threads : {std::string("1"), all})
        for (const bool perspective : {false, true}) {
            const std::string name =
                "Software/grid/threads:" + threads + (perspective ? "/perspective" : "/affine");
            const int count = std::stoi(threads);
            Register(name, [count, perspective](benchmark::State& state, const std::string& own) {
                SoftwareDevice<GridScene::DeviceGrid>(state, own, count, perspective, GridScene::Expectation());
            });
        }
    for (const std::string& threads : {std::string("1"), all}) {
        const int count = std::stoi(threads);
        Register("Software/game/threads:" + threads + "/affine", [count](benchmark::State& state, const std::string& own) {
            SoftwareDevice<GameScene::DeviceGame>(state, own, count, false, GameScene::Expectation());
        });
    }
    Register("OpenGl/grid/hardware", [](benchmark::State& state, const std::string& own) {
        HardwareDevice<GridScene::DeviceGrid>(state, own, GridScene::Expectation());
    });
    Register("OpenGl/game/hardware", [](benchmark::State& state, const std::string& own) {
        HardwareDevice<GameScene::DeviceGame>(state, own, GameScene::Expectation());
    });
    Register("OpenGl/grid/bare", [](benchmark::State& state, const std::string& own) { BareOpenGl(state, own); });
}

// Runs this program's OpenGL benchmarks with llvmpipe on threads; their rates by name with
// "/llvmpipe:<threads>" added, none when the run fails (its faults are added to the list).
void OpenGlRun(const std::string& program, const std::string& threads)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("sorvanto-fps-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".txt");
    const std::string command = "LP_NUM_THREADS=" + threads + " " + FPS_FILE_VARIABLE + "='" + file.string() + "' '" +
                                program + "' --benchmark_filter=OpenGl > /dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(file);
    in.imbue(std::locale::classic());
    std::string name;
    double fps = 0.0;
    while (in >> name >> fps)
        if (name == "fault")
            theFaults.push_back("llvmpipe on " + threads + " threads: a frame is wrong (see its child run)");
        else
            theRates[name + "/llvmpipe:" + threads] = fps;
    if (status != 0)
        theFaults.push_back("the OpenGL run on " + threads + " threads failed");
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

double Rate(const std::string& name)
{
    const auto found = theRates.find(name);
    return found == theRates.end() ? 0.0 : found->second;
}

void PrintRate(const char* what, const std::string& name)
{
    std::printf("%-58s %8.1f frames per second\n", what, Rate(name));
}

void PrintRatio(const std::string& what, const std::string& over, const std::string& under)
{
    const double a = Rate(over);
    const double b = Rate(under);
    if (a > 0.0 && b > 0.0)
        std::printf("%-58s %8.3f\n", what.c_str(), a / b);
    else
        std::printf("%-58s        - (a side did not run)\n", what.c_str());
}

void PrintReport()
{
    const std::string all = std::to_string(AllThreads());
    std::printf("\nEvery side draws 640 x 480 with nearest texels: the software device into its window's 32-bit "
                "back buffer with 16-bit depth,\nthe hardware device and the bare loop into the window's own buffers "
                "with 24-bit depth and 8-bit stencil.\n");
    for (const std::string& threads : {std::string("1"), all}) {
        const std::string t = threads == "1" ? "1 thread" : threads + " threads";
        PrintRate(("grid, software device, affine, " + t).c_str(), "Software/grid/threads:" + threads + "/affine");
        PrintRate(("grid, software device, perspective-correct, " + t).c_str(),
                  "Software/grid/threads:" + threads + "/perspective");
        PrintRate(("grid, hardware device on llvmpipe, " + t).c_str(), "OpenGl/grid/hardware/llvmpipe:" + threads);
        PrintRate(("grid, bare OpenGL on llvmpipe, " + t).c_str(), "OpenGl/grid/bare/llvmpipe:" + threads);
        PrintRate(("game frame, software device, affine, " + t).c_str(), "Software/game/threads:" + threads + "/affine");
        PrintRate(("game frame, hardware device on llvmpipe, " + t).c_str(), "OpenGl/game/hardware/llvmpipe:" + threads);
    }
    std::printf("\n");
    for (const std::string& threads : {std::string("1"), all}) {
        const std::string t = threads == "1" ? "1 thread each" : threads + " threads each";
        const std::string software = "Software/grid/threads:" + threads;
        PrintRatio("grid, software affine / hardware device, " + t, software + "/affine",
                   "OpenGl/grid/hardware/llvmpipe:" + threads);
        PrintRatio("grid, software perspective / hardware device, " + t, software + "/perspective",
                   "OpenGl/grid/hardware/llvmpipe:" + threads);
        PrintRatio("grid, software affine / bare OpenGL, " + t, software + "/affine",
                   "OpenGl/grid/bare/llvmpipe:" + threads);
        PrintRatio("grid, software perspective / bare OpenGL, " + t, software + "/perspective",
                   "OpenGl/grid/bare/llvmpipe:" + threads);
        PrintRatio("grid, software perspective / affine, " + t.substr(0, t.size() - 5), software + "/perspective",
                   software + "/affine");
        PrintRatio("game frame, software / hardware device, " + t, "Software/game/threads:" + threads + "/affine",
                   "OpenGl/game/hardware/llvmpipe:" + threads);
    }
    FrameCheck::PrintFaults(theFaults, "its scene");
}

} // namespace

int main(int argc, char** argv)
{
    const char* const fpsFile = std::getenv(FPS_FILE_VARIABLE);
    RegisterAll();
    std::vector<char*> arguments(argv, argv + argc);
    std::string filter = "--benchmark_filter=Software";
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
        for (const auto& [name, fps] : theRates)
            out << name << " " << fps << "\n";
        for (size_t i = 0; i < theFaults.size(); ++i)
            out << "fault 0\n";
        return theRates.empty() ? 1 : 0;
    }
    OpenGlRun(argv[0], "1");
    OpenGlRun(argv[0], std::to_string(AllThreads()));
    PrintReport();
    return theFaults.empty() ? 0 : 1;
}
