// The game flow's surroundings in the program: the session, the screens, the sounds and the clock.
#include "Code/Game/GameFlowServices.h"

#include "Code/Actors/Arena.h"
#include "Code/Game/Game.h"
#include "Code/Game/GameData.h"
#include "Code/Game/RoundJingles.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/KeyboardState.h"
#include "Code/Shell/ShellFlags.h"
#include "Code/Shell/Simulation.h"
#include "Code/Sound/SoundManager.h"
#include "Common/UI/PC/Manager.h"
#include "Technology/Code/Input/Joystick.h"
#include "Technology/Code/Input/win32/Keyboard.h"
#include "Technology/Code/Input/win32/Manager.h"

#include <mutex>
#include <random>
#include <thread>

namespace {

constexpr int32_t WORLDS = 6;
constexpr float SOUND_PRIORITY = 0.5f;

// Null in gives null out, and so does an arena of another concrete type, so callers need just one
// null check after the cast.
Arena* ArenaOf(IArena* arena) { return dynamic_cast<Arena*>(arena); }

// Pointers to arenas, nodes and input devices are fetched anew in each call and never kept here.
// The members are just the game reference and the random generator, so no pointer from an earlier
// session can linger in this object.
class GameFlowServices : public IGameFlowServices {
public:
    // Only a reference is kept, so the Game must outlive this object.
    explicit GameFlowServices(Game& game) : myGame(game) {}

    double Now() const override { return TheSimulation().GetFrameTime(); }
    bool IsKeyDown(const uint8_t key) const override { return IsKeyPressed(key, false); }
    void AddTimeOffset(const double seconds) override { TheSimulation().AddTimeOffset(seconds); }
    // minstd_rand yields 1 to 2147483646, which already fits in 31 bits. The mask guarantees that
    // the cast stays non-negative even if the engine is exchanged for one that fills all 32 bits.
    int32_t Random() override { return static_cast<int32_t>(myRandom() & 0x7fffffffu); }
    // Only raises a flag and returns, so the caller's remaining code still runs.
    void Quit() override { QuitFlag() = true; }
    float PollJoystickButton(const int32_t joystick, const int32_t button) override
    {
        // Each read polls the device again, so a button and a stick read in the same tick come
        // from separate polls.
        Input::Joystick* const device = PolledJoystick(joystick);
        return device != nullptr ? device->GetButton(button) : 0.0f;
    }
    FlowStick PollJoystickStick(const int32_t joystick) override
    {
        Input::Joystick* const device = PolledJoystick(joystick);
        // The empty FlowStick takes its member defaults, 0.0 on both axes, which is below any lean
        // that counts as a menu step.
        return device != nullptr ? FlowStick{ device->GetStickX(0), device->GetStickY(0) } : FlowStick{};
    }
    void TapUiKey(const uint32_t key, const int32_t action) override
    {
        Ui::Manager* const ui = myGame.GetUi();
        if (ui == nullptr)
            return;
        // The driver's key states are otherwise the keyboard thread's, under the device's lock.
        Input::Keyboard* const keyboard = theInputManager != nullptr ? theInputManager->GetKeyboard() : nullptr;
        // Declared outside the if so that the lock lasts to the end of the function; inside it,
        // the lock would be released before the key calls. It stays empty when there is no
        // keyboard device.
        std::unique_lock<std::recursive_mutex> hold;
        if (keyboard != nullptr)
            hold = std::unique_lock<std::recursive_mutex>(keyboard->GetLock());
        // Press and release happen under one hold of the lock, so the keyboard thread cannot slip
        // a key change between them, and the tapped key is not left down.
        ui->GetKeyboard().KeyDown(key, action, 0);
        ui->GetKeyboard().KeyUp(key, action, 0);
    }
    void Yield() override { std::this_thread::yield(); }

