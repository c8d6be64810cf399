// The run's screenshots and state log, taken after each presented frame.
#include "Code/win32/RunRecorder.h"

#include "Code/Shell/ShellGame.h"
#include "Code/Shell/Simulation.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/win32/FrameShot.h"
#include "Code/win32/WinMain.h"
#include "Code/win32/StateTrail.h"
#include "Technology/Code/Vandrel/Display.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

void Complain(const std::string& path) { std::fprintf(stderr, "%s: could not write %s\n", PRODUCT_TITLE, path.c_str()); }

class RunRecorder {
public:
    // Without a state log myLog stays null, and OnFrame still follows the states for their
    // screenshots.
    RunRecorder(std::string shotFolder, const std::string& stateLog) : myShotFolder(std::move(shotFolder))
    {
        if (stateLog.empty())
            return;
        myLog.reset(std::fopen(stateLog.c_str(), "w"));
        if (!myLog)
            Complain(stateLog);
    }

    void OnFrame(const uint64_t frame)
    {
        // Taken before the game is asked for, so the welcome shot doesn't depend on there being
        // one.
        if (frame == 0 || frame == 1)
            Shoot(frame == 0 ? "welcome.png" : "frame1.png");
        const ShellGame* const game = TheSimulation().GetGame();
        if (frame == 0 || game == nullptr)
            return;
        const int32_t state = game->GetState();
        const double frameTime = TheSimulation().GetRenderedFrameTime();
        // The trail is fed on each frame with a game, log or no log, since it measures how long a
        // state lasts. Its first frame counts as a beginning, so the starting state gets a line
        // too.
        const StateTrail::Step step = myTrail.OnFrame(state, frameTime);
        if (step.myBegins && myLog) {
            std::fprintf(myLog.get(), "%.6f %d\n", frameTime, static_cast<int>(state));
            // The log is read while the run goes on, or after it was ended.
            std::fflush(myLog.get());
        }
        // A state entered again gets a new log line but no second picture, so state<n>.png keeps
        // showing the first visit.
        if (step.myShotDue)
            Shoot("state" + std::to_string(state) + ".png");
    }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void Shoot(const std::string& name) const
    {
        if (myShotFolder.empty() || !theDisplay || !theDisplay->GetDevice())
            return;
        std::error_code error;
        // This overload reports a failure through error instead of throwing, so a folder that
        // can't be made doesn't end the run here. Whether a complaint is printed depends on the
        // save below.
        std::filesystem::create_directories(myShotFolder, error);
        const std::string path = myShotFolder + "/" + name;
        if (!SaveFrameShot(*theDisplay->GetDevice(), path))
            Complain(path);
    }

    const std::string myShotFolder;
    std::unique_ptr<std::FILE, Closer> myLog;
    StateTrail myTrail;
};

} // namespace

std::function<void(uint64_t)> MakeRunRecorder(const std::string& shotFolder, const std::string& stateLog)
{
    if (shotFolder.empty() && stateLog.empty())
        return {};
    // Shared because std::function copies its callable and a RunRecorder can't be copied; the
    // copies feed one trail and one log.
    const auto recorder = std::make_shared<RunRecorder>(shotFolder, stateLog);
    return [recorder](const uint64_t frame) { recorder->OnFrame(frame); };
}
