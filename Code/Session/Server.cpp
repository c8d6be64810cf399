// The game's server node.
#include "Code/Session/Server.h"

#include "Code/Session/NetSession.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Common/Network/Pure/GameOpcodes.h"

#include <utility>

namespace {
// The join lock that no machine holds.
constexpr uint8_t FREE_LOCK = 255;
} // namespace

Server::Server(NetSession& session)
    : BaseServer(session.GetServerName(), NetSession::GAME_NAME, NO_MAXIMUM)
    , mySession(session)
{
    SetTimeout(TIMEOUT_SECONDS);
}

Server::~Server()
{
    mySlots.clear();
}

bool Server::Start()
{
    return BaseServer::Start(0, nullptr);
}

void Server::Update()
{
    BaseServer::Update();
}

void Server::StatusTick()
{
    BaseServer::StatusTick();
}

void Server::Broadcast(std::unique_ptr<NetMemoryPack> pack)
{
    BaseServer::Broadcast(std::move(pack));
}

std::vector<int32_t> Server::GetClientSlots() const
{
    std::vector<int32_t> slots;
    for (const NetAddress& client : GetClients()) {
        uint8_t slot = 0;
        // The choice has type int, so -1 stays distinct from every uint8_t slot.
        slots.push_back(GetSlot(client, slot) ? slot : -1);
    }
    return slots;
}

bool Server::GetSlot(const NetAddress& address, uint8_t& slot) const
{
    // Only the IPv4 number is compared, so a machine that comes back on another port keeps its
    // slot, and two clients on one number count as one holder. On false the caller's slot is
    // unchanged.
    for (const auto& [holder, held] : mySlots)
        if (holder.GetIpv4() == address.GetIpv4()) {
            slot = held;
            return true;
        }
    return false;
}

bool Server::HandleMessage(const uint8_t kind, NetMemoryReader& reader, const NetAddress& address)
{
    // The base class goes first, so the joined test below sees the client list as this message
    // left it.
    const bool handled = BaseServer::HandleMessage(kind, reader, address);
    if (kind == MSG_CLIENT_IDLE)
        return true;
    // A machine's slot follows its place among the joined clients: one that left, or never
    // joined, asks for nothing.
    const bool joined = IndexOfClient(address) >= 0;
    if (kind == MSG_HELLO && joined)
        GiveSlot(address);
    // No joined test here: the base class has already seen the goodbye, and the slot must be
    // released even if the client is off the list.
    if (kind == MSG_GOODBYE)
        TakeSlotBack(address);
    if (handled)
        return true;
    uint8_t slot = 0;
    if (!joined || !GetSlot(address, slot)) {
        // The rest of the message is consumed before it counts as handled, so nothing from a
        // machine without a slot reaches the arena.
        reader.SkipToEnd();
        return true;
    }
    GameMessage message(&reader);
    message.SetOpcode(kind);
    // The sender comes from this node's own table, not from the message's contents.
    message.SetSender(slot);
    mySession.RouteToServerArena(message);
    return true;
}

// If machines A and B hold 0 and 1 and A asks again, A gets 2 and 0 becomes free. When no slot is
// left, nothing changes and no answer is sent, so a holder keeps its old slot.
void Server::GiveSlot(const NetAddress& address)
{
    uint8_t held = 0;
    const bool holds = GetSlot(address, held);
    // The lowest slot no other machine holds, and not the asker's own: a second request gets a
    // new slot in place of the first.
    for (uint8_t slot = 0; slot < MAX_SLOTS; ++slot) {
        bool taken = holds && slot == held;
        for (const auto& entry : mySlots)
            taken = taken || entry.second == slot;
        if (taken)
            continue;
        // The map's key is the whole address, so without this erase a machine on a new port would
        // hold two slots.
        std::erase_if(mySlots, [&](const auto& entry) { return entry.first.GetIpv4() == address.GetIpv4(); });
        mySlots[address] = slot;
        GameMessage answer;
        answer.WriteOpcode(MSG_YOUR_ID);
        answer.GetWriter().WriteUInt8(slot);
        SendTo(answer.TakeBuffer(), address);
        return;
    }
}

void Server::TakeSlotBack(const NetAddress& address)
{
    const size_t removed =
        std::erase_if(mySlots, [&](const auto& entry) { return entry.first.GetIpv4() == address.GetIpv4(); });
    // A goodbye from a machine without a slot must not release a join lock that another machine
    // may hold.
    if (removed == 0)
        return;
    const SessionGameFields& game = mySession.GetGameFields();
    if (game.myJoinLock != nullptr)
        *game.myJoinLock = FREE_LOCK;
    if (game.myJoinsExpected != nullptr)
        *game.myJoinsExpected = 0;
}
