// A launched level's play frames on each device at 640 x 480, on all the machine's CPUs and on
// one: the whole program run in a copy of the generated installation, as processes of their own.
// A run to the frame where play has begun is taken off a run that goes on 600 frames further,
// in turns, so that loading, the intro and start-up never count. With SORVANTO_BASELINE_PROGRAM
// naming another build of the program (an earlier one, say), each round times that one's play
// frames in turns with this one's and reports both rates and their ratio.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int PLAY_FRAMES = 600;
constexpr int MAX_START_FRAMES = 8192;
constexpr int PLAY_STATE = 10;
constexpr double TARGET_FPS = 60.0;
constexpr const char* BASELINE_VARIABLE = "SORVANTO_BASELINE_PROGRAM";
constexpr const char* FREE_FRAME_RATE = "int FRAME_RATE is -1";
constexpr const char* FIXED_FRAME_RATE = "int FRAME_RATE is 60";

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
    // A fixed step: the intro then lasts the same count of frames in every run, however fast
    // they come, so the runs' difference is play frames alone.
    const fs::path preferences = folder / "Config/Preferences.txt";
    std::ifstream original(source / "Config/Preferences.txt");
    std::string text((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    if (const size_t at = text.find(FREE_FRAME_RATE); at != std::string::npos)
        text.replace(at, std::string(FREE_FRAME_RATE).size(), FIXED_FRAME_RATE);
    fs::remove(preferences);
    std::ofstream(preferences) << text;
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
Run RunProgram(const fs::path& folder, const std::string& path, const int frames, const bool oneCpu)
{
    const fs::path times = folder / "times.txt";
    const fs::path states = folder / "states.txt";
    fs::remove(times);
    fs::remove(states);
    const std::string pin = oneCpu ? "taskset -c \"$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')\" " : "";
    const std::string program = "SORVANTO_LOCK_DIR='" + folder.string() + "' " + pin + "'" + path +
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

// One program's way to its play frames.
struct Side {
    std::string myPath;
    int myStart = 0;
    double myWall = 0.0;
    double myCpu = 0.0;
};

// Frames after which the run's last state is play: twice the fewest found by doubling, since
// the intro lasts a time, not a count of frames, and the rate swings from run to run.
int FramesToPlay(const fs::path& folder, const std::string& path, const bool oneCpu)
{
    for (int frames = 64; frames <= MAX_START_FRAMES; frames *= 2)
        if (Playing(RunProgram(folder, path, frames, oneCpu)))
            return frames * 2;
    return 0;
}

// The side's play frames once more; the reason when a run did not end in play.
std::string TimePlay(const fs::path& folder, Side& side, const bool oneCpu)
{
    const Run toPlay = RunProgram(folder, side.myPath, side.myStart, oneCpu);
    const Run further = RunProgram(folder, side.myPath, side.myStart + PLAY_FRAMES, oneCpu);
    if (!Playing(toPlay) || !Playing(further) || further.myWall <= toPlay.myWall) {
        const auto last = [](const Run& run) { return run.myStates.empty() ? -1 : run.myStates.back(); };
        return side.myPath + ": the runs of " + std::to_string(side.myStart) + " and " +
               std::to_string(side.myStart + PLAY_FRAMES) + " frames ended in states " + std::to_string(last(toPlay)) +
               " and " + std::to_string(last(further));
    }
    side.myWall += further.myWall - toPlay.myWall;
    side.myCpu += std::max(0.0, further.myCpu - toPlay.myCpu);
    return "";
}

void LaunchedLevel(benchmark::State& state)
{
    const bool hardware = state.range(0) != 0;
    const bool oneCpu = state.range(1) != 0;
    const fs::path folder = MakeInstallation(hardware);
    std::vector<Side> sides{Side{SORVANTO_PROGRAM}};
    if (const char* baseline = std::getenv(BASELINE_VARIABLE); baseline && *baseline)
        sides.push_back(Side{baseline});
    for (Side& side : sides) {
        side.myStart = FramesToPlay(folder, side.myPath, oneCpu);
        if (side.myStart == 0) {
            state.SkipWithError(("play never began: " + side.myPath).c_str());
            fs::remove_all(folder);
            return;
        }
    }
    for (auto _ : state) {
        const double before = sides[0].myWall;
        for (Side& side : sides) {
            const std::string why = TimePlay(folder, side, oneCpu);
            if (!why.empty()) {
                state.SkipWithError(why.c_str());
                break;
            }
        }
        state.SetIterationTime(std::max(sides[0].myWall - before, 1e-9));
    }
    const double frames = static_cast<double>(state.iterations()) * PLAY_FRAMES;
    if (sides[0].myWall > 0.0) {
        state.counters["fps"] = frames / sides[0].myWall;
        state.counters["ratio_to_60"] = frames / sides[0].myWall / TARGET_FPS;
        state.counters["cpu_ms_per_frame"] = sides[0].myCpu * 1000.0 / frames;
    }
    if (sides.size() > 1 && sides[1].myWall > 0.0 && sides[0].myWall > 0.0) {
        state.counters["baseline_fps"] = frames / sides[1].myWall;
        state.counters["baseline_cpu_ms"] = sides[1].myCpu * 1000.0 / frames;
        state.counters["ratio_to_baseline"] = sides[1].myWall / sides[0].myWall;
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
