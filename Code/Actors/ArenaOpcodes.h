// The opcodes of the round's rules and messages that the session layer does not name itself,
// and the round states they carry.
#pragma once
#include "Common/Network/Pure/GameOpcodes.h"
#include "Common/Network/Pure/NetMemoryReader.h"

namespace ArenaOpcodes {

constexpr uint8_t MSG_PLAYER_CREATED = 107;
constexpr uint8_t MSG_LEAVE = 108;
constexpr uint8_t MSG_ASK_TO_JOIN = 110;
constexpr uint8_t MSG_CLIENT_COUNT = 113;
constexpr uint8_t MSG_EXPECTED_JOINS = 114;
constexpr uint8_t MSG_CREATE_PLAYER = 118;
constexpr uint8_t MSG_SERVER_FULL = 119;
constexpr uint8_t MSG_ROUND_STATE = 121;
constexpr uint8_t MSG_REFRESH_DISPLAY = 123;
constexpr uint8_t MSG_GAME_SETUP = 124;
constexpr uint8_t MSG_JOIN_STATUS = 125;
constexpr uint8_t MSG_SCORE = 130;
constexpr uint8_t MSG_THIEF = 135;
constexpr uint8_t MSG_SQUASHED = 137;
constexpr uint8_t MSG_TIME_LEFT = 139;
constexpr uint8_t MSG_FAIRY = 141;
constexpr uint8_t MSG_HAT_APPEARS = 142;
constexpr uint8_t MSG_FRUIT_APPEARS = 143;
constexpr uint8_t MSG_HAT_MOVED = 144;

// The join lock that no machine holds.
constexpr uint8_t FREE_LOCK = 255;

inline bool ReadOne(NetMemoryReader& source, uint8_t& value) { return source.ReadUInt8(value); }
inline bool ReadOne(NetMemoryReader& source, int16_t& value) { return source.ReadInt16(value); }
inline bool ReadOne(NetMemoryReader& source, int32_t& value) { return source.ReadInt32(value); }
inline bool ReadOne(NetMemoryReader& source, float& value) { return source.ReadFloat(value); }

// Reads each value in turn; false at the first that is not there.
template <typename... Values> bool ReadAll(NetMemoryReader* source, Values&... values)
{
    return source != nullptr && (ReadOne(*source, values) && ...);
}

} // namespace ArenaOpcodes

// The round states the rules and messages set.
namespace ArenaStates {

constexpr int16_t LAST_WAITING = 2;
constexpr int16_t LEVEL_START = 4;
constexpr int16_t LOBBY = 7;
constexpr int16_t PLAYING = 10;
constexpr int16_t LIFE_LOST = 11;
constexpr int16_t ROUND_OVER = 12;
constexpr int16_t GAME_OVER = 13;
constexpr int16_t CONTINUE_OFFER = 14;
constexpr int16_t QUIT_QUESTION = 15;
constexpr int16_t SERVER_FULL = 19;
constexpr int16_t IN_PROGRESS = 20;
constexpr int16_t WRONG_GAME_TYPE = 21;
constexpr int16_t FIRST = -1;
constexpr int16_t LAST = 25;

} // namespace ArenaStates
