// The game's client node.
#include "Code/Session/Client.h"

#include "Code/Actors/ArenaHost.h"
#include "Code/Session/LaunchWords.h"
#include "Code/Session/NetSession.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Common/Network/Pure/PackLayout.h"
#include "Platform/WinSock/WinSock.h"
#include "Technology/Code/Base/Os/CommandLine.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {
constexpr int16_t STATE_ASKING_ADMISSION = 1;
constexpr int16_t STATE_LOST_CONNECTION = 17;
constexpr int16_t JOIN_AS_HUMAN = 1;
// Where the silence check says the dropped message came from.
constexpr uint32_t SILENCE_IPV4 = 0x00000001u;

std::unique_ptr<NetMemoryPack> PackOf(GameMessage& message)
{
    return message.TakeBuffer();
}
} // namespace

Client::Client(NetSession& session, std::vector<uint32_t> ownAddresses)
    : mySession(session)
    , myOwnAddresses(std::move(ownAddresses))
{
}

Client::~Client()
{
    // A machine that ends leaves its server, which hands its players to the computer; the
    // sender sends this before it stops.
    if (myJoined)
        Leave();
}

void Client::Connect()
{
    BaseClient::Connect(nullptr);
}

void Client::FindServers(const std::string& game)
{
    BaseClient::FindServers(game);
}

void Client::Update()
{
    BaseClient::Update();
}

void Client::AfterUpdate()
{
    // A launched client searches until it finds a host: its first search may go out before
    // any host listens.
    if (!CommandLine::HasLaunchArguments() || mySession.HasServerArena() || myJoinRequested || myJoined)
        return;
    if (Now() - myLastSearch < SEARCH_PERIOD_SECONDS)
        return;
    myLastSearch = Now();
    BaseClient::FindServers(NetSession::GAME_NAME);
}

void Client::Send(std::unique_ptr<NetMemoryPack> pack)
{
    BaseClient::Send(std::move(pack));
}

void Client::JoinServer(const int32_t index)
{
    if (index >= 0)
        BaseClient::JoinServer(static_cast<size_t>(index));
}

int32_t Client::GetListedServerPlayers(const int32_t entry) const
{
    const ServerList& list = GetServerList();
    if (entry < 0 || static_cast<size_t>(entry) >= list.size())
        return -1;
    return std::next(list.begin(), entry)->second->myPlayerCount;
}

std::vector<ListedServer> Client::CopyServerList() const
{
    std::vector<ListedServer> servers;
    for (const auto& entry : GetServerList())
        servers.push_back({ entry.second->myName, entry.second->myPlayerCount });
    return servers;
}

void Client::Leave()
{
    auto leave = std::make_unique<NetMemoryPack>();
    leave->WriteUInt8(PackLayout::KIND_LEAVE);
    BaseClient::Send(std::move(leave));
}

bool Client::IsFromServer(const NetAddress& address) const
{
    NetAddress server;
    return GetConnectedAddress(server) && server.GetIpv4() == address.GetIpv4();
}

bool Client::IsOwnAddress(const NetAddress& address) const
{
    return std::find(myOwnAddresses.begin(), myOwnAddresses.end(), address.GetIpv4()) != myOwnAddresses.end();
}

