// The game messages about pellets, waves and the fruit, as an arena applies them.
#pragma once
#include <cstdint>

class Arena;
class GameMessage;

namespace PillMessages {

constexpr uint8_t PELLET_EATEN = 128;
constexpr uint8_t SCORE = 130;
constexpr uint8_t NEW_WAVE = 131;
constexpr uint8_t FRUIT_EATEN = 132;
constexpr uint8_t MAGNET = 138;
constexpr uint8_t FRUIT_APPEARS = 143;

} // namespace PillMessages

// Reads one item's payload; an item cut short drops the rest of the message, and an index,
// slot or wave that names nothing changes nothing.
void ApplyPillMessage(Arena& arena, uint8_t opcode, GameMessage& message);
