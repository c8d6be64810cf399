// Start to first frame: the whole program run for one frame in the generated installation,
// against a bare SDL window's first OpenGL frame, each as a process of its own.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "Platform/D3D8/GlBareScene.h"

namespace {

constexpr int RUNS = 5;

struct Best {
    double myProgram = 0.0;
    double myBare = 0.0;
};

Best& TheBest()
{
    static Best theBest;
    return theBest;
}

std::string& SelfPath()
{
    static std::string thePath;
    return thePath;
}

// Seconds of one child run of the command; negative when it failed.
double TimeRun(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    return status == 0 ? taken.count() : -1.0;
}

void Measure(benchmark::State& state, const std::string& command, double& best)
{
    for (auto _ : state) {
        const double seconds = TimeRun(command);
        if (seconds < 0.0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
        state.SetIterationTime(seconds);
        if (best == 0.0 || seconds < best)
            best = seconds;
    }
}

void ProgramFirstFrame(benchmark::State& state)
{
    const std::string command = "cd '" SORVANTO_INSTALL "' && SORVANTO_LOCK_DIR=/tmp exec '" SORVANTO_PROGRAM
                                "' --frames 1 >/dev/null";
    Measure(state, command, TheBest().myProgram);
}

void BareSdlFirstFrame(benchmark::State& state)
{
    Measure(state, "exec '" + SelfPath() + "' --bare-frame", TheBest().myBare);
}

BENCHMARK(ProgramFirstFrame)->Iterations(RUNS)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareSdlFirstFrame)->Iterations(RUNS)->UseManualTime()->Unit(benchmark::kMillisecond);

// The yardstick's child: a hidden 800 x 600 window, its OpenGL context, one triangle drawn,
// swapped and finished.
int BareFrame()
{
    const std::vector<Platform::D3D8::BareVertex> triangle = {
        {-1, -1, -2, 0, 0, 1, 0, 0}, {1, -1, -2, 0, 0, 1, 1, 0}, {0, 1, -2, 0, 0, 1, 0, 1}};
    const auto scene = Platform::D3D8::GlBareScene::Create(800, 600, triangle, {0, 1, 2}, 1, {0xFFFFFFFFu});
    if (!scene)
        return 1;
    scene->DrawFrame();
    Platform::D3D8::FinishGl();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--bare-frame") == 0)
        return BareFrame();
    SelfPath() = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Best& best = TheBest();
    if (best.myProgram > 0.0 && best.myBare > 0.0)
        std::printf("best of %d: program to its first frame %.3f s (goal 1 s), bare SDL window's first OpenGL frame "
                    "%.3f s, ratio %.2f\n",
                    RUNS, best.myProgram, best.myBare, best.myProgram / best.myBare);
    return 0;
}
