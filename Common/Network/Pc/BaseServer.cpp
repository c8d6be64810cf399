// The network library's server node.
#include "Common/Network/Pc/BaseServer.h"

#include "Common/Network/Pc/BaseClient.h"
#include "Common/Network/Pure/NetSettings.h"

#include <utility>

namespace {
// Shared by every server node of the process.
int32_t theStatusCounter = 0;

// Compares the number alone: the port of a local address is 0 at first but is rewritten to the
// remote port during dispatch.
bool IsLocalAddress(const NetAddress& address)
{
    return address.GetIpv4() == Node::LocalAddress().GetIpv4();
}
} // namespace

BaseServer::BaseServer(const std::string& name, const std::string& identifier, int32_t maxPlayers)
    : myName(name)
    , myIdentifier(identifier)
    , myMaxPlayers(maxPlayers)
{
}

BaseServer::~BaseServer()
{
    // The paired client is left out here because it is told by the direct Reset call below instead
    // of by a pack.
    for (const NetAddress& client : myJoined)
        if (myLocalPeer == nullptr || !IsLocalAddress(client))
            SendKindTo(PackLayout::KIND_DROPPED, client);
    for (const NetAddress& client : myDiscovered)
        SendKindTo(PackLayout::KIND_DROPPED, client);
    // Makes the client forget its pointer to this server. Reset does not call back, so the two
    // teardowns cannot loop.
    if (myLocalPeer != nullptr)
        myLocalPeer->Reset();
    myLocalPeer = nullptr;
}

void BaseServer::SendTo(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address)
{
    if (myLocalPeer != nullptr && IsLocalAddress(address))
        myLocalPeer->ReceiveLocal(std::move(pack));
    else
        Node::SendTo(std::move(pack), address);
}

void BaseServer::Send(std::unique_ptr<NetMemoryPack> pack)
{
    if (myLocalPeer != nullptr)
        myLocalPeer->ReceiveLocal(std::move(pack));
    else
        Node::Send(std::move(pack));
}

Node* BaseServer::GetLocalPeer() const
{
    return myLocalPeer;
}

void BaseServer::AddKnownClient(BaseClient* client)
{
    myLocalPeer = client;
    // Puts the paired client among the joined ones, so that Broadcast reaches it. It also counts
    // in GetClientCount and towards MAX_JOINED_CLIENTS.
    myJoined.insert(LocalAddress());
}

void BaseServer::ClearLocalPeer()
{
    // Called by the client's destructor, so that no later send goes to a destroyed object.
    myLocalPeer = nullptr;
}

bool BaseServer::Start(uint16_t, const NetAddress* connectAddress)
{
    return Node::Start(Network::GetServerPort(), connectAddress);
}

bool BaseServer::HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address)
{
    // Each of the four handlers skips to the end of the datagram, so items packed behind one of
    // these kinds are not dispatched.
    switch (kind) {
    case PackLayout::KIND_DISCOVER: Discover(reader, address); return true;
    case PackLayout::KIND_STILL_HERE: SkipStillHere(reader); return true;
    case PackLayout::KIND_LEAVE: RemoveClient(reader, address); return true;
    case PackLayout::KIND_JOIN: Join(reader, address); return true;
    default: return false;
    }
}

uint16_t BaseServer::GetRemotePort() const
{
    return Network::GetClientPort();
}

std::unique_ptr<NetMemoryPack> BaseServer::InfoPack(uint8_t kind) const
{
    // Replies, statuses and acceptances share this layout, a kind byte and then the description,
    // because the client reads all three with the same function. The kind is the only difference.
    auto pack = std::make_unique<NetMemoryPack>();
    pack->WriteUInt8(kind);
    PackLayout::WriteServerDescription(*pack, { myName, myPlayerCount, myNames });
    return pack;
}

