// Arenas and nodes for session tests: each call is logged as a line, and what an arena writes
// is set up by the test.
#pragma once
#include "Code/Session/NetSession.h"
#include "Common/Network/Pure/GameOpcodes.h"

#include <memory>
#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

// Logs "<name> <call>"; an applied item is "<name> apply <opcode> from <sender>", with
// " = <byte>" for the one-byte payload that input and state items carry here.
class RecordingArena : public IArena {
public:
    // Log and counter are held by reference, so both must outlive the arena.
    RecordingArena(std::string name, CallLog& log, int& deleted) : myName(std::move(name)), myLog(log), myDeleted(deleted) {}
    // Counting in the destructor records real deletions, separately from the "teardown" line.
    ~RecordingArena() override { ++myDeleted; }

    const ILand* GetLand() const override { return nullptr; }
    // False for both arenas, whatever their name: the roles come from how the session uses them.
    bool IsServerSide() const override { return false; }
    void SetVisualsEnabled(bool enabled) override { Log(enabled ? "visuals on" : "visuals off"); }
    void SetLocalPlayer(uint8_t slot) override { Log("local player " + std::to_string(slot)); }
    void CreateLevel() override { Log("create level"); }
    void LoadLevel() override { Log("load level"); }
    void StartLevel() override { Log("start level"); }
    void DestroyLevel() override { Log("destroy level"); }
    void Teardown() override
    {
        // Logged before the throw, so a failing teardown still leaves its line.
        Log("teardown");
        if (myTeardownThrows)
            myTeardownThrows();
    }
    // Id 111 selects myInput and any other id selects myState. One item is written per byte, so {
    // 1, 3 } gives 111, 1, 111, 3 and an empty list writes nothing. The lists are not used up: the
    // same items are written again every tick until the test changes them.
    void Simulate(uint8_t id, GameMessage& message) override
    {
        Log("simulate " + std::to_string(id));
        for (const uint8_t byte : id == MSG_INPUT ? myInput : myState)
            WriteItem(message, id, byte);
    }
    void ApplyMessage(uint8_t opcode, GameMessage& message) override
    {
        std::string line = "apply " + std::to_string(opcode) + " from " + std::to_string(message.GetSender());
        uint8_t payload = 0;
        // The checks run left to right: the source is read only for opcodes with a payload and
        // only if there is one. Reading also moves the source past the byte, so that the next item
        // starts at its opcode. If the read fails, the line is logged without a value.
        if (HasPayload(opcode) && message.GetSource() != nullptr && message.GetSource()->ReadUInt8(payload))
            line += " = " + std::to_string(payload);
        Log(line);
        // The answer goes into the message being applied, after the log line, so the join appears
        // in the log before its answer.
        if (myAnswerJoins && opcode == MSG_JOIN_WITH_CHARACTER)
            WriteItem(message, MSG_YOUR_ID, 0);
    }
    void UpdateFrame(GameMessage&) override { Log("update frame"); }
    void UpdateScorePanels() override { Log("score panels"); }
    void QueueStateChange(int16_t value) override { Log("queue " + std::to_string(value)); }
    void SetGameState(int16_t state) override { Log("game state " + std::to_string(state)); }
    void SetPlayerOneLives(int32_t lives) override { Log("lives " + std::to_string(lives)); }
    void ShowPlayers(int32_t player) override { Log("show " + std::to_string(player)); }
    void SetPlayersVisible(bool visible) override { Log(visible ? "visible" : "hidden"); }
    void SetPlayersSpecialAnim(bool flag) override { Log(flag ? "pose on" : "pose off"); }
    void SendPlayerJoinMessages() override { Log("join messages"); }
    void SetAnimationsPaused(bool paused) override { Log(paused ? "animations paused" : "animations running"); }

    // Has to name every opcode that tests send with a byte behind it. For one left out, the byte
    // would stay in the source and be taken for the next opcode.
    static bool HasPayload(uint8_t opcode)
    {
        return opcode == MSG_INPUT || opcode == MSG_INPUT_SINGLE || opcode == MSG_STATE ||
            opcode == MSG_STATE_SINGLE || opcode == MSG_YOUR_ID;
    }
    static void WriteItem(GameMessage& message, uint8_t opcode, uint8_t payload)
    {
        // Opcode first, then one byte: the layout that ApplyMessage reads back.
        message.WriteOpcode(opcode);
        message.GetWriter().WriteUInt8(payload);
    }

    // The payload bytes of the input items Simulate(111) writes, and of the state items of Simulate(126).
    std::vector<uint8_t> myInput;
    std::vector<uint8_t> myState;
    // Answers every player join item with a slot item (as a server arena does).
    bool myAnswerJoins = false;
    // Empty by default, and Teardown then returns normally; a test sets it to throw an exception
    // of its choice.
    std::function<void()> myTeardownThrows;

private:
    void Log(const std::string& call) { myLog.push_back(myName + " " + call); }

    std::string myName;
    CallLog& myLog;
    int& myDeleted;
};

