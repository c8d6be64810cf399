// The player character: the quantiser, keys and sticks into the input record, the slots this
// machine has controls for, both records byte for byte, the ghost contacts, the choice of
// character and the billboards.
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Actors/PlayerArena.h"
#include "Code/Actors/PlayerHost.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "tests/Code/World/CarFixture.h"
#include "tools/InstallGen/SoundTags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>

using namespace WorldTests;

namespace {

// Drives single players through whole simulation steps and compares the bytes they write, and the
// state they keep, with literal expectations. A fake host supplies keys, sticks, names and sound
// numbers, while a fake arena supplies ghosts and logs what the player does to them. The usual
// path is to set up the fakes and options, place a player in a slot, call Simulate or
// ApplyMessage, then read the message or the body. Host, options, level type and round state are
// shared by everything in a test, so loops over cases set or clear them again before the next
// step.
constexpr int32_t UP = 38;
constexpr int32_t DOWN = 40;
constexpr int32_t LEFT = 37;
constexpr int32_t RIGHT = 39;
// The player's share of the contact distance: with the ghosts' 12 from GhostAt, the two touch
// below 20.
constexpr float ITEM = 8.0f;
// The order matters: a drawn number r, a launched session's slot and the character option all
// index this table from 0, while CharacterFolder counts from 1.
const char* const FOLDERS[] = { "Gubbo", "Gubbina", "Gub_Jnr", "ProfessorGub", "BabyGub" };

// The game as a test lays it out: keys, sticks, controls, names and sound tags.
class FakeHost : public IPlayerHost {
public:
    // Registers itself as the current host and keeps the one it replaced. myPrevious is declared
    // last, so the names, sounds and other members are already built when the registration
    // happens.
    FakeHost() : myPrevious(SetPlayerHost(this))
    {
        // All four slots start with the arrow keys and no controller (-1), so a test about slots
        // sees movement for whichever valid slot is asked for.
        for (PlayerControls& controls : myControls)
            controls = { UP, DOWN, LEFT, RIGHT, -1 };
    }
    // Puts the earlier host back, so no later test reaches a destroyed fake.
    ~FakeHost() override { SetPlayerHost(myPrevious); }

    bool HasLaunchArguments() const override { return myLaunched; }
    int16_t GetPlayMode() const override { return myPlayMode; }
    int32_t GetFirstLocalPlayer() const override { return myFirstLocal; }
    bool HasServerArena() const override { return myServerArena; }
    // An index outside 0 to 3 throws from at(), so a player that asks for controls it does not
    // have fails its test instead of reading stray memory.
    PlayerControls GetControls(const int32_t slot) const override { return myControls.at(static_cast<size_t>(slot)); }
    // A released key reads 1 and not 0. A caller that took any non-zero state as held would see
    // all four directions down, and they would cancel out even with one key pressed.
    int32_t GetKeyState(const uint8_t key) const override { return myKeys.count(key) ? KEY_DOWN : 1; }
    bool ReadStick(const int32_t controller, float& x, float& y) override
    {
        // A stick that is not there leaves whatever the caller held.
        if (controller != myStickController) {
            // 0.95 lies past the 0.9 at which a stick counts, so a player that ignored the false
            // return would move diagonally instead of standing still.
            x = y = 0.95f;
            return false;
        }
        x = myStickX;
        y = myStickY;
        return true;
    }
    std::string GetCharacterName(const int32_t slot) const override { return myNames.at(static_cast<size_t>(slot)); }
    void SetCharacterName(const int32_t slot, const std::string& name) override { myNames.at(static_cast<size_t>(slot)) = name; }
    bool IsLastCharacterUnlocked() const override { return myUnlocked; }
    std::string CharacterFolder(const int32_t position) const override
    {
        // Position 0 is the computer player, as in the game's table.
        return position >= 1 && position <= 5 ? FOLDERS[position - 1] : "CPU";
    }
    // Remembers the tag before looking it up, so a test can list what was asked for even when the
    // answer is -1. The method is const, which is why the set is mutable.
    int32_t GetSoundId(const std::string& tag) const override
    {
        myAskedTags.insert(tag);
        const auto found = mySounds.find(tag);
        return found == mySounds.end() ? -1 : found->second;
    }
    void SetGameState(const int16_t state) override { myStates.push_back(state); }

