// The maker of the game's real arena, which the arena's own file installs while the program
// starts, so the libraries above it reach the arena without naming it.
#pragma once
#include "Code/World/ArenaServices.h"

#include <functional>
#include <memory>

using ArenaMaker = std::function<std::unique_ptr<IArena>()>;

// Replaces the installed maker; an empty one uninstalls it.
void SetArenaMaker(ArenaMaker maker);
// The installed maker; empty while none is.
const ArenaMaker& GetArenaMaker();
// A new arena from the installed maker; null while none is installed.
std::unique_ptr<IArena> MakeArena();
