// The game's pages: opening one starts the front end, changing one keeps it, closing ends it.
#include "Code/Game/Game.h"

#include "Code/Actors/Arena.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/ClearColour.h"
#include "Code/Shell/Simulation.h"
#include "Code/Shell/SoftwareSupport.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Common/UI/PC/Manager.h"
#include "Technology/Code/Vandrel/Display.h"

void Game::LoadPage(const std::string& file)
{
    HideScorePanels();
    // A launched game loaded no start-up pages, so its later pages would have no styles.
    if (!myHasPages) {
        myUi->LoadStyles(STYLES_PAGE);
        myUi->LoadUi(PACK_PAGE, nullptr);
        myHasPages = true;
    }
    // A round leaves the screen cleared to black: the front end is drawn on its start-up blue.
    if (theDisplay != nullptr)
        theDisplay->SetClearColour(START_UP_CLEAR_COLOUR);
    if (mySoftware)
        RecaptureUnderPage();
    myFrontEndActive = 1;
    myUi->InvalidateCapture();
    myUi->SetActive(true);
    myUi->LoadUi(file, nullptr);
    myUi->CaptureBackground();
}

void Game::ChangePage(const std::string& file)
{
    myUi->InvalidateCapture();
    myUi->LoadUi(file, nullptr);
}

void Game::CloseFrontEnd()
{
    // A level that starts without the loading picture (after the map page, say) would otherwise
    // be drawn on the front end's blue; the loading picture sets the blue again while it shows.
    if (theDisplay != nullptr)
        theDisplay->SetClearColour(LEVEL_CLEAR_COLOUR);
    myFrontEndActive = 0;
    myUi->SetActive(false);
    myUi->Reset();
}

void Game::RecaptureUnderPage()
{
    SoftwareSupport* const support = TheSimulation().GetSoftwareSupport();
    if (support == nullptr)
        return;
    support->Recapture();
    // The capture shows the actors again for play; every page opens over a finished level,
    // where the hardware frame draws none of them, and the frames under a page are kept, so an
    // actor shown now would stay on the page's background.
    if (IArena* const arena = GetNetSession().GetClientArenaToChange()) {
        arena->HideActors();
        arena->ShowLevelObjects(false);
    }
}

void Game::HideScorePanels()
{
    // The map between worlds, the credits and the names of the high scores show while the
    // session lasts; the next level's players bring their panels back.
    auto* const arena = dynamic_cast<Arena*>(GetNetSession().GetClientArenaToChange());
    for (int32_t slot = 0; arena != nullptr && slot < Arena::PLAYER_SLOTS; ++slot)
        if (IScorePanel* const panel = arena->GetScorePanel(slot))
            panel->SetVisible(false);
}