    bool myLaunched = false;
    int16_t myPlayMode = 0;
    int32_t myFirstLocal = 0;
    bool myServerArena = true;
    std::array<PlayerControls, 4> myControls;
    std::set<uint8_t> myKeys;
    int32_t myStickController = -99;
    float myStickX = 0.0f;
    float myStickY = 0.0f;
    std::array<std::string, 4> myNames;
    bool myUnlocked = true;
    std::map<std::string, int32_t> mySounds = { { "SFX_GHOST_HIT", 21 }, { "SFX_GUB_EATS_GHOST", 22 },
        { "SFX_ZANWICK_GETS_GUB", 23 }, { "SFX_ZANWICK_LAUGHS", 24 } };
    mutable std::set<std::string> myAskedTags;
    std::vector<int16_t> myStates;

private:
    // Keep this the last member: its initialiser registers the host, and members are built in the
    // order they are declared.
    IPlayerHost* myPrevious;
};

// Holds ghosts as plain values and logs calls. Setting a phase adds an index and phase pair to the
// log but leaves the ghost itself as it was, so a second step would meet the same ghost again.
class GhostArena : public IPlayerArena {
public:
    int32_t GetGhostCount() const override { return static_cast<int32_t>(myGhosts.size()); }
    // Returns true whatever the ghost's state; absence is told through the contact's own present
    // flag, which the player has to check for itself.
    bool GetGhost(const int32_t index, GhostContact& ghost) const override
    {
        ghost = myGhosts.at(static_cast<size_t>(index));
        return true;
    }
    void SetGhostPhase(const int32_t index, const int32_t phase) override { myPhases.push_back({ index, phase }); }
    Gub* GetFirstPlayer() override { return myFirst; }
    void HideScorePanel(const int32_t slot) override { myHiddenPanels.push_back(slot); }

    std::vector<GhostContact> myGhosts;
    std::vector<std::pair<int32_t, int32_t>> myPhases;
    std::vector<int32_t> myHiddenPanels;
    Gub* myFirst = nullptr;
};

// Fixes the options the expectations rest on and gives each test a fresh host. The scoped members
// undo their settings on destruction, but the level type has no such scope here and is saved and
// restored by hand.
class GubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        myOptions.SetFloat("PhysicsConsts_Sizes", 1, ITEM);
        myOptions.SetBool("PhysicsConsts_Sizes", 14, false);
        myOptions.SetBool("Car", 3, false);
        myOptions.SetBool("Gub", 10, true);
        myOptions.SetBool("Gub", 13, false);
        myOptions.SetBool("Gub", 23, false);
        myOptions.SetInt("Gub", 5, 9);
        // The factor on a stunned player's velocity: a speed of 10 along y becomes -5 in the
        // contact cases.
        myOptions.SetFloat("Gub", 9, -0.5f);
        // The three awards differ, so the points in a message show which kind of ghost was
        // counted: 200 for kind 0, 5000 for the wizard on its level, 400 for another.
        myOptions.SetInt("Gub", 17, 200);
        myOptions.SetInt("Gub", 18, 5000);
        myOptions.SetInt("Gub", 19, 400);
        // Read before Set overwrites it, or TearDown would have nothing to restore.
        myLevelType = LevelType::Get();
        LevelType::Set(LevelType::TIMED);
    }
    void TearDown() override { LevelType::Set(myLevelType); }

    // The input record a client step writes for the player in slot.
    std::vector<uint8_t> InputRecord(Gub& gub)
    {
        GameMessage message;
        // The step does two things the tests use: it writes the record into the message, and it
        // stores the same direction and steering mode in the player's body.
        gub.Simulate(MSG_INPUT, message);
        return WrittenBytes(message);
    }
    // Builds the same layout by hand: one mode byte and three floats, 13 bytes in all.
    static std::vector<uint8_t> Input(const uint8_t mode, const Vector& v) { return Bytes().U8(mode).Vec(v).Get(); }

    OptionScope myOptions;
    RoundStateScope myRound { RoundStateValue::PLAYING };
    LevelBoxScope myLevel { 0.0f };
    FakeHost myHost;
    int myLevelType = 0;
};

// Compares a record field by field, with a tolerance for the floats because the diagonals are
// rounded.
void ExpectInput(const std::vector<uint8_t>& actual, const uint8_t mode, const Vector& v, const std::string& what)
{
    // A failed ASSERT leaves this helper only, which keeps the reads below within the record; the
    // calling test goes on with its next case.
    ASSERT_EQ(actual.size(), static_cast<size_t>(Gub::INPUT_RECORD_SIZE)) << what;
    EXPECT_EQ(actual[0], mode) << what;
    float f[3];
    // The floats start at byte 1, which is not aligned for a float, so they are copied out and not
    // read through a cast pointer.
    std::memcpy(f, actual.data() + 1, sizeof(f));
    EXPECT_NEAR(f[0], v.x, 1e-4f) << what;
    EXPECT_NEAR(f[1], v.y, 1e-4f) << what;
    EXPECT_NEAR(f[2], v.z, 1e-4f) << what;
}

