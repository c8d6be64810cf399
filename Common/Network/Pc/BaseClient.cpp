// The network library's client node.
#include "Common/Network/Pc/BaseClient.h"

#include "Common/Network/Pc/BaseServer.h"
#include "Common/Network/Pure/NetSettings.h"
#include "Common/Network/Pure/PackLayout.h"
#include "Platform/WinSock/WinSock.h"

#include <iterator>
#include <utility>

namespace WinSock = Platform::WinSock;

namespace {
// Where the silence check says the dropped message came from.
const NetAddress SILENCE_ADDRESS(WinSock::HostToNetwork32(0x00000001), 0);
// All bits set reads the same in either byte order, so no conversion is needed. The port of 0 is
// replaced by the server port when Node queues the pack.
const NetAddress BROADCAST_ADDRESS(0xFFFFFFFFu, 0);
} // namespace

BaseClient::BaseClient() = default;

BaseClient::~BaseClient()
{
    // The server holds a bare pointer to this client and must drop it first, or its next local
    // send would reach a destroyed object.
    if (myLocalPeer != nullptr)
        myLocalPeer->ClearLocalPeer();
    myLocalPeer = nullptr;
    ClearServerList();
}

void BaseClient::SendTo(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address)
{
    // The pack goes straight into the server's delivery queue, with no socket, number or archive
    // involved. Ownership passes along, so the pack may not be used after either branch.
    if (myLocalPeer != nullptr)
        myLocalPeer->ReceiveLocal(std::move(pack));
    else
        Node::SendTo(std::move(pack), address);
}

void BaseClient::Send(std::unique_ptr<NetMemoryPack> pack)
{
    if (myLocalPeer != nullptr)
        myLocalPeer->ReceiveLocal(std::move(pack));
    else
        Node::Send(std::move(pack));
}

Node* BaseClient::GetLocalPeer() const
{
    return myLocalPeer;
}

// Sets this side of the pair only. The server's side is set by BaseServer::AddKnownClient, and
// without it the server has no pointer to answer through.
void BaseClient::SetLocalPeer(BaseServer* server)
{
    myLocalPeer = server;
    myJoined = true;
}

uint32_t BaseClient::KeyOf(const NetAddress& address)
{
    const uint32_t number = WinSock::NetworkToHost32(address.GetIpv4());
    return (number >> 24) | ((number >> 16) & 0xFF) << 8 | ((number >> 8) & 0xFF) << 16 | (number & 0xFF) << 24;
}

bool BaseClient::HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address)
{
    // True tells Dispatch that the item was consumed and that the reader stands at the next one;
    // false makes it report the kind and give up the rest of the datagram. A new handler must
    // therefore read exactly its own item or skip to the end.
    switch (kind) {
    case PackLayout::KIND_DISCOVER: reader.SkipToEnd(); return true;
    case PackLayout::KIND_DISCOVER_REPLY: AddServer(reader, address); return true;
    case PackLayout::KIND_STATUS: UpdateServerInfo(reader, address); return true;
    case PackLayout::KIND_DROPPED: ServerDropped(address); return true;
    case PackLayout::KIND_JOIN_ACCEPTED: JoinAccepted(reader, address); return true;
    case PackLayout::KIND_JOIN_REFUSED: JoinRefused(reader, address); return true;
    default: return false;
    }
}

uint16_t BaseClient::GetRemotePort() const
{
    return Network::GetServerPort();
}

bool BaseClient::Connect(const NetAddress* address)
{
    const bool started = Start(Network::GetClientPort(), address);
    if (started && address != nullptr) {
        // Noted before the join goes out, because JoinAccepted turns away an acceptance from a
        // number that is not in this set.
        myJoinTargets.insert(address->GetIpv4());
        auto pack = std::make_unique<NetMemoryPack>();
        pack->WriteUInt8(PackLayout::KIND_JOIN);
        Send(std::move(pack));
    }
    return started;
}

void BaseClient::Update()
{
    // Comes before the silence check, so that packs already waiting in the listener renew the
    // last-heard time and a slow frame does not count as the server's silence.
    ProcessIncoming();
    NetAddress server;
    if (!GetConnectedAddress(server))
        return;
    // Stays 0.0 when the server has no incoming record, and the test for more than 0.0 then keeps
    // the silence rule from firing on a time that was never set.
    double last = 0.0;
    GetLastHeard(server, last);
    // A server that leaves this node's packs unacknowledged is as gone as a silent one.
    if ((last > 0.0 && Now() - last > myTimeout) || ArchiveOverflowed(server)) {
        auto leave = std::make_unique<NetMemoryPack>();
        leave->WriteUInt8(PackLayout::KIND_LEAVE);
        Send(std::move(leave));
        // ServerDropped reads nothing, so an empty reader is enough. The call goes through the
        // virtual HandleMessage, so a derived node sees this drop the same way as one sent by a
        // server.
        NetMemoryReader empty(nullptr, 0);
        HandleMessage(PackLayout::KIND_DROPPED, empty, SILENCE_ADDRESS);
    }
}

void BaseClient::JoinServer(size_t index)
{
    if (index >= myServers.size())
        return;
    JoinServerByKey(std::next(myServers.begin(), static_cast<std::ptrdiff_t>(index))->first);
}

