// The error box.
#include "Technology/Code/Base/Os/ShowError.h"
#include "Platform/Win32/WinMessageBox.h"

#include <atomic>

namespace {
std::atomic<bool> theErrorThrow{false};
}

void SetErrorThrow(bool on)
{
    theErrorThrow.store(on);
}

bool GetErrorThrow()
{
    return theErrorThrow.load();
}

void ShowError(std::string title, std::string message)
{
    std::string text = title + "\n" + message;
    if (GetErrorThrow()) {
        throw ErrorBoxException(std::move(text));
    }
    try {
        Platform::Win32::MessageBox(text, "Error", Platform::Win32::MB_OK);
    } catch (...) {
        // A box that cannot be shown must not take the program down with it.
    }
}