TEST_F(GubTest, EveryDirectionBecomesOneOfEightAndZeroStaysZero)
{
    // Half the square root of two: diagonals come out with length 1 like the straight directions,
    // so moving diagonally is not faster.
    const float h = 0.70710678f;
    const struct {
        float x, y;
        Vector expected;
    } cases[] = {
        { 0, 0, { 0, 0, 0 } }, { -1, 0, { -1, 0, 0 } }, { -1, 1, { -h, h, 0 } }, { 1, 0, { 1, 0, 0 } },
        { 0, 1, { 0, 1, 0 } }, { 0, -1, { 0, -1, 0 } }, { 1, -1, { h, -h, 0 } }, { -1, -1, { -h, -h, 0 } },
        // 16.7 degrees from +y rounds to +y, 26.6 degrees to the diagonal.
        { 0.3f, 1, { 0, 1, 0 } }, { 0.5f, 1, { h, h, 0 } },
        // Just short of a full turn wraps back to the first sector.
        { -1e-6f, 1, { 0, 1, 0 } }, { -1, -1e-6f, { -1, 0, 0 } },
    };
    // The tolerance is finer than the one for records because the result is taken directly. The
    // zero pair has no angle and has to come back as zero, not as the first sector.
    for (const auto& c : cases)
        ExpectNear(Gub::QuantiseDirection(c.x, c.y), c.expected, 1e-6f);
}

// Direct steering sends the pair (x, y) as (y, -x). Up is (0, -1) and becomes (-1, 0); right is
// (1, 0) and becomes (0, -1). Opposite keys cancel to zero.
TEST_F(GubTest, KeysTurnAQuarterInDirectSteeringAndGoIntoTheInputRecord)
{
    const float h = 0.70710678f;
    const struct {
        std::set<uint8_t> keys;
        Vector expected;
    } cases[] = {
        { { UP }, { -1, 0, 0 } }, { { DOWN }, { 1, 0, 0 } }, { { LEFT }, { 0, 1, 0 } }, { { RIGHT }, { 0, -1, 0 } },
        { { UP, LEFT }, { -h, h, 0 } }, { { DOWN, RIGHT }, { h, -h, 0 } }, { { UP, DOWN }, { 0, 0, 0 } }, { {}, { 0, 0, 0 } },
    };
    // One player serves all cases, so a direction left over from an earlier step would show up in
    // the next, above all in the last two, which expect zero.
    Gub gub;
    gub.PlaceAtStart(0);
    for (const auto& c : cases) {
        myHost.myKeys = c.keys;
        ExpectInput(InputRecord(gub), 0, c.expected, std::to_string(c.keys.size()));
        // The body and the player's own copy must hold what was sent, or the local step would
        // differ from what the other side simulates.
        ExpectNear(gub.GetBody().myInput, c.expected, 1e-6f);
        ExpectNear(gub.myInputDir, c.expected, 1e-6f);
        EXPECT_EQ(gub.GetBody().mySteeringMode, 0);
    }
    // Rotational steering keeps the pair: up drives, (0, -1).
    PhysicsSizes::SetRotationalSteering(true);
    // The same key now gives (0, -1) without the quarter turn, and the mode byte 1 tells the
    // receiver how to read it.
    myHost.myKeys = { UP };
    ExpectInput(InputRecord(gub), 1, { 0, -1, 0 }, "rotational");
    EXPECT_EQ(gub.GetBody().mySteeringMode, 1);
    // The mode was set through a static call and not on this player, so it is put back before the
    // test ends.
    PhysicsSizes::SetRotationalSteering(false);
}

// The limit is inclusive on both sides: 0.9 counts and 0.89 does not. A stick's positive y means
// up, the opposite sign to the pair the keys make, so (0, 0.9) gives the same (-1, 0) as the up
// key.
TEST_F(GubTest, AStickCountsFromPointNineAndAMissingOneReadsCentred)
{
    const struct {
        int32_t device;
        float x, y;
        Vector expected;
    } cases[] = {
        { 1, 0.9f, 0, { 0, -1, 0 } }, { 1, 0.89f, 0, { 0, 0, 0 } }, { 1, -0.9f, 0, { 0, 1, 0 } },
        { 1, -0.89f, 0, { 0, 0, 0 } }, { 1, 0, 0.9f, { -1, 0, 0 } }, { 1, 0, -0.9f, { 1, 0, 0 } },
        { 1, 0, 0.89f, { 0, 0, 0 } }, { 1, -1, 1, { -0.70710678f, 0.70710678f, 0 } },
        // Controller 1 names no device here.
        { 7, 1, 1, { 0, 0, 0 } },
    };
    Gub gub;
    gub.PlaceAtStart(2);
    myHost.myControls[2].myController = 1;
    // Up stays held throughout while the centred cases expect zero: a slot with a controller
    // ignores its keys, and does not fall back to them when the device is missing.
    myHost.myKeys = { UP };
    for (const auto& c : cases) {
        myHost.myStickController = c.device;
        myHost.myStickX = c.x;
        myHost.myStickY = c.y;
        ExpectInput(InputRecord(gub), 0, c.expected, std::to_string(c.x) + "," + std::to_string(c.y));
    }
}

