// The intro's order, skip rules, wait loops and splash sequence.
#include "Code/win32/IntroPlayer.h"

#include "Platform/Win32/WinKeyboard.h"
#include "Platform/Win32/WinMessage.h"

namespace DirectShow = Platform::DirectShow;
namespace Win32 = Platform::Win32;

// Plays the intro while the caller waits: Play tries the first video, then goes on to the logo
// video or, if the first did not succeed, to the splash bitmaps. The waits are loops that sleep in
// short steps and pump messages until myWaiting is cleared, by a finished video, the splash timer,
// a skip key or a quit message. The window procedure hands messages to HandleMessage from inside
// that pump, so it changes flags that a loop further up the stack is testing. Once a quit has been
// seen, myQuitting keeps further items from starting.
const std::vector<SplashEntry>& SplashTable()
{
    static const std::vector<SplashEntry> theTable = {
        {"pendry_logo.bmp", 6000, true},   {"orvane_logo.bmp", 4000, true},      {"bb_miles.bmp", 4000, true},
        {"kelvash_splash.bmp", 4000, true}, {"Legal640x480.bmp", 6000, false},
    };
    return theTable;
}

bool& IntroWanted()
{
    static bool theWanted = false;
    return theWanted;
}

IntroPlayer& IntroPlayer::Instance()
{
    static IntroPlayer thePlayer(SystemIntro());
    return thePlayer;
}

bool IntroPlayer::Play(const HWND window, const std::string& prefix, const std::vector<SplashEntry>& splashTable)
{
    // The flags are set afresh, so a quit or skip rule from an earlier run does not carry over.
    myActive = true;
    mySkippable = true;
    myQuitting = false;
    myWindow = window;
    HRESULT result = PlayVideo(prefix, INTRO_VIDEO);
    if (result == DirectShow::S_OK) {
        // The logo cannot be skipped.
        mySkippable = false;
        // A skip key ends the wait without being a failure in itself, so skipping the intro video
        // still leads to the logo.
        if (!myQuitting)
            result = PlayVideo(prefix, LOGO_VIDEO);
    } else if (!myQuitting) {
        // result keeps the first video's code, so Play returns false after the splashes.
        PlaySplashes(splashTable);
    }
    mySystem->EndPictures(window);
    myBitmap.reset();
    myActive = false;
    mySplashMode = false;
    return result == DirectShow::S_OK;
}

void IntroPlayer::PlaySplashes(const std::vector<SplashEntry>& splashTable)
{
    mySystem->ResizeToDesktop(myWindow);
    mySplashMode = true;
    for (const SplashEntry& entry : splashTable) {
        // An entry without a file name ends the table early.
        if (entry.myFile.empty() || myQuitting)
            break;
        // Arming the same id again replaces the running timer, so an entry that follows a skipped
        // one still gets its full time.
        mySystem->SetTimer(myWindow, SPLASH_TIMER, entry.myMilliseconds);
        mySkippable = entry.mySkippable;
        ShowSplash(entry.myFile);
    }
    // Left armed, the timer would keep waking the main loop for nothing.
    mySystem->KillTimer(myWindow, SPLASH_TIMER);
}

IntroPlayer::HRESULT IntroPlayer::PlayVideo(const std::string& prefix, const std::string& file)
{
    HRESULT result = mySystem->CoInitialize();
    // A failed CoInitialize must not be matched by CoUninitialize, hence the early return.
    if (DirectShow::FAILED(result))
        return result;
    result = CreateGraph();
    if (result == DirectShow::S_OK) {
        // A path that is too long is cut to 255 characters, not refused.
        const std::string path = (VIDEO_FOLDER + prefix + file).substr(0, MAX_VIDEO_PATH);
        result = RunVideo(path);
        // The graph's COM objects have to go before COM is closed below.
        ReleaseGraph();
    }
    mySystem->CoUninitialize();
    return result;
}

IntroPlayer::HRESULT IntroPlayer::CreateGraph()
{
    HRESULT result = mySystem->CreateFilterGraph(myWindow, myGraph);
    // Success without a graph is turned into an error, so the queries below never use a null
    // pointer.
    if (result == DirectShow::S_OK && !myGraph)
        result = DirectShow::E_POINTER;
    if (result == DirectShow::S_OK)
        result = myGraph->QueryMediaControl(&myMediaControl);
    if (result == DirectShow::S_OK)
        result = myGraph->QueryVideoWindow(&myVideoWindow);
    if (result == DirectShow::S_OK)
        result = myGraph->QueryMediaEventEx(&myMediaEvent);
    // Any code but S_OK, even another success code, drops what was obtained so far.
    if (result != DirectShow::S_OK)
        ReleaseGraph();
    return result;
}

void IntroPlayer::ReleaseGraph()
{
    // These plain pointers came from the graph, so they are cleared before it is destroyed; Stop
    // tests myMediaControl for null.
    myMediaEvent = nullptr;
    myVideoWindow = nullptr;
    myMediaControl = nullptr;
    myGraph.reset();
}

