// The window procedure over a started application in the generated installation: the system
// keys, the debug keys, closing, faults in a handler, the window's size and the ports.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <chrono>
#include <filesystem>
#include <pthread.h>
#include <ctime>
#include <thread>
#include "Code/Shell/ShellFlags.h"
#include "Platform/Win32/WinWindow.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Shell/Simulation.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/win32/WinMain.h"
#include "Common/Network/Pure/NetSettings.h"
#include "Platform/D3D8/GlDirect3D.h"
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Platform/Win32/WinKeyboard.h"
#include "Platform/Win32/WinMessageBox.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CrashException.h"
#include "Technology/Code/Vandrel/Display.h"
#include "tests/Code/Shell/ShellFixture.h"
#include "tests/Support/TestSupport.h"

namespace {

namespace Win32 = Platform::Win32;
using ShellFixture::FakeGame;
using ShellFixture::Options;

// Every test starts from an application already started, with its window open, the simulation
// initialised over it and a fake game attached. Tests call WndProc directly, then look at the
// flags, the simulation, the fake game or the message queue. SetUp runs in dependency order:
// preferences, window, device creators, simulation, game. TearDown puts back the global state it
// replaced, since all of this is shared by the whole process.
class WndProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32::SetSingleInstanceFolder(myLocks.Path().string());
        LoadAllPreferences();
        ASSERT_EQ(InitApplication(Win32::SW_SHOWNORMAL), StartResult::STARTED);
        // SetCreator hands back the creator it replaces, which is kept for TearDown. Both must be
        // in place before Init sets up the simulation over the window.
        myD3D8 = Platform::D3D8::SetCreator(Platform::D3D8::GlCreator());
        myDDraw = Platform::DDraw7::SetCreator(Platform::DDraw7::SoftwareCreator());
        ASSERT_TRUE(TheSimulation().Init(MainWindow()));
        auto game = std::make_unique<FakeGame>();
        // The simulation takes ownership on the next line and leaves the unique_ptr empty, so the
        // plain pointer has to be taken first.
        myGame = game.get();
        TheSimulation().SetGame(std::move(game));
        // Startup may queue messages of its own; without this they would show up in the first call
        // to Queued().
        Win32::DiscardMessages();
    }
    void TearDown() override
    {
        TheSimulation().Shutdown();
        // A test that dispatched WM_CLOSE has already destroyed the window, and MainWindow() is
        // then null.
        if (MainWindow())
            Win32::DestroyWindow(MainWindow());
        // Closing can leave a quit message behind, which the next message loop in this process
        // would otherwise read as its own.
        Win32::DiscardMessages();
        // A window class can only be unregistered once its windows are gone, so this follows
        // DestroyWindow.
        Win32::UnregisterClass(PRODUCT_TITLE);
        Platform::D3D8::SetCreator(std::move(myD3D8));
        Platform::DDraw7::SetCreator(std::move(myDDraw));
        Win32::SetSingleInstanceFolder("");
    }

    // The messages queued since, by number.
    static std::vector<uint32_t> Queued()
    {
        std::vector<uint32_t> numbers;
        Win32::Message message;
        // The null window and the 0, 0 range filter nothing out, and PM_REMOVE takes each message
        // off the queue. A second call therefore reports only what was queued after the first.
        while (Win32::PeekMessage(message, nullptr, 0, 0, Win32::PM_REMOVE))
            numbers.push_back(message.myMessage);
        return numbers;
    }

    Support::TempDir myLocks;
    // Entered when the fixture is constructed, before SetUp, so that the preferences are read from
    // the generated installation.
    Support::CurrentDir myFolder{SORVANTO_INSTALL};
    Options myOptions;
    // Not owned: the simulation holds the game, so this is for use only while the simulation still
    // has it.
    FakeGame* myGame = nullptr;
    Platform::D3D8::Creator myD3D8;
    Platform::DDraw7::Creator myDDraw;
};

// The expected ports differ from the network library's defaults of 1071 and 1072, so the test
// fails if startup does not set them.
TEST_F(WndProcTest, TheWindowHasTheSetupsSizeAndTheGamesPorts)
{
    Win32::Rect client;
    ASSERT_TRUE(Win32::GetClientRect(MainWindow(), client));
    EXPECT_EQ(client, (Win32::Rect{0, 0, 800, 600}));
    EXPECT_TRUE(Win32::IsWindowVisible(MainWindow()));
    EXPECT_EQ(Network::GetClientPort(), 1073);
    EXPECT_EQ(Network::GetServerPort(), 1074);
    EXPECT_TRUE(TheSimulation().IsInitialised());
    EXPECT_FALSE(TheSimulation().IsSoftware());
    EXPECT_EQ(TheSimulation().GetColourCode(), 1); // depth 32
}

