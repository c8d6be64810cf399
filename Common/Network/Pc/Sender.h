// A node's sender: packs queued by the main thread, sent by its own thread.
#pragma once
#include "Common/Network/Pc/NetAddress.h"
#include "Common/Network/Pc/NetMessages.h"
#include "Common/Network/Pc/SocketThread.h"
#include "Common/Network/Pc/Win32Mutex.h"

#include <deque>
#include <memory>

class Sender : public SocketThread {
public:
    // With an address the socket is connected to it when the thread starts.
    explicit Sender(const NetAddress* connectAddress);
    ~Sender() override;

    // Connects to another address; false when already connected to that IPv4 number, or when
    // the socket cannot connect (the sender is then unconnected). Main thread.
    bool Connect(const NetAddress& address);
    // The connected address; false when there is none.
    bool GetConnectedAddress(NetAddress& address) const;

    // Both own the pack from the call on. False, dropping the pack, when the sender is connected
    // (QueueTo) or not connected (QueueToConnected); true when queued or deliberately dropped.
    bool QueueTo(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address);
    bool QueueToConnected(std::unique_ptr<NetMemoryPack> pack);

private:
    void Run() override;
    bool Queue(std::unique_ptr<OutgoingMessage> message);
    void SendOne(const OutgoingMessage& message);

    // Guards the queue and the connected address.
    mutable Win32Mutex myMutex;
    std::deque<std::unique_ptr<OutgoingMessage>> myQueue;
    std::unique_ptr<NetAddress> myConnectedAddress;
};
