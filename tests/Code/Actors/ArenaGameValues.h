// The game object's fields an arena reads and writes, as plain members bound to the arena's
// field pointers: the game of the arena's tests and fuzz target.
#pragma once
#include "Code/Actors/ArenaHost.h"

#include <cstdint>
#include <string>

namespace ActorsTests {

// Holds one game's worth of plain values and hands out a table of pointers to them, so an arena
// works on these members directly and a test reads the results straight from the object. Bind
// makes the link: what the arena writes through a pointer shows in the member, and what a test
// assigns between calls is what the arena reads next. The initial values describe a one-human game
// with four places to fill and no characters chosen.
struct ArenaGameValues {
    // The returned struct is a set of addresses into this object, so the object must outlive
    // whoever holds the struct and must stay where it is. A copy of this object needs its own
    // Bind, since the old struct still points into the first one.
    ArenaGameFields Bind()
    {
        ArenaGameFields fields;
        fields.myState = &myState;
        fields.myStateStart = &myStateStart;
        fields.myCursor = &myCursor;
        fields.myPlayMode = &myPlayMode;
        fields.myLevel = &myLevel;
        fields.myLevelPath = &myLevelPath;
        fields.myDifficulty = &myDifficulty;
        // Arrays go in without an ampersand because they decay to a pointer to their first
        // element. Their length is lost on the way, so the user of the pointer has to know it.
        fields.myCharacterIndex = myCharacterIndex;
        fields.myCharacterNames = myCharacterNames;
        fields.myPlayerCount = &myPlayerCount;
        fields.myJoinedPlayers = &myJoinedPlayers;
        fields.myLaunchPlayers = &myLaunchPlayers;
        fields.myLocalHumans = &myLocalHumans;
        fields.myRegisteredLocals = &myRegisteredLocals;
        fields.myWizardPick = &myWizardPick;
        fields.myShowPlayer = &myShowPlayer;
        fields.myWavesToGo = &myWavesToGo;
        fields.myLevelFlagTime = &myLevelFlagTime;
        fields.myCameraTarget = &myCameraTarget;
        fields.myCameraTarget2 = &myCameraTarget2;
        fields.myRedrawAll = &myRedrawAll;
        fields.myRecapture = &myRecapture;
        fields.myQueenFlag = &myQueenFlag;
        fields.myDebugEndSent = &myDebugEndSent;
        fields.myEffectsOff = &myEffectsOff;
        fields.myHeadToHead = &myHeadToHead;
        fields.myFinishOrder = myFinishOrder;
        fields.myWinner = &myWinner;
        fields.myLevelFlag = &myLevelFlag;
        fields.myGhostFlags = myGhostFlags;
        fields.myRetryLevel = &myRetryLevel;
        fields.myLifeLostOver = &myLifeLostOver;
        fields.myHostStarted = &myHostStarted;
        fields.mySearching = &mySearching;
        fields.myExpectedClients = &myExpectedClients;
        fields.myJoinsExpected = &myJoinsExpected;
        fields.myJoinLock = &myJoinLock;
        fields.myPausedAt = &myPausedAt;
        fields.myRoundCount = &myRoundCount;
        fields.myRoundLevels = myRoundLevels;
        fields.myNetFlag = &myNetFlag;
        fields.myFirstLocalPlayer = &myFirstLocalPlayer;
        fields.myLocalSlots = myLocalSlots;
        return fields;
    }

    int16_t myState = 10;
    double myStateStart = 0.0;
    int32_t myCursor = 0;
    int16_t myPlayMode = 1;
    int32_t myLevel = 0;
    std::string myLevelPath = "Test";
    int16_t myDifficulty = 1;
    // -1 stands for no character yet. The client side replaces it when it makes the slot's player.
    int16_t myCharacterIndex[4] = { -1, -1, -1, -1 };
    std::string myCharacterNames[4];
    // Counts down from 4 as the client side makes players, while myJoinedPlayers counts up from 0.
    int32_t myPlayerCount = 4;
    int32_t myJoinedPlayers = 0;
    int32_t myLaunchPlayers = 4;
    int32_t myLocalHumans = 1;
    int32_t myRegisteredLocals = 0;
    int32_t myWizardPick = -1;
    int32_t myShowPlayer = 0;
    int32_t myWavesToGo = 0;
    double myLevelFlagTime = 0.0;
    int32_t myCameraTarget = -1;
    int32_t myCameraTarget2 = 3;
    uint8_t myRedrawAll = 0;
    uint8_t myRecapture = 1;
    uint8_t myQueenFlag = 0;
    uint8_t myDebugEndSent = 0;
    int32_t myEffectsOff = 0;
    int16_t myHeadToHead = 1;
    int32_t myFinishOrder[4] = {};
    int32_t myWinner = -1;
    uint8_t myLevelFlag = 0;
    uint8_t myGhostFlags[3] = {};
    uint8_t myRetryLevel = 0;
    uint8_t myLifeLostOver = 0;
    uint8_t myHostStarted = 0;
    uint8_t mySearching = 1;
    int32_t myExpectedClients = 0;
    int32_t myJoinsExpected = 0;
    // 255 is the free state of the lock, the value it returns to once the expected joins are in.
    uint8_t myJoinLock = 255;
    double myPausedAt = 0.0;
    int32_t myRoundCount = 1;
    int16_t myRoundLevels[5] = {};
    uint8_t myNetFlag = 0;
    int32_t myFirstLocalPlayer = 0;
    int16_t myLocalSlots[4] = { -1, -1, -1, -1 };
};

} // namespace ActorsTests