TEST_F(WndProcTest, AltF4QuitsAndClosesWhileOtherSystemKeysDoNothing)
{
    const struct {
        uint32_t myMessage;
        uintptr_t myKey;
        bool myQuits;
    } cases[] = {
        {Win32::WM_SYSKEYDOWN, 'X', false},
        {Win32::WM_SYSKEYUP, 'X', false},
        {Win32::WM_SYSKEYDOWN, Win32::VK_F10, false},
        {Win32::WM_SYSKEYUP, Win32::VK_F10, false},
        {Win32::WM_SYSKEYDOWN, Win32::VK_F4, true},
    };
    for (const auto& c : cases) {
        // The flag is global, so each row clears it to be judged on its own key alone.
        QuitFlag() = false;
        EXPECT_EQ(WndProc(MainWindow(), c.myMessage, c.myKey, 0), 0);
        EXPECT_EQ(QuitFlag(), c.myQuits) << c.myKey;
        // Reading the queue also empties it for the next row. Alt+F4 only posts WM_CLOSE; the
        // window stays until that message is dispatched below.
        EXPECT_EQ(Queued(), c.myQuits ? std::vector<uint32_t>{Win32::WM_CLOSE} : std::vector<uint32_t>{}) << c.myKey;
    }
    // Closing destroys the window and queues the quit message with code 0.
    EXPECT_EQ(Win32::DispatchMessage(Win32::Message{Win32::WM_CLOSE, 0, 0, MainWindow()}), 0);
    EXPECT_EQ(MainWindow(), nullptr);
    Win32::Message quit;
    ASSERT_TRUE(Win32::PeekMessage(quit, nullptr, 0, 0, Win32::PM_REMOVE));
    EXPECT_EQ(quit.myMessage, Win32::WM_QUIT);
    // The quit message carries the exit code in its wParam.
    EXPECT_EQ(quit.myWParam, 0u);
}

TEST_F(WndProcTest, DebugKeysActOnReleaseUnlessTheBuildIsARelease)
{
    Vandrel::Display& display = *theDisplay;
    // The presses below are checked against absolute states, so the cycle has to start with all
    // three options off.
    for (int option = 0; option < 3; ++option)
        display.SetRenderOption(option, false);
    const auto options = [&display] {
        return std::vector<bool>{display.GetRenderOption(0), display.GetRenderOption(1), display.GetRenderOption(2)};
    };
    // F12 cycles option 1, then option 0, then neither; F11 flips option 2.
    const struct {
        uintptr_t myKey;
        std::vector<bool> myOptions;
    } presses[] = {
        {Win32::VK_F12, {false, true, false}},
        {Win32::VK_F12, {true, false, false}},
        {Win32::VK_F12, {false, false, false}},
        {Win32::VK_F11, {false, false, true}},
        {Win32::VK_F11, {false, false, false}},
        {Win32::VK_TAB, {false, false, false}},
    };
    // The rows build on each other: the second F12 gives {true, false, false} only because the
    // first left option 1 on. Reordering them changes the expected values.
    for (const auto& press : presses) {
        WndProc(MainWindow(), Win32::WM_KEYUP, press.myKey, 0);
        EXPECT_EQ(options(), press.myOptions) << press.myKey;
    }
    EXPECT_EQ(Queued(), std::vector<uint32_t>{});
    // Ctrl+F12 closes the window.
    KeyboardState::GetTable()[Win32::VK_CONTROL] = 0x80;
    // The high bit, 0x80, in the key table marks Control as held while F12 is released.
    WndProc(MainWindow(), Win32::WM_KEYUP, Win32::VK_F12, 0);
    EXPECT_EQ(Queued(), std::vector<uint32_t>{Win32::WM_CLOSE});
    // A release build has no debug keys.
    myOptions.SetReleaseBuild(true);
    // Control is still marked as held here, so F12 would post WM_CLOSE if the release check did
    // not cover that combination too.
    for (const uintptr_t key : {Win32::VK_F12, Win32::VK_F11, Win32::VK_TAB})
        WndProc(MainWindow(), Win32::WM_KEYUP, key, 0);
    EXPECT_EQ(Queued(), std::vector<uint32_t>{});
    EXPECT_EQ(options(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(TheSimulation().IsFullscreen());
}

TEST_F(WndProcTest, KeyPressesReachTheGameAndAFaultInAHandlerShowsFatalError)
{
    WndProc(MainWindow(), Win32::WM_KEYDOWN, 'Q', 0);
    EXPECT_EQ(myGame->myKeys, std::vector<uintptr_t>{'Q'});
    // The three parts come back in another order in the box: function first, then the description,
    // then the module, one to a line.
    myGame->myThrowOnKey = [] { throw CrashException{"EXCEPTION_ACCESS_VIOLATION was raised", "Game.o", "Game::OnKeyDown"}; };
    const Support::BoxCapture boxes;
    // The exception must not leave WndProc: it is turned into a message box, the quit flag and an
    // ordinary result of 0.
    EXPECT_EQ(WndProc(MainWindow(), Win32::WM_KEYDOWN, 'W', 0), 0);
    EXPECT_TRUE(QuitFlag());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].myCaption, "Fatal Error");
    EXPECT_EQ(boxes.Boxes()[0].myText, "Game::OnKeyDown\nEXCEPTION_ACCESS_VIOLATION was raised\nGame.o");
    // The style may carry other bits as well, so only the icon's bits are compared.
    EXPECT_EQ(boxes.Boxes()[0].myStyle & Win32::MB_ICONERROR, Win32::MB_ICONERROR);
}