    bool HasClientArena() const override { return Session().HasClientArena(); }
    bool HasServerArena() const override { return Session().HasServerArena(); }
    void StartSession() override { myGame.StartSession(); }
    void ResetArenas() override { myGame.ResetArenas(); }
    void CloseSession() override { myGame.CloseSession(); }
    void StartLevel() override { Session().StartLevel(); }
    void LoadLevel() override { Session().LoadLevel(); }
    void SetLives(const int32_t lives) override { Session().SetLives(lives); }
    void ShowPlayers(const int32_t player) override { Session().ShowPlayers(player); }
    void SetPlayersPoseFlag(const bool flag) override { Session().SetPlayersPoseFlag(flag); }
    void RequestState(const int16_t state) override { Session().SetGameState(state); }
    void BroadcastMenuCursor(const int16_t cursor) override { Session().BroadcastMenuCursor(cursor); }
    void SendLocalPlayers() override { Session().SendLocalPlayers(); }
    void CreateClientLevel() override
    {
        if (IArena* const arena = Session().GetClientArenaToChange())
            arena->CreateLevel();
    }
    void LeaveNetworkGame() override
    {
        if (Arena* const arena = ArenaOf(Session().GetClientArenaToChange()))
            arena->LeaveNetworkGame();
    }
    void SetPlayersVisible(const bool visible) override { Session().SetPlayersVisible(visible); }
    void ShowLoadingScreen() override { myGame.ShowLoadingScreen(); }
    void HideLoadingScreen() override { myGame.HideLoadingScreen(); }

    bool HasClientNode() const override { return Session().HasClientNode(); }
    bool HasJoined() const override
    {
        const ISessionClient* const client = Session().GetClientNode();
        return client != nullptr && client->HasJoined();
    }
    void SendToServer(const std::vector<FlowItem>& items) override
    {
        // All items go into one message, in the order given. The loop writes each opcode followed
        // by its values and adds no value count, so an item must carry as many values as the
        // reader of its opcode expects. An item with two values, for example, gives one opcode and
        // two 16-bit numbers.
        GameMessage message;
        for (const FlowItem& item : items) {
            message.WriteOpcode(item.myOpcode);
            for (const int16_t value : item.myValues)
                message.GetWriter().WriteInt16(value);
        }
        Session().SendToServer(message);
    }
    void JoinServer(const int32_t index) override
    {
        // Without a client node the request is dropped silently; callers that must know ask
        // HasClientNode first.
        if (ISessionClient* const client = Session().GetClientNode())
            client->JoinServer(index);
    }
    void ClearJoinRequested() override
    {
        if (ISessionClient* const client = Session().GetClientNode())
            client->ClearJoinRequested();
    }
    void FindServers(const std::string& game) override
    {
        if (ISessionClient* const client = Session().GetClientNode())
            client->FindServers(game);
    }
    int32_t GetServerClientCount() const override
    {
        const ISessionServer* const server = Session().GetServerNode();
        return server != nullptr ? server->GetClientCount() : 0;
    }
    std::vector<int32_t> GetServerClients() const override
    {
        const ISessionServer* const server = Session().GetServerNode();
        // An empty list agrees with the count of 0 that GetServerClientCount gives when there is
        // no server node.
        return server != nullptr ? server->GetClientSlots() : std::vector<int32_t> {};
    }
    void HandOverClient(const int32_t client) override
    {
        // The range is checked before the narrowing cast. Otherwise 256 would wrap to 0 and -1 to
        // 255, and another client's players would be handed over.
        if (client < 0 || client > 255)
            return;
        if (Arena* const arena = ArenaOf(Session().GetServerArena()))
            arena->HandOverClient(static_cast<uint8_t>(client));
    }
    int32_t GetListedServerPlayers(const int32_t entry) const override
    {
        const ISessionClient* const client = Session().GetClientNode();
        // -1 is kept apart from 0 because a listed server with no players can still be joined; the
        // server list page refuses negative counts only as naming no server.
        return client != nullptr ? client->GetListedServerPlayers(entry) : -1;
    }

