// The application object's start and frames on a recording device, in the generated
// installation: the welcome image, the version texts, render passes and the line on quitting.
#include "tests/Code/Shell/ShellFixture.h"

#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Preferences/SetupInfo.h"
#include "Code/Shell/Simulation.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/Camera.h"
#include "Code/World/Entity.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/WorldClock.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/Vandrel/Display.h"
#include "tests/Support/RecordingDevice.h"
#include "tests/Support/TestSupport.h"

#include <chrono>
#include <thread>

namespace {

namespace Win32 = Platform::Win32;
using ShellFixture::Options;

class SimulationFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadAllPreferences();
        ASSERT_TRUE(SetupInfo::Instance().ReadFile()); // 800 x 600, as the entry point reads it
        myWindow = Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 0, 0, 808, 627);
        ASSERT_NE(myWindow, nullptr);
    }
    void TearDown() override
    {
        TheSimulation().Shutdown();
        Win32::DestroyWindow(myWindow);
        *GetDebugPreferences().myRenderPasses = myPasses;
    }

    Support::RecordingDevice& Device() { return *myKinds.myMade.back(); }

    Support::CurrentDir myFolder{SORVANTO_INSTALL};
    Options myOptions;
    Support::RecordingDeviceKinds myKinds;
    Win32::HWND myWindow = nullptr;
    int myPasses = *GetDebugPreferences().myRenderPasses;
};

TEST_F(SimulationFrameTest, StartShowsTheWelcomeImageAndQueuesTheVersionTexts)
{
    ASSERT_TRUE(TheSimulation().Init(myWindow));
    EXPECT_NE(theDisplay, nullptr);
    EXPECT_EQ(Device().CallsNamed("ShowImageCentred"),
              std::vector<std::string>{"ShowImageCentred \"assets/textures/loading_screen_welcome.png\""});
    EXPECT_EQ(Device().CallsNamed("SetClearColour"), std::vector<std::string>{"SetClearColour (0.296875,0.300781,0.582031,1)"});
    // At 800 x 600: "Version " and the version file's line at (400 - 80, 300), the second line
    // of the notes at (400 - 60, 330).
    EXPECT_EQ(Device().CallsNamed("QueueText"),
              (std::vector<std::string>{"QueueText 320 300 \"Version 0.1\"", "QueueText 340 330 \"Start-up, window and main loop\""}));
    EXPECT_EQ(ScreenWidth(), 800u);
    EXPECT_EQ(ScreenHeight(), 600u);
    EXPECT_TRUE(TheSimulation().IsInitialised());

    TheSimulation().Shutdown();
    EXPECT_EQ(theDisplay, nullptr);
    EXPECT_EQ(theSoundManager, nullptr);
    EXPECT_FALSE(TheSimulation().IsInitialised());
}

TEST_F(SimulationFrameTest, EachPassIsAFrameWithTheLineOnQuittingAndNoPassesDrawNothing)
{
    ASSERT_TRUE(TheSimulation().Init(myWindow));
    // Without a game object each pass queues the line.
    TheSimulation().SetGame(nullptr);
    for (const int passes : {1, 0, 2}) {
        *GetDebugPreferences().myRenderPasses = passes;
        Device().myCalls.clear();
        const uint64_t before = TheSimulation().GetFrameCount();
        TheSimulation().Tick();
        EXPECT_EQ(TheSimulation().GetFrameCount(), before + 1) << passes << ": the game still ticks";
        EXPECT_EQ(Device().CallsNamed("BeginFrame").size(), static_cast<size_t>(passes));
        EXPECT_EQ(Device().CallsNamed("EndFrame").size(), static_cast<size_t>(passes));
        const std::string line = "QueueText 144 540 \"" + std::string(NO_GAME_TEXT) + "\"";
        EXPECT_EQ(Device().CallsNamed("QueueText"), std::vector<std::string>(static_cast<size_t>(passes), line));
    }
}

TEST_F(SimulationFrameTest, TheWorldReadsTheGameClockFromStartToShutdown)
{
    ASSERT_TRUE(TheSimulation().Init(myWindow));
    TheSimulation().SetGame(nullptr);
    TheSimulation().Tick();
    // The two reads may fall either side of a real-timer tick.
    EXPECT_NEAR(GetWorldGameTime(), TheSimulation().GetGameTime(), 0.5);
    EXPECT_GT(GetWorldGameTime(), 0.0);
    TheSimulation().Shutdown();
    EXPECT_EQ(GetWorldGameTime(), 0.0);
}

TEST_F(SimulationFrameTest, TheCameraLivesFromStartToShutdown)
{
    EXPECT_EQ(theCamera, nullptr);
    ASSERT_TRUE(TheSimulation().Init(myWindow));
    ASSERT_NE(theCamera, nullptr);
    EXPECT_EQ(theCamera->GetEntity()->GetName(), "camera");
    TheSimulation().Shutdown();
    EXPECT_EQ(theCamera, nullptr);
}

TEST_F(SimulationFrameTest, ADisplayThatCannotOpenFailsTheStart)
{
    myKinds.myInitialiseResult = false;
    EXPECT_FALSE(TheSimulation().Init(myWindow));
    EXPECT_FALSE(TheSimulation().IsInitialised());
}