TEST_F(GubTest, KeyCodesOutsideTheTableReadReleased)
{
    Gub gub;
    gub.PlaceAtStart(0);
    // The low bytes of 256 and -1 are down; the codes themselves are no keys.
    myHost.myKeys = { 0, 255 };
    for (const int32_t code : { 256, -1, 511, 1000000 }) {
        myHost.myControls[0] = { code, code, code, code, -1 };
        ExpectInput(InputRecord(gub), 0, { 0, 0, 0 }, std::to_string(code));
    }
    // 255 is the largest code a uint8_t can hold and still counts as a key. Just up is bound to a
    // held code here, so the result is a clear (-1, 0, 0).
    myHost.myControls[0] = { 255, 1, 2, 3, -1 };
    ExpectInput(InputRecord(gub), 0, { -1, 0, 0 }, "255");
}

// In play mode 2 without a server arena the controls' index is the slot less the first local one:
// 3 - 2 gives 1, which moves; 1 - 2 gives -1 and 1 - (-3) gives 4, which both lie outside 0 to 3
// and give zero.
TEST_F(GubTest, OnlySlotsThisMachineHasControlsForGiveInput)
{
    const struct {
        int16_t playMode;
        bool serverArena;
        int32_t firstLocal;
        int32_t slot;
        bool moves;
    } cases[] = {
        { 2, false, 2, 3, true }, { 2, false, 2, 2, true }, { 2, false, 2, 1, false }, { 2, false, -3, 1, false },
        // A host and a game on one machine use the slot itself.
        { 2, true, 2, 1, true }, { 1, false, 2, 1, true }, { 1, false, 0, 4, false }, { 1, false, 0, 255, false },
    };
    myHost.myKeys = { UP };
    for (const auto& c : cases) {
        myHost.myPlayMode = c.playMode;
        myHost.myServerArena = c.serverArena;
        myHost.myFirstLocal = c.firstLocal;
        Gub gub;
        // The slot has to be set before the step, since it decides whether any controls are looked
        // up.
        gub.PlaceAtStart(c.slot);
        const std::string what = std::to_string(c.slot) + " less " + std::to_string(c.firstLocal);
        // A slot without controls still writes a full record with a zero direction.
        ExpectInput(InputRecord(gub), 0, c.moves ? Vector(-1, 0, 0) : Vector::ZERO, what);
    }
}

TEST_F(GubTest, ComputerPlayersAndOtherStatesReadNoKeys)
{
    myHost.myKeys = { UP };
    Gub gub;
    gub.PlaceAtStart(0);
    // Up is held all the while, so a zero direction means that the keys were not read.
    gub.GetBody().myHuman = 0;
    ExpectInput(InputRecord(gub), 0, { 0, 0, 0 }, "computer");
    gub.GetBody().myHuman = 1;
    // This option outweighs the body's own human flag, which was just set back to 1.
    myOptions.SetBool("Gub", 23, true);
    ExpectInput(InputRecord(gub), 0, { 0, 0, 0 }, "all computer");
    myOptions.SetBool("Gub", 23, false);
    // A human also run through the computer's decision keeps its keys.
    myOptions.SetBool("Gub", 13, true);
    ExpectInput(InputRecord(gub), 0, { -1, 0, 0 }, "debug decision");
    for (const int32_t state : { 7, 9, 11, 12 }) {
        myRound.Set(state);
        // Outside play there is no record at all, unlike the computer player's record with zeros
        // in it.
        EXPECT_TRUE(InputRecord(gub).empty()) << state;
    }
}

// The 49 bytes are 1 for the multiplier, 12 for the position, 16 for four more floats, 12 for the
// velocity, 1 for the animation, 4 for a float and 3 single bytes.
TEST_F(GubTest, TheStateRecordIsTheMultiplierThenTheThingsAndTheCars)
{
    Gub gub;
    gub.PlaceAtStart(1);
    // Does not fit the single byte it is sent in: 0x105 leaves as 0x05, its low eight bits.
    gub.myMultiplier = 0x105;
    PhysicsBody& body = gub.GetBody();
    body.myPosition = Vector(10, 20, 30);
    body.myVelocity = Vector(1, 2, 3);
    body.myAnimState = PhysicsBody::ANIM_IDLE;
    GameMessage message;
    gub.Simulate(MSG_STATE, message);
    const std::vector<uint8_t> bytes = WrittenBytes(message);
    // Must stop the test on failure, because the ranges below are cut at fixed offsets.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(Gub::STATE_RECORD_SIZE));
    EXPECT_EQ(Gub::STATE_RECORD_SIZE, 49);
    EXPECT_EQ(bytes[0], 0x05);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1, bytes.begin() + 13), Bytes().Vec({ 10, 20, 30 }).Get());
    // Starts at 29, after 1 + 12 + 16 bytes. The four floats from 13 to 28 are not compared here.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 29, bytes.end()),
        Bytes().Vec({ 1, 2, 3 }).U8(10).F32(1.0f).U8(0).U8(255).U8(255).Get());

    // The round's end turns the body to the front.
    gub.myRoundEndPose = 1;
    GameMessage again;
    // A second message is used so the pose is checked on a step of its own, after the bytes of the
    // first were compared.
    gub.Simulate(MSG_STATE, again);
    EXPECT_EQ(body.myFaceFront, 1);
}

