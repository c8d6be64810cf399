// The game's round state as the world's objects read it; the game object supplies it.
#pragma once
#include <cstdint>

// The round states the world's objects ask about.
namespace RoundStateValue {
constexpr int32_t FRONT_END = -1;
constexpr int32_t LOBBY = 7;
constexpr int32_t PLAYING = 10;
constexpr int32_t LIFE_LOST = 11;
constexpr int32_t ROUND_OVER = 12;
} // namespace RoundStateValue

using RoundStateSource = int32_t (*)();

// Until a source is set the state reads FRONT_END. Returns the source it replaced.
RoundStateSource SetRoundStateSource(RoundStateSource source);
int32_t GetWorldRoundState();
