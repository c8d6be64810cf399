// The pellet, wave and fruit messages: eaten and painted pellets with the eater's chain, a wave
// started by its flower, the magnet's pull and the fruit shown, eaten and scored.
#include "Code/Actors/PillMessages.h"

#include "Code/Actors/Arena.h"
#include "Code/Actors/Fruit.h"
#include "Code/Actors/LevelKeys.h"
#include "Common/Network/Pure/GameMessage.h"

namespace {

// The arena's own sound, which only an arena with a local player plays.
void Play(const Arena& arena, const char* tag) { static_cast<const IPillArena&>(arena).PlaySound(tag); }

void ApplyPelletEaten(Arena& arena, NetMemoryReader& source, GameMessage& message)
{
    int32_t index = 0;
    uint8_t slot = 0;
    if (!source.ReadInt32(index) || !source.ReadUInt8(slot)) {
        message.SkipToEnd();
        return;
    }
    PillManager& pills = arena.GetPills();
    if (index < 0 || index >= pills.PelletCount() || slot >= Arena::PLAYER_SLOTS)
        return;
    Play(arena, "SFX_CHOMP");
    if (LevelType::Get() == LevelType::PAINT_A_PELLET) {
        pills.PaintPellet(index, slot);
        return;
    }
    pills.EatPellet(index);
    pills.StepMultiplier(slot, arena.GetActiveSpell());
}

void ApplyNewWave(Arena& arena, NetMemoryReader& source, GameMessage& message)
{
    int32_t wave = 0;
    if (!source.ReadInt32(wave)) {
        message.SkipToEnd();
        return;
    }
    PillManager& pills = arena.GetPills();
    if (wave < 0 || wave >= pills.WaveCount())
        return;
    // A flower starts its wave once: a second player on it in the same tick, or the item sent
    // twice, finds it gone with the wave it started.
    Cage* flower = pills.GetFlowers() ? pills.GetFlowers()->GetFlower(wave) : nullptr;
    if (flower == nullptr || !flower->IsShowAllowed() || !flower->myShown)
        return;
    flower->PlayAnim(Cage::BURSTING, false);
    pills.StartWave(wave);
    if (!arena.HasLocalPlayer())
        return;
    Play(arena, "SFX_NEW_WAVE");
    arena.CountDownWaves();
    if (IRoundDisplay* display = arena.GetRoundDisplay())
        display->SetState(arena.GetRoundState());
    pills.AddWaveDirtyRect(wave);
}

void ApplyFruitEaten(Arena& arena, NetMemoryReader& source, GameMessage& message)
{
    uint8_t byte = 0;
    if (!source.ReadUInt8(byte)) {
        message.SkipToEnd();
        return;
    }
    const MessageTarget target = MessageTarget::Decode(byte);
    Fruit* fruit = arena.GetFruit();
    // Eaten fruit is hidden: a second eater in the same tick gets nothing.
    if (!target.IsPlayer() || arena.GetPlayer(target.mySlot) == nullptr || fruit == nullptr || !fruit->IsShowAllowed())
        return;
    if (arena.IsServerSide()) {
        if (IScorePanel* panel = arena.GetScorePanel(target.mySlot)) {
            panel->SetPoints(panel->GetScore() + fruit->GetPoints(), panel->GetTotal() + fruit->GetPoints());
            message.WriteOpcode(ArenaOpcodes::MSG_SCORE);
            NetMemoryPack& writer = message.GetWriter();
            writer.WriteUInt8(byte);
            writer.WriteInt32(panel->GetScore());
            writer.WriteInt32(panel->GetTotal());
        }
    }
    fruit->Hide();
    Play(arena, "SFX_FRUIT_EATEN");
}

void ApplyMagnet(Arena& arena, NetMemoryReader& source, GameMessage& message)
{
    int32_t index = 0;
    Vector to;
    if (!source.ReadInt32(index) || !source.ReadFloat(to.x) || !source.ReadFloat(to.y) || !source.ReadFloat(to.z)) {
        message.SkipToEnd();
        return;
    }
    if (index < 0 || index >= arena.GetPills().PelletCount() || !Thing::IsFiniteVector(to))
        return;
    Play(arena, "SFX_GUB_MAGNETIC_HIT");
    arena.GetPills().MovePellet(index, to);
}

void ApplyFruitAppears(Arena& arena)
{
    if (Fruit* fruit = arena.GetFruit())
        fruit->ForceVisible(LevelType::IsCompetitive());
    Play(arena, "SFX_FRUIT_APPEAR");
}

} // namespace

void ApplyPillMessage(Arena& arena, const uint8_t opcode, GameMessage& message)
{
    NetMemoryReader* source = message.GetSource();
    if (source == nullptr) {
        message.SkipToEnd();
        return;
    }
    switch (opcode) {
    case MSG_PELLET_EATEN:
        ApplyPelletEaten(arena, *source, message);
        break;
    case MSG_NEW_WAVE:
        ApplyNewWave(arena, *source, message);
        break;
    case MSG_FRUIT_EATEN:
        ApplyFruitEaten(arena, *source, message);
        break;
    case MSG_MAGNET:
        ApplyMagnet(arena, *source, message);
        break;
    case ArenaOpcodes::MSG_FRUIT_APPEARS:
        ApplyFruitAppears(arena);
        break;
    default:
        message.SkipToEnd();
        break;
    }
}
