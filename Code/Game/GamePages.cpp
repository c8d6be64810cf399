// The game's pages: opening one starts the front end, changing one keeps it, closing ends it.
#include "Code/Game/Game.h"

#include "Code/Shell/ClearColour.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Common/UI/PC/Manager.h"
#include "Platform/Win32/WinKeyboard.h"
#include "Technology/Code/Vandrel/Display.h"

void Game::LoadPage(const std::string& file)
{
    // A launched game loaded no start-up pages, so its later pages would have no styles.
    if (!myHasPages) {
        myUi->LoadStyles(STYLES_PAGE);
        myUi->LoadUi(PACK_PAGE, nullptr);
        myHasPages = true;
    }
    // A round leaves the screen cleared to black: the front end is drawn on its start-up blue.
    if (theDisplay != nullptr)
        theDisplay->SetClearColour(START_UP_CLEAR_COLOUR);
    myFrontEndActive = 1;
    myUi->InvalidateCapture();
    myUi->SetActive(true);
    SwallowKeyInHand();
    myUi->LoadUi(file, nullptr);
    myUi->CaptureBackground();
}

void Game::ChangePage(const std::string& file)
{
    myUi->InvalidateCapture();
    SwallowKeyInHand();
    myUi->LoadUi(file, nullptr);
}

void Game::SwallowKeyInHand()
{
    if (myKeyInHand == 0)
        return;
    namespace Win32 = Platform::Win32;
    myUi->GetKeyboard().SwallowUntilReleased(
        Win32::MapVirtualKeyExA(static_cast<uint32_t>(myKeyInHand), Win32::MAPVK_VK_TO_VSC, Win32::GetKeyboardLayout(0)));
}

void Game::CloseFrontEnd()
{
    myFrontEndActive = 0;
    myUi->SetActive(false);
    myUi->Reset();
}
