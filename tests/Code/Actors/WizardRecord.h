// The wizard's state record as the server side writes it when his level starts, applied to a
// wizard while the round is played: how the tests move his clock and phase on.
#pragma once
#include "Code/Actors/Arena.h"
#include "Code/Actors/Ghost.h"
#include "Common/Network/Pure/GameMessage.h"
#include "tests/Code/Actors/ArenaFixture.h"

#include <cstdint>
#include <optional>

namespace ActorsTests {

// The sender stands at his start slot unless from is given.
inline void ApplyWizardRecord(RecordingHost& host, Arena& arena, Ghost& wizard, const double time, const int32_t phase,
    const std::optional<Vector>& from = std::nullopt)
{
    // A state outside play, so that the sender does not move.
    constexpr int16_t LEVEL_START = 4;
    constexpr int16_t PLAYING = 10;
    host.myGameTime = time;
    Ghost sender(&arena, 0, Ghost::WIZARD);
    if (from)
        sender.SetPosition(*from);
    sender.SetPhase(phase);
    GameMessage written;
    written.WriteOpcode(126);
    host.myState = LEVEL_START;
    sender.Simulate(126, written);
    host.myState = PLAYING;
    GameMessage applied;
    applied.ReadFrom(written);
    uint8_t opcode = 0;
    applied.ReadOpcode(opcode);
    wizard.ApplyMessage(opcode, applied);
}

} // namespace ActorsTests
