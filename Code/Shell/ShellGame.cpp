// The installed maker of the game object.
#include "Code/Shell/ShellGame.h"

namespace {
ShellGameMaker& TheMaker()
{
    static ShellGameMaker theMaker = nullptr;
    return theMaker;
}
} // namespace

void SetShellGameMaker(const ShellGameMaker maker) { TheMaker() = maker; }

ShellGameMaker GetShellGameMaker() { return TheMaker(); }
