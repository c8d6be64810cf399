// The comparison of each presented frame with the frame drawn in full.
#include "Code/win32/RedrawCheck.h"

#include "Code/Shell/ShellGame.h"
#include "Code/Shell/Simulation.h"
#include "Code/Shell/SoftwareSupport.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/win32/FrameShot.h"
#include "Code/win32/WinMain.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Vandrel/Display.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// The round's states, in which the arena adds its rectangles.
constexpr int32_t FIRST_ROUND_STATE = 1;
constexpr int32_t LAST_ROUND_STATE = 16;

// Three entries of myPixels make one pixel, which counts once however many of the three differ.
size_t CountDiffering(const Image& a, const Image& b)
{
    // Pictures of unlike size can't be compared pixel by pixel, so all of a's pixels count: 307200
    // for a 640 by 480 picture. The return also keeps the loop's index inside both arrays.
    if (a.myWidth != b.myWidth || a.myHeight != b.myHeight || a.myPixels.size() != b.myPixels.size())
        return static_cast<size_t>(a.myWidth) * a.myHeight;
    size_t differing = 0;
    for (size_t i = 0; i + 2 < a.myPixels.size(); i += 3)
        if (a.myPixels[i] != b.myPixels[i] || a.myPixels[i + 1] != b.myPixels[i + 1] ||
            a.myPixels[i + 2] != b.myPixels[i + 2])
            ++differing;
    return differing;
}

class RedrawCheck {
public:
    // The log is opened by myFile because file has been moved from by then. This relies on myFile
    // being declared before myLog, since members are initialised in the order of their
    // declaration.
    explicit RedrawCheck(std::string file) : myFile(std::move(file)), myLog(std::fopen(myFile.c_str(), "w"))
    {
        if (!myLog)
            std::fprintf(stderr, "%s: could not write %s\n", PRODUCT_TITLE, myFile.c_str());
    }

    void OnFrame(const uint64_t frame)
    {
        Simulation& simulation = TheSimulation();
        const ShellGame* const game = simulation.GetGame();
        const SoftwareSupport* const support = simulation.GetSoftwareSupport();
        // A log that failed to open ends each call here, so the run goes on without the check.
        // Frame 0 is the welcome image, not a round frame.
        if (!myLog || frame == 0 || !game || !support || !support->IsCaptured() || !theDisplay ||
            !theDisplay->GetDevice() || game->IsFrontEndActive())
            return;
        const int32_t state = game->GetState();
        if (state < FIRST_ROUND_STATE || state > LAST_ROUND_STATE)
            return;
        // The presented frame has to be read before DrawInFull, whose callback reads the full
        // drawing from the same device.
        Image dirty;
        if (!ReadFrameShot(*theDisplay->GetDevice(), dirty))
            return;
        Image full;
        simulation.DrawInFull([&full] { ReadFrameShot(*theDisplay->GetDevice(), full); });
        const size_t differing = CountDiffering(dirty, full);
        std::fprintf(myLog.get(), "%llu %d %zu\n", static_cast<unsigned long long>(frame), static_cast<int>(state),
            differing);
        std::fflush(myLog.get());
        // Later differing frames add their count to the log but leave the first pair of pictures
        // in place.
        if (differing > 0 && !myShown) {
            myShown = true;
            SaveImageShot(dirty, myFile + ".dirty.png");
            SaveImageShot(full, myFile + ".full.png");
        }
    }

private:
    struct Closer {
        // unique_ptr calls this for a non-null file, so a failed fopen never reaches fclose.
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    const std::string myFile;
    std::unique_ptr<std::FILE, Closer> myLog;
    bool myShown = false;
};

// Play frames timed in blocks, with the rectangles and drawn in full by turns.
class RedrawBench {
public:
    explicit RedrawBench(const std::string& file) : myLog(std::fopen(file.c_str(), "w"))
    {
        if (!myLog)
            std::fprintf(stderr, "%s: could not write %s\n", PRODUCT_TITLE, file.c_str());
    }

    void OnFrame()
    {
        Simulation& simulation = TheSimulation();
        const ShellGame* const game = simulation.GetGame();
        const SoftwareSupport* const support = simulation.GetSoftwareSupport();
        const bool playing = myLog && game && support && support->IsCaptured() && !game->IsFrontEndActive() &&
                             game->GetState() == PLAY_STATE;
        // Leaving the play state drops the block under way and goes back to the rectangles, so no
        // written time spans a pause between two rounds and the next block starts with "rects".
        if (!playing) {
            simulation.SetDrawnInFull(false);
            myCount = 0;
            return;
        }
        const Clock::time_point now = Clock::now();
        // The first frame of a block just starts the clock. With blocks of 100 the time runs from
        // the 1st call to the 100th, which covers 99 frames, hence the myCount - 1 in the line.
        if (++myCount == 1) {
            myStart = now;
            return;
        }
        if (myCount < BENCH_BLOCK_FRAMES)
            return;
        const double seconds = std::chrono::duration<double>(now - myStart).count();
        std::fprintf(myLog.get(), "%s %llu %.6f\n", simulation.IsDrawnInFull() ? "full" : "rects",
            static_cast<unsigned long long>(myCount - 1), seconds);
        std::fflush(myLog.get());
        // Changed over after the line is written, because that line names the way the finished
        // block was drawn.
        simulation.SetDrawnInFull(!simulation.IsDrawnInFull());
        myCount = 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int32_t PLAY_STATE = 10;
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::unique_ptr<std::FILE, Closer> myLog;
    uint64_t myCount = 0;
    // Holds a block's start while myCount is above 0; before that its value means nothing.
    Clock::time_point myStart;
};

} // namespace

std::function<void(uint64_t)> MakeRedrawBench(const std::string& file)
{
    // An empty function tests as false. RunProgram relies on this to turn to MakeRedrawBench when
    // there is no check, so a run given both files makes the check alone.
    if (file.empty())
        return {};
    // std::function needs a callable it can copy, and a RedrawBench can't be copied because of its
    // unique_ptr. Through the shared pointer the copies work on one log and one count, and the
    // file is closed when the last copy goes.
    const auto bench = std::make_shared<RedrawBench>(file);
    return [bench](uint64_t) { bench->OnFrame(); };
}

std::function<void(uint64_t)> MakeRedrawCheck(const std::string& file)
{
    if (file.empty())
        return {};
    const auto check = std::make_shared<RedrawCheck>(file);
    return [check](const uint64_t frame) { check->OnFrame(frame); };
}