// A node double that keeps the packs it is given.
class RecordingClient : public ISessionClient {
public:
    explicit RecordingClient(CallLog& log) : myLog(log) {}
    void Connect() override { myLog.push_back("client connect"); }
    void FindServers(const std::string& game) override { myLog.push_back("client find " + game); }
    void Update() override { myLog.push_back("client update"); }
    void AfterUpdate() override { myLog.push_back("client after update"); }
    bool HasJoined() const override { return myJoined; }
    // Takes ownership of the pack and keeps it without a log line, so tests check its bytes in
    // myPacks and clear the list themselves between ticks.
    void Send(std::unique_ptr<NetMemoryPack> pack) override { myPacks.push_back(std::move(pack)); }
    void JoinServer(int32_t index) override { myLog.push_back("client join " + std::to_string(index)); }
    void ClearJoinRequested() override { myLog.push_back("client clear join requested"); }
    // Entry 0 has 2 players and any other entry answers -1.
    int32_t GetListedServerPlayers(int32_t entry) const override { return entry == 0 ? 2 : -1; }
    void Leave() override { myLog.push_back("client leave"); }
    std::vector<ListedServer> CopyServerList() const override { return myServers; }

    bool myJoined = false;
    std::vector<std::unique_ptr<NetMemoryPack>> myPacks;
    std::vector<ListedServer> myServers;

private:
    CallLog& myLog;
};

class RecordingServer : public ISessionServer {
public:
    explicit RecordingServer(CallLog& log) : myLog(log) {}
    // Reports success every time, so tests with this double do not reach a failed server start.
    bool Start() override
    {
        myLog.push_back("server start");
        return true;
    }
    void Update() override { myLog.push_back("server update"); }
    void StatusTick() override { myLog.push_back("server status"); }
    void Broadcast(std::unique_ptr<NetMemoryPack> pack) override { myPacks.push_back(std::move(pack)); }
    // Derived from mySlots, so the count and the list of slots cannot disagree.
    int32_t GetClientCount() const override { return static_cast<int32_t>(mySlots.size()); }
    std::vector<int32_t> GetClientSlots() const override { return mySlots; }
    void SetMaxPlayers(int32_t maxPlayers) override { myLog.push_back("server max " + std::to_string(maxPlayers)); }
    void SetPlayerCount(int32_t count) override { myLog.push_back("server players " + std::to_string(count)); }

    std::vector<int32_t> mySlots;

    std::vector<std::unique_ptr<NetMemoryPack>> myPacks;

private:
    CallLog& myLog;
};

// The game fields a session reads and writes, as values.
struct RecordingGame {
    // The default play mode gives a local game with two arenas; tests set 2 for nodes.
    int16_t myPlayMode = 1;
    int16_t myHeadToHead = 0;
    uint8_t myPlayersCreated = 0;
    int32_t myPlayerCount = 0;
    int32_t mySecondPlayerCount = 0;
    int32_t myHumanPlayers = 0;
    int32_t myLevel = 0;
    int32_t myHeadToHeadEntry = 0;
    uint8_t myIsHost = 0;
    // On by default, so the client arena simulates input unless a test clears it.
    uint8_t mySendInput = 1;
    int32_t myRandomValue = 0;
    int16_t myState = 0;
    uint8_t myJoinLock = 3;
    int32_t myJoinsExpected = 2;
    int16_t myCharacterIndex[4] = { 4, 2, 0, 0 };

    // Hands out addresses, so the session and the test see each other's changes at once, and this
    // object must stay in place while the session uses it. The list is filled by position:
    // swapping two entries of the same type, such as the player counts, would compile and quietly
    // mix up the fields.
    SessionGameFields Fields()
    {
        return { &myPlayMode, &myHeadToHead, &myPlayersCreated, &myPlayerCount, &mySecondPlayerCount, &myHumanPlayers,
            &myLevel, &myHeadToHeadEntry, &myIsHost, &mySendInput, &myRandomValue, &myState, &myJoinLock,
            &myJoinsExpected, myCharacterIndex };
    }
};

// Arenas named "server" (the first made) and "client" (the second).
struct SessionRig {
    CallLog myLog;
    int myDeleted = 0;
    int myArenasMade = 0;
    RecordingGame myGame;
    // Non-owning pointers in the order of making. The session owns the arenas, and entries are not
    // removed when it deletes them.
    std::vector<RecordingArena*> myArenas;
    RecordingClient* myClient = nullptr;
    RecordingServer* myServer = nullptr;

    std::function<std::unique_ptr<IArena>()> ArenaMaker()
    {
        // The maker captures this, so the rig must neither move nor be destroyed while the session
        // can still call it.
        return [this]() -> std::unique_ptr<IArena> {
            // The name depends on order alone: whichever arena is made first is "server", even in
            // a session without a server arena, and every later one is "client", including those
            // made after a restart.
            auto arena = std::make_unique<RecordingArena>(myArenasMade++ == 0 ? "server" : "client", myLog, myDeleted);
            myArenas.push_back(arena.get());
            return arena;
        };
    }
    void Install(NetSession& session, bool withNodes)
    {
        SessionMakers makers;
        makers.myArena = ArenaMaker();
        // Without nodes both node makers stay empty, which suits the local arrangements.
        if (withNodes) {
            makers.myClient = [this]() {
                auto client = std::make_unique<RecordingClient>(myLog);
                // The raw pointer is taken before ownership passes to the session. It stays null
                // until the session calls this maker, and the session decides how long it remains
                // valid.
                myClient = client.get();
                return client;
            };
            makers.myServer = [this]() {
                auto server = std::make_unique<RecordingServer>(myLog);
                myServer = server.get();
                return server;
            };
        }
        session.SetMakers(std::move(makers));
        session.SetGameFields(myGame.Fields());
    }
    // at() throws for an index that has not been made yet, so a wrong arrangement fails the test
    // instead of reading past the list.
    RecordingArena& Arena(size_t i) { return *myArenas.at(i); }
};
