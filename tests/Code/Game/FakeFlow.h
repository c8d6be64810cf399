// The game flow's surroundings for tests: a clock and keys the test sets, a session that
// records what it is asked, and nodes, pages and sounds that only record.
#pragma once
#include "Code/Game/Game.h"
#include "Code/Game/GameFlowServices.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

// Answers a Game's calls to its surroundings from plain members and records what the game asks of
// them, so a test can drive the flow step by step. The test sets the clock, keys, buttons, arenas,
// clients and totals, and the getters hand those values back. In the other direction, commands
// leave a line in myLog or an entry in a list of their own, in call order, for the test to
// compare. Among the commands only RequestState and AddToTotal change something the flow can read
// back; the others change nothing but the record.
class FakeFlow : public IGameFlowServices {
public:
    explicit FakeFlow(Game& game) : myGame(game) {}

    double Now() const override { return myNow; }
    bool IsKeyDown(const uint8_t key) const override { return myKeys.count(key) != 0; }
    // The offset is only summed; Now() does not move with it. A test reads the sum to see how much
    // paused time the flow took out of its clock, as 3.0 for a pause from 2.0 to 5.0.
    void AddTimeOffset(const double seconds) override { myOffset += seconds; }
    int32_t Random() override
    {
        // An empty queue gives 0, so a test fills myRandoms only when the draw matters. With { 0,
        // 4 } the calls give 0, 4 and from then on 0.
        if (myRandoms.empty())
            return 0;
        const int32_t value = myRandoms.front();
        myRandoms.pop_front();
        return value;
    }
    void Quit() override { Log("quit"); }
    float PollJoystickButton(const int32_t joystick, const int32_t button) override
    {
        // The joystick is recorded before the button is checked, so a poll of an unknown button
        // still counts as a poll and reads as released.
        myPolled.push_back(joystick);
        return button >= 0 && button < 2 ? myButtons[button] : 0.0f;
    }
    FlowStick PollJoystickStick(const int32_t joystick) override
    {
        myPolled.push_back(joystick);
        return myStick;
    }
    void TapUiKey(const uint32_t key, const int32_t action) override
    {
        Log("ui key " + std::to_string(key) + " " + std::to_string(action));
    }
    void Yield() override {}

    bool HasClientArena() const override { return myClientArena; }
    bool HasServerArena() const override { return myServerArena; }
    void StartSession() override { Log("start session"); }
    void ResetArenas() override { Log("reset arenas"); }
    void CloseSession() override { Log("close session"); }
    void StartLevel() override { Log("start level"); }
    void LoadLevel() override { Log("load level"); }
    void SetLives(const int32_t lives) override { Log("lives " + std::to_string(lives)); }
    void ShowPlayers(const int32_t player) override { Log("show players " + std::to_string(player)); }
    void SetPlayersPoseFlag(bool /*flag*/) override { Log("pose"); }
    // As the session does on one machine.
    void RequestState(const int16_t state) override
    {
        Log("request " + std::to_string(state));
        // The new state holds before this call returns, so the caller already sees it. Its start
        // is the test's clock, from which the state's waits are then measured.
        myGame.myState = state;
        myGame.myStateStart = myNow;
    }
    void BroadcastMenuCursor(const int16_t cursor) override { Log("cursor " + std::to_string(cursor)); }
    void SendLocalPlayers() override { Log("send local players"); }
    void CreateClientLevel() override { Log("create client level"); }
    void LeaveNetworkGame() override { Log("leave"); }
    void SetPlayersVisible(const bool visible) override { Log(visible ? "players shown" : "players hidden"); }
    void ShowLoadingScreen() override { Log("loading shown"); }
    void HideLoadingScreen() override { Log("loading hidden"); }

    bool HasClientNode() const override { return myClientNode; }
    bool HasJoined() const override { return myJoined; }
    void SendToServer(const std::vector<FlowItem>& items) override { mySent.push_back(items); }
    void JoinServer(const int32_t index) override { Log("join " + std::to_string(index)); }
    void ClearJoinRequested() override { Log("clear join"); }
    void FindServers(const std::string& game) override { Log("find " + game); }
    int32_t GetServerClientCount() const override { return static_cast<int32_t>(myClients.size()); }
    std::vector<int32_t> GetServerClients() const override { return myClients; }
    void HandOverClient(const int32_t client) override { myHandedOver.push_back(client); }
    int32_t GetListedServerPlayers(const int32_t entry) const override
    {
        // The listed values are player counts by entry; an entry outside the list gives -1 instead
        // of reading past the vector.
        return entry >= 0 && entry < static_cast<int32_t>(myListed.size()) ? myListed[entry] : -1;
    }

    void OpenPage(const std::string& file) override { Log("open " + file); }
    void ChangePage(const std::string& file) override { Log("change " + file); }
    void CloseFrontEnd() override { Log("close front end"); }

    void ShowDisplayState(const int16_t state) override { myShown.push_back(state); }
    void RebuildDisplayText() override { Log("rebuild text"); }
    int32_t GetTotal(const FlowSide side, const int32_t player) const override
    {
        // The comparison is the row: false is 0, true is 1, so the server's totals are row 1. The
        // player must be 0 to 3.
        return myTotals[side == FlowSide::SERVER][player];
    }
    void AddToTotal(const FlowSide side, const int32_t player, const int32_t points) override
    {
        myTotals[side == FlowSide::SERVER][player] += points;
    }
    // Humans take the lowest slots: with myHumans at 2, players 0 and 1 are human.
    bool IsHuman(const int32_t player) const override { return player < myHumans; }

    void PlaySound(const std::string& tag) override { Log("sound " + tag); }
    void StopMusic() override { Log("stop music"); }
    void PlayJingle(const std::string& tag) override { Log("jingle " + tag); }
    void PlayWorldMusic(const int32_t world) override { Log("music " + std::to_string(world)); }
    void SaveGameData() override { Log("save"); }

    bool Logged(const std::string& entry) const
    {
        // Whole lines are compared, so "lives 3" does not match "lives 30". Order and repeats do
        // not show here; tests that need them compare myLog itself.
        for (const std::string& line : myLog)
            if (line == entry)
                return true;
        return false;
    }

    // A reference, since the game owns this object once it is given to SetFlowServices.
    Game& myGame;
    double myNow = 0.0;
    double myOffset = 0.0;
    std::set<uint8_t> myKeys;
    std::deque<int32_t> myRandoms;
    // The select button, then the quit button.
    float myButtons[2] = {};
    FlowStick myStick;
    std::vector<int32_t> myPolled;
    bool myClientArena = true;
    bool myServerArena = true;
    bool myClientNode = false;
    bool myJoined = false;
    std::vector<int32_t> myClients;
    std::vector<int32_t> myHandedOver;
    std::vector<int32_t> myListed;
    int32_t myHumans = 1;
    int32_t myTotals[2][4] = {};
    std::vector<std::vector<FlowItem>> mySent;
    std::vector<int16_t> myShown;
    std::vector<std::string> myLog;

private:
    void Log(const std::string& entry) { myLog.push_back(entry); }
};