// Feeds hand-made records to ApplyMessage, first a whole state record on both sides, then inputs
// that are valid, out of range, not a number or cut short.
TEST_F(GubTest, OnlyTheClientTakesTheMultiplierAndInputsArePlainSticks)
{
    PickupArena arena;
    for (const bool serverSide : { false, true }) {
        arena.myServerSide = serverSide;
        Gub gub;
        gub.myArena = &arena;
        const std::vector<uint8_t> state = Bytes().U8(7).Vec({ 1, 2, 3 }).F32(1).F32(0).F32(0).F32(0)
            .Vec({ 0, 0, 0 }).U8(0).F32(1).U8(0).U8(255).U8(255).Get();
        NetMemoryReader reader(state.data(), static_cast<int32_t>(state.size()));
        GameMessage message(&reader);
        gub.ApplyMessage(MSG_STATE, message);
        // Both sides must use up the whole record. A server that skipped the multiplier without
        // reading its byte would shift the fields after it.
        EXPECT_TRUE(reader.AtEnd());
        // A new player starts with multiplier 1, which a server keeps whatever the record says.
        EXPECT_EQ(gub.myMultiplier, serverSide ? 1 : 7);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        std::vector<uint8_t> bytes;
        uint8_t mode;
        Vector input;
        Vector previous;
    } cases[] = {
        { Input(1, { -1, 0, 0 }), 1, { -1, 0, 0 }, { 0.5f, 0.5f, 0 } },
        { Input(0, { 0.7f, -0.7f, 0 }), 0, { 0.7f, -0.7f, 0 }, { 0.5f, 0.5f, 0 } },
        // Out of a stick's reach or not a number: clamped, or the last input kept.
        { Input(9, { 1e30f, -5, 0.5f }), 1, { 1, -1, 0.5f }, { 0.5f, 0.5f, 0 } },
        { Input(0, { nan, 0, 0 }), 0, { 0.5f, 0.5f, 0 }, { 0.5f, 0.5f, 0 } },
    };
    // The old input moves to myPreviousInput in all four cases, even when a NaN leaves the current
    // input unchanged. A mode of 9 is stored as 1, and a received direction is not rounded to one
    // of eight: (0.7, -0.7) stays as sent.
    for (const auto& c : cases) {
        Gub gub;
        gub.GetBody().myInput = Vector(0.5f, 0.5f, 0);
        // Starts at 1 so the two cases that send mode 0 prove it was written.
        gub.GetBody().mySteeringMode = 1;
        NetMemoryReader reader(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        GameMessage message(&reader);
        gub.ApplyMessage(MSG_INPUT, message);
        EXPECT_EQ(gub.GetBody().mySteeringMode, c.mode);
        EXPECT_EQ(gub.GetBody().myInput, c.input);
        EXPECT_EQ(gub.GetBody().myPreviousInput, c.previous);
    }
    // Short records change nothing and drop the rest of the message.
    const std::vector<uint8_t> whole = Input(1, { -1, 0, 0 });
    // Tries the 13 lengths from 0 to 12. From length 1 on the mode byte is readable, yet the mode
    // must stay 0: nothing may be stored until the whole record has been read.
    for (size_t length = 0; length < whole.size(); ++length) {
        Gub gub;
        gub.GetBody().myInput = Vector(0.5f, 0.5f, 0);
        const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        NetMemoryReader reader(bytes.data(), static_cast<int32_t>(bytes.size()));
        GameMessage message(&reader);
        gub.ApplyMessage(MSG_INPUT, message);
        EXPECT_TRUE(reader.AtEnd()) << length;
        EXPECT_EQ(gub.GetBody().myInput, Vector(0.5f, 0.5f, 0)) << length;
        EXPECT_EQ(gub.GetBody().mySteeringMode, 0) << length;
    }
}

// The defaults describe a ghost that can be touched: present and in phase 2. A ghost in phase 1 or
// one not present is passed over.
GhostContact GhostAt(const Vector& at, const int32_t kind = 1, const int32_t phase = 2, const bool present = true)
{
    return { present, phase, kind, at, 12.0f };
}

// Contacts are judged in the arena's order, and the first ghost that qualifies ends the search.
// What follows from it is appended to the message after the state record.
TEST_F(GubTest, TheFirstGhostTouchedDecidesTheContact)
{
    // The player (slot 1) at (100, 100, 0); a ghost reaches 12 + 8.
    const Vector near(100, 110, 0);
    // Exactly 20 away, the sum of both reaches, which is not yet a contact; the near ghost is 10
    // away.
    const Vector edge(100, 120, 0);
    struct Case {
        const char* what;
        int32_t powerUp;
        int levelType;
        std::vector<GhostContact> ghosts;
        std::vector<uint8_t> items;
        std::vector<std::pair<int32_t, int32_t>> phases;
        float velocityY;
    };
    // Power-up 6 eats, and -1 and 0 do not. In the third case three ghosts fail in turn, by
    // distance, phase and presence, so the phase change names index 3. In the fourth the velocity
    // turns from 10 to 10 * -0.5 = -5.
    const Case cases[] = {
        { "eaten drone", 6, LevelType::TIMED, { GhostAt(near, 0), GhostAt(near, 1) },
            Bytes().U8(MSG_AWARD_POINTS).U8(1).I16(200).U8(MSG_SOUND).U8(22).Get(), { { 0, 4 } }, 10 },
        { "eaten wizard on its level", 6, LevelType::WIZARD, { GhostAt(near, 11) },
            Bytes().U8(MSG_AWARD_POINTS).U8(1).I16(5000).U8(MSG_SOUND).U8(22).Get(), { { 0, 3 } }, 10 },
        { "eaten other after skipped ones", 6, LevelType::TIMED,
            { GhostAt(edge, 0), GhostAt(near, 0, 1), GhostAt(near, 0, 2, false), GhostAt(near, 3) },
            Bytes().U8(MSG_AWARD_POINTS).U8(1).I16(400).U8(MSG_SOUND).U8(22).Get(), { { 3, 4 } }, 10 },
        { "hit by a ghost", -1, LevelType::TIMED, { GhostAt(near, 2), GhostAt(near, 11) },
            Bytes().U8(MSG_STUNNED).U8(1).U8(MSG_SOUND).U8(21).Get(), {}, -5 },
        { "caught by the wizard", 0, LevelType::WIZARD, { GhostAt(near, 11) },
            Bytes().U8(MSG_SOUND).U8(23).U8(MSG_SOUND).U8(24).Get(), {}, 10 },
        { "nobody in reach", 6, LevelType::TIMED, { GhostAt(edge, 0) }, {}, {}, 10 },
    };
    for (const Case& c : cases) {
        LevelType::Set(c.levelType);
        GhostArena arena;
        arena.myGhosts = c.ghosts;
        // A player other than the one touched, which shows that the wizard's catch marks and
        // reverses the arena's first player and leaves the touched one's velocity alone.
        Gub first;
        first.GetBody().myVelocity = Vector(1, 2, 3);
        arena.myFirst = &first;
        Gub gub;
        gub.SetPlayerArena(&arena);
        gub.PlaceAtStart(1);
        gub.myPowerUp = c.powerUp;
        gub.GetBody().myPosition = Vector(100, 100, 0);
        gub.GetBody().myVelocity = Vector(0, 10, 0);
        // The host outlives the cases, so its log is emptied here, whereas the arena's logs start
        // empty with each new arena.
        myHost.myStates.clear();
        GameMessage message;
        gub.Simulate(MSG_STATE, message);
        const std::vector<uint8_t> bytes = WrittenBytes(message);
        // The item list is cut at byte 49, so a shorter message has to end the test first.
        ASSERT_GE(bytes.size(), 49u) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 49, bytes.end()), c.items) << c.what;
        EXPECT_EQ(arena.myPhases, c.phases) << c.what;
        EXPECT_EQ(gub.GetBody().myVelocity.y, c.velocityY) << c.what;
        // Chosen by the case's label: a change to that text in the table must be made here too, or
        // the wizard's case is checked against the wrong expectations.
        const bool caught = std::string(c.what) == "caught by the wizard";
        EXPECT_EQ(first.GetBody().myCaught, caught ? 1 : 0) << c.what;
        EXPECT_EQ(first.GetBody().myVelocity, caught ? Vector(-1, -2, -3) : Vector(1, 2, 3)) << c.what;
        EXPECT_EQ(myHost.myStates, caught ? std::vector<int16_t> { 11 } : std::vector<int16_t> {}) << c.what;
    }
}

