// The game messages about pellets, waves and the fruit, as an arena applies them.
#pragma once
#include "Code/Actors/ArenaOpcodes.h"

#include <cstdint>

class Arena;
class GameMessage;

// Reads one item's payload; an item cut short drops the rest of the message, and an index,
// slot or wave that names nothing changes nothing.
void ApplyPillMessage(Arena& arena, uint8_t opcode, GameMessage& message);