void BaseServer::Discover(NetMemoryReader& reader, const NetAddress& address)
{
    std::string identifier;
    const bool read = reader.ReadString(identifier);
    // Skips the rest whatever the read gave, so that Dispatch does not take leftover bytes for
    // another item.
    reader.SkipToEnd();
    if (!read || identifier != myIdentifier)
        return;
    // A searching machine starts again from nothing, whatever this node kept of it before.
    const bool known = myDiscovered.count(address) != 0 || myJoined.count(address) != 0;
    // A known machine is always refreshed, while a new one is recorded only below the limit. With
    // 64 machines on record, another still gets its reply but no records and no later statuses.
    if (known || myDiscovered.size() < MAX_DISCOVERED_CLIENTS) {
        StartRecordsAfresh(address);
        myDiscovered.insert(address);
    }
    SendTo(InfoPack(PackLayout::KIND_DISCOVER_REPLY), address);
}

void BaseServer::Join(NetMemoryReader& reader, const NetAddress& address)
{
    reader.SkipToEnd();
    // Full goes by the player count set from outside, not by the number of joined machines. With a
    // maximum of 4, a count of 4 refuses and 3 does not; with -1 this is never true.
    const bool full = myMaxPlayers != -1 && myPlayerCount >= myMaxPlayers;
    // The second limit spares a machine that is already joined, so it can join again while 16 are
    // on the list.
    if (full || (myJoined.count(address) == 0 && myJoined.size() >= MAX_JOINED_CLIENTS)) {
        SendKindTo(PackLayout::KIND_JOIN_REFUSED, address);
        return;
    }
    // A machine that joins again counts its reliable packs from 1 again: old records would
    // take them for duplicates.
    StartRecordsAfresh(address);
    // Heard now, so that a joiner that never speaks again is dropped after the time-out.
    MarkHeard(address);
    myJoined.insert(address);
    // A joined machine leaves the discovered set and so gets no more periodic statuses.
    myDiscovered.erase(address);
    // Must follow the fresh records, or the acceptance would be numbered and archived in records
    // about to be thrown away.
    SendTo(InfoPack(PackLayout::KIND_JOIN_ACCEPTED), address);
}

void BaseServer::StartRecordsAfresh(const NetAddress& address)
{
    // Lookups return the first record that matches, so an old one left in place would hide the new
    // one.
    RemoveRecords(address);
    AddIncomingRecord(address);
    AddOutgoingRecord(address);
}

void BaseServer::RemoveClient(NetMemoryReader& reader, const NetAddress& address)
{
    reader.SkipToEnd();
    RemoveRecords(address);
    // Only a sender that was not on the list gets the text. A call from Update always finds its
    // client, so a silent machine is not sent an error.
    if (myJoined.erase(address) == 0)
        SendErrorText(address, "Can't remove you: you were not found on my client list.");
}

void BaseServer::SkipStillHere(NetMemoryReader& reader)
{
    // The arrival itself has already renewed the last-heard time in ProcessIncoming, which is all
    // this message is for.
    reader.SkipToEnd();
}

bool BaseServer::Broadcast(std::unique_ptr<NetMemoryPack> pack)
{
    if (!pack)
        return true;
    for (const NetAddress& client : myJoined) {
        // SendTo takes ownership and gives each client its own sequence number, so every client
        // needs a separate copy of the unnumbered pack.
        auto copy = std::make_unique<NetMemoryPack>();
        copy->Write(pack->GetData(), pack->GetLength());
        SendTo(std::move(copy), client);
    }
    return true;
}

void BaseServer::StatusTick()
{
    // Only the call that brings the shared counter to this node's period sends and starts the
    // count again: with a period of 10, nine calls return here and the tenth goes on.
    if (++theStatusCounter != myStatusPeriod)
        return;
    theStatusCounter = 0;
    for (const NetAddress& client : myDiscovered)
        SendTo(InfoPack(PackLayout::KIND_STATUS), client);
}

