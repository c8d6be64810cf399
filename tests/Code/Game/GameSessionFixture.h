// A game object over recording arenas: the installed arena maker makes the rig's arenas, so a
// test sees what the game's session asks of them.
#pragma once
#include "Code/Actors/ArenaMaker.h"
#include "Code/Actors/LevelKeys.h"
#include "tests/Code/Game/GameFixture.h"
#include "tests/Code/Session/RecordingArena.h"

#include <algorithm>

// The set-up fields of the game object that decide what a session makes and shows.
struct GameSetUp {
    int16_t myPlayMode;
    int16_t myHeadToHead;
    int32_t myRound;
    int32_t myLevel;
    uint8_t myIsHost;

    void ApplyTo(Game& game) const
    {
        game.myPlayMode = myPlayMode;
        game.myHeadToHead = myHeadToHead;
        game.myRound = myRound;
        game.myLevel = myLevel;
        game.myIsHost = myIsHost;
    }
    std::string Describe() const
    {
        return "mode " + std::to_string(myPlayMode) + " h2h " + std::to_string(myHeadToHead) + " round " +
            std::to_string(myRound) + " level " + std::to_string(myLevel) + " host " + std::to_string(myIsHost);
    }
};

class GameSessionTest : public GameTest {
protected:
    GameSessionTest() : myProgramMaker(GetArenaMaker()) { SetArenaMaker(myRig.ArenaMaker()); }
    ~GameSessionTest() override
    {
        SetArenaMaker(myProgramMaker);
        LevelType::Set(LevelType::NONE);
    }

    int Count(const std::string& line) const
    {
        return static_cast<int>(std::count(myRig.myLog.begin(), myRig.myLog.end(), line));
    }

    SessionRig myRig;

private:
    // The maker the program installed, put back after the test.
    const ArenaMaker myProgramMaker;
};