bool Client::HandleMessage(const uint8_t kind, NetMemoryReader& reader, const NetAddress& address)
{
    const bool silence = address.GetIpv4() == Platform::WinSock::HostToNetwork32(SILENCE_IPV4);
    // Only the server this node joined (or its own silence check) may end the game.
    if (kind == PackLayout::KIND_DROPPED && !silence && !IsFromServer(address)) {
        reader.SkipToEnd();
        return true;
    }
    const bool wasConnected = IsFromServer(address);
    const bool handled = BaseClient::HandleMessage(kind, reader, address);
    if (kind == MSG_SERVER_IDLE)
        return true;
    const SessionGameFields& game = mySession.GetGameFields();
    if (kind == PackLayout::KIND_DROPPED) {
        SetState(STATE_LOST_CONNECTION);
        return true;
    }
    if (kind == PackLayout::KIND_JOIN_ACCEPTED && !wasConnected && IsFromServer(address))
        OnJoinAccepted();
    // A launched client that was turned away looks for a host again.
    if (kind == PackLayout::KIND_JOIN_REFUSED && !myJoined && CommandLine::HasLaunchArguments() &&
        !mySession.HasServerArena())
        myJoinRequested = false;
    if (kind == PackLayout::KIND_STATUS || kind == PackLayout::KIND_DISCOVER_REPLY) {
        if (mySession.HasServerArena())
            JoinOwnServer();
        else if (CommandLine::HasLaunchArguments())
            JoinFirstServer();
    }
    if (!handled)
        RouteGameMessage(kind, reader, address);
    return true;
}

void Client::RouteGameMessage(const uint8_t kind, NetMemoryReader& reader, const NetAddress& address)
{
    // Game messages count only from the server, once this machine has asked it for a slot.
    if (!myJoined || !IsFromServer(address)) {
        reader.SkipToEnd();
        return;
    }
    GameMessage message(&reader);
    message.SetOpcode(kind);
    mySession.RouteToClientArena(message);
}

void Client::OnJoinAccepted()
{
    GameMessage request;
    request.WriteOpcode(MSG_HELLO);
    Send(PackOf(request));
    const SessionGameFields& game = mySession.GetGameFields();
    GameMessage players;
    if (CommandLine::HasLaunchArguments()) {
        LaunchCounts counts;
        const int32_t n = ReadLaunchCounts(counts) ? counts.myPlayers : 0;
        for (int16_t i = 0; i < n; ++i) {
            players.WriteOpcode(MSG_JOIN_WITH_CHARACTER);
            players.GetWriter().WriteInt16(JOIN_AS_HUMAN);
            players.GetWriter().WriteInt16(i);
        }
    } else if (mySession.HasServerArena()) {
        const int32_t humans = game.myHumanPlayers != nullptr ? std::clamp(*game.myHumanPlayers, 0, 4) : 0;
        for (int32_t i = 0; i < humans; ++i) {
            players.WriteOpcode(MSG_JOIN_WITH_CHARACTER);
            players.GetWriter().WriteInt16(JOIN_AS_HUMAN);
            players.GetWriter().WriteInt16(game.myCharacterIndex != nullptr ? game.myCharacterIndex[i] : 0);
        }
    } else {
        // This machine's players are announced once the server admits it.
        SetState(STATE_ASKING_ADMISSION);
    }
    if (players.HasWrittenData())
        Send(PackOf(players));
    myJoined = true;
}

void Client::SetState(const int16_t state)
{
    const SessionGameFields& game = mySession.GetGameFields();
    if (game.myState == nullptr || *game.myState == state)
        return;
    *game.myState = state;
    // Entered now: the silence check raises the drop again in every frame, which must not hold
    // the state's time back. The game's clock is the arenas' host's; without one (a test) the
    // start stays.
    if (game.myStateStart != nullptr && GetArenaHost() != nullptr)
        *game.myStateStart = GetArenaHost()->GetFrameTime();
}

void Client::JoinOwnServer()
{
    if (myJoinRequested || myJoined)
        return;
    const std::string& name = mySession.GetServerName();
    int32_t index = 0;
    for (const auto& entry : GetServerList()) {
        // A name alone could be another machine's, or anyone's who copies it.
        if (entry.second->myName == name && IsOwnAddress(entry.second->myAddress)) {
            BaseClient::JoinServer(static_cast<size_t>(index));
            myJoinRequested = true;
        }
        ++index;
    }
}

void Client::JoinFirstServer()
{
    if (myJoinRequested || myJoined || GetServerList().empty())
        return;
    BaseClient::JoinServer(0);
    myJoinRequested = true;
}
