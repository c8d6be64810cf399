// What the player characters read of the game object, the key table, the joysticks, the sound
// tags and the session, installed for the whole process; also the world's round-state source.
#include "Code/Actors/PlayerHost.h"
#include "Code/Game/Game.h"
#include "Code/Game/LevelTable.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/KeyboardState.h"
#include "Code/Shell/Simulation.h"
#include "Code/Sound/SoundManager.h"
#include "Code/World/RoundState.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Input/win32/Manager.h"

namespace {

// Answers the player characters from the live game object, the input and sound managers and the
// session, keeping no state of its own. One host instance and one round-state function are
// installed during static initialisation, when there may be no game object yet, so each use of
// theGame tests it first and falls back to a neutral value. Values are looked up at each call, so
// nothing here has to be refreshed when the game object changes.
constexpr int32_t KEYBOARD_DEVICE = 0;

class GamePlayerHost : public IPlayerHost {
public:
    bool HasLaunchArguments() const override { return CommandLine::HasLaunchArguments(); }
    int16_t GetPlayMode() const override { return theGame ? theGame->myPlayMode : 0; }
    int32_t GetFirstLocalPlayer() const override { return theGame ? theGame->myFirstLocalPlayer : 0; }
    bool HasServerArena() const override { return GetNetSession().HasServerArena(); }

    // Without a game, or for a slot outside the saved players, the controls come back
    // value-initialised and myControls is not indexed.
    PlayerControls GetControls(const int32_t slot) const override
    {
        if (!theGame || slot < 0 || slot >= SavedGame::PLAYERS)
            return {};
        const ControlRecord& record = theGame->myControls[slot];
        return { record.myUp, record.myDown, record.myLeft, record.myRight, record.myController };
    }

    int32_t GetKeyState(const uint8_t key) const override
    {
        // Preset to up, so a call that leaves state unwritten reads as a released key.
        int32_t state = KeyboardState::STATE_UP;
        KeyboardState::GetKeyState(KEYBOARD_DEVICE, key, state);
        return state;
    }

    bool ReadStick(const int32_t controller, float& x, float& y) override
    {
        if (!theGame || !theInputManager)
            return false;
        // The controller counts from the joystick chosen in the menu: with myMenuJoystick 1,
        // controller 1 is device 2. On every false return x and y keep the caller's values.
        const int32_t device = theGame->myMenuJoystick + controller;
        if (device < 0 || !theInputManager->HasJoystick(device))
            return false;
        Input::Joystick* const joystick = theInputManager->GetJoystick(device);
        if (!joystick)
            return false;
        joystick->Poll();
        x = joystick->GetStickX(0);
        y = joystick->GetStickY(0);
        return true;
    }

    std::string GetCharacterName(const int32_t slot) const override
    {
        return theGame && IsSlot(slot) ? theGame->myCharacterNames[slot] : std::string();
    }

    void SetCharacterName(const int32_t slot, const std::string& name) override
    {
        if (theGame && IsSlot(slot))
            theGame->myCharacterNames[slot] = name;
    }

    bool IsLastCharacterUnlocked() const override { return theGame && theGame->myUnlocks[0] != 0; }
    std::string CharacterFolder(const int32_t position) const override
    {
        return LevelTable::FindPath(LevelTable::GetCharacterName(position));
    }
    int32_t GetSoundId(const std::string& tag) const override
    {
        return theSoundManager ? theSoundManager->GetIdFromName(tag) : -1;
    }
    void SetGameState(const int16_t state) override { GetNetSession().SetGameState(state); }

private:
    static bool IsSlot(const int32_t slot) { return slot >= 0 && slot < SavedGame::PLAYERS; }
};

GamePlayerHost theHost;

int32_t GameRoundState()
{
    return theGame ? theGame->myState : RoundStateValue::FRONT_END;
}

// Runs for its side effects. It stands after theHost because statics of one file initialise in
// order, so the host is constructed before its address is handed out.
[[maybe_unused]] const bool theInstalled = [] {
    SetPlayerHost(&theHost);
    SetRoundStateSource(&GameRoundState);
    return true;
}();

} // namespace
