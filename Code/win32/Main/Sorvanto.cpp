// The program: the crash translator for the whole run and the entry point with the process's
// arguments.
#include "Code/win32/WinMain.h"
#include "Technology/Code/Base/Os/CrashTranslator.h"

namespace {

#if !defined(__SANITIZE_ADDRESS__)
// Processor faults on the main thread become CrashException for the whole run. It lives in the
// program's own file, not in the libraries the tests link, whose translator tests start with
// none installed. (Under the sanitizers, they own the fault signals.)
CrashTranslatorScope& CrashTranslatorGuard()
{
    static CrashTranslatorScope theGuard;
    return theGuard;
}
[[maybe_unused]] const bool theGuarded = (CrashTranslatorGuard(), true);
#endif

} // namespace

int main(int argc, char** argv)
{
    return RunProgram(argc, argv);
}
