// The entry point: start-up in order, the main loop, the ordered shutdown, the top-level
// handlers and the exit code.
#include "Code/win32/WinMain.h"

#include <cstdio>
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Shell/ShellFlags.h"
#include "Code/Shell/Simulation.h"
#include "Code/win32/FatalError.h"
#include "Code/win32/IntroPlayer.h"
#include "Code/Session/LaunchWords.h"
#include "Code/Session/NetSession.h"
#include "Code/win32/ProgramOptions.h"
#include "Code/win32/RedrawCheck.h"
#include "Code/win32/RunRecorder.h"
#include "Platform/D3D8/GlDirect3D.h"
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Platform/DInput8/QueueFeed.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Platform/Win32/WinTime.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Base/Os/CrashException.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Input/win32/Manager.h"

namespace Win32 = Platform::Win32;

namespace {

void StartupFailed(const char* what)
{
    std::fprintf(stderr, "%s: %s\n", PRODUCT_TITLE, what);
    std::fflush(stderr);
}

// How long a paused pass waits for the next message before it looks for a raise request.
constexpr uint32_t PAUSED_WAIT_MS = 100;

// Another copy asked for this one's window.
void ServeRaiseRequest()
{
    if (Win32::TakeRaiseRequest(PRODUCT_TITLE) && MainWindow())
        Win32::SetForegroundWindow(MainWindow());
}

// Drains the queue, ticks unless paused, yields; until the quit flag. A paused loop waits for
// the window's next message instead of spinning; an unattended run ticks on without the focus.
// The code of a WM_QUIT that ended it, else 0.
int RunMainLoop(const uint64_t frames)
{
    Win32::Message message;
    int exitCode = 0;
    uint64_t ticks = 0;
    while (!QuitFlag()) {
        while (Win32::PeekMessage(message, nullptr, 0, 0, Win32::PM_NOREMOVE)) {
            if (!Win32::GetMessage(message, nullptr, 0, 0)) {
                QuitFlag() = true;
                exitCode = static_cast<int>(static_cast<int32_t>(message.myWParam));
                break;
            }
            Win32::TranslateMessage(message);
            Win32::DispatchMessage(message);
        }
        // The quit message follows the window's destruction: no frame is drawn after it.
        if (QuitFlag())
            break;
        ServeRaiseRequest();
        const bool paused = PausedFlag() && !UnattendedFlag();
        if (!paused) {
            TheSimulation().Tick();
            if (frames != 0 && ++ticks >= frames)
                QuitFlag() = true;
            Win32::Sleep(0);
        } else if (!QuitFlag()) {
            Win32::WaitMessage(PAUSED_WAIT_MS);
        }
    }
    return exitCode;
}

// The intro, when the run wants it; false when the player closed the window during it.
bool PlayIntro()
{
    if (!IntroWanted())
        return true;
    IntroPlayer::Instance().Play(MainWindow(), "", SplashTable());
    return MainWindow() != nullptr;
}

// What the end of a run lets go of after the application object's shutdown.
void CloseWindowAndInput()
{
    Platform::DInput8::StopFeedingFromMessageQueue();
    if (theInputManager) {
        delete theInputManager;
        theInputManager = nullptr;
    }
    if (MainWindow())
        Win32::DestroyWindow(MainWindow());
    Win32::DiscardMessages();
    Win32::UnregisterClass(PRODUCT_TITLE);
}

// The application object's shutdown, then the window and the input: on every way out of a
// run, so that nothing the game made outlives the lists and devices it stands on.
void EndRun()
{
    try {
        TheSimulation().Shutdown();
    } catch (const Exception& error) {
        ShowTopLevelError(error);
    } catch (const CrashException& crash) {
        ShowFatalError(crash);
    }
    TheSimulation().SetFrameObserver({});
    CloseWindowAndInput();
}

int Run(const std::string& commandLine, const int showCommand, const uint64_t frames,
        const std::function<void(uint64_t)>& observer)
{
    CommandLine::Set(commandLine);
    // The game's client and server nodes are in every build (the game installs their makers).
    const std::string launchRefused = CheckLaunchWords(true);
    if (!launchRefused.empty()) {
        StartupFailed(launchRefused.c_str());
        return EXIT_STARTUP_FAILED;
    }
    const std::string missingSettings = DescribeMissingPreferenceFiles();
    if (!missingSettings.empty()) {
        StartupFailed(missingSettings.c_str());
        return EXIT_STARTUP_FAILED;
    }
    LoadAllPreferences();
    const StartResult started = InitApplication(showCommand);
    if (started == StartResult::SECOND_COPY) {
        StartupFailed(Win32::RequestRaise(PRODUCT_TITLE) ? "the game is already running; its window is brought to the front."
                                                          : "the game is already running.");
        return 0;
    }
    if (started == StartResult::FAILED) {
        StartupFailed("the window could not be made.");
        return EXIT_STARTUP_FAILED;
    }
    if (!TheSimulation().CreateInputManager(MainWindow())) {
        StartupFailed("the input devices could not be made.");
        return EXIT_STARTUP_FAILED;
    }
    Platform::DInput8::FeedFromMessageQueue();
    if (!PlayIntro())
        return 0;
    // The devices draw through the real graphics layers: OpenGL, and our own rasterizer.
    Platform::D3D8::SetCreator(Platform::D3D8::GlCreator());
    Platform::DDraw7::SetCreator(Platform::DDraw7::SoftwareCreator());
    TheSimulation().SetFrameObserver(observer);
    if (!TheSimulation().Init(MainWindow())) {
        StartupFailed("the display could not be opened.");
        return EXIT_STARTUP_FAILED;
    }
    return RunMainLoop(frames);
}

} // namespace

int WinMain(const std::string& commandLine, const int showCommand, const uint64_t frames,
            const std::function<void(uint64_t)>& observer)
{
    int exitCode = EXIT_STARTUP_FAILED;
    try {
        exitCode = Run(commandLine, showCommand, frames, observer);
    } catch (const Exception& error) {
        ShowTopLevelError(error);
        QuitFlag() = true;
    } catch (const CrashException& crash) {
        ShowFatalError(crash);
        QuitFlag() = true;
    }
    EndRun();
    return exitCode;
}

int RunProgram(const int argc, char** const argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    const ProgramOptions options = ParseProgramOptions(arguments);
    if (!options.myError.empty()) {
        StartupFailed(options.myError.c_str());
        return EXIT_STARTUP_FAILED;
    }
    ResultFile() = options.myResultFile;
    UnattendedFlag() = options.myFrames != 0 || !options.myScreenshotFolder.empty();
    IntroWanted() = options.myPlayIntro;
    std::function<void(uint64_t)> recorder = MakeRunRecorder(options.myScreenshotFolder, options.myStateLog);
    std::function<void(uint64_t)> check = MakeRedrawCheck(options.myRedrawCheck);
    if (!check)
        check = MakeRedrawBench(options.myRedrawBench);
    std::function<void(uint64_t)> observer = recorder;
    if (check)
        observer = [recorder, check](const uint64_t frame) {
            if (recorder)
                recorder(frame);
            check(frame);
        };
    return WinMain(options.myCommandLine, Win32::SW_SHOWNORMAL, options.myFrames, observer);
}
