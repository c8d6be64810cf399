// A node's transport replaced by records: datagrams handed in, packs kept instead of sent, a set clock.
#pragma once
#include "Common/Network/Pc/NetAddress.h"
#include "Common/Network/Pc/NetMessages.h"
#include "Common/Network/Pure/PackLayout.h"
#include "Platform/WinSock/WinSock.h"

#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Lets tests drive a node with no sockets, threads or real clock. Host makes addresses from
// numbers in host byte order, Arrive queues a datagram that the node collects through
// TakeDatagrams when it processes its input, and whatever the node queues for sending ends up in
// sent. Tests set connected and now directly to choose the connection and the time the node sees.
inline NetAddress Host(uint32_t ipv4, uint16_t port = 5000)
{
    namespace WinSock = Platform::WinSock;
    return NetAddress(WinSock::HostToNetwork32(ipv4), WinSock::HostToNetwork16(port));
}

struct SentPack {
    std::vector<uint8_t> bytes;
    // Empty when the pack was sent to the connected address without naming a target.
    std::optional<NetAddress> target;
};

template <class NodeKind> class RecordingTransport : public NodeKind {
public:
    using NodeKind::NodeKind;

    void Arrive(const NetAddress& from, std::vector<uint8_t> bytes)
    {
        auto message = std::make_unique<IncomingMessage>();
        message->myBytes = std::move(bytes);
        message->mySource = from;
        pending.push_back(std::move(message));
    }
    // The kinds of the packs sent to the address's IPv4 number, in order.
    std::vector<uint8_t> KindsSentTo(const NetAddress& address) const
    {
        // Packs without a target are passed over, even when the connected address has the same
        // IPv4 number.
        std::vector<uint8_t> kinds;
        for (const SentPack& s : sent)
            if (s.target && s.target->GetIpv4() == address.GetIpv4())
                kinds.push_back(s.bytes[0]);
        return kinds;
    }

    std::vector<SentPack> sent;
    std::optional<NetAddress> connected;
    double now = 0.0;
    size_t PendingCount() const { return pending.size(); }

protected:
    bool HasSender() const override { return true; }
    bool GetConnectedAddress(NetAddress& address) const override
    {
        // The caller's address stays untouched when there is no connection.
        if (connected)
            address = *connected;
        return connected.has_value();
    }
    bool ConnectSender(const NetAddress& address) override
    {
        // Only the IPv4 number is compared, so the same host on another port is refused and the
        // first connection stays.
        if (connected && connected->GetIpv4() == address.GetIpv4())
            return false;
        connected = address;
        return true;
    }
    void Queue(std::unique_ptr<NetMemoryPack> pack, const NetAddress* target) override
    {
        // The bytes are copied out because the pack is freed when this call returns.
        SentPack s { std::vector<uint8_t>(pack->GetData(), pack->GetData() + pack->GetLength()), std::nullopt };
        if (target != nullptr)
            s.target = *target;
        sent.push_back(std::move(s));
    }
    void TakeDatagrams(std::deque<std::unique_ptr<IncomingMessage>>& into, size_t most) override
    {
        // The count goes down only while something is pending. With three pending and most at 2,
        // two are moved in order of arrival and one stays for the next call.
        while (!pending.empty() && most-- > 0) {
            into.push_back(std::move(pending.front()));
            pending.pop_front();
        }
    }
    double Now() const override { return now; }

private:
    std::deque<std::unique_ptr<IncomingMessage>> pending;
};