// Losing the focus sets the pause flag and changes the caption; a click that activates the window
// undoes both.
TEST_F(WndProcTest, ActivationPausesAndResumes)
{
    std::string caption;
    WndProc(MainWindow(), Win32::WM_ACTIVATE, Win32::WA_INACTIVE, 0);
    EXPECT_TRUE(PausedFlag());
    ASSERT_TRUE(Win32::GetWindowText(MainWindow(), caption));
    EXPECT_EQ(caption, "Sorvanto (paused: click the window to play on)");
    WndProc(MainWindow(), Win32::WM_ACTIVATE, Win32::WA_CLICKACTIVE, 0);
    EXPECT_FALSE(PausedFlag());
    ASSERT_TRUE(Win32::GetWindowText(MainWindow(), caption));
    EXPECT_EQ(caption, "Sorvanto");
    // Sizes answer 0 whatever they are; the display keeps the configured resolution.
    for (const uintptr_t kind : {Win32::SIZE_MINIMIZED, Win32::SIZE_RESTORED, Win32::SIZE_MAXHIDE})
        EXPECT_EQ(WndProc(MainWindow(), Win32::WM_SIZE, kind, 0), 0);
    EXPECT_FALSE(TheSimulation().IsFullscreen());
}

TEST(WinMain, AnEngineExceptionShowsErrorAndExitsWithOne)
{
    // A settings file that is there but cannot be opened: a folder in its place.
    const Support::TempDir folder;
    // The last part of the path becomes a directory too, so the name exists but cannot be read as
    // a file.
    std::filesystem::create_directories(folder.Path() / "Config/BuildPreferences.txt");
    // The other settings are ordinary files, which leaves BuildPreferences.txt as the one that
    // fails.
    for (const char* name : {"Preferences", "SoundNamePreferences", "LevelPrefsDefaults"})
        folder.Write(std::string("Config/") + name + ".txt", "");
    const Support::CurrentDir current(folder.Path());
    const Support::BoxCapture boxes;
    EXPECT_EQ(WinMain("!", Win32::SW_SHOWNORMAL, 1, {}), 1);
    EXPECT_TRUE(QuitFlag());
    QuitFlag() = false;
    ASSERT_GE(boxes.Boxes().size(), 1u);
    // Earlier boxes are allowed; the last one shown is the one that must report the error.
    const Support::Box& box = boxes.Boxes().back();
    EXPECT_EQ(box.myCaption, "Error");
    // The message alone: what the player reads names no source file.
    EXPECT_EQ(box.myText.rfind("Could not open file 'Config/BuildPreferences.txt'.", 0), 0u) << box.myText;
    EXPECT_EQ(box.myText.find(".cpp"), std::string::npos) << box.myText;
    EXPECT_EQ(MainWindow(), nullptr);
}

} // namespace

