// Fuzz target: any bytes as a game message's items, carried by the session between recording
// arenas on one machine: looped or routed into either arena, or written by the arenas in a tick.
#include "tests/Code/Session/RecordingArena.h"

#include "Technology/Code/Base/Os/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

size_t Applied(const CallLog& log)
{
    size_t applied = 0;
    for (const std::string& line : log)
        applied += line.find(" apply ") != std::string::npos ? 1 : 0;
    return applied;
}

void Carry(NetSession& session, SessionRig& rig, uint8_t entry, const uint8_t* bytes, size_t size)
{
    GameMessage message;
    message.GetWriter().Write(bytes, static_cast<int32_t>(size));
    switch (entry % 5) {
    case 0:
        session.LoopToServerArena(message);
        break;
    case 1:
        session.LoopToClientArena(message);
        break;
    case 2:
    case 3: {
        // As a received pack: the first byte is its kind, the rest its items.
        NetMemoryReader reader(bytes, static_cast<int32_t>(size));
        GameMessage received(&reader);
        uint8_t kind = 0;
        reader.ReadUInt8(kind);
        received.SetOpcode(kind);
        received.SetSender(entry);
        if (entry % 5 == 2)
            session.RouteToServerArena(received);
        else
            session.RouteToClientArena(received);
        break;
    }
    default:
        rig.Arena(0).myState.assign(bytes, bytes + size);
        rig.myArenas.back()->myInput.assign(bytes, bytes + size);
        session.Tick();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    SessionRig rig;
    rig.myGame.myPlayerCount = 1;
    {
        NetSession session;
        // Bit 7: one arena in both roles; else a server and a client arena.
        CommandLine::Set((selector & 0x80) != 0 ? "go 1 1 local" : "!");
        rig.Install(session, false);
        session.Start();
        for (RecordingArena* arena : rig.myArenas)
            arena->myAnswerJoins = (selector & 0x40) != 0;
        rig.myLog.clear();
        Carry(session, rig, selector & 0x3f, data + 1, size - 1);
        // Every item read takes at least its opcode byte; an answer adds one item per join it
        // answers, and each item reaches at most two arenas.
        Check(Applied(rig.myLog) <= 8 * size + 8);
        session.DestroyArenas();
        Check(rig.myDeleted == rig.myArenasMade);
        Check(!session.HasClientArena() && !session.HasServerArena());
    }
    CommandLine::Set("");
    return 0;
}
