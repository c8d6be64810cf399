// A launched level's frames per second on each device at 640 x 480: the whole program run in
// a copy of the generated installation for 600 frames and for one, as processes of their own.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int FRAMES = 600;
constexpr double TARGET_FPS = 60.0;

// A folder whose files link into the installation, with a setup file of the device's own.
std::string MakeInstallation(const bool hardware)
{
    namespace fs = std::filesystem;
    const fs::path source = SORVANTO_INSTALL;
    const fs::path folder = fs::temp_directory_path() / (hardware ? "sorvanto-bench-hw" : "sorvanto-bench-sw");
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path copy = folder / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(copy);
        else
            fs::create_symlink(entry.path(), copy);
    }
    const fs::path setup = folder / "Config/SetupInfo.txt";
    fs::remove(setup);
    std::ofstream(setup) << "{\n Resolution 640 480\n Depth 16\n Hardware " << (hardware ? "true" : "false")
                         << "\n Windowed true\n Language 0\n}\n";
    return folder.string();
}

// Seconds of one child run; negative when it failed.
double TimeRun(const std::string& folder, const int frames)
{
    const std::string command = "cd '" + folder + "' && SORVANTO_LOCK_DIR='" + folder + "' exec '" SORVANTO_PROGRAM
                                "' Castle/Level1 4 0 --frames " + std::to_string(frames) + " >/dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    return status == 0 ? taken.count() : -1.0;
}

// The start-up and shutdown of a one-frame run taken off, the rest is the level's frames.
void LaunchedLevel(benchmark::State& state)
{
    const bool hardware = state.range(0) != 0;
    const std::string folder = MakeInstallation(hardware);
    double fps = 0.0;
    for (auto _ : state) {
        const double all = TimeRun(folder, FRAMES);
        const double one = TimeRun(folder, 1);
        if (all < 0.0 || one < 0.0 || all <= one) {
            state.SkipWithError("the program's run failed");
            break;
        }
        state.SetIterationTime(all - one);
        fps = (FRAMES - 1) / (all - one);
    }
    state.counters["fps"] = fps;
    state.counters["ratio_to_60"] = fps / TARGET_FPS;
    state.SetLabel(hardware ? "hardware" : "software");
    std::filesystem::remove_all(folder);
}

BENCHMARK(LaunchedLevel)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
