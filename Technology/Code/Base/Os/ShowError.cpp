// The error box.
#include "Technology/Code/Base/Os/ShowError.h"
#include "Platform/Win32/WinMessageBox.h"

void ShowError(std::string title, std::string message)
{
    try {
        Platform::Win32::MessageBox(title + "\n" + message, "Error", Platform::Win32::MB_OK);
    } catch (...) {
        // A box that cannot be shown must not take the program down with it.
    }
}