// Keeps a ghost right on top of the player and switches one obstacle on and off at a time:
// stunned, recovering, hidden, then a lost life.
TEST_F(GubTest, StunnedRecoveringAndAbsentPlayersMeetNoGhostAndMissingTagsAreNotSent)
{
    GhostArena arena;
    arena.myGhosts = { GhostAt(Vector(100, 100, 0), 1) };
    // Runs one step and returns what follows the 49-byte state record, which is empty when there
    // was no contact.
    const auto items = [&](Gub& gub) {
        GameMessage message;
        gub.Simulate(MSG_STATE, message);
        const std::vector<uint8_t> bytes = WrittenBytes(message);
        return std::vector<uint8_t>(bytes.begin() + 49, bytes.end());
    };
    Gub gub;
    gub.SetPlayerArena(&arena);
    gub.GetBody().myPosition = Vector(100, 100, 0);
    gub.GetBody().myStunned = 1;
    EXPECT_TRUE(items(gub).empty());
    gub.GetBody().myStunned = 0;
    gub.SetRecovering(true);
    EXPECT_TRUE(items(gub).empty());
    // Recovering also hides the player, and ending it shows the player again.
    EXPECT_FALSE(gub.IsVisible());
    gub.SetRecovering(false);
    EXPECT_TRUE(gub.IsVisible());
    gub.ForceVisible(false);
    EXPECT_TRUE(items(gub).empty());
    gub.ForceVisible(true);
    myRound.Set(RoundStateValue::LIFE_LOST);
    EXPECT_TRUE(items(gub).empty());
    myRound.Set(RoundStateValue::PLAYING);
    myHost.mySounds.clear();
    // With all obstacles gone the same ghost hits, so the empty results before came from the
    // obstacles. The tag now looks up as -1 and its sound item is left out, while the stun is
    // still sent. The slot byte is 255 because the player was never placed.
    EXPECT_EQ(items(gub), Bytes().U8(MSG_STUNNED).U8(255).Get());
}

