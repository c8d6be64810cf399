// A whole round on the installation's default levels through the game's own session: the game
// object launched on a level, its two arenas watched as they write and apply their messages, four
// computer players stepped at a fixed rate until the round is over; and its picture from above.
#pragma once
#include "Code/Actors/Arena.h"
#include "Code/Actors/ArenaMaker.h"
#include "Code/Actors/ArenaOpcodes.h"
#include "Code/Actors/Fruit.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Actors/PowerUp.h"
#include "Code/Effects/EffectManager.h"
#include "Code/Game/GameArenaHost.h"
#include "Code/Game/GamePreferences.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Session/NetSession.h"
#include "Code/World/Land.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/WorldClock.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "tests/Code/Actors/TopDownPicture.h"
#include "tests/Code/Game/GameFixture.h"
#include "tests/Code/World/ThingFixture.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ActorsTests {

constexpr float FRAME_RATE = 20.0f;
constexpr double STEP = 1.0 / FRAME_RATE;
// The land's goal divisor: at 1 every type's round plays to the installed goals.
constexpr int GOAL_DIVISOR = 1;
// Longer than any type's round at those goals: a round still going then has not ended by itself.
constexpr double LONGEST_ROUND = 600.0;
constexpr unsigned SEED = 48;

// How the game evaluates the round: a launch is one head-to-head round, or the story's with the
// wizard's mark; the adventure is what the game flow sets for a level of a game for several.
enum class RoundMode { HEAD_TO_HEAD, ADVENTURE, STORY };

// The folder the tests run in, where the pictures go (read before any test changes folders).
inline const std::filesystem::path theRoundOutput = std::filesystem::current_path();

inline double& RoundClock()
{
    static double theClock = 0.0;
    return theClock;
}

inline double RoundClockNow() { return RoundClock(); }

// The game's arena host on the test's clock.
class SteppedArenaHost : public GameArenaHost {
public:
    double GetGameTime() const override { return RoundClock(); }
    double GetFrameTime() const override { return RoundClock(); }
};

// Whose items the server side is applying: its own, from its frame on, or a client's, from the
// moment the client side takes the server's items and answers them, and in the client's frame.
enum class Writer { SERVER, CLIENT };

inline Writer& ItemsWriter()
{
    static Writer theWriter = Writer::CLIENT;
    return theWriter;
}

// One change of a player's round points on the server and the item that made it.
struct PointsChange {
    uint8_t myOpcode = 0;
    int32_t mySlot = 0;
    int32_t myChange = 0;
};

// The items of a client's stream, as far as they are a client's: the first that is not ends the
// list, last.
inline std::vector<uint8_t> ClientOpcodes(const std::vector<uint8_t>& stream)
{
    // The payloads a client writes: an input record after its target byte, a join, a request.
    static const std::map<uint8_t, size_t> theLengths { { 13, 14 }, { 111, 14 }, { 103, 0 }, { 104, 4 }, { 105, 0 },
        { 106, 2 }, { 107, 0 }, { 108, 2 }, { 109, 0 }, { 110, 0 }, { 112, 0 }, { 113, 0 }, { 114, 2 } };
    std::vector<uint8_t> opcodes;
    for (size_t at = 0; at < stream.size();) {
        const uint8_t opcode = stream[at];
        opcodes.push_back(opcode);
        const auto length = theLengths.find(opcode);
        if (!IsClientToServerOpcode(opcode) || length == theLengths.end())
            break;
        at += 1 + length->second;
    }
    return opcodes;
}

// The game's arena, keeping the bytes of every tick's message its side writes; on the server side
// also what each applied item does to the round points and the pellets.
class WatchedArena : public Arena {
public:
    using Arena::Arena;
    using Arena::ApplyMessage;

    void UpdateFrame(GameMessage& message) override
    {
        ItemsWriter() = IsServerSide() ? Writer::SERVER : Writer::CLIENT;
        Arena::UpdateFrame(message);
        // The session has this tick's whole message once the frame update has written into it.
        GameMessage copy;
        copy.ReadFrom(message);
        NetMemoryReader& bytes = *copy.GetSource();
        const size_t at = myStream.size();
        myStream.resize(at + static_cast<size_t>(bytes.GetRemaining()));
        bytes.Read(myStream.data() + at, bytes.GetRemaining());
    }

