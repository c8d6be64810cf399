// The boxes of the top-level handlers.
#include "Code/win32/FatalError.h"

#include "Platform/Win32/WinMessageBox.h"
#include "Technology/Code/Base/Os/CrashException.h"
#include "Technology/Code/Base/Os/Exception.h"

// Shows an error box for either of two exception types, joining a crash's three fields with line
// breaks or trimming an exception's message.
void ShowFatalError(const CrashException& crash)
{
    Platform::Win32::MessageBox(crash.myFunction + "\n" + crash.myMessage + "\n" + crash.myObject, "Fatal Error",
                                Platform::Win32::MB_OK | Platform::Win32::MB_ICONERROR);
}

void ShowTopLevelError(const Exception& error)
{
    std::string text = error.GetMessage();
    // "Bad file\r\n" becomes "Bad file"; breaks inside the text stay, and the empty test guards
    // back().
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    Platform::Win32::MessageBox(text, "Error", Platform::Win32::MB_OK | Platform::Win32::MB_ICONERROR);
}