void BaseClient::JoinServerByKey(uint32_t key)
{
    const auto entry = myServers.find(key);
    if (entry == myServers.end())
        return;
    const NetAddress address = entry->second->myAddress;
    // A join starts the server's records afresh, and so does this side.
    RemoveRecords(address);
    // Both records must exist before the join is sent: the outgoing one supplies numbers and keeps
    // copies of reliable packs, and without the incoming one the server's reliable packs would be
    // discarded.
    AddIncomingRecord(address);
    AddOutgoingRecord(address);
    myJoinTargets.insert(address.GetIpv4());
    SendKindTo(PackLayout::KIND_JOIN, address);
}

void BaseClient::AfterUpdate()
{
}

void BaseClient::FindServers(const std::string& identifier)
{
    // Needed before the search, since AddServer ignores a reply from a server that is already
    // listed and old descriptions would stay.
    ClearServerList();
    auto pack = std::make_unique<NetMemoryPack>();
    pack->WriteUInt8(PackLayout::KIND_DISCOVER);
    // A server answers only when this text equals its own identifier, so servers of other games
    // stay silent.
    pack->WriteString(identifier);
    SendTo(std::move(pack), BROADCAST_ADDRESS);
}

const BaseClient::ServerList& BaseClient::GetServerList() const
{
    return myServers;
}

void BaseClient::ClearServerList()
{
    // The records go first because their addresses are read from the entries that the clear
    // destroys.
    for (const auto& entry : myServers)
        RemoveRecords(entry.second->myAddress);
    myServers.clear();
}

void BaseClient::Reset()
{
    // Called by the paired server's destructor. It must not call back into the server; the server
    // list and the join targets stay as they are.
    myLocalPeer = nullptr;
    myJoined = false;
}

void BaseClient::SetTimeout(double seconds)
{
    myTimeout = seconds;
    // Restarts the count of silence. With a last pack 50 seconds ago and a new time-out of 30, the
    // next Update would otherwise drop the server at once.
    ResetLastHeard();
}

bool BaseClient::IsJoined() const
{
    return myJoined;
}

void BaseClient::SendErrorText(const std::string& text)
{
    NetAddress server;
    if (!GetConnectedAddress(server))
        return;
    auto pack = std::make_unique<NetMemoryPack>();
    pack->WriteUInt8(PackLayout::KIND_ERROR_TEXT);
    pack->WriteString(text);
    Send(std::move(pack));
}

std::unique_ptr<ServerInfo> BaseClient::ReadServer(NetMemoryReader& reader, const NetAddress& address)
{
    PackLayout::ServerDescription description;
    if (!PackLayout::ReadServerDescription(reader, description))
        return nullptr;
    auto info = std::make_unique<ServerInfo>();
    info->myName = std::move(description.myName);
    // The address comes from the datagram's source and not from the description, which holds only
    // name, player count and names.
    info->myAddress = address;
    info->myPlayerCount = description.myPlayerCount;
    info->myNames = std::move(description.myNames);
    return info;
}

void BaseClient::AddServer(NetMemoryReader& reader, const NetAddress& address)
{
    const uint32_t key = KeyOf(address);
    // The first reply wins and later ones are skipped to the end. Changes to a listed server come
    // in through UpdateServerInfo instead.
    if (myServers.count(key) != 0) {
        reader.SkipToEnd();
        return;
    }
    if (auto info = ReadServer(reader, address))
        myServers.emplace(key, std::move(info));
}

void BaseClient::UpdateServerInfo(NetMemoryReader& reader, const NetAddress& address)
{
    // A description that does not read leaves the entry as it was.
    if (auto info = ReadServer(reader, address)) {
        // The index operator makes an empty entry for an unknown server, so a status or an
        // acceptance can also add one. For a known server the stored address outlives the replaced
        // description.
        auto& entry = myServers[KeyOf(address)];
        if (entry)
            info->myAddress = entry->myAddress;
        entry = std::move(info);
    }
    // The answer renews this node's last-heard time at the server, which forgets discovered
    // machines that stay silent past its time-out. It is sent even when the description could not
    // be read.
    if (!myJoined)
        SendKindTo(PackLayout::KIND_STILL_HERE, address);
}

bool BaseClient::JoinAccepted(NetMemoryReader& reader, const NetAddress& address)
{
    // An acceptance nobody asked for would connect this node to whoever sent it.
    if (myJoinTargets.count(address.GetIpv4()) == 0) {
        reader.SkipToEnd();
        return false;
    }
    // An acceptance has the same body as a status. This runs while myJoined may still be false, so
    // the first acceptance is also answered with a still-here.
    UpdateServerInfo(reader, address);
    // Points the sender at this server. Send and the silence check in Update both ask the sender
    // for its connected address, so they work on this server from now on.
    const bool connected = ConnectSender(address);
    myJoined = true;
    return connected;
}

// The server sends a refusal as a bare kind byte, so there is nothing to read past.
void BaseClient::JoinRefused(NetMemoryReader&, const NetAddress&)
{
}

void BaseClient::ServerDropped(const NetAddress& address)
{
    // Without a record, later packs from this address fall to Node's record 0, where reliable ones
    // are discarded.
    RemoveRecords(address);
    myServers.erase(KeyOf(address));
}