    void ApplyMessage(const uint8_t opcode, GameMessage& message) override
    {
        // A copy of the reader reads the item's payload ahead of the arena.
        NetMemoryReader ahead = message.GetSource() != nullptr ? *message.GetSource() : NetMemoryReader(nullptr, 0);
        if (!IsServerSide()) {
            ItemsWriter() = Writer::CLIENT;
            uint8_t target = 0;
            int32_t score = 0;
            int32_t total = 0;
            if (opcode == ArenaOpcodes::MSG_SCORE && ArenaOpcodes::ReadAll(&ahead, target, score, total))
                myScores[static_cast<size_t>(MessageTarget::Decode(target).mySlot % PLAYER_SLOTS)] = { score, total };
            Arena::ApplyMessage(opcode, message);
            return;
        }
        // An award is its count times the player's multiplier.
        uint8_t target = 0;
        int16_t count = 0;
        const bool award = opcode == MSG_AWARD_POINTS && ArenaOpcodes::ReadAll(&ahead, target, count);
        const int32_t awarded = award ? MessageTarget::Decode(target).mySlot : -1;
        const Gub* awardee = awarded >= 0 && awarded < PLAYER_SLOTS ? GetPlayer(awarded) : nullptr;
        const int32_t expected = awardee != nullptr ? count * awardee->myMultiplier : 0;
        const SlotPoints before = RoundPoints();
        const std::vector<int> armable = opcode == MSG_NEW_WAVE ? HiddenByWave() : std::vector<int> {};
        const int left = opcode == MSG_PELLET_EATEN ? GetPills().CountRemaining() : 0;
        const bool own = ItemsWriter() == Writer::SERVER;
        if (own)
            ++myApplied[opcode];
        Arena::ApplyMessage(opcode, message);
        const SlotPoints after = RoundPoints();
        for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
            const int32_t change = after[slot].value_or(0) - before[slot].value_or(0);
            if (awardee != nullptr && slot == awarded && change != expected)
                ++myWrongAwards;
            if (change == 0)
                continue;
            // Each item counts once, as the server wrote it: points that a client's item moved
            // are a copy paid again.
            if (!own) {
                myClientPoints.push_back(opcode);
                continue;
            }
            myLedger[slot] += change;
            myChanges.push_back({ opcode, slot, change });
            if (!GivesPoints(opcode))
                myStrayPoints.push_back(opcode);
        }
        // Two players may eat one pellet in the same tick: a pellet is taken once. A painted one
        // stays out and is painted as often as players cross it.
        if (opcode == MSG_PELLET_EATEN)
            myPelletsTaken += LevelType::Get() == LevelType::PAINT_A_PELLET ? 1 : left - GetPills().CountRemaining();
        if (opcode == MSG_NEW_WAVE)
            myPelletsPutOut += armable.at(static_cast<size_t>(GetPills().GetCurrentWave()));
    }

    // The items that change a player's round points on the server: awards, fruit, theft, stuns.
    static bool GivesPoints(const uint8_t opcode)
    {
        return opcode == MSG_AWARD_POINTS || opcode == MSG_FRUIT_EATEN || opcode == ArenaOpcodes::MSG_THIEF ||
               opcode == MSG_STUNNED || opcode == ArenaOpcodes::MSG_SQUASHED;
    }

    // By wave, its pellets that are hidden and not armed: those its start puts out.
    std::vector<int> HiddenByWave()
    {
        std::vector<int> hidden(static_cast<size_t>(std::max(GetPills().WaveCount(), 0)), 0);
        for (int k = 0; k < GetPills().PelletCount(); ++k) {
            const Pill& pill = *GetPills().GetPellet(k);
            if (!pill.IsShowAllowed() && pill.myDone && pill.myWave >= 0 && pill.myWave < static_cast<int>(hidden.size()))
                ++hidden[static_cast<size_t>(pill.myWave)];
        }
        return hidden;
    }

    std::vector<uint8_t> myStream;
    std::array<int32_t, PLAYER_SLOTS> myLedger {};
    std::vector<uint8_t> myStrayPoints;
    // Server side: opcodes of clients' items that moved points.
    std::vector<uint8_t> myClientPoints;
    // Server side: the changes its own items made, in order, and how many of each it applied.
    std::vector<PointsChange> myChanges;
    std::map<uint8_t, int> myApplied;
    int myWrongAwards = 0;
    int myPelletsTaken = 0;
    int myPelletsPutOut = 0;
    // Client side: the round points and total of the last score item for each slot.
    std::array<std::pair<int32_t, int32_t>, PLAYER_SLOTS> myScores {};
};

