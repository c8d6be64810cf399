// The game's message opcodes: the two sets and the opcodes the session layer itself uses.
#pragma once
#include <cstdint>

// Client to server: 103 to 114, and 13 (a lone input item sent unreliably).
bool IsClientToServerOpcode(uint8_t opcode);
// Server to client: 117 to 145, and 16 (a lone state item sent unreliably).
bool IsServerToClientOpcode(uint8_t opcode);

// A message of the single item MSG_INPUT travels as this unreliable kind, read as MSG_INPUT.
constexpr uint8_t MSG_INPUT_SINGLE = 13;
// A message of the single item MSG_STATE travels as this unreliable kind, read as MSG_STATE.
constexpr uint8_t MSG_STATE_SINGLE = 16;
constexpr uint8_t MSG_HELLO = 103;
constexpr uint8_t MSG_JOIN_WITH_CHARACTER = 104;
// Only into the server arena of a game without nodes: adds a player.
constexpr uint8_t MSG_REQUEST_SLOT = 105;
constexpr uint8_t MSG_REQUEST_STATE = 106;
constexpr uint8_t MSG_GOODBYE = 109;
constexpr uint8_t MSG_INPUT = 111;
constexpr uint8_t MSG_CLIENT_IDLE = 112;
constexpr uint8_t MSG_YOUR_ID = 120;
constexpr uint8_t MSG_MENU_CURSOR = 122;
constexpr uint8_t MSG_STATE = 126;
// The server arena wrote nothing in a tick.
constexpr uint8_t MSG_SERVER_IDLE = 127;

// The items a player's step writes about what it touched, hit and heard.
constexpr uint8_t MSG_PELLET_EATEN = 128;
constexpr uint8_t MSG_AWARD_POINTS = 129;
constexpr uint8_t MSG_NEW_WAVE = 131;
constexpr uint8_t MSG_FRUIT_EATEN = 132;
constexpr uint8_t MSG_GOT_HAT = 133;
constexpr uint8_t MSG_GOT_POWER_UP = 134;
constexpr uint8_t MSG_STUNNED = 136;
constexpr uint8_t MSG_MAGNET = 138;
constexpr uint8_t MSG_SOUND = 140;
constexpr uint8_t MSG_OBJECT_HIT = 145;
