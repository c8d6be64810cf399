// The pellet, wave and fruit messages as both sides of a game apply them: eating with the
// chain, painting, the magnet, a wave started by its flower, the fruit shown, eaten and scored,
// and items that name nothing or are cut short.
#include "tests/Code/Actors/ArenaFixture.h"

#include "Code/Actors/Fruit.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/PillMessages.h"
#include "Code/World/Physics.h"
#include "tests/Code/World/CarFixture.h"
#include "tests/Support/PngFiles.h"

namespace {

using ActorsTests::Apply;

// Fixture for messages applied to an arena. Its constructor puts the options and pellet images in
// place, MakeArena builds one side of the game from them, and the item helpers fill a message that
// Apply feeds to the arena as received traffic. The tests then look at the pellets, the player,
// the score panel and what the host recorded.
class PillMessagesTest : public ActorsTests::ArenaTest {
protected:
    PillMessagesTest()
    {
        myOptions.SetFloat("Pills", 2, 100.0f);
        myOptions.SetInt("Gub", 5, 9);
        std::filesystem::create_directories(myFolder.Path() / "assets/Levels/Test");
        // Both waves get an image of three white texels, and the tests count on three pellets from
        // each: indices 0 to 2 belong to wave 0 and 3 to 5 to wave 1, so index 6 is the first one
        // out of the list.
        for (const char* name : { "pills_0.png", "pills_1.png" })
            Support::WriteArgbPng(myFolder / (std::string("assets/Levels/Test/") + name), 3, 1,
                { 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF });
    }

    // Naming a local player is what makes the arena a client's; without it the arena acts as the
    // server. The side is settled before the level and player 0 are created. Files and options a
    // test needs must be in place before this call.
    std::unique_ptr<Arena> MakeArena(const bool client)
    {
        auto arena = std::make_unique<Arena>(myHost);
        if (client)
            arena->SetLocalPlayer(0);
        arena->SetVisualsEnabled(false);
        arena->CreateLevel();
        arena->CreatePlayer(0, 0, false);
        return arena;
    }

