// The application object's operations that the window's keys and messages call.
#include "Code/Shell/Simulation.h"

#include "Code/Shell/ShellFlags.h"
#include "Code/Shell/ShellGame.h"
#include "Code/Shell/SoftwareSupport.h"
#include "Code/World/RoundState.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Technology/Code/Input/win32/Manager.h"
#include "Technology/Code/Vandrel/Display.h"

namespace {
constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t WA_ACTIVE = 1;
constexpr uint32_t WA_CLICKACTIVE = 2;
// Whole-screen restores after a toggle to the window, and after the window comes back.
constexpr uint32_t WINDOWED_REDRAWS = 1;
constexpr uint32_t ACTIVATION_REDRAWS = 3;
constexpr int32_t UI_REDRAWS = 2;
} // namespace

void Simulation::ToggleFullscreen()
{
    const int32_t width = static_cast<int32_t>(ScreenWidth());
    const int32_t height = static_cast<int32_t>(ScreenHeight());
    if (!theDisplay || !theDisplay->CheckMode(!myFullscreen, width, height, myColourCode, 0, false))
        return;
    theDisplay->ChangeMode(!myFullscreen, width, height, myColourCode, 0, false);
    myFullscreen = !myFullscreen;
    if (mySoftwareSupport) {
        mySoftwareSupport->RecaptureKeepingActors();
        mySoftwareSupport->RequestFullRedraw(myFullscreen ? SoftwareSupport::FULLSCREEN_REDRAWS : WINDOWED_REDRAWS);
    }
    RestorePageBackground();
}

// The display's new surfaces start empty, and the UI would otherwise only repair the rectangles
// its widgets change: the page's captured background is put back whole.
void Simulation::RestorePageBackground()
{
    if (myGame && myGame->GetState() == RoundStateValue::FRONT_END && myGame->IsBackgroundCaptured())
        myGame->SetBackgroundRedraws(UI_REDRAWS);
}

void Simulation::ReapplyWindowMode()
{
    if (!theDisplay || myFullscreen)
        return;
    theDisplay->ChangeMode(false, static_cast<int32_t>(ScreenWidth()), static_cast<int32_t>(ScreenHeight()),
                           myColourCode, 0, false);
}

void Simulation::ToggleRenderOption()
{
    if (theDisplay)
        theDisplay->SetRenderOption(2, !theDisplay->GetRenderOption(2));
}

void Simulation::CycleRenderOptions()
{
    if (!theDisplay)
        return;
    const bool a = theDisplay->GetRenderOption(1);
    const bool b = theDisplay->GetRenderOption(0);
    if (a || b) {
        theDisplay->SetRenderOption(1, false);
        theDisplay->SetRenderOption(0, a);
    } else {
        theDisplay->SetRenderOption(1, true);
    }
}

void Simulation::OnActivate(const uint32_t state)
{
    if (state == WA_INACTIVE) {
        PausedFlag() = true;
        // The devices let go of the keyboard and mouse while another window has them.
        if (theInputManager)
            theInputManager->UnacquireAll();
        return;
    }
    PausedFlag() = false;
    RestorePageBackground();
    if (theInputManager && (state == WA_ACTIVE || state == WA_CLICKACTIVE)) {
        theInputManager->AcquireAll();
        if (mySoftware && mySoftwareSupport && myGame && myGame->GetState() != RoundStateValue::FRONT_END)
            mySoftwareSupport->RequestFullRedraw(ACTIVATION_REDRAWS);
    }
}