void BaseServer::Update()
{
    ProcessIncoming();
    const double now = Now();
    // A machine without a record keeps a last time of 0.0 and is forgotten once the clock passes
    // the time-out. With a time-out of 120 at time 300, one last heard at 180 stays and one heard
    // at 170 goes.
    std::erase_if(myDiscovered, [&](const NetAddress& client) {
        double last = 0.0;
        GetLastHeard(client, last);
        if (now - last <= myTimeout)
            return false;
        // A machine can be in both sets, and both use the same records. They must stay while it is
        // joined, or its numbering would break.
        if (myJoined.count(client) == 0)
            RemoveRecords(client);
        return true;
    });
    // Collected first because RemoveClient erases from myJoined, which would invalidate the
    // iterator of a loop still running over it.
    std::vector<NetAddress> silent;
    for (const NetAddress& client : myJoined) {
        double last = 0.0;
        GetLastHeard(client, last);
        // A client that leaves its packs unacknowledged is as gone as a silent one.
        const bool deaf = ArchiveOverflowed(client);
        // The paired client is exempt: its packs skip the arrival path that renews the last-heard
        // time, so it would seem silent.
        if (!IsLocalAddress(client) && ((last > 0.0 && now - last > myTimeout) || deaf))
            silent.push_back(client);
    }
    for (const NetAddress& client : silent) {
        // Sent before RemoveClient, while the client's records still exist.
        SendKindTo(PackLayout::KIND_DROPPED, client);
        NetMemoryReader empty(nullptr, 0);
        RemoveClient(empty, client);
    }
}

int32_t BaseServer::GetPlayerCount() const
{
    return myPlayerCount;
}

void BaseServer::SetPlayerCount(int32_t count)
{
    myPlayerCount = count;
}

int32_t BaseServer::GetClientCount() const
{
    // Counts machines, the paired client included. It is separate from the player count, which a
    // caller sets.
    return static_cast<int32_t>(myJoined.size());
}

const std::set<NetAddress>& BaseServer::GetClients() const
{
    // This is the live set, not a copy: an Update can add or erase clients, so do not keep
    // iterators across one.
    return myJoined;
}

const std::set<NetAddress>& BaseServer::GetDiscoveredClients() const
{
    return myDiscovered;
}

void BaseServer::AddPlayerName(const std::string& name)
{
    // The name goes out with the next description. The player count is not raised along with it.
    myNames.push_back(name);
}

int32_t BaseServer::GetStatusPeriod() const
{
    return myStatusPeriod;
}

void BaseServer::SetStatusPeriod(int32_t period)
{
    myStatusPeriod = period;
}

void BaseServer::SetTimeout(double seconds)
{
    // Unlike the client's version, this does not restart the last-heard times, so a shorter
    // time-out applies at the next Update to silence that has already passed.
    myTimeout = seconds;
}

int32_t BaseServer::GetMaxPlayers() const
{
    return myMaxPlayers;
}

void BaseServer::SetMaxPlayers(int32_t maxPlayers)
{
    // Read only when someone joins, so lowering it removes nobody.
    myMaxPlayers = maxPlayers;
}

void BaseServer::DropAllClients()
{
    // Covers the discovered machines only; joined clients stay joined.
    for (const NetAddress& client : myDiscovered)
        SendKindTo(PackLayout::KIND_DROPPED, client);
    myDiscovered.clear();
}

void BaseServer::SendErrorText(const NetAddress& address, const std::string& text)
{
    auto pack = std::make_unique<NetMemoryPack>();
    pack->WriteUInt8(PackLayout::KIND_ERROR_TEXT);
    pack->WriteString(text);
    // The receiving node prints the text to stderr in Node::HandleCommonMessage.
    SendTo(std::move(pack), address);
}

int32_t BaseServer::IndexOfClient(const NetAddress& address) const
{
    int32_t index = 0;
    for (const NetAddress& client : myJoined) {
        if (client.GetIpv4() == address.GetIpv4())
            return index;
        ++index;
    }
    return -1;
}
