// The built program on the software device: a launched round of four computer players drawn
// over the captured background, each frame compared with the same frame drawn in full.
#include "tests/Code/win32/ProgramRun.h"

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

} // namespace
