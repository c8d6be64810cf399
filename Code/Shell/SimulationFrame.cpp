// The application object's tick and frame.
#include "Code/Shell/Simulation.h"

#include <cmath>
#include <cstdio>
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/KeyboardState.h"
#include "Code/Shell/ShellGame.h"
#include "Code/Shell/ShellPreferences.h"
#include "Code/Shell/SoftwareSupport.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/Camera.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Code/World/GameMaths.h"
#include "Code/World/PhysicsConsts.h"
#include "Platform/Win32/WinKeyboard.h"
#include "Technology/Code/Input/win32/Manager.h"
#include "Technology/Code/Debug/DebugPrint.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "Technology/Code/Vandrel/Display.h"

namespace {

// The debug texts' rectangles in software rendering.
const DirtyRect BROWSER_TEXT_RECT{0, 100, 330, 130};
const DirtyRect STATISTICS_TEXT_RECT{250, 430, 460, 450};
const Vandrel::ViewportRect WHOLE_SCREEN{0.0f, 1.0f, 1.0f, 0.0f, 0.1f, 1.0f};

Vandrel::ViewDesc OverlayView()
{
    Vandrel::ViewDesc view;
    view.myPosition = Vector{0.0f, 0.0f, 2.0f};
    view.myOrientation.FromAxisAngle(Vector{0.0f, 1.0f, 0.0f}, static_cast<float>(M_PI));
    view.myFovX = 1.0f;
    view.myFovY = 0.75f;
    view.myNearDistance = 1.0f;
    view.myFarDistance = 200.0f;
    return view;
}

} // namespace

void Simulation::Tick()
{
    // Every device once per tick: the UI's key repeats count these polls.
    if (theInputManager)
        theInputManager->PollAll();
    const bool shift = IsKeyPressed(Platform::Win32::VK_SHIFT, false);
    if (myLight)
        myLight->SetPosition(GameToScene(GetEnvironmentLight()));
    const bool debugDisplay = *GetBuildPreferences().myDebugDisplay;
    myBrowserText = myBrowser.Tick(PreferenceLoader::Instance(), *GetDebugPreferences().myBrowserKeys, debugDisplay, shift);
    if (debugDisplay) {
        DebugPrint(myBrowserText);
        if (mySoftwareSupport)
            mySoftwareSupport->AddRect(BROWSER_TEXT_RECT, 1);
    }
    ToggleOutlinesOnKey();
    SetPhysicsClock(GetGameTime());
    GetNetSession().Tick();
    const double frameTime = GetFrameTime();
    RestoreDirtyRects();
    if (myGame)
        myGame->Update();
    else
        KeyboardState::Refresh();
    RedrawAllWhenDue();
    if (HasFixedStep())
        myFrameClock += 1.0 / *GetDebugPreferences().myFrameRate;
    if (myGame)
        myGame->PostUpdate();
    Render(frameTime);
}

void Simulation::Render(const double frameTime)
{
    if (!theDisplay || !theDisplay->GetDevice())
        return;
    const float fps = myFrameRate.Update(myRealTimer.Elapsed());
    if (*GetBuildPreferences().myDebugDisplay) {
        char text[128];
        std::snprintf(text, sizeof text, "%d tris %.1f fps %.1f av-fps", theDisplay->GetTrianglesDrawn(),
                      static_cast<double>(fps), static_cast<double>(myFrameRate.GetAverage()));
        theDisplay->QueueText(250.0f, 430.0f, text);
        if (mySoftwareSupport)
            mySoftwareSupport->AddRect(STATISTICS_TEXT_RECT, 1);
        if (IsKeyPressed(Platform::Win32::VK_BACK, false))
            myFrameRate.Restart();
    }
    // The actors' steps per tick are scaled by this rate. With a fixed step a tick is 1/rate of
    // game time however long it took in real time: the real rate would speed them up under load.
    SetFrameRate(HasFixedStep() ? static_cast<float>(*GetDebugPreferences().myFrameRate) : fps);
    OverlayEnv().RefreshAll();
    WorldEnv().RefreshAll();
    if (*GetDebugPreferences().myAnimation || myFrameCount == 0) {
        const float a = static_cast<float>(20.0 * frameTime * 0.001f * 40.0);
        AnimRegistry::Instance().Update(a - myAnimationTime);
        myAnimationTime = a;
        WorldEnv().MarkAllDirty();
    }
    const uint32_t tick = static_cast<uint32_t>(frameTime * TICKS_PER_SECOND);
    ++myFrameCount;
    myRenderedFrameTime = frameTime;
    for (int32_t pass = 0; pass < *GetDebugPreferences().myRenderPasses; ++pass)
        RenderPass(tick);
    if (myFrameObserver)
        myFrameObserver(myFrameCount);
}

void Simulation::RenderPass(const uint32_t tick)
{
    if (mySoftware)
        ChooseSoftwareClear();
    theDisplay->BeginFrame();
    ApplyCamera();
    RenderScenes(tick, WorldEnv(), OverlayEnv());
    theDisplay->EndFrame();
    // The overlay's camera is the display's until the next pass: the world's goes back now.
    ApplyCamera();
}

void Simulation::RenderScenes(const uint32_t tick, Vandrel::IEnvirons& world, Vandrel::IEnvirons& overlay)
{
    theDisplay->SetViewport(WHOLE_SCREEN);
    if (mySoftwareSupport)
        mySoftwareSupport->DrawOutlines();
    theDisplay->RenderScene(tick, &world, Vandrel::QUEUE_MODE_IN_ORDER, myRenderMode);
    theDisplay->SetView(nullptr, OverlayView());
    theDisplay->SetViewport(WHOLE_SCREEN);
    theDisplay->RenderScene(tick, &overlay, Vandrel::QUEUE_MODE_IN_ORDER, Vandrel::VIEW_CLEAR_NONE);
    if (myGame)
        myGame->DrawUi();
    else
        theDisplay->QueueText(static_cast<float>(static_cast<int32_t>(ScreenWidth() / 2) - 256),
                              static_cast<float>(static_cast<int32_t>(ScreenHeight()) - 60), NO_GAME_TEXT);
}

// The frame keeps what the last one left: the software support restores the level's background
// where something moved, and the UI repairs its pages from its own capture. Only a page whose
// background is still to be captured starts from a cleared frame, as does every frame without
// a game, where nothing restores anything.
void Simulation::ChooseSoftwareClear()
{
    const bool clear = !myGame || (myGame->IsFrontEndActive() && myGame->IsCaptureOff()) || myDrawnInFull;
    theDisplay->SetClearMode(clear ? Vandrel::CLEAR_MODE_CLEAR : 0);
    myRenderMode = clear ? Vandrel::VIEW_CLEAR_DEPTH_AND_STENCIL : Vandrel::VIEW_CLEAR_NONE;
}

void Simulation::ApplyCamera()
{
    if (theCamera)
        theCamera->Apply();
}
