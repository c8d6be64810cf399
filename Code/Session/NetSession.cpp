// The session's start, tick, routing and forwarders, and the process-wide instance.
#include "Code/Session/NetSession.h"

#include "Code/Actors/LevelKeys.h"
#include "Code/Session/LaunchWords.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Platform/Win32/WinMessageBox.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Base/Os/CrashException.h"

namespace {

// The local player a client arena gets before its number is known. Start replaces it with 0 when
// there is no client node or the play mode is 0 or 1.
constexpr uint8_t SLOT_WAITING = 254;

// A lone item of opcode from travels as the unreliable kind to.
void MarkUnreliable(GameMessage& message, const uint8_t from, const uint8_t to)
{
    // The first byte is the opcode of the first item alone. With two or more items the change
    // would affect a message that carries others too, so such a message keeps its kind.
    if (message.GetItemCount() == 1 && message.FirstWrittenByte() == from)
        message.SetFirstWrittenByte(to);
}

} // namespace

struct NetSession::Arrangement {
    bool myLaunched = false;
    // Nothing to make: only the players step runs.
    bool myPlayersOnly = false;
    // No nodes but two separate arenas, whose messages are looped from one to the other in memory.
    bool myNone = false;
    // One arena serves as both client and server side.
    bool myLocal = false;
    bool myServerNode = false;
    bool myClientNode = false;
};

NetSession::~NetSession() { End(); }

// Launch words win over the play mode already set. Although const, this writes through the game's
// field pointers: a launch sets the play mode to 2 for "networked" and 1 for other words, and
// Start and AddPlayers read that mode afterwards.
NetSession::Arrangement NetSession::Choose() const
{
    Arrangement wanted;
    wanted.myLaunched = CommandLine::HasLaunchArguments();
    if (wanted.myLaunched) {
        const std::string word = CommandLine::GetWord(3);
        wanted.myNone = word.empty();
        wanted.myLocal = word == "local";
        wanted.myServerNode = word == "server" || word == "networked";
        wanted.myClientNode = word == "client" || word == "networked";
        *myGame.myPlayMode = word == "networked" ? 2 : 1;
        if (word == "networked")
            *myGame.myLevel = 0;
    } else if (*myGame.myPlayMode == 0 || *myGame.myPlayMode == 1) {
        wanted.myNone = true;
    } else if (*myGame.myPlayMode == 2) {
        wanted.myClientNode = true;
        // A host runs both nodes, its own client joining through the network like a guest's; a
        // guest runs the client node alone.
        wanted.myServerNode = *myGame.myIsHost != 0;
    } else {
        wanted.myPlayersOnly = true;
    }
    return wanted;
}

void NetSession::Start()
{
    // The play mode pointer stands for the whole set of fields: the other pointers used below are
    // not tested one by one.
    if (myGame.myPlayMode == nullptr)
        return;
    const Arrangement wanted = Choose();
    if (!wanted.myPlayersOnly) {
        // The server side comes first because a local game's client arena is the server arena made
        // here.
        MakeServerSide(wanted);
        if (MakeClientArena(wanted)) {
            // A client node that could not be made ends the start here, before the client level is
            // created and before players are added.
            if (!MakeClientNode(wanted))
                return;
            if (myClientArena != nullptr && (!myClientNode || *myGame.myPlayMode == 0 || *myGame.myPlayMode == 1))
                myClientArena->SetLocalPlayer(0);
            // Head-to-head games choose from their own list, so its entry counts instead of the
            // level. A guest that was not launched and has chosen neither gets no level here.
            const bool levelChosen = *myGame.myHeadToHead != 0 ? *myGame.myHeadToHeadEntry > 0 : *myGame.myLevel > 0;
            if (myClientArena != nullptr && (wanted.myLaunched || myServerArena != nullptr || levelChosen))
                myClientArena->CreateLevel();
        }
    }
    AddPlayers(wanted.myLaunched);
}

void NetSession::MakeServerSide(const Arrangement& wanted)
{
    // A node from an earlier Start is kept, while the level below is created again on each Start
    // that reaches it. The result of the node's own Start is not used, so a node that failed to
    // start stays in place.
    if (wanted.myServerNode && !myServerNode && myMakers.myServer) {
        myServerNode = myMakers.myServer();
        myServerNode->Start();
    }
    if (!wanted.myServerNode && !wanted.myLocal && !wanted.myNone)
        return;
    // The raw pointer now owns the arena, since one arena may fill both roles; DestroyArenas is
    // what deletes it.
    if (myServerArena == nullptr && myMakers.myArena)
        myServerArena = myMakers.myArena().release();
    if (myServerArena == nullptr)
        return;
    // With separate arenas the client arena does the showing. A local game has just this one, so
    // its visuals stay as they are.
    if (!wanted.myLocal)
        myServerArena->SetVisualsEnabled(false);
    myServerArena->CreateLevel();
}

