// The game's pages: opening one starts the front end, changing one keeps it, closing ends it.
#include "Code/Game/Game.h"

#include "Common/UI/PC/Manager.h"

void Game::LoadPage(const std::string& file)
{
    // A launched game loaded no start-up pages, so its later pages would have no styles.
    if (!myHasPages) {
        myUi->LoadStyles(STYLES_PAGE);
        myUi->LoadUi(PACK_PAGE, nullptr);
        myHasPages = true;
    }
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
    myFrontEndActive = 0;
    myUi->SetActive(false);
    myUi->Reset();
}
