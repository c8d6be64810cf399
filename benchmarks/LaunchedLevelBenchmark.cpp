// A launched level's play frames on each device at 640 x 480, on all the machine's CPUs and on
// one: the whole program run in a copy of the generated installation, as processes of their own.
// A run to the frame where play has begun is taken off a run that goes on 600 frames further,
// in turns, so that loading, the intro and start-up never count.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int PLAY_FRAMES = 600;
constexpr int MAX_START_FRAMES = 8192;
constexpr int PLAY_STATE = 10;
constexpr double TARGET_FPS = 60.0;

namespace fs = std::filesystem;

// A folder whose files link into the installation, with a setup file of the device's own.
fs::path MakeInstallation(const bool hardware)
{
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
    return folder;
}

struct Run {
    bool myOk = false;
    double myWall = 0.0; // seconds
    double myCpu = 0.0;  // user and system seconds of the program
    std::vector<int> myStates;
};

// One run of the program for a number of frames, pinned to the first CPU it may use when
// oneCpu is set.
Run RunProgram(const fs::path& folder, const int frames, const bool oneCpu)
{
    const fs::path times = folder / "times.txt";
    const fs::path states = folder / "states.txt";
    fs::remove(times);
    fs::remove(states);
    const std::string pin = oneCpu ? "taskset -c \"$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')\" " : "";
    const std::string program = "SORVANTO_LOCK_DIR='" + folder.string() + "' " + pin + "'" SORVANTO_PROGRAM
                                "' Castle/Level1 4 0 --frames " + std::to_string(frames) + " --state-log '" +
                                states.string() + "' >/dev/null 2>&1";
    // bash's own timer gives the program's wall, user and system seconds.
    const fs::path script = folder / "run.sh";
    std::ofstream(script) << "cd '" << folder.string() << "' || exit 1\nTIMEFORMAT='%R %U %S'\n{ time " << program
                          << " ; } 2> '" << times.string() << "'\n";
    const std::string command = "bash '" + script.string() + "'";
    Run run;
    if (std::system(command.c_str()) != 0)
        return run;
    double user = 0.0;
    double system = 0.0;
    std::ifstream(times) >> run.myWall >> user >> system;
    run.myCpu = user + system;
    std::ifstream log(states);
    double time = 0.0;
    int state = 0;
    while (log >> time >> state)
        run.myStates.push_back(state);
    run.myOk = run.myWall > 0.0;
    return run;
}

bool Playing(const Run& run) { return run.myOk && !run.myStates.empty() && run.myStates.back() == PLAY_STATE; }

// Frames after which the run's last state is play: twice the fewest found by doubling, since
// the intro lasts a time, not a count of frames, and the rate swings from run to run.
int FramesToPlay(const fs::path& folder, const bool oneCpu)
{
    for (int frames = 64; frames <= MAX_START_FRAMES; frames *= 2)
        if (Playing(RunProgram(folder, frames, oneCpu)))
            return frames * 2;
    return 0;
}

void LaunchedLevel(benchmark::State& state)
{
    const bool hardware = state.range(0) != 0;
    const bool oneCpu = state.range(1) != 0;
    const fs::path folder = MakeInstallation(hardware);
    const int start = FramesToPlay(folder, oneCpu);
    if (start == 0) {
        state.SkipWithError("play never began");
        fs::remove_all(folder);
        return;
    }
    double wall = 0.0;
    double cpu = 0.0;
    for (auto _ : state) {
        const Run toPlay = RunProgram(folder, start, oneCpu);
        const Run further = RunProgram(folder, start + PLAY_FRAMES, oneCpu);
        if (!Playing(toPlay) || !Playing(further) || further.myWall <= toPlay.myWall) {
            const auto last = [](const Run& run) { return run.myStates.empty() ? -1 : run.myStates.back(); };
            const std::string why = "the runs of " + std::to_string(start) + " and " +
                                    std::to_string(start + PLAY_FRAMES) + " frames ended in states " +
                                    std::to_string(last(toPlay)) + " and " + std::to_string(last(further));
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime(further.myWall - toPlay.myWall);
        wall += further.myWall - toPlay.myWall;
        cpu += std::max(0.0, further.myCpu - toPlay.myCpu);
    }
    const double frames = static_cast<double>(state.iterations()) * PLAY_FRAMES;
    if (wall > 0.0) {
        state.counters["fps"] = frames / wall;
        state.counters["ratio_to_60"] = frames / wall / TARGET_FPS;
        state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / frames;
    }
    state.SetLabel(std::string(hardware ? "hardware" : "software") + (oneCpu ? ", one CPU" : ", all CPUs"));
    fs::remove_all(folder);
}

// Arguments: device (1 hardware, 0 software), CPUs (0 all, 1 one).
BENCHMARK(LaunchedLevel)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