TEST_F(GubTest, EverySoundTagAPlayerPlaysIsInTheInstallation)
{
    std::set<std::string> installed;
    for (const InstallGen::SoundTag& tag : InstallGen::SoundTags())
        installed.insert(tag.myTag);
    // The six pairs of power-up and ghost kind cover eating, being hit and the wizard's catch.
    // This arena has no first player, so GetFirstPlayer returns null here.
    for (const int32_t powerUp : { 6, -1 }) {
        for (const int32_t kind : { 0, 11, 2 }) {
            GhostArena arena;
            arena.myGhosts = { GhostAt(Vector::ZERO, kind) };
            Gub gub;
            gub.SetPlayerArena(&arena);
            gub.myPowerUp = powerUp;
            gub.GetBody().myPosition = Vector::ZERO;
            GameMessage message;
            gub.Simulate(MSG_STATE, message);
        }
    }
    // Without this count the loop below would pass on an empty set and prove nothing.
    EXPECT_EQ(myHost.myAskedTags.size(), 4u);
    for (const std::string& tag : myHost.myAskedTags)
        EXPECT_TRUE(installed.count(tag)) << tag;
}

// With the last character locked, four names remain for the four slots, which leaves the draw the
// least room.
TEST_F(GubTest, DrawnCharactersNeverRepeatAnEarlierSlotAndTheLastNeedsUnlocking)
{
    for (const bool unlocked : { true, false }) {
        myHost.myUnlocked = unlocked;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            // Fixes the random sequence, so a failure can be repeated from the seed it prints.
            Maths::CSRand(seed);
            myHost.myNames = { "RANDOM", "CPU", "RANDOM", "EMPTY" };
            std::set<std::string> names;
            // Slots go in rising order because a choice is stored in the host, where the choices
            // for later slots can see it.
            for (int32_t slot = 0; slot < 4; ++slot) {
                Gub gub;
                gub.ChooseCharacter(slot, true);
                const std::string name = myHost.myNames[static_cast<size_t>(slot)];
                EXPECT_EQ(gub.myModelPath, "assets/Characters/" + name);
                // insert reports false for a name already in the set, which catches a repeat.
                EXPECT_TRUE(names.insert(name).second) << seed << " " << name;
                EXPECT_TRUE(unlocked || name != "BabyGub") << seed;
            }
        }
    }
}

TEST_F(GubTest, TheDrawnNumberNamesTheCharacterOneFurtherInTheTable)
{
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Maths::CSRand(seed);
        const int32_t r = RandomBelow(5);
        // Seeds again with the same value, so ChooseCharacter draws the number r that was just
        // taken. Slot 0 has no earlier slot to clash with and the last character is unlocked, so
        // the first draw stands.
        Maths::CSRand(seed);
        myHost.myNames = { "RANDOM", "", "", "" };
        Gub gub;
        gub.ChooseCharacter(0, true);
        // r counts from 0, while the host's table has the computer player at 0: drawing 2 means
        // position 3, which is FOLDERS[2].
        EXPECT_EQ(myHost.myNames[0], FOLDERS[r]) << seed;
    }
    // A chosen character stays; without visuals nothing is drawn or set.
    myHost.myNames = { "Gubbina", "RANDOM", "", "" };
    Gub chosen;
    chosen.ChooseCharacter(0, true);
    EXPECT_EQ(chosen.myModelPath, "assets/Characters/Gubbina");
    Gub server;
    // The slot is still taken over, as the index below shows, but the name stays undrawn and the
    // model path empty.
    server.ChooseCharacter(1, false);
    EXPECT_EQ(myHost.myNames[1], "RANDOM");
    EXPECT_EQ(server.myModelPath, "");
    EXPECT_EQ(server.GetPlayerIndex(), 1);
}

