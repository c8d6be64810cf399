// Frames per second of the software display device beside the hardware display device on
// Mesa's software OpenGL (llvmpipe) and beside a bare OpenGL loop, like for like: one thread
// beside one thread, and the software device's thread count beside llvmpipe on as many; the
// software rasteriser affine (the device's default) and perspective-correct. Two scenes: the
// 20,000-triangle grid, and a frame shaped like a game's (hundreds of small meshes with their
// own materials, blended quads, sprites and text). The sides of a scene take turns in one
// process, a short run each, round after round, so that a shared machine's load falls on them
// alike; the rates are the medians of the rounds and the ratios the medians of each round's.
// Every side's last frame is written under BenchmarkFrames/ and checked at the scene's sample
// points.
//
// llvmpipe reads its thread count when it starts, so each thread count runs in a child run of
// this program with LP_NUM_THREADS set: one with 1, one with the software device's count.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "Platform/D3D8/GlBareScene.h"
#include "Platform/DDraw7/RasterWorkers.h"
#include "benchmarks/BenchmarkDevices.h"
#include "benchmarks/FrameCheck.h"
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

// The CPU time a frame of the last turn took, all the process's threads together, in ms: on a
// loaded machine a side's work shows in it when its wall time is mostly waiting for a CPU.
double theTurnCpuMs = 0.0;

// Seconds of frames a side draws in its turn, and the rounds of turns.
constexpr double TURN_SECONDS = 0.4;
constexpr int ROUNDS = 5;

