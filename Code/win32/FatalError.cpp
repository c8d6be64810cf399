// The fatal error box.
#include "Code/win32/FatalError.h"

#include "Platform/Win32/WinMessageBox.h"
#include "Technology/Code/Base/Os/CrashException.h"

void ShowFatalError(const CrashException& crash)
{
    Platform::Win32::MessageBox(crash.myFunction + "\n" + crash.myMessage + "\n" + crash.myObject, "Fatal Error",
                                Platform::Win32::MB_OK | Platform::Win32::MB_ICONERROR);
}
