// The built program on the software device: a launched round of four computer players drawn
// over the captured background, each frame compared with the same frame drawn in full; and a
// match set up from the menus, switched to full screen and back in play.
#include "tests/Code/win32/MenuRun.h"
#include "tests/Code/win32/ProgramRun.h"

#include "Code/Shell/Simulation.h"
#include "Code/win32/RedrawCheck.h"

#include <array>
#include <set>
#include <sstream>

namespace {

using namespace ProgramRun;

constexpr int32_t PLAYING = 10;
constexpr int32_t PLAY_FRAMES = 900;

// Any pixel that differs is a rectangle missing or too small, or a restore that is not the
// background: the first frame that differs is written beside the check's file.
TEST(SoftwareRedrawRun, EveryPlayFrameOverTheCapturedBackgroundEqualsTheFrameDrawnInFull)
{
    Installation installation;
    installation.SetSetup(false, 640, 480, 16);
    const std::string preferences = Support::ReadAll(std::string(SORVANTO_INSTALL) + "/Config/Preferences.txt");
    installation.Write("Config/Preferences.txt", Replaced(preferences, "int FRAME_RATE is -1", "int FRAME_RATE is 60"));
    const std::string check = (installation.Path() / "redraw.txt").string();
    // The level's intro lasts about 180 frames at this rate: 1,150 frames hold 900 of play and
    // more, with the first fairy's delivery (from about the 900th frame).
    const ChildRun run = installation.Start("Castle/Level1 4 0 --frames 1150 --redraw-check '" + check + "'");
    EXPECT_EQ(run.myExitCode, 0);
    std::istringstream lines(Support::ReadAll(check));
    uint64_t frame = 0;
    int32_t state = 0;
    size_t differing = 0;
    int32_t played = 0;
    while (lines >> frame >> state >> differing) {
        EXPECT_EQ(differing, 0u) << "frame " << frame << " in state " << state << ": see " << check << ".dirty.png";
        if (state == PLAYING)
            ++played;
    }
    EXPECT_GE(played, PLAY_FRAMES);
}

// The same frames in a match set up from the menus, with Ctrl+Tab in play to full screen and
// back: the background is captured anew each time, and the pellets, signs and panels the level
// shows by then must stay out of it, as at the level's start. A flipped full screen shows the
// frame before the one drawn, so only the windowed play frames are compared.
class SoftwareRedrawMenuRun : public MenuRunTest {
protected:
    std::vector<Action> CtrlTab(const std::function<bool()>& before)
    {
        return {
            { "", "", [] { PushKey(SDL_SCANCODE_LCTRL, true); }, "", before },
            { "", "", [] { PushKey(SDL_SCANCODE_TAB, true); }, "", {} },
            // The switch comes as Tab is let go.
            { "", "", [] { PushKey(SDL_SCANCODE_TAB, false); }, "", {} },
            { "", "", [] { PushKey(SDL_SCANCODE_LCTRL, false); }, "", {} },
        };
    }
};

TEST_P(SoftwareRedrawMenuRun, AfterFullScreenAndBackEveryWindowedFrameEqualsTheFrameDrawnInFull)
{
    // Play frames before the switch, in full screen and back in the window: enough for the
    // computer players to eat pellets and raise their signs in each.
    constexpr int32_t BEFORE = 120;
    constexpr int32_t IN_FULL_SCREEN = 60;
    constexpr int32_t AFTER = 400;
    const std::string check = (myInstallation.Path() / "redraw.txt").string();
    const std::function<void(uint64_t)> compare = MakeRedrawCheck(check);
    std::set<uint64_t> windowed;
    int32_t switches = 0;
    std::array<int32_t, 3> played {};
    bool wasFullscreen = false;
    const auto eachFrame = [&] {
        const Simulation& simulation = TheSimulation();
        compare(simulation.GetFrameCount());
        if (simulation.IsFullscreen() != wasFullscreen) {
            wasFullscreen = simulation.IsFullscreen();
            ++switches;
        }
        if (!wasFullscreen)
            windowed.insert(simulation.GetFrameCount());
        if (Playing() && switches < 3)
            ++played[static_cast<size_t>(switches)];
    };
    const auto playedFor = [&](const int32_t phase, const int32_t frames) {
        return [&played, &switches, phase, frames] { return switches == phase && played[phase] >= frames; };
    };
    const std::vector<Action> actions = Join({
        OpenTheHeadToHeadMenu(),
        Tap("multiheadtoheadFrame", "btnLocalGame", SDL_SCANCODE_RETURN),
        JoinGubboAlone("multiplayerJoinFrame", "btnContinue"),
        StartThreeGames(),
        CtrlTab(playedFor(0, BEFORE)),
        CtrlTab(playedFor(1, IN_FULL_SCREEN)),
        LeaveByTheQuitQuestion(playedFor(2, AFTER)),
        QuitFromTheMainMenu(),
    });
    RunMenus("RedrawFrames", actions, eachFrame);
    EXPECT_EQ(switches, 2);
    std::istringstream lines(Support::ReadAll(check));
    uint64_t frame = 0;
    int32_t state = 0;
    size_t differing = 0;
    int32_t compared = 0;
    std::string first;
    int32_t differed = 0;
    while (lines >> frame >> state >> differing) {
        if (windowed.count(frame) == 0 || state != PLAYING)
            continue;
        ++compared;
        if (differing == 0)
            continue;
        if (differed++ == 0)
            first = "frame " + std::to_string(frame) + ", " + std::to_string(differing) + " pixels";
    }
    EXPECT_EQ(differed, 0) << "of " << compared << " frames, the first " << first << ": see " << check << ".dirty.png";
    EXPECT_GE(compared, BEFORE + AFTER);
}

INSTANTIATE_TEST_SUITE_P(Software, SoftwareRedrawMenuRun, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "Software"; });

} // namespace