    // Writes the opcode and one i32, the start shared by the pellet, wave and magnet items.
    // Callers append whatever else the item carries.
    static void Int32Item(GameMessage& message, const uint8_t opcode, const int32_t value)
    {
        message.WriteOpcode(opcode);
        message.GetWriter().WriteInt32(value);
    }
    // An eaten pellet is its i32 index followed by the eater's slot in one byte, five bytes after
    // the opcode. The order must match what the arena reads.
    static void EatenItem(GameMessage& message, const int32_t index, const uint8_t slot)
    {
        Int32Item(message, MSG_PELLET_EATEN, index);
        message.GetWriter().WriteUInt8(slot);
    }
};

TEST_F(PillMessagesTest, AnEatenPelletGoesWithItsEatersChainAndASoundOnTheClientSide)
{
    for (const bool client : { false, true }) {
        const std::unique_ptr<Arena> arena = MakeArena(client);
        PillManager& pills = arena->GetPills();
        pills.StartWave(0);
        // Cleared after the wave has started, so that the sounds compared below come from applying
        // the message alone.
        myHost.mySounds.clear();
        GameMessage message;
        EatenItem(message, 0, 0);
        EatenItem(message, 1, 0);
        // Out of the list, and a slot past the players: nothing.
        EatenItem(message, 6, 0);
        EatenItem(message, -1, 0);
        EatenItem(message, 2, 4);
        myHost.myGameTime += 0.3;
        Apply(*arena, message);
        EXPECT_FALSE(pills.GetPellet(0)->IsShowAllowed());
        EXPECT_TRUE(pills.GetPellet(0)->myDone);
        // Three pellets less the two eaten. Pellet 2 is still there, because the item that named
        // it came with slot 4.
        EXPECT_EQ(pills.GetRemaining(), 1);
        EXPECT_EQ(arena->GetPlayer(0)->myPelletCount, 1) << "the second pellet raised the multiplier";
        EXPECT_EQ(arena->GetPlayer(0)->myMultiplier, 2);
        // One chomp for each of the two accepted items on the client and none on the server; the
        // three refused items would show up here as extra sounds.
        EXPECT_EQ(myHost.mySounds, client ? std::vector<std::string>(2, "SFX_CHOMP") : std::vector<std::string> {});
    }
}

TEST_F(PillMessagesTest, PaintAPelletLevelsPaintThePelletInsteadOfEatingIt)
{
    LevelType::Set(LevelType::PAINT_A_PELLET);
    // The level type is set both as the current type and in the written level, before MakeArena
    // creates the level from it.
    WriteLevel(0, 0, LevelType::PAINT_A_PELLET);
    // One texel gives one pellet, which is why a count of 1 below means that nothing was eaten.
    Support::WriteArgbPng(myFolder / "assets/Levels/Test/paint_a_pill_layout.png", 1, 1, { 0xFFFFFFFF });
    const std::unique_ptr<Arena> arena = MakeArena(false);
    arena->GetPills().StartWave(0);
    GameMessage message;
    // Slot 3 has no player in this arena, which holds player 0 only, yet the pellet still takes it
    // as its owner.
    EatenItem(message, 0, 3);
    Apply(*arena, message);
    EXPECT_EQ(arena->GetPills().GetPellet(0)->GetOwner(), 3);
    EXPECT_EQ(arena->GetPills().GetRemaining(), 1) << "not eaten";
}

TEST_F(PillMessagesTest, TouchingAFlowerStartsItsWaveAsARing)
{
    const std::unique_ptr<Arena> arena = MakeArena(true);
    PillManager& pills = arena->GetPills();
    pills.StartWave(0);
    ASSERT_NE(pills.GetFlowers(), nullptr);
    // The first stage of wave 0 shows the flower of wave 1.
    pills.GetFlowers()->ShowNextFlower(1, 0);
    // With two waves to go, the single accepted start must leave 1; a second acceptance would
    // leave 0.
    myHost.myWavesToGo = 2;
    myHost.mySounds.clear();
    GameMessage message;
    // Three of the four items are refused: 6 names no wave that can start, 0 is the wave already
    // running, and the last repeats the third.
    Int32Item(message, MSG_NEW_WAVE, 6);
    Int32Item(message, MSG_NEW_WAVE, 0);
    Int32Item(message, MSG_NEW_WAVE, 1);
    // A second toucher, or the item twice, finds the flower gone with its wave.
    Int32Item(message, MSG_NEW_WAVE, 1);
    Apply(*arena, message);
    EXPECT_EQ(pills.GetCurrentWave(), 1);
    // Only wave 1's three pellets count. The three of wave 0, none of them eaten, are no longer
    // part of the total.
    EXPECT_EQ(pills.GetRemaining(), 3);
    EXPECT_EQ(myHost.myWavesToGo, 1);
    EXPECT_EQ(myHost.mySounds, std::vector<std::string> { "SFX_NEW_WAVE" });
    EXPECT_EQ(myHost.myDisplayLog.back(), "state 10");
    for (int i = 3; i < 6; ++i)
        EXPECT_FALSE(pills.GetPellet(i)->myDone) << "armed for the ring " << i;
}

TEST_F(PillMessagesTest, TheFruitShownInCompetitiveLevelsAndItsPointsToTheEaterOnTheServer)
{
    // Written before the arena is made, since the fruit's type is taken from the level's
    // preferences. Type 2 is the pear whose 300 points are checked below.
    myFolder.Write("assets/Levels/Test/LevelPrefs.txt", "PREFERENCES FRUIT_TYPE\nint FRUIT_TYPE is 2\n");
    const std::unique_ptr<Arena> arena = MakeArena(false);
    ASSERT_NE(arena->GetFruit(), nullptr);
    EXPECT_FALSE(arena->GetFruit()->IsShowAllowed());
    GameMessage message;
    message.WriteOpcode(ArenaOpcodes::MSG_FRUIT_APPEARS);
    Apply(*arena, message);
    EXPECT_TRUE(arena->GetFruit()->IsShowAllowed());
    // Starting values that differ from each other and from zero show that the 300 points are added
    // to both numbers: 20 becomes 320 and 1000 becomes 1300.
    arena->GetScorePanel(0)->SetPoints(20, 1000);
    GameMessage eaten;
    eaten.WriteOpcode(MSG_FRUIT_EATEN);
    eaten.GetWriter().WriteUInt8(MessageTarget::Encode(0, -1));
    // Eaten twice: the fruit pays once.
    eaten.WriteOpcode(MSG_FRUIT_EATEN);
    eaten.GetWriter().WriteUInt8(MessageTarget::Encode(0, -1));
    GameMessage replies;
    // The third argument collects what the server writes while it applies the items, here the
    // score it sends in answer.
    Apply(*arena, eaten, &replies);
    EXPECT_FALSE(arena->GetFruit()->IsShowAllowed());
    EXPECT_EQ(arena->GetScorePanel(0)->GetScore(), 320) << "a pear is worth 300";
    EXPECT_EQ(arena->GetScorePanel(0)->GetTotal(), 1300);
    uint8_t opcode = 0;
    uint8_t target = 0;
    int32_t score = 0;
    int32_t total = 0;
    // The reply is read in the order it was written: opcode, target byte, then score and total as
    // i32. After these nothing may be left, which shows that the repeated item produced no answer.
    ASSERT_TRUE(replies.ReadOpcode(opcode));
    EXPECT_EQ(opcode, ArenaOpcodes::MSG_SCORE);
    ASSERT_TRUE(replies.GetSource()->ReadUInt8(target) && replies.GetSource()->ReadInt32(score)
        && replies.GetSource()->ReadInt32(total));
    EXPECT_EQ(target, 0);
    EXPECT_EQ(score, 320);
    EXPECT_EQ(total, 1300);
    EXPECT_FALSE(replies.ReadOpcode(opcode)) << "a second score";
}

TEST_F(PillMessagesTest, TheMagnetMovesAPelletOntoTheGround)
{
    const std::unique_ptr<Arena> arena = MakeArena(false);
    GameMessage message;
    // A magnet item is the pellet's index and then its new position as three floats.
    Int32Item(message, MSG_MAGNET, 2);
    for (const float value : { 40.0f, 30.0f, 900.0f })
        message.GetWriter().WriteFloat(value);
    Apply(*arena, message);
    const Vector p = arena->GetPills().GetPellet(2)->GetPosition();
    EXPECT_FLOAT_EQ(p.x, 40.0f);
    EXPECT_FLOAT_EQ(p.y, 30.0f);
    // The height sent is not kept: the pellet is put down on the ground below 900, while x and y
    // stay exactly as sent.
    EXPECT_LT(p.z, 900.0f);
}

TEST_F(PillMessagesTest, AnItemCutShortDropsTheRestOfTheMessage)
{
    const std::unique_ptr<Arena> arena = MakeArena(false);
    arena->GetPills().StartWave(0);
    GameMessage message;
    message.WriteOpcode(MSG_PELLET_EATEN);
    // One byte where the index alone needs four, so the item cannot be read and no pellet may go.
    message.GetWriter().WriteUInt8(1);
    Apply(*arena, message);
    EXPECT_EQ(arena->GetPills().GetRemaining(), 3);
}

// Both players touch the pellet in the server's tick, before its message takes it away: the first
// in slot order eats it and gets its point, and the count goes down by one.
TEST_F(PillMessagesTest, TwoPlayersOnOnePelletInOneTickEatItOnce)
{
    myOptions.SetFloat("PhysicsConsts_Sizes", 3, 5.0f);
    const WorldTests::RoundStateScope playing(RoundStateValue::PLAYING);
    const std::unique_ptr<Arena> arena = MakeArena(false);
    arena->CreatePlayer(1, 0, false);
    PillManager& pills = arena->GetPills();
    pills.StartWave(0);
    Pill& pellet = *pills.GetPellet(0);
    pellet.ForceVisible(true);
    for (const int32_t slot : { 0, 1 }) {
        Gub& player = *arena->GetPlayer(slot);
        // The player and its physics body hold separate positions. Both are set, so that the touch
        // is found whichever of them is used.
        player.SetPosition(pellet.GetPosition());
        player.GetBody().myPosition = pellet.GetPosition();
    }
    // Applying the first tick's message takes the pellet away. The second tick, with both players
    // still on the spot, would reveal a further point or a second decrement.
    for (int tick = 0; tick < 2; ++tick) {
        GameMessage message;
        arena->Simulate(uint8_t(126), message);
        Apply(*arena, message);
    }
    EXPECT_EQ(arena->RoundPoints()[0], 1);
    EXPECT_EQ(arena->RoundPoints()[1], 0);
    EXPECT_EQ(pills.GetRemaining(), 2);
}

} // namespace