bool NetSession::MakeClientArena(const Arrangement& wanted)
{
    if (wanted.myLocal) {
        myClientArena = myServerArena;
        return true;
    }
    if (!wanted.myClientNode && !wanted.myNone)
        return false;
    if (myClientArena == nullptr && myMakers.myArena)
        myClientArena = myMakers.myArena().release();
    if (myClientArena != nullptr)
        myClientArena->SetLocalPlayer(SLOT_WAITING);
    return true;
}

bool NetSession::MakeClientNode(const Arrangement& wanted)
{
    // Having nothing to make counts as success: no client wanted, a node already there, or no
    // maker installed.
    if (!wanted.myClientNode || myClientNode || !myMakers.myClient)
        return true;
    myClientNode = myMakers.myClient();
    if (!myClientNode)
        return false;
    myClientNode->Connect();
    myClientNode->FindServers(GAME_NAME);
    return true;
}

void NetSession::AddPlayers(const bool launched)
{
    // Players are added here once, and only in play modes 0 and 1 without nodes. A launch as
    // "client" also has mode 1, so the node tests are what keep it out.
    if (*myGame.myPlayersCreated != 0 || (*myGame.myPlayMode != 0 && *myGame.myPlayMode != 1) || myServerNode ||
        myClientNode)
        return;
    int32_t players = *myGame.myPlayerCount;
    if (launched) {
        // A launch the program let through has good counts; any other adds nobody.
        LaunchCounts counts;
        players = ReadLaunchCounts(counts) ? counts.myPlayers : 0;
        *myGame.myPlayerCount = players;
        *myGame.mySecondPlayerCount = players;
        *myGame.myHumanPlayers = counts.myHumans;
    }
    // Each player is one slot request from sender 0, sent through the same route as a client's
    // message. A count of 3 makes three requests, and the server arena's answers reach the client
    // arena before the next request.
    for (int32_t i = 0; i < players; ++i) {
        GameMessage add;
        add.SetOpcode(MSG_REQUEST_SLOT);
        add.SetSender(0);
        RouteToServerArena(add);
    }
    *myGame.myPlayersCreated = 1;
}

void NetSession::Tick()
{
    // The client side goes first, so without nodes this tick's input is applied to the server
    // arena before that arena simulates.
    if (myClientArena != nullptr)
        TickClientSide();
    if (myServerArena != nullptr)
        TickServerSide();
}

void NetSession::TickClientSide()
{
    if (myClientNode) {
        myClientNode->Update();
        myClientNode->AfterUpdate();
    }
    bool wrote = false;
    if (*myGame.mySendInput != 0) {
        GameMessage input;
        myClientArena->Simulate(MSG_INPUT, input);
        myClientArena->UpdateFrame(input);
        // Noted before sending, because SendToServer may take the buffer out of the message.
        wrote = input.HasWrittenData();
        SendToServer(input);
        myClientArena->UpdateScorePanels();
    }
    // A joined client that wrote nothing this tick, or whose input is switched off, still sends
    // one idle item, so the server keeps hearing from it. The server forgets a machine after 30
    // silent seconds.
    if (!wrote && myClientNode && myClientNode->HasJoined()) {
        GameMessage keepAlive;
        keepAlive.WriteOpcode(MSG_CLIENT_IDLE);
        SendToServer(keepAlive);
    }
}

void NetSession::TickServerSide()
{
    if (myServerNode) {
        myServerNode->Update();
        myServerNode->StatusTick();
    }
    GameMessage state;
    myServerArena->Simulate(MSG_STATE, state);
    myServerArena->UpdateFrame(state);
    if (!state.HasWrittenData())
        state.WriteOpcode(MSG_SERVER_IDLE);
    // The server arena applies its own state items before they leave, because SendToClients may
    // take the buffer. What it writes while applying them goes to the clients ahead of the state
    // message.
    LoopToServerArena(state);
    SendToClients(state);
    myServerArena->UpdateScorePanels();
}

void NetSession::SendToServer(GameMessage& message)
{
    if (!message.HasWrittenData())
        return;
    if (!myClientNode) {
        // What the client side wrote: only a client's items reach the server arena.
        LoopInto(myServerArena, message, &IsClientToServerOpcode, &NetSession::SendToClients);
        return;
    }
    MarkUnreliable(message, MSG_INPUT, MSG_INPUT_SINGLE);
    myClientNode->Send(message.TakeBuffer());
}

void NetSession::SendToClients(GameMessage& message)
{
    if (!message.HasWrittenData())
        return;
    if (!myServerNode) {
        LoopToClientArena(message);
        return;
    }
    MarkUnreliable(message, MSG_STATE, MSG_STATE_SINGLE);
    myServerNode->Broadcast(message.TakeBuffer());
}

void NetSession::LoopToServerArena(GameMessage& message)
{
    LoopInto(myServerArena, message, nullptr, &NetSession::SendToClients);
}

void NetSession::LoopToClientArena(GameMessage& message)
{
    LoopInto(myClientArena, message, &IsServerToClientOpcode, &NetSession::SendToServer);
}

