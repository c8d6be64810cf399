// The game object's fields, the key table, the level type and the session's client arena as the
// camera reads them.
#include "Code/Game/GameCameraHost.h"

#include "Code/Actors/LevelKeys.h"
#include "Code/Game/Game.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/KeyboardState.h"

namespace {

// Answers the camera's reads from the live key table, level type, game object and session at the
// moment of the call and keeps no state of its own, so a change in the game shows in the next
// read.
constexpr uint8_t HELD = 0x80;

} // namespace

bool GameCameraHost::IsKeyHeld(const uint8_t key) const
{
    // The high bit is tested alone: 0x81 and 0x80 count as held, 0x01 does not.
    return (KeyboardState::GetTable()[key] & HELD) != 0;
}

bool GameCameraHost::IsHeadToHeadSpecial() const
{
    return LevelType::IsHeadToHeadSpecial();
}

int32_t GameCameraHost::GetLocalHumans() const
{
    return myGame.myLocalHumans;
}

void GameCameraHost::SetSavedCameraMode(const int32_t mode)
{
    myGame.mySavedCameraMode = mode;
}

int32_t GameCameraHost::GetCameraTarget() const
{
    return myGame.myCameraTarget;
}

// Both targets move together; GetCameraTarget reads back just the first.
void GameCameraHost::SetCameraTargets(const int32_t slot)
{
    myGame.myCameraTarget = slot;
    myGame.myCameraTarget2 = slot;
}

Vector GameCameraHost::GetPointOfInterest() const
{
    return myGame.myPointOfInterest;
}

Vector GameCameraHost::GetPointOfInterest2() const
{
    return myGame.myPointOfInterest2;
}

const IArena* GameCameraHost::GetClientArena() const
{
    return GetNetSession().GetClientArena();
}
