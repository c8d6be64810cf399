// The application object makes this game object.
#include "Code/Game/Game.h"

namespace {

std::unique_ptr<ShellGame> MakeGame(const bool software) { return std::make_unique<Game>(software); }

[[maybe_unused]] const bool theInstalled = (SetShellGameMaker(MakeGame), true);

} // namespace
