// Message boxes on screen through SDL.
#include "Platform/Win32/WinWindowBox.h"

#include <SDL2/SDL.h>
#include <iterator>
#include <thread>
#include "Platform/Win32/WinMessageBox.h"

namespace Platform::Win32 {

// Shows modal boxes through SDL and hands this function to the message box layer as its on-screen
// shower. The installed callback remembers the thread that installed it and shows boxes for that
// thread only. An answer of 0 means that no button was chosen on screen.
int ShowSdlMessageBox(const std::string& caption, const std::string& text, const uint32_t style)
{
    static const SDL_MessageBoxButtonData theOk[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
    static const SDL_MessageBoxButtonData theAbortRetryIgnore[] = {
        {0, IDABORT, "Abort"},
        {0, IDRETRY, "Retry"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDIGNORE, "Ignore"}};
    // The low four bits of the style select the button set; any set other than this one gets the
    // single OK.
    const bool abortRetryIgnore = (style & 0xF) == MB_ABORTRETRYIGNORE;
    SDL_MessageBoxData box{};
    box.flags = (style & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.buttons = abortRetryIgnore ? theAbortRetryIgnore : theOk;
    box.numbuttons =
        abortRetryIgnore ? static_cast<int>(std::size(theAbortRetryIgnore)) : static_cast<int>(std::size(theOk));
    int button = 0;
    // SDL reports -1 when a box is closed without a button, which becomes 0 like a failure.
    if (SDL_ShowMessageBox(&box, &button) != 0 || button <= 0)
        return 0;
    return button;
}

void InstallOnScreenMessageBox()
{
    // Captured by value now, because inside the callback the current thread is whichever one
    // raises the box.
    const std::thread::id windowThread = std::this_thread::get_id();
    SetOnScreenMessageBox([windowThread](const std::string& caption, const std::string& text, const uint32_t style) {
        return std::this_thread::get_id() == windowThread ? ShowSdlMessageBox(caption, text, style) : 0;
    });
}

} // namespace Platform::Win32
