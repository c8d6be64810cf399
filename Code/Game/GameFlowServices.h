// What the game's flow asks of the clock, the keys, the session and its nodes, the pages, the
// round texts, the score panels and the sounds; the program's own and a test's fake.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Game;

// One item of a message to the server: its opcode and its 16-bit payload values.
struct FlowItem {
    uint8_t myOpcode;
    std::vector<int16_t> myValues;
    bool operator==(const FlowItem&) const = default;
};

// A joystick's first stick: x to the right, y up, each -1.0 to 1.0.
struct FlowStick {
    float myX = 0.0f;
    float myY = 0.0f;
};

// Which arena's score panels an operation reads or changes.
enum class FlowSide { CLIENT, SERVER };

// Main thread only.
class IGameFlowServices {
public:
    virtual ~IGameFlowServices() = default;

    // The frame clock, seconds.
    virtual double Now() const = 0;
    // Down in the current key table.
    virtual bool IsKeyDown(uint8_t key) const = 0;
    virtual void AddTimeOffset(double seconds) = 0;
    // A random value of 0 or more.
    virtual int32_t Random() = 0;
    // The program ends at the end of this tick.
    virtual void Quit() = 0;
    // Polls the joystick and reads its button: 1.0 while pressed; 0.0 for no such joystick.
    virtual float PollJoystickButton(int32_t joystick, int32_t button) = 0;
    // Polls the joystick and reads its first stick; centred for no such joystick.
    virtual FlowStick PollJoystickStick(int32_t joystick) = 0;
    // One press and its release of a key (and its navigation action) through the UI's keyboard
    // driver, as the keyboard's own thread would give them.
    virtual void TapUiKey(uint32_t key, int32_t action) = 0;
    // Gives the other threads the rest of this tick's time slice.
    virtual void Yield() = 0;

    // The session.
    virtual bool HasClientArena() const = 0;
    virtual bool HasServerArena() const = 0;
    virtual void StartSession() = 0;
    virtual void ResetArenas() = 0;
    virtual void CloseSession() = 0;
    virtual void StartLevel() = 0;
    virtual void LoadLevel() = 0;
    virtual void SetLives(int32_t lives) = 0;
    virtual void ShowPlayers(int32_t player) = 0;
    virtual void SetPlayersPoseFlag(bool flag) = 0;
    virtual void RequestState(int16_t state) = 0;
    virtual void BroadcastMenuCursor(int16_t cursor) = 0;
    virtual void SendLocalPlayers() = 0;
    virtual void CreateClientLevel() = 0;
    virtual void LeaveNetworkGame() = 0;
    virtual void SetPlayersVisible(bool visible) = 0;
    // The loading picture.
    virtual void ShowLoadingScreen() = 0;
    virtual void HideLoadingScreen() = 0;

    // The nodes. A machine without a client node has not joined.
    virtual bool HasClientNode() const = 0;
    virtual bool HasJoined() const = 0;
    virtual void SendToServer(const std::vector<FlowItem>& items) = 0;
    virtual void JoinServer(int32_t index) = 0;
    virtual void ClearJoinRequested() = 0;
    virtual void FindServers(const std::string& game) = 0;
    virtual int32_t GetServerClientCount() const = 0;
    // The clients' identifiers in the server's order.
    virtual std::vector<int32_t> GetServerClients() const = 0;
    // Every player of both arenas owned by the client becomes the computer's, on this machine.
    virtual void HandOverClient(int32_t client) = 0;
    // The player count of the client node's server list entry, -1 past the list's end or
    // without a client node.
    virtual int32_t GetListedServerPlayers(int32_t entry) const = 0;

    // Pages: opening one starts the front end; changing one keeps it as it is.
    virtual void OpenPage(const std::string& file) = 0;
    virtual void ChangePage(const std::string& file) = 0;
    virtual void CloseFrontEnd() = 0;

    // The client arena's round texts.
    virtual void ShowDisplayState(int16_t state) = 0;
    virtual void RebuildDisplayText() = 0;
    // The first player's panel total, 0 without the arena.
    virtual int32_t GetTotal(FlowSide side, int32_t player) const = 0;
    virtual void AddToTotal(FlowSide side, int32_t player, int32_t points) = 0;
    virtual bool IsHuman(int32_t player) const = 0;

    // A front-end sound of kind 0 at full volume.
    virtual void PlaySound(const std::string& tag) = 0;
    // Sounds at the music volume.
    virtual void StopMusic() = 0;
    virtual void PlayJingle(const std::string& tag) = 0;
    // Worlds 0 to 5 have their own music; any other value plays the front end's.
    virtual void PlayWorldMusic(int32_t world) = 0;

    virtual void SaveGameData() = 0;
};

// Over the program's session, screens, sounds and clock.
std::unique_ptr<IGameFlowServices> MakeGameFlowServices(Game& game);
