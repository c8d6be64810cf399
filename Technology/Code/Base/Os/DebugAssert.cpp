// The assertion box.
#include "Technology/Code/Base/Os/DebugAssert.h"
#include "Platform/Win32/WinMessageBox.h"
#include "Platform/Win32/WinProcess.h"

#include <cstdio>
#include <string>

namespace {
// Reports a failed check on stderr and then in a box, whose answer ends the process or becomes the
// result.
constexpr const char* CAPTION = "Vidida Zovur Uzizizi";
}

bool DebugAssert(const char* const file, const int line, const char* const text)
{
    namespace Win32 = Platform::Win32;
    // A null pointer becomes empty text, since a std::string must not be built from null.
    const std::string fileText = file != nullptr ? file : "";
    const std::string errorText = text != nullptr ? text : "";
    // Written before the box opens, so the line is out even if the user chooses Abort.
    std::fprintf(stderr, "Error: %s, %d: '%s'\n", fileText.c_str(), line, errorText.c_str());
    const std::string message = "File: " + fileText + "\nLine: " + std::to_string(line) + "\nError: '" + errorText
        + "'\n\n(Click Retry to debug the application)";
    const int answer = Win32::MessageBox(message, CAPTION,
        Win32::MB_ABORTRETRYIGNORE | Win32::MB_ICONERROR | Win32::MB_TASKMODAL | Win32::MB_SETFOREGROUND);
    if (answer == Win32::IDABORT)
        Win32::ExitProcess(1);
    return answer == Win32::IDRETRY;
}