// Option -1 takes the slot's own character, so slot 3 gives FOLDERS[3]; option 4 gives FOLDERS[4]
// whatever the slot. Option 9 is past the table and leaves the bare directory as the path.
TEST_F(GubTest, ALaunchedSessionTakesTheOptionsCharacterOrTheSlots)
{
    myHost.myLaunched = true;
    const struct {
        int32_t option;
        int32_t slot;
        const char* folder;
    } cases[] = { { -1, 0, "Gubbo" }, { -1, 3, "ProfessorGub" }, { 4, 1, "BabyGub" }, { 1, 2, "Gubbina" }, { 9, 0, "" } };
    for (const auto& c : cases) {
        myOptions.SetInt("Gub", 7, c.option);
        Gub gub;
        gub.ChooseCharacter(c.slot, true);
        EXPECT_EQ(gub.myModelPath, std::string("assets/Characters/") + c.folder);
        // The stored name follows the slot even when the option picked another model.
        EXPECT_EQ(myHost.myNames[static_cast<size_t>(c.slot)], FOLDERS[c.slot]);
    }
}

// The option is limited to 10 at the top, so 500 behaves like 10, and anything below 2 gives no
// billboards at all.
TEST_F(GubTest, BillboardsRunFromTwoToTheHighestMultiplier)
{
    EXPECT_EQ(Gub::BillboardTexture(2), "assets/Billboards/x2.tga");
    EXPECT_EQ(Gub::BillboardTexture(9), "assets/Billboards/x9.tga");
    EXPECT_EQ(Gub::BillboardTexture(10), "assets/Billboards/x10.tga");
    const struct {
        int highest;
        int last;
    } cases[] = { { 9, 9 }, { 1, -1 }, { 0, -1 }, { -4, -1 }, { 10, 10 }, { 500, 10 } };
    for (const auto& c : cases) {
        // Set before the player is built, and a new player is made for each value.
        myOptions.SetInt("Gub", 5, c.highest);
        Gub gub;
        EXPECT_EQ(gub.GetMultiplierBillboard(0), nullptr);
        EXPECT_EQ(gub.GetMultiplierBillboard(1), nullptr);
        // Goes one past the highest possible billboard, so asking for 11 must give null and not
        // read beyond the end.
        for (int32_t i = 2; i <= 11; ++i) {
            Thing* const billboard = gub.GetMultiplierBillboard(i);
            // A last of -1 is below any i, so the same comparison expects null throughout.
            EXPECT_EQ(billboard != nullptr, i <= c.last) << c.highest << " " << i;
            if (billboard) {
                EXPECT_EQ(billboard->myModelPath, Gub::BillboardTexture(i));
                EXPECT_TRUE(billboard->myIsSprite);
                EXPECT_FALSE(billboard->IsShowAllowed());
            }
        }
        EXPECT_EQ(gub.GetDebugTarget().myModelPath, "assets/Billboards/debugTarget.tga");
        EXPECT_FALSE(gub.GetDebugTarget().IsShowAllowed());
    }
}

// The fields are moved away from their starting values first, so a field that the reset forgot
// would be noticed.
TEST_F(GubTest, ConstructionAndResetPutThePlayerBackButKeepItsLives)
{
    myOptions.SetInt("Gub", 16, 3);
    Gub gub;
    EXPECT_EQ(gub.myLives, 3);
    EXPECT_EQ(gub.myOwner, 255);
    EXPECT_TRUE(gub.myAiTargetRegion.IsNone());
    EXPECT_TRUE(gub.myAiLastRegion.IsNone());
    EXPECT_TRUE(gub.IsShowAllowed());
    gub.PlaceAtStart(2);
    // Differs from the option's 3, so a reset that took the lives from the option again would be
    // caught.
    gub.myLives = 1;
    gub.myMultiplier = 4;
    gub.myPowerUp = 3;
    gub.myPlace = 2;
    gub.myRoundEndPose = 1;
    gub.GetBody().myVelocity = Vector(1, 1, 1);
    gub.GetBody().myCaught = 1;
    gub.GetBody().myPowerUpKind = 3;
    gub.SetRecovering(true);
    GhostArena arena;
    // Attached after PlaceAtStart, so placing the player cannot add to the arena's list and the
    // single entry for slot 2 belongs to the reset.
    gub.SetPlayerArena(&arena);
    gub.ResetState();
    EXPECT_EQ(arena.myHiddenPanels, std::vector<int32_t> { 2 });
    EXPECT_EQ(gub.myLives, 1);
    EXPECT_EQ(gub.myMultiplier, 1);
    EXPECT_EQ(gub.myPowerUp, -1);
    EXPECT_EQ(gub.myPlace, 1);
    EXPECT_EQ(gub.myRoundEndPose, 0);
    EXPECT_EQ(gub.myAiSteerClock, 0.5f);
    EXPECT_EQ(gub.GetBody().myVelocity, Vector::ZERO);
    EXPECT_EQ(gub.GetBody().myCaught, 0);
    EXPECT_EQ(gub.GetBody().myPowerUpKind, -1);
    EXPECT_EQ(gub.GetBody().myFallSoundPlayed, 1);
    EXPECT_EQ(gub.GetBody().myRecovering, 0);
    EXPECT_EQ(gub.GetBody().myRecoverStart, -1.0);
    // The player was hidden by recovering, so the reset has to end that state and make it visible
    // again.
    EXPECT_TRUE(gub.IsVisible());
}

} // namespace