IntroPlayer::HRESULT IntroPlayer::RunVideo(const std::string& path)
{
    // The path's bytes as the code page gives them: our paths are ASCII.
    std::u16string widePath;
    // Going through unsigned char keeps a byte above 127 from being sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (size_t i = 0; i < path.size() && i < MAX_WIDE_PATH; ++i)
        widePath += static_cast<char16_t>(static_cast<unsigned char>(path[i]));
    HRESULT result = myGraph->RenderFile(widePath);
    if (DirectShow::FAILED(result))
        return result;
    myVideoWindow->put_MessageDrain(myWindow);
    // The result is not needed: WaitForVideo asks for full screen again whenever the mode is off.
    EnterFullScreen();
    result = myMediaControl->Pause();
    if (DirectShow::SUCCEEDED(result))
        result = myMediaControl->Run();
    if (DirectShow::FAILED(result))
        return result;
    return WaitForVideo();
}

IntroPlayer::HRESULT IntroPlayer::EnterFullScreen()
{
    int32_t mode = DirectShow::OAFALSE;
    HRESULT result = myVideoWindow->get_FullScreenMode(&mode);
    if (DirectShow::FAILED(result) || mode != DirectShow::OAFALSE)
        return result;
    DirectShow::OAHWND drain = nullptr;
    myVideoWindow->get_MessageDrain(&drain);
    result = myVideoWindow->put_MessageDrain(myWindow);
    if (DirectShow::SUCCEEDED(result))
        result = myVideoWindow->put_FullScreenMode(DirectShow::OATRUE);
    return result;
}

IntroPlayer::HRESULT IntroPlayer::WaitForVideo()
{
    HRESULT result = DirectShow::S_OK;
    myWaiting = true;
    while (myWaiting) {
        int32_t code = 0;
        DirectShow::LONG_PTR first = 0;
        DirectShow::LONG_PTR second = 0;
        // The zero timeout makes GetEvent return at once; the waiting is done by Sleep, so
        // messages are pumped between steps.
        const bool taken = myMediaEvent->GetEvent(&code, &first, &second, 0) == DirectShow::S_OK;
        // Every event taken must have its parameters freed, whatever its code.
        if (taken)
            myMediaEvent->FreeEventParams(code, first, second);
        if (taken && code == DirectShow::EC_COMPLETE)
            myWaiting = false;
        else
            mySystem->Sleep(WAIT_STEP_MILLISECONDS);
        Pump();
        int32_t mode = DirectShow::OAFALSE;
        result = myVideoWindow->get_FullScreenMode(&mode);
        if (DirectShow::FAILED(result))
            break;
        if (mode == DirectShow::OAFALSE) {
            result = myVideoWindow->put_FullScreenMode(DirectShow::OATRUE);
            if (DirectShow::FAILED(result))
                break;
        }
    }
    // This is the last video window call's code, so a skipped video can return S_OK as well.
    return result;
}

void IntroPlayer::Pump()
{
    if (mySystem->DispatchPending(myWindow))
        return;
    // Set before Stop, so that the callers find it when their wait ends.
    myQuitting = true;
    Stop();
}

void IntroPlayer::ShowSplash(const std::string& file)
{
    mySystem->ShowWindow(myWindow);
    RunSplash(VIDEO_FOLDER + file);
}

void IntroPlayer::RunSplash(const std::string& path)
{
    // A bitmap that cannot be read leaves the last one showing for this row's time.
    if (Win32::HBITMAP bitmap = mySystem->LoadBitmap(path)) {
        myBitmap = std::move(bitmap);
        mySystem->StretchToClient(myWindow, myBitmap);
    }
    // The timer was armed before the bitmap was loaded, so loading counts towards the entry's
    // time. The loop tests the flag after each 100 ms step, so a splash may overrun by about that
    // much.
    myWaiting = true;
    do {
        mySystem->Sleep(WAIT_STEP_MILLISECONDS);
        Pump();
    } while (myWaiting);
}

bool IntroPlayer::HandleMessage(HWND, const uint32_t message, const uintptr_t key, intptr_t)
{
    switch (message) {
    case Win32::WM_TIMER:
        myWaiting = false;
        return true;
    case Win32::WM_KEYDOWN:
        // Outside a skippable item the key is still consumed but does nothing.
        if (myActive && mySkippable && (key == Win32::VK_RETURN || key == Win32::VK_ESCAPE || key == Win32::VK_SPACE))
            Stop();
        return true;
    default:
        return false;
    }
}

void IntroPlayer::Stop()
{
    // Splashes have no graph to stop; clearing the flag is enough, and PlaySplashes re-arms or
    // kills the timer.
    if (!mySplashMode && myMediaControl)
        myMediaControl->Stop();
    myWaiting = false;
}