// Frames for TURN_SECONDS after one to warm up: their rate, and the CPU time a frame in
// theTurnCpuMs.
template <class Frame>
double TimeFrames(Frame& frame)
{
    frame();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    int64_t frames = 0;
    double seconds = 0.0;
    while (seconds < TURN_SECONDS) {
        frame();
        ++frames;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    theTurnCpuMs =
        1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC / static_cast<double>(frames);
    return static_cast<double>(frames) / seconds;
}

// One side's turn: the scene's frames timed, and on the last round the last frame written and
// checked.
template <class Scene, class Rig, class Finish>
double Turn(benchmark::State& state, Rig& rig, Finish finish, const std::string& name, const bool last,
            const FrameCheck::Expectation& expectation)
{
    if (!rig.Open()) {
        state.SkipWithError("the device does not open at 640 x 480");
        return 0.0;
    }
    Scene scene(rig.Device());
    const auto frame = [&] {
        scene.DrawFrame();
        finish();
    };
    const double fps = TimeFrames(frame);
    if (last)
        CheckFrame(state, FrameCheck::Read(rig.Device()), name, expectation);
    return fps;
}

// The software device on threads, its rasteriser perspective-correct or affine.
template <class Scene>
double SoftwareTurn(benchmark::State& state, const std::string& name, const int threads, const bool perspective,
                    const bool last, const FrameCheck::Expectation& expectation)
{
    DDraw7::SetRasterThreads(threads);
    BenchmarkDevices::Software rig(GridScene::WIDTH, GridScene::HEIGHT);
    if (rig.Open())
        rig.Device().GetContext().GetDevice()->SetRenderState(DDraw7::RS_TEXTUREPERSPECTIVE, perspective ? 1 : 0);
    const double fps = Turn<Scene>(state, rig, [] {}, name, last, expectation);
    DDraw7::SetRasterThreads(0);
    return fps;
}

template <class Scene>
double HardwareTurn(benchmark::State& state, const std::string& name, const bool last,
                    const FrameCheck::Expectation& expectation)
{
    BenchmarkDevices::Hardware rig(GridScene::WIDTH, GridScene::HEIGHT);
    return Turn<Scene>(state, rig, &D3D8::FinishGl, name, last, expectation);
}

double BareTurn(benchmark::State& state, const std::string& name, const bool last)
{
    std::vector<D3D8::BareVertex> vertices;
    std::vector<uint16_t> indices;
    GridScene::MakeGrid(vertices, indices);
    const std::unique_ptr<D3D8::GlBareScene> scene = D3D8::GlBareScene::Create(
        GridScene::WIDTH, GridScene::HEIGHT, vertices, indices, GridScene::TEXTURE_SIDE, GridScene::Checker());
    if (!scene) {
        state.SkipWithError("no OpenGL context");
        return 0.0;
    }
    const auto frame = [&] {
        scene->DrawFrame();
        D3D8::FinishGl();
    };
    const double fps = TimeFrames(frame);
    if (last) {
        scene->Draw();
        CheckFrame(state, FrameCheck::Read(*scene, GridScene::WIDTH, GridScene::HEIGHT), name,
                   GridScene::Expectation());
    }
    return fps;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// A side of a scene: its name and one turn of it.
struct Side {
    std::string myName;
    std::function<double(benchmark::State&, bool last)> myTurn;
};

// The sides take turns, ROUNDS rounds; each side's median rate and CPU time a frame (named
// "<side>/cpu"), and the median over the rounds of each side's rate over the first side's
// (named "<side>/over/<first>").
void InTurns(benchmark::State& state, const std::vector<Side>& sides)
{
    std::vector<std::vector<double>> rates(sides.size());
    std::vector<std::vector<double>> cpu(sides.size());
    for (auto _ : state)
        for (int round = 0; round < ROUNDS; ++round)
            for (size_t i = 0; i < sides.size(); ++i) {
                rates[i].push_back(sides[i].myTurn(state, round == ROUNDS - 1));
                cpu[i].push_back(theTurnCpuMs);
            }
    for (size_t i = 0; i < sides.size(); ++i) {
        theRates[sides[i].myName] = Median(rates[i]);
        theRates[sides[i].myName + "/cpu"] = Median(cpu[i]);
        state.counters[sides[i].myName] = theRates[sides[i].myName];
        std::vector<double> ratios;
        for (size_t r = 0; r < rates[i].size(); ++r)
            if (rates[0][r] > 0.0)
                ratios.push_back(rates[i][r] / rates[0][r]);
        theRates[sides[i].myName + "/over/" + sides[0].myName] = Median(ratios);
    }
}

// The software device's thread count when it takes all it uses.
int AllThreads() { return DDraw7::RasterThreads(); }

// The scenes in turns, the software device on the threads llvmpipe has in this run.
void RegisterInTurns()
{
    const char* const variable = std::getenv("LP_NUM_THREADS");
    const int threads = variable ? std::max(1, std::atoi(variable)) : AllThreads();
    benchmark::RegisterBenchmark("InTurns/grid", [threads](benchmark::State& state) {
        const auto expectation = GridScene::Expectation();
        InTurns(state, {{"grid/bare", [](benchmark::State& s, bool last) { return BareTurn(s, "grid.bare", last); }},
                        {"grid/hardware",
                         [&](benchmark::State& s, bool last) {
                             return HardwareTurn<GridScene::DeviceGrid>(s, "grid.hardware", last, expectation);
                         }},
                        {"grid/affine",
                         [&](benchmark::State& s, bool last) {
                             return SoftwareTurn<GridScene::DeviceGrid>(s, "grid.affine", threads, false, last,
                                                                        expectation);
                         }},
                        {"grid/perspective", [&](benchmark::State& s, bool last) {
                             return SoftwareTurn<GridScene::DeviceGrid>(s, "grid.perspective", threads, true, last,
                                                                        expectation);
                         }}});
    })->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("InTurns/game", [threads](benchmark::State& state) {
        const auto expectation = GameScene::Expectation();
        InTurns(state, {{"game/hardware",
                         [&](benchmark::State& s, bool last) {
                             return HardwareTurn<GameScene::DeviceGame>(s, "game.hardware", last, expectation);
                         }},
                        {"game/affine", [&](benchmark::State& s, bool last) {
                             return SoftwareTurn<GameScene::DeviceGame>(s, "game.affine", threads, false, last,
                                                                        expectation);
                         }}});
    })->Iterations(1)->Unit(benchmark::kMillisecond);
}

// Runs this program's scenes in turns with llvmpipe and the software device on threads; their
// rates by name with "@<threads>" added, none when the run fails (its faults are added to the
// list).
void ChildRun(const std::string& program, const std::string& threads)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("sorvanto-fps-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".txt");
    const std::string command = "LP_NUM_THREADS=" + threads + " " + FPS_FILE_VARIABLE + "='" + file.string() + "' '" +
                                program + "' > /dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(file);
    in.imbue(std::locale::classic());
    std::string name;
    double fps = 0.0;
    while (in >> name >> fps)
        if (name == "fault")
            theFaults.push_back("the run on " + threads + " threads: a frame is wrong (see its child run)");
        else
            theRates[name + "@" + threads] = fps;
    if (status != 0)
        theFaults.push_back("the run on " + threads + " threads failed");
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

void PrintValue(const std::string& what, const std::string& name)
{
    const double value = Rate(name);
    if (value > 0.0)
        std::printf("%-58s %8.3f\n", what.c_str(), value);
    else
        std::printf("%-58s        - (a side did not run)\n", what.c_str());
}

void PrintReport()
{
    const std::string all = std::to_string(AllThreads());
    std::printf("\nEvery side draws 640 x 480 with nearest texels: the software device into its window's 32-bit "
                "back buffer with 16-bit depth,\nthe hardware device and the bare loop into the window's own buffers "
                "with 24-bit depth and 8-bit stencil.\nMedians of %d rounds of turns of %.1f s a side.\n",
                ROUNDS, TURN_SECONDS);
    for (const std::string& threads : {std::string("1"), all}) {
        const std::string t = threads == "1" ? "1 thread" : threads + " threads";
        const std::string at = "@" + threads;
        PrintRate(("grid, software device, affine, " + t).c_str(), "grid/affine" + at);
        PrintRate(("grid, software device, perspective-correct, " + t).c_str(), "grid/perspective" + at);
        PrintRate(("grid, hardware device on llvmpipe, " + t).c_str(), "grid/hardware" + at);
        PrintRate(("grid, bare OpenGL on llvmpipe, " + t).c_str(), "grid/bare" + at);
        PrintRate(("game frame, software device, affine, " + t).c_str(), "game/affine" + at);
        PrintRate(("game frame, hardware device on llvmpipe, " + t).c_str(), "game/hardware" + at);
    }
    std::printf("\n");
    for (const std::string& threads : {std::string("1"), all}) {
        const std::string t = threads == "1" ? "1 thread each" : threads + " threads each";
        const std::string at = "@" + threads;
        PrintValue("grid, software affine / bare OpenGL, " + t, "grid/affine/over/grid/bare" + at);
        PrintValue("grid, software perspective / bare OpenGL, " + t, "grid/perspective/over/grid/bare" + at);
        PrintValue("grid, hardware device / bare OpenGL, " + t, "grid/hardware/over/grid/bare" + at);
        PrintValue("game frame, software / hardware device, " + t, "game/affine/over/game/hardware" + at);
    }
    std::printf("\nCPU time a frame, all the program's threads together (ms):\n");
    for (const std::string& threads : {std::string("1"), all})
        for (const char* side : {"grid/bare", "grid/hardware", "grid/affine", "grid/perspective", "game/hardware",
                                 "game/affine"})
            PrintValue(std::string(side) + ", " + threads + (threads == "1" ? " thread" : " threads"),
                       std::string(side) + "/cpu@" + threads);
    // The runs on all threads and on one are apart: their ratio goes by the medians.
    PrintRatio("game frame, software device, " + all + " threads / 1 thread", "game/affine@" + all, "game/affine@1");
    FrameCheck::PrintFaults(theFaults, "its scene");
}

} // namespace

int main(int argc, char** argv)
{
    const char* const fpsFile = std::getenv(FPS_FILE_VARIABLE);
    if (fpsFile)
        RegisterInTurns();
    int count = argc;
    benchmark::Initialize(&count, argv);
    if (benchmark::ReportUnrecognizedArguments(count, argv))
        return 1;
    if (fpsFile) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        std::ofstream out(fpsFile);
        out.imbue(std::locale::classic());
        for (const auto& [name, fps] : theRates)
            out << name << " " << fps << "\n";
        for (size_t i = 0; i < theFaults.size(); ++i)
            out << "fault 0\n";
        return theRates.empty() ? 1 : 0;
    }
    benchmark::Shutdown();
    ChildRun(argv[0], "1");
    ChildRun(argv[0], std::to_string(AllThreads()));
    PrintReport();
    return theFaults.empty() ? 0 : 1;
}