// The actors scale their steps per tick by the rate each frame sets. With a fixed step a tick is
// that step of game time however long it takes, so the rate is the step's, for frames slower or
// faster than it in real time; on the real clock it is the real rate.
TEST_F(SimulationFrameTest, WithAFixedStepTheActorsRateIsTheStepsWhateverTheRealRate)
{
    using namespace std::chrono_literals;
    ASSERT_TRUE(TheSimulation().Init(myWindow));
    TheSimulation().SetGame(nullptr);
    const auto ticksApart = [](const std::chrono::milliseconds wait) {
        for (int tick = 0; tick < 2; ++tick) {
            std::this_thread::sleep_for(wait);
            TheSimulation().Tick();
        }
    };
    myOptions.SetFrameRate(60);
    for (const std::chrono::milliseconds wait : {0ms, 100ms}) {
        ticksApart(wait);
        EXPECT_EQ(GetFrameRate(), 60.0f) << wait.count() << " ms apart";
    }
    // A tenth of a second apart: ten frames a second at most.
    myOptions.SetFrameRate(-1);
    ticksApart(100ms);
    EXPECT_LE(GetFrameRate(), 10.0f + 1e-3f);
}

} // namespace

namespace {

TEST_F(SimulationFrameTest, TheDebugDisplayShowsTheFrameStatisticsAndTheBrowsersLine)
{
    ASSERT_TRUE(TheSimulation().Init(myWindow));
    TheSimulation().SetGame(nullptr);
    *GetBuildPreferences().myDebugDisplay = true;
    Device().myCalls.clear();
    TheSimulation().Tick();
    const std::vector<std::string> texts = Device().CallsNamed("QueueText");
    ASSERT_EQ(texts.size(), 3u);
    // The browser's line first, at the debug texts' place: the first block the loader read.
    EXPECT_EQ(texts[0].rfind("QueueText 0 100 \"Build / DEBUG_DISPLAY: ", 0), 0u) << texts[0];
    EXPECT_EQ(texts[0], "QueueText 0 100 \"" + TheSimulation().GetBrowserText() + "\"");
    // Then "<triangles> tris <rate> fps <average> av-fps".
    EXPECT_EQ(texts[1].rfind("QueueText 250 430 \"0 tris ", 0), 0u) << texts[1];
    EXPECT_NE(texts[1].find(" fps "), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find(" av-fps\""), std::string::npos) << texts[1];
    EXPECT_EQ(texts[2], "QueueText 144 540 \"" + std::string(NO_GAME_TEXT) + "\"");
}

TEST_F(SimulationFrameTest, SoftwarePassesKeepTheFrameOnlyOverTheCapturedPagesOfTheFrontEnd)
{
    // The installation's set-up comes back whatever happens here.
    struct SetupBack {
        ~SetupBack() { SetupInfo::Instance().ReadFile(); }
    } back;
    Support::TempDir setup;
    ASSERT_TRUE(SetupInfo::Instance().ReadFile(
        setup.Write("SetupInfo.txt", "{ Resolution 640 480 Depth 16 Hardware false Windowed true }")));
    ASSERT_TRUE(TheSimulation().Init(myWindow));
    ASSERT_TRUE(TheSimulation().IsSoftware());
    auto owned = std::make_unique<ShellFixture::FakeGame>();
    ShellFixture::FakeGame& game = *owned;
    TheSimulation().SetGame(std::move(owned));
    const struct {
        const char* myWhat;
        bool myFrontEnd;
        bool myCaptureOff;
        // The display's clear mode and the world's render mode of the pass.
        const char* myClear;
        int32_t myRenderMode;
    } cases[] = {
        {"a page before its capture", true, true, "SetClearMode 1", 0},
        {"a page over its capture", true, false, "SetClearMode 0", 3},
        // In play the software support puts the level's background back where things moved,
        // so its frames keep what the last one left.
        {"play, the capture empty", false, true, "SetClearMode 0", 3},
        {"play, a capture left", false, false, "SetClearMode 0", 3},
    };
    for (const auto& c : cases) {
        game.myFrontEndActive = c.myFrontEnd;
        game.myCaptureOff = c.myCaptureOff;
        Device().myCalls.clear();
        TheSimulation().Tick();
        EXPECT_EQ(Device().CallsNamed("SetClearMode"), std::vector<std::string>{c.myClear}) << c.myWhat;
        EXPECT_EQ(TheSimulation().GetRenderMode(), c.myRenderMode) << c.myWhat;
    }
    // The hardware device clears every frame whatever the pages hold.
    TheSimulation().Shutdown();
    ASSERT_TRUE(SetupInfo::Instance().ReadFile());
    ASSERT_TRUE(TheSimulation().Init(myWindow));
    ASSERT_FALSE(TheSimulation().IsSoftware());
    auto hardwareGame = std::make_unique<ShellFixture::FakeGame>();
    hardwareGame->myFrontEndActive = true;
    hardwareGame->myCaptureOff = false;
    TheSimulation().SetGame(std::move(hardwareGame));
    Device().myCalls.clear();
    TheSimulation().Tick();
    EXPECT_EQ(Device().CallsNamed("SetClearMode"), std::vector<std::string>{});
    EXPECT_EQ(TheSimulation().GetRenderMode(), 0);
}

} // namespace