namespace {

// The CPU time a thread has used.
double CpuSeconds(const clockid_t thread)
{
    timespec time{};
    clock_gettime(thread, &time);
    // A thread's CPU clock stands still while the thread sleeps. Two seconds and 500,000,000
    // nanoseconds give 2.5.
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// Whole runs in the generated installation, ended from the frame observer.
class WinMainRun : public ::testing::Test {
protected:
    // WinMain does its own startup and shutdown, so only the lock folder is prepared here.
    void SetUp() override { Win32::SetSingleInstanceFolder(myLocks.Path().string()); }
    void TearDown() override
    {
        Win32::SetSingleInstanceFolder("");
        QuitFlag() = false;
    }

    Support::TempDir myLocks;
    Support::CurrentDir myFolder{SORVANTO_INSTALL};
};

TEST_F(WinMainRun, TheExitCodeIsTheQuitMessagesOrZeroForTheQuitFlag)
{
    const struct {
        const char* myWhat;
        std::function<void()> myEnd;
        int myExitCode;
    } cases[] = {
        {"a quit message", [] { Win32::PostQuitMessage(7); }, 7},
        {"the quit flag", [] { QuitFlag() = true; }, 0},
        {"Alt+F4", [] { WndProc(MainWindow(), Win32::WM_SYSKEYDOWN, Win32::VK_F4, 0); }, 0},
        {"a close", [] { Win32::PostMessage(MainWindow(), Win32::WM_CLOSE, 0, 0); }, 0},
    };
    // Four whole runs share one process, so each shutdown must leave state from which the next run
    // can start.
    for (const auto& c : cases) {
        uint64_t frames = 0;
        const auto observer = [&frames, &c](const uint64_t frame) {
            frames = frame;
            // Ending at the second frame shows that the loop had really been running.
            if (frame == 2)
                c.myEnd();
        };
        EXPECT_EQ(WinMain("!", Win32::SW_SHOWNORMAL, 0, observer), c.myExitCode) << c.myWhat;
        // The ordered shutdown ran: the display is gone, the window too.
        EXPECT_EQ(theDisplay, nullptr) << c.myWhat;
        EXPECT_EQ(MainWindow(), nullptr) << c.myWhat;
        EXPECT_FALSE(TheSimulation().IsInitialised()) << c.myWhat;
        EXPECT_GE(frames, 2u) << c.myWhat;
        EXPECT_LE(frames, 3u) << c.myWhat << ": the pass that saw the quit ends the loop";
        // Left set, the flag would carry over into the next run.
        QuitFlag() = false;
    }
}

TEST_F(WinMainRun, AWindowWithoutTheFocusWaitsForItsNextMessageInsteadOfSpinning)
{
    constexpr auto PAUSE = std::chrono::milliseconds(600);
    // The frame that lost the focus finishes first; under load that alone takes tens of ms.
    constexpr auto SETTLE = std::chrono::milliseconds(200);
    uint64_t frames = 0;
    // Stays negative if the closer never measures, which the check for at least 0.0 then catches.
    double busy = -1.0;
    std::thread closer;
    const auto observer = [&](const uint64_t frame) {
        frames = frame;
        if (frame != 2)
            return;
        WndProc(MainWindow(), Win32::WM_ACTIVATE, Win32::WA_INACTIVE, 0);
        clockid_t mainThread{};
        // The observer runs on the thread that called WinMain, so the clock must be fetched here
        // and not inside the closer.
        ASSERT_EQ(pthread_getcpuclockid(pthread_self(), &mainThread), 0);
        // Watches the main thread's time through the pause, once the frame in progress is
        // done, then closes the window from outside, as a window manager would.
        closer = std::thread([&busy, mainThread, PAUSE, SETTLE] {
            std::this_thread::sleep_for(SETTLE);
            const double before = CpuSeconds(mainThread);
            std::this_thread::sleep_for(PAUSE);
            busy = CpuSeconds(mainThread) - before;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
    };
    EXPECT_EQ(WinMain("!", Win32::SW_SHOWNORMAL, 0, observer), 0);
    // Joining comes before busy is read, so the closer's write is complete and visible.
    closer.join();
    // The window never got the focus back, and the fixture resets only the quit flag.
    PausedFlag() = false;
    // No frame while paused; the pass that saw the close ends the loop.
    EXPECT_EQ(frames, 2u);
    EXPECT_GE(busy, 0.0);
    // The limit is 5% of 0.6 s, or 0.03 s of CPU time; a loop that spun would use close to the
    // full 0.6 s.
    EXPECT_LT(busy, 0.05 * std::chrono::duration<double>(PAUSE).count()) << busy;
}

} // namespace
