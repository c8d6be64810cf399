// Fuzz target: any bytes as the items of a game message applied by a server-side or a client-side
// arena, and what it answers applied by the other side; whatever they hold, each arena keeps at
// most its four players in their slots and no player without its panel, every player's input
// and power-up as a sender could have written them, and the game's fields in their ranges.
#include "Code/Actors/Arena.h"
#include "Code/Actors/Gub.h"
#include "Code/World/Physics.h"
#include "Common/Network/Pure/GameMessage.h"
#include "tests/Code/Actors/ArenaGameValues.h"
#include "tests/Code/Actors/NullArenaParts.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

using ActorsTests::NullDisplay;
using ActorsTests::NullPanel;

// The game's fields as members; the flags byte chooses the state and whether this machine hosts.
class FuzzHost : public IArenaHost, public ActorsTests::ArenaGameValues {
public:
    explicit FuzzHost(const uint8_t flags)
        : myFields(Bind())
        , myHasServerArena((flags & 0x10) != 0)
    {
        myState = static_cast<int16_t>(flags % 16);
    }
    const ArenaGameFields& Fields() const override { return myFields; }
    double GetGameTime() const override { return 0.0; }
    double GetFrameTime() const override { return 0.0; }
    bool IsSoftwareRendering() const override { return false; }
    int32_t CurrentWorld() const override { return 0; }
    void PlaySound(const std::string&) override {}
    bool HasServerArena() const override { return myHasServerArena; }
    void SendToServer(GameMessage&) override {}
    std::string CharacterName(const int16_t character) const override { return "C" + std::to_string(character); }
    std::unique_ptr<IScorePanel> MakeScorePanel(int32_t, bool) override { return std::make_unique<NullPanel>(); }
    std::unique_ptr<IRoundDisplay> MakeRoundDisplay() override { return std::make_unique<NullDisplay>(); }
    int32_t LevelCount() const override { return 24; }

    ArenaGameFields myFields;
    bool myHasServerArena;
};

void CheckPlayers(const Arena& arena)
{
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
        Check((arena.GetPlayer(slot) == nullptr) == (arena.GetScorePanel(slot) == nullptr));
    Check(arena.GetPlayer(Arena::PLAYER_SLOTS) == nullptr);
    Check(arena.GetGhosts().empty());
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot) {
        const Gub* player = arena.GetPlayer(slot);
        if (player == nullptr)
            continue;
        const PhysicsBody& body = player->GetBody();
        Check(Thing::IsFiniteVector(body.myInput));
        Check(body.myInput.x * body.myInput.x + body.myInput.y * body.myInput.y <= 1.0001f);
        Check(body.myPowerUpKind >= -1 && body.myPowerUpKind < PowerUpManager::KINDS);
        Check(player->myPowerUp >= -1 && player->myPowerUp < PowerUpManager::KINDS);
    }
}

void CheckGame(const ActorsTests::ArenaGameValues& game)
{
    Check(game.myState >= -1 && game.myState <= 25);
    Check(game.myFirstLocalPlayer >= 0 && game.myFirstLocalPlayer < 4);
    Check(game.myRoundCount >= 1 && game.myRoundCount <= 5);
    for (const int16_t level : game.myRoundLevels)
        Check(level >= 0 && level < 24);
    for (const int16_t character : game.myCharacterIndex)
        Check(character >= -1 && character <= 5);
    for (const int32_t slot : game.myFinishOrder)
        Check(slot >= -1 && slot < 4);
}

// Every item of written applied by arena from sender; what it answers comes back in replies.
void ApplyAll(Arena& arena, const GameMessage& written, const uint8_t sender, GameMessage& replies)
{
    GameMessage applied;
    applied.ReadFrom(written);
    applied.SetSender(sender);
    applied.ApplyItems([&](const uint8_t opcode) { arena.ApplyMessage(opcode, applied); });
    replies.ReadFrom(applied);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    FuzzHost host(data[0]);
    Arena server(host);
    Arena client(host);
    client.SetLocalPlayer(data[1]);
    Arena& first = (data[0] & 0x20) != 0 ? client : server;
    Arena& second = &first == &client ? server : client;
    NetMemoryReader reader(data + 2, static_cast<int32_t>(size - 2));
    GameMessage received(&reader);
    GameMessage replies;
    received.ApplyItems([&](const uint8_t opcode) { first.ApplyMessage(opcode, received); });
    CheckPlayers(first);
    GameMessage back;
    ApplyAll(second, received, data[1], back);
    CheckPlayers(second);
    GameMessage again;
    ApplyAll(first, back, data[1], again);
    CheckPlayers(first);
    CheckGame(host);
    first.Teardown();
    second.Teardown();
    return 0;
}
