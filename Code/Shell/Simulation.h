// The application object: it starts the main objects, ticks and renders once per main-loop
// pass, stops everything in order, and keeps the program's clocks.
#pragma once
#include "Code/Shell/FrameRate.h"
#include "Code/Shell/PreferenceBrowser.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Base/Os/Timer.h"
#include "Technology/Code/Vandrel/Light.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class Camera;
class Entity;
class ICaptureHost;
class ShellGame;
class SoftwareSupport;
class SoundManager;
namespace Input {
class Manager;
}
namespace Vandrel {
class IElement;
class IEnvirons;
}

// The elements a background capture leaves out of its frame.
using CaptureLeftOut = std::unordered_set<const Vandrel::IElement*>;

// Render ticks count 1/1,200 seconds.
constexpr double TICKS_PER_SECOND = 20.0 * 60.0;

// The text queued on every frame until the game object exists.
constexpr const char* NO_GAME_TEXT = "No menus yet. Press Alt+F4 or close the window to quit.";

// Main thread only.
class Simulation {
public:
    // The clocks at 0, the real timer started, 16-bit colour, no lights; the screen size
    // 1,024 x 768, or 320 x 200 when the software option is already set.
    Simulation();
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Creates the sound manager and the display, opens it on the window as the setup asks,
    // shows the welcome image and the version texts, makes the game when a maker is installed,
    // the light and the file aliases. False only when the display cannot be opened (Exception
    // for missing start-up files).
    bool Init(void* window);
    // One update and one frame.
    void Tick();
    // The frame; called by Tick only.
    void Render(double frameTime);
    // One frame at time into the back buffer, not presented (the software support's capture),
    // without the elements left out.
    void RenderForCapture(double time, const CaptureLeftOut& leftOut = {});
    // Software rendering, for checks of the restores: the frame just presented drawn again in
    // full (the level shown, from a cleared screen, not presented); look sees it in the back
    // buffer; then the level is hidden and both buffers are put back as they were.
    void DrawInFull(const std::function<void()>& look);
    // Software rendering, for timing: each frame from now drawn in full (cleared, the scenery
    // drawn, nothing restored) or, when false again, over the captured background once more.
    void SetDrawnInFull(bool full);
    bool IsDrawnInFull() const { return myDrawnInFull; }
    // Destroys what Init made, in order; every global it set is null after.
    void Shutdown();

    // Above 0 the fixed-step frame clock; otherwise the real timer.
    double GetFrameTime() const;
    // The game's clock: the pause time while the game is paused, else the frame time, less
    // the offset.
    double GetGameTime() const;
    void AddTimeOffset(double seconds) { myTimeOffset += seconds; }

    // The window's operations.
    void ToggleFullscreen();
    void ReapplyWindowMode();
    void ToggleRenderOption();
    void CycleRenderOptions();
    // state: the low word of WM_ACTIVATE's wParam.
    void OnActivate(uint32_t state);
    // The input manager on the window, kept in the global input-manager pointer.
    bool CreateInputManager(void* window);

    bool IsInitialised() const { return myInitialised; }
    bool IsSoftware() const { return mySoftware; }
    // Null in hardware rendering.
    SoftwareSupport* GetSoftwareSupport() const { return mySoftwareSupport.get(); }
    bool IsFullscreen() const { return myFullscreen; }
    int32_t GetColourCode() const { return myColourCode; }
    int32_t GetRenderMode() const { return myRenderMode; }
    ShellGame* GetGame() const { return myGame.get(); }
    // Frames rendered since Init (the first frame is frame 1).
    uint64_t GetFrameCount() const { return myFrameCount; }
    // The frame time of the last frame rendered.
    double GetRenderedFrameTime() const { return myRenderedFrameTime; }
    // The frame rate and its average (Backspace restarts it).
    const FrameRate& GetFrameRate() const { return myFrameRate; }
    // The browser's line of the last tick.
    const std::string& GetBrowserText() const { return myBrowserText; }
    // The frame clock one step in (Init does this before the first tick).
    void StartFrameClock();
    // Replaces the game object (Init makes it with the installed maker).
    void SetGame(std::unique_ptr<ShellGame> game);
    // Called with 0 once the welcome image is shown and with the frame's number after each
    // presented frame (the screenshots of a test run).
    void SetFrameObserver(std::function<void(uint64_t frame)> observer) { myFrameObserver = std::move(observer); }
    // Whether the frame clock takes a fixed step per tick.
    static bool HasFixedStep();

private:
    void ApplyDebugSwitches();
    void OpenDisplay(void* window, bool& opened);
    void ShowWelcome();
    void CreateLight();
    void RenderPass(uint32_t tick);
    void ChooseSoftwareClear();
    void ApplyCamera();
    void CreateSoftwareSupport();
    void DeleteSoftwareSupport();
    void ToggleOutlinesOnKey();
    void RestoreDirtyRects();
    void RedrawAllWhenDue();
    void RenderScenes(uint32_t tick, Vandrel::IEnvirons& world, Vandrel::IEnvirons& overlay);
    // In the front end over a captured page: the next frames restore that page whole.
    void RestorePageBackground();

    Entity* myLight = nullptr;
    bool mySoftware = false;
    std::unique_ptr<ICaptureHost> myCaptureHost;
    std::unique_ptr<SoftwareSupport> mySoftwareSupport;
    // The O key's state at the previous tick.
    int32_t myOutlineKeyState = 1;
    // The flow's state at the last restore (software rendering).
    int32_t myRestoredState = -1;
    bool myFullscreen = false;
    int32_t myColourCode = 2;
    int32_t myRenderMode = 0;
    Timer myRealTimer;
    double myFrameClock = 0.0;
    double myTimeOffset = 0.0;
    bool myInitialised = false;
    std::vector<Vandrel::RefPtr<Vandrel::Light>> myLights;
    std::unique_ptr<ShellGame> myGame;
    uint64_t myFrameCount = 0;
    double myRenderedFrameTime = 0.0;
    FrameRate myFrameRate;
    PreferenceBrowser myBrowser;
    std::string myBrowserText;
    float myAnimationTime = 0.0f;
    bool myDrawnInFull = false;
    std::function<void(uint64_t)> myFrameObserver;
};

// The process-wide application object.
Simulation& TheSimulation();

// The screen size the display was opened with.
uint32_t& ScreenWidth();
uint32_t& ScreenHeight();

// Set by Init, null before and after Shutdown.
extern SoundManager* theSoundManager;
// The game camera: set by Init, null before and after Shutdown.
extern Camera* theCamera;
// Set by CreateInputManager; deleted at the end of the process.
extern Input::Manager* theInputManager;