// What a played round left: both arenas (the session's, until the round is ended) and the game's facts.
struct RoundRun {
    WatchedArena* myServer = nullptr;
    WatchedArena* myClient = nullptr;
    int myType = LevelType::NONE;
    bool myEnded = false;
    // The round went through the pause after a life lost.
    bool myLifeLost = false;
    // Game seconds from the level's start to the round's end.
    double myPlayed = 0.0;
    int32_t myWavesToGo = 0;
    std::array<int32_t, Arena::PLAYER_SLOTS> myLedger {};
    std::vector<uint8_t> myStrayPoints;
    std::vector<uint8_t> myClientPoints;
    int myWrongAwards = 0;
    int myPelletsTaken = 0;
    int myPelletsPutOut = 0;
    int myFairies = 0;
    int myPowerUpsTaken = 0;
    // The client's items as far as they are a client's: the first that is not ends the list.
    std::vector<uint8_t> myClientOpcodes;
};

class WholeRoundFixture : public GameTest {
protected:
    WholeRoundFixture()
    {
        PreferenceLoader::Instance().LoadFile("Config/Preferences");
        // No models: both arenas run their rules and draw nothing.
        myOptions.SetBool("Thing", 3, false);
        myOptions.SetBool("Object", 1, false);
        myOptions.SetInt("Land", 14, GOAL_DIVISOR);
        SetArenaMaker([this]() -> std::unique_ptr<IArena> {
            auto arena = std::make_unique<WatchedArena>(myHost);
            myArenas.push_back(arena.get());
            return arena;
        });
        SetGameTimeSource(&RoundClockNow);
        SetFrameRate(FRAME_RATE);
    }
    ~WholeRoundFixture() override
    {
        EndRound();
        SetGameTimeSource(nullptr);
        SetArenaMaker(MakeHostedArena);
        LevelType::Set(LevelType::TIMED);
    }

    // The launch's level with four computer players from the seed, to the round's end or LONGEST_ROUND.
    RoundRun Play(const std::string& launch, const RoundMode mode, const unsigned seed)
    {
        RoundRun run = Start(launch, mode, seed);
        if (run.myServer == nullptr)
            return run;
        while (Playing())
            Tick(run);
        run.myEnded = myGame->myState == ROUND_OVER;
        run.myPlayed = RoundClock();
        run.myWavesToGo = myGame->myWavesToGo;
        run.myLedger = run.myServer->myLedger;
        run.myStrayPoints = run.myServer->myStrayPoints;
        run.myClientPoints = run.myServer->myClientPoints;
        run.myWrongAwards = run.myServer->myWrongAwards;
        run.myPelletsTaken = run.myServer->myPelletsTaken;
        run.myPelletsPutOut = run.myServer->myPelletsPutOut;
        run.myFairies = run.myServer->myApplied[ArenaOpcodes::MSG_FAIRY];
        run.myPowerUpsTaken = run.myServer->myApplied[MSG_GOT_POWER_UP];
        run.myClientOpcodes = ClientOpcodes(run.myClient->myStream);
        return run;
    }

    // The round is still on and within LONGEST_ROUND.
    bool Playing() const
    {
        return (myGame->myState == ROUND_PLAYING || myGame->myState == ROUND_LIFE_LOST) && RoundClock() < LONGEST_ROUND;
    }

    // One tick of the session at the fixed step. The game's pause after a life lost runs on this
    // clock: play goes on and the next check of the round's end counts it as over.
    void Tick(RoundRun& run)
    {
        RoundClock() += STEP;
        SetPhysicsClock(RoundClock());
        GetNetSession().Tick();
        if (myGame->myState != ROUND_LIFE_LOST)
            myPausedAt = RoundClock();
        else if (RoundClock() - myPausedAt >= *GetGamePreferences().myStateSeconds) {
            run.myLifeLost = true;
            myGame->myLifeLostOver = 1;
            myGame->myState = ROUND_PLAYING;
        }
    }