    void OpenPage(const std::string& file) override { myGame.LoadPage(file); }
    void ChangePage(const std::string& file) override { myGame.ChangePage(file); }
    void CloseFrontEnd() override { myGame.CloseFrontEnd(); }

    void ShowDisplayState(const int16_t state) override
    {
        if (IRoundDisplay* const display = Display())
            display->SetState(state);
    }
    void RebuildDisplayText() override
    {
        // Sets the display to the state the game is already in, where ShowDisplayState takes its
        // state from the caller.
        if (IRoundDisplay* const display = Display())
            display->SetState(myGame.myState);
    }
    int32_t GetTotal(const FlowSide side, const int32_t player) const override
    {
        const IScorePanel* const panel = Panel(side, player);
        return panel != nullptr ? panel->GetTotal() : 0;
    }
    void AddToTotal(const FlowSide side, const int32_t player, const int32_t points) override
    {
        // SetPoints takes score and total together, so the current score is passed back unchanged.
        // With score 300, total 1000 and 50 points, the call is SetPoints(300, 1050).
        if (IScorePanel* const panel = Panel(side, player))
            panel->SetPoints(panel->GetScore(), panel->GetTotal() + points);
    }
    // The arena keeps no human flag to ask: the local humans take the first slots.
    bool IsHuman(const int32_t player) const override { return player >= 0 && player < myGame.myLocalHumans; }

    void PlaySound(const std::string& tag) override
    {
        if (theSoundManager)
            theSoundManager->PlaySfx(0, tag, 1.0f, false, 1, 0.0f, SOUND_PRIORITY);
    }
    void StopMusic() override
    {
        if (theSoundManager)
            theSoundManager->StopMusic();
    }
    void PlayJingle(const std::string& tag) override
    {
        // The jingle helper lives just for this call. It gets the volume as a callback, so it
        // reads the game's current setting when it asks and not a copy taken earlier.
        RoundJingles(theSoundManager, [this] { return myGame.myMusicVolume; }).PlayJingle(tag);
    }
    void PlayWorldMusic(const int32_t world) override
    {
        if (!theSoundManager)
            return;
        // The range test comes before the lookup, so GetWorldMusicName sees just 0 to 5; -1 and 6
        // both select the front end's music.
        const std::string& name = world >= 0 && world < WORLDS ? SoundManager::GetWorldMusicName(world)
                                                               : SoundManager::GetFrontEndMusicName();
        theSoundManager->PlayMusic(name, myGame.myMusicVolume, true);
    }

    void SaveGameData() override { myGame.SaveGameData(); }

private:
    static NetSession& Session() { return GetNetSession(); }
    // Polls before handing the device out, so that the caller's read reflects the present state.
    // Null covers both a missing input manager and a missing joystick.
    static Input::Joystick* PolledJoystick(const int32_t joystick)
    {
        Input::Joystick* const device = theInputManager != nullptr ? theInputManager->GetJoystick(joystick) : nullptr;
        if (device != nullptr)
            device->Poll();
        return device;
    }
    // The display is reached through the client arena, so without one the round text calls do
    // nothing.
    static IRoundDisplay* Display()
    {
        Arena* const arena = ArenaOf(Session().GetClientArenaToChange());
        return arena != nullptr ? arena->GetRoundDisplay() : nullptr;
    }
    // The side picks the arena, and both sides share the same cast and null check. A null result
    // makes GetTotal return 0 and AddToTotal do nothing.
    static IScorePanel* Panel(const FlowSide side, const int32_t player)
    {
        IArena* const arena = side == FlowSide::CLIENT ? Session().GetClientArenaToChange() : Session().GetServerArena();
        Arena* const concrete = ArenaOf(arena);
        return concrete != nullptr ? concrete->GetScorePanel(player) : nullptr;
    }

    Game& myGame;
    // Seeded once when the object is made, then advanced by each Random call.
    std::minstd_rand myRandom{ std::random_device{}() };
};

} // namespace

std::unique_ptr<IGameFlowServices> MakeGameFlowServices(Game& game) { return std::make_unique<GameFlowServices>(game); }