void NetSession::LoopInto(IArena* arena, GameMessage& message, bool (*accepts)(uint8_t),
                          void (NetSession::*passOn)(GameMessage&))
{
    // This test also ends the exchange between the arenas: looping into one may pass an answer to
    // the other and back again, until an arena writes nothing.
    if (arena == nullptr || !message.HasWrittenData())
        return;
    // A second message reads the items and collects the arena's answer, so the answer does not mix
    // with the items being read.
    GameMessage applied;
    applied.ReadFrom(message);
    applied.ApplyItems([&](const uint8_t opcode) { arena->ApplyMessage(opcode, applied); }, accepts);
    (this->*passOn)(applied);
}

void NetSession::RouteToServerArena(GameMessage& message)
{
    if (myServerArena == nullptr || !IsClientToServerOpcode(message.GetOpcode()))
        return;
    myServerArena->ApplyMessage(message.GetOpcode(), message);
    if (!message.HasWrittenData())
        return;
    // The message now holds the server arena's answer. The arena applies it to itself first, then
    // the clients get it.
    LoopToServerArena(message);
    SendToClients(message);
}

void NetSession::RouteToClientArena(GameMessage& message)
{
    if (myClientArena == nullptr || !IsServerToClientOpcode(message.GetOpcode()))
        return;
    myClientArena->ApplyMessage(message.GetOpcode(), message);
    SendToServer(message);
}

void NetSession::ForEachArena(const bool serverFirst, const std::function<void(IArena&)>& call)
{
    IArena* first = serverFirst ? myServerArena : myClientArena;
    IArena* second = serverFirst ? myClientArena : myServerArena;
    if (first != nullptr)
        call(*first);
    // In a local game both pointers name one arena, and a second call would start or load its
    // level twice.
    if (second != nullptr && second != first)
        call(*second);
}

void NetSession::ResetArenas()
{
    ForEachArena(false, [](IArena& arena) { arena.DestroyLevel(); });
}

void NetSession::DestroyArenas()
{
    // Both pointers go before any delete, so an arena in both roles is deleted once.
    IArena* client = myClientArena;
    IArena* server = myServerArena;
    myClientArena = nullptr;
    myServerArena = nullptr;
    // Owned before either is torn down: a teardown that throws still leaves both deleted.
    std::unique_ptr<IArena> first(client);
    // When one arena has both roles, first already owns it, so second stays null.
    std::unique_ptr<IArena> second(server == client ? nullptr : server);
    for (IArena* arena : { first.get(), second.get() })
        if (arena != nullptr)
            arena->Teardown();
}

void NetSession::DestroyNetwork()
{
    myClientNode.reset();
    myServerNode.reset();
}

void NetSession::StartLevel()
{
    ForEachArena(true, [](IArena& arena) { arena.StartLevel(); });
}

void NetSession::LoadLevel()
{
    // The remainder of 6 is 0 to 5, so a draw of 11 gives 5 + 1 = 6. It is set before any arena
    // loads its level.
    if (LevelType::Get() == LevelType::WIZARD && myGame.myRandomValue != nullptr)
        *myGame.myRandomValue = Maths::CRand() % 6 + 1;
    ForEachArena(true, [](IArena& arena) { arena.LoadLevel(); });
}

void NetSession::SetLives(const int32_t lives)
{
    ForEachArena(true, [lives](IArena& arena) { arena.SetPlayerOneLives(lives); });
}

void NetSession::ShowPlayers(const int32_t player)
{
    ForEachArena(true, [player](IArena& arena) { arena.ShowPlayers(player); });
}

void NetSession::SetPlayersVisible(const bool visible)
{
    if (myClientArena != nullptr)
        myClientArena->SetPlayersVisible(visible);
}

void NetSession::SetPlayersPoseFlag(const bool flag)
{
    ForEachArena(false, [flag](IArena& arena) { arena.SetPlayersSpecialAnim(flag); });
}

void NetSession::SetGameState(const int16_t state)
{
    // Nothing happens on a guest, which has no server arena.
    if (myServerArena != nullptr)
        myServerArena->SetGameState(state);
}

void NetSession::BroadcastMenuCursor(const int16_t cursor)
{
    if (myServerArena != nullptr)
        myServerArena->QueueStateChange(cursor);
}

void NetSession::SendLocalPlayers()
{
    if (myClientArena != nullptr)
        myClientArena->SendPlayerJoinMessages();
}

void NetSession::SetAnimationsPaused(const bool paused)
{
    ForEachArena(false, [paused](IArena& arena) { arena.SetAnimationsPaused(paused); });
}

void NetSession::End()
{
    // The destructor calls this, and an exception leaving a destructor would terminate the
    // process. A second call is harmless: the arena pointers are cleared before teardown, and
    // resetting an empty node does nothing.
    try {
        DestroyArenas();
        DestroyNetwork();
    } catch (const CrashException& crash) {
        Platform::Win32::MessageBox(crash.myFunction + crash.myMessage + crash.myObject, "Fatal Error",
                                    Platform::Win32::MB_ICONERROR);
    } catch (...) {
    }
}

NetSession& GetNetSession()
{
    // Built on the first call and destroyed at process exit, which runs End.
    static NetSession theSession;
    return theSession;
}
