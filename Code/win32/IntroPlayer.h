// The intro between the window and the application object: two videos, or splash bitmaps
// when the first cannot play, each skippable or not.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Code/win32/IntroSystem.h"

// One splash bitmap of "Videos/": how long it shows and whether the skip keys end it.
struct SplashEntry {
    std::string myFile;
    uint32_t myMilliseconds = 0;
    bool mySkippable = false;
};

// The splash bitmaps shown in place of the videos, in order.
const std::vector<SplashEntry>& SplashTable();

// Whether the run plays the intro: the program's own start asks for it unless its options skip
// it; a run made in-process (the tests) never waits for it.
bool& IntroWanted();

class IntroPlayer {
public:
    using HWND = Platform::Win32::HWND;
    using HRESULT = Platform::DirectShow::HRESULT;

    static constexpr const char* INTRO_VIDEO = "Intro.AVI";
    static constexpr const char* LOGO_VIDEO = "KOLM.AVI";
    static constexpr const char* VIDEO_FOLDER = "Videos/";
    static constexpr uintptr_t SPLASH_TIMER = 1;
    static constexpr uint32_t WAIT_STEP_MILLISECONDS = 100;
    // Longest "Videos/" + prefix + file.
    static constexpr size_t MAX_VIDEO_PATH = 255;
    // Longest path handed to the graph, in UTF-16 units.
    static constexpr size_t MAX_WIDE_PATH = 260;

    // The one intro of the process, over the real window system.
    static IntroPlayer& Instance();
    explicit IntroPlayer(IIntroSystem& system) : mySystem(&system) {}

    // The whole intro on the window; true when the last video played to its end.
    bool Play(HWND window, const std::string& prefix, const std::vector<SplashEntry>& splashTable);
    // The window procedure's hook: true when the message is consumed (every WM_KEYDOWN, WM_TIMER).
    bool HandleMessage(HWND window, uint32_t message, uintptr_t key, intptr_t lParam);
    // Ends the item being shown.
    void Stop();

    bool IsActive() const { return myActive; }
    // Tests swap the window system.
    void SetSystem(IIntroSystem& system) { mySystem = &system; }

private:
    HRESULT PlayVideo(const std::string& prefix, const std::string& file);
    HRESULT CreateGraph();
    void ReleaseGraph();
    HRESULT RunVideo(const std::string& path);
    HRESULT EnterFullScreen();
    HRESULT WaitForVideo();
    void ShowSplash(const std::string& file);
    void RunSplash(const std::string& path);
    void PlaySplashes(const std::vector<SplashEntry>& splashTable);
    void Pump();

    IIntroSystem* mySystem;
    bool myActive = false;
    bool mySkippable = false;
    bool mySplashMode = false;
    bool myWaiting = false;
    // The window closed: the rest of the intro is passed over.
    bool myQuitting = false;
    HWND myWindow = nullptr;
    std::unique_ptr<Platform::DirectShow::IGraphBuilder> myGraph;
    Platform::DirectShow::IMediaControl* myMediaControl = nullptr;
    Platform::DirectShow::IVideoWindow* myVideoWindow = nullptr;
    Platform::DirectShow::IMediaEventEx* myMediaEvent = nullptr;
    Platform::Win32::HBITMAP myBitmap;
};