    // The launch's level with four computer players, its round started from the seed; no arenas
    // when the session made other than two.
    RoundRun Start(const std::string& launch, const RoundMode mode, const unsigned seed)
    {
        EndRound();
        CommandLine::Set(launch + " 4 0");
        RoundClock() = 0.0;
        SetPhysicsClock(0.0);
        myGame = std::make_unique<Game>(false);
        if (mode == RoundMode::ADVENTURE) {
            myGame->myHeadToHead = 0;
            myGame->myLevel = 0;
        }
        myGame->StartSession();
        // The level's creation seeds from the clock; the round from here on from the seed. A
        // launched level plays as the session made it, with every player it added shown.
        Maths::CSRand(seed);
        RoundRun run;
        run.myType = LevelType::Get();
        if (myArenas.size() != 2)
            return run;
        run.myServer = myArenas[0];
        run.myClient = myArenas[1];
        myGame->myState = ROUND_PLAYING;
        GetNetSession().StartLevel();
        if (LevelType::HasPellets())
            run.myServer->myPelletsPutOut = run.myServer->GetPills().GetWavePellets(0);
        myPausedAt = 0.0;
        ItemsWriter() = Writer::CLIENT;
        return run;
    }

    void EndRound()
    {
        GetNetSession().End();
        myArenas.clear();
        myGame.reset();
        GetEffectManager().Clear();
        CommandLine::Set("");
    }

    // LevelMaps/Round-<level>.png beside the test's output: the land, the pellets still out, the
    // flowers, the items shown, the ghosts and the players; its path.
    std::string SaveRoundPicture(Arena& server, std::string launch) const
    {
        TopDownPicture picture;
        picture.DrawLand(*server.GetLevelLand());
        PillManager& pills = server.GetPills();
        for (int k = 0; k < pills.PelletCount(); ++k)
            if (pills.GetPellet(k)->IsShowAllowed())
                picture.DrawSpot(pills.GetPellet(k)->GetPosition(), 1, 0xFFFFFFFFu);
        if (const FlowerManager* flowers = pills.GetFlowers())
            for (int w = 0; w < pills.WaveCount(); ++w)
                if (const Cage* flower = flowers->GetFlower(w); flower != nullptr && flower->IsShowAllowed())
                    picture.DrawSpot(flower->GetPosition(), 4, 0xFFF070B4u);
        if (const PowerUp* item = server.GetPowerUps().FindShown())
            picture.DrawSpot(item->GetPosition(), 5, 0xFF00E0FFu);
        if (const Fruit* fruit = server.GetFruit(); fruit != nullptr && fruit->IsShowAllowed())
            picture.DrawSpot(fruit->GetPosition(), 5, 0xFFFF3030u);
        if (const Thing* hat = server.GetSpells().GetHat(); hat != nullptr && hat->IsShowAllowed())
            picture.DrawSpot(hat->GetPosition(), 6, 0xFF202020u);
        for (const std::unique_ptr<Ghost>& ghost : server.GetGhosts())
            picture.DrawSpot(ghost->GetPosition(), 5, 0xFFB4B4FFu);
        static const uint32_t PLAYER_COLOURS[] = { 0xFFFF8000u, 0xFF00FF00u, 0xFFFF00FFu, 0xFFFFFF00u };
        for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
            if (const Gub* player = server.GetPlayer(slot); player != nullptr && player->IsShowAllowed())
                picture.DrawSpot(player->GetPosition(), 6, PLAYER_COLOURS[slot]);
        launch.erase(std::remove_if(launch.begin(), launch.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '/'; }),
            launch.end());
        std::replace(launch.begin(), launch.end(), '/', '-');
        std::filesystem::create_directories(theRoundOutput / "LevelMaps");
        const std::string path = (theRoundOutput / "LevelMaps" / ("Round-" + launch + ".png")).string();
        picture.Save(path);
        return path;
    }

    const Support::CurrentDir myInstall { SORVANTO_INSTALL };
    WorldTests::OptionScope myOptions;
    SteppedArenaHost myHost;
    std::vector<WatchedArena*> myArenas;
    std::unique_ptr<Game> myGame;
    double myPausedAt = 0.0;
};

} // namespace ActorsTests
