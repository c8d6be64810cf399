// Storage of the run's flags.
#include "Code/Shell/ShellFlags.h"

// Holds each of the run's flags in a function-local static, made on the first call, so static
// initialisers elsewhere can use them in whatever order they run.
bool& QuitFlag()
{
    static bool theQuit = false;
    return theQuit;
}

bool& PausedFlag()
{
    static bool thePaused = false;
    return thePaused;
}

bool& UnattendedFlag()
{
    static bool theUnattended = false;
    return theUnattended;
}

std::string& ResultFile()
{
    static std::string theFile;
    return theFile;
}
