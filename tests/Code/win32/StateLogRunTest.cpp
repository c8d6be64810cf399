// The built program keeps a log of the game's states and a screenshot one second into each.
#include "tests/Code/win32/ProgramRun.h"

namespace {

using namespace ProgramRun;

TEST(StateLogRun, ALaunchLogsItsStateOnTheFirstFrameAndShootsItASecondIn)
{
    Installation installation;
    installation.SetSetup(false, 640, 480, 16);
    // A fixed 60 frames a second: the first frame is drawn at 1/60 s and frame 61 a second later.
    std::string preferences = Support::ReadAll(std::string(SORVANTO_INSTALL) + "/Config/Preferences.txt");
    const std::string realTime = "int FRAME_RATE is -1";
    const size_t at = preferences.find(realTime);
    ASSERT_NE(at, std::string::npos);
    preferences.replace(at, realTime.size(), "int FRAME_RATE is 60");
    installation.Write("Config/Preferences.txt", preferences);

    const std::string log = installation.Shots() + "/states.txt";
    std::filesystem::create_directories(installation.Shots());
    const ChildRun run = installation.Start("Castle/Level1 4 0 --frames 90 --state-log '" + log + "' --screenshot '" +
        installation.Shots() + "'");
    EXPECT_EQ(run.myExitCode, 0);
    EXPECT_EQ(run.myStderr, "");
    // The first frame has a line; the level's intro, entered in the first frames, lasts past
    // the run's second and a half, so it is the last line and has its shot.
    const std::string lines = Support::ReadAll(log);
    ASSERT_EQ(lines.compare(0, 9, "0.016667 "), 0) << lines;
    const size_t last = lines.rfind(' ');
    ASSERT_NE(last, std::string::npos);
    const std::string state = lines.substr(last + 1, lines.size() - last - 2);
    EXPECT_EQ(state, "9") << lines;
    const std::unique_ptr<Image> shot = LoadShot(installation.Shots() + "/state" + state + ".png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->myWidth, 640u);
    EXPECT_EQ(shot->myHeight, 480u);
    EXPECT_TRUE(LoadShot(installation.Shots() + "/frame1.png"));
}

TEST(StateLogRun, ALogThatCannotBeWrittenIsSaidAndTheRunGoesOn)
{
    Installation installation;
    installation.SetSetup(false, 640, 480, 16);
    const std::string log = installation.Shots() + "/missing/folder/states.txt";
    const ChildRun run = installation.Start("--frames 2 --state-log '" + log + "'");
    EXPECT_EQ(run.myExitCode, 0);
    EXPECT_EQ(run.myStderr, "Sorvanto: could not write " + log + "\n");
}

} // namespace
