// What a player character reads of the game object, the key table, the joysticks and the sound
// tags, all of which sit above the actors; the game's library installs the host.
#pragma once
#include <cstdint>
#include <string>

// One player's bound keys (window-system virtual-key codes) and controller.
struct PlayerControls {
    int32_t myUp = 0;
    int32_t myDown = 0;
    int32_t myLeft = 0;
    int32_t myRight = 0;
    // -1 the keyboard, else a joystick's number.
    int32_t myController = -1;
};

// Each answer of the base class is what a game without a host gives.
class IPlayerHost {
public:
    static constexpr int32_t PLAY_MODE_NETWORK = 2;
    // The key table's state of a key that is down.
    static constexpr int32_t KEY_DOWN = 2;

    virtual ~IPlayerHost() = default;

    // The command line set the session up.
    virtual bool HasLaunchArguments() const { return false; }
    virtual int16_t GetPlayMode() const { return 0; }
    virtual int32_t GetFirstLocalPlayer() const { return 0; }
    // This machine holds the server-side arena.
    virtual bool HasServerArena() const { return true; }
    // slot is 0 to 3.
    virtual PlayerControls GetControls(int32_t /*slot*/) const { return {}; }
    // The key table's state of key (0 to 255) on the keyboard: 1 up, 2 down, 3 toggled.
    virtual int32_t GetKeyState(uint8_t /*key*/) const { return 1; }
    // Polls the joystick that controller names and reads its stick 0 into x and y (up
    // positive); false when no device answers to that controller.
    virtual bool ReadStick(int32_t /*controller*/, float& /*x*/, float& /*y*/) { return false; }
    // The game's character name of slot 0 to 3.
    virtual std::string GetCharacterName(int32_t /*slot*/) const { return {}; }
    virtual void SetCharacterName(int32_t /*slot*/, const std::string& /*name*/) {}
    // The fifth character may be chosen.
    virtual bool IsLastCharacterUnlocked() const { return false; }
    // The folder name of the character table's entry at position (1 to 5 the characters).
    virtual std::string CharacterFolder(int32_t /*position*/) const { return {}; }
    // The tag's index in the sound list; -1 when it has none.
    virtual int32_t GetSoundId(const std::string& /*tag*/) const { return -1; }
    // Asks the session for the round state (the server side decides).
    virtual void SetGameState(int16_t /*state*/) {}
};

// Not owned; null puts back the host that answers as above. Returns the host it replaced.
IPlayerHost* SetPlayerHost(IPlayerHost* host);
IPlayerHost& GetPlayerHost();
