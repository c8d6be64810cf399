// A node's sender: packs queued by the main thread, sent by its own thread.
#pragma once
#include "Common/Network/Pc/NetAddress.h"
#include "Common/Network/Pc/NetMessages.h"
#include "Common/Network/Pc/SocketThread.h"
#include "Common/Network/Pc/Win32Mutex.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

class Sender : public SocketThread {
public:
    // Packs waiting for the thread; beyond this a pack is dropped (and counted), as the network
    // may drop it: a main thread that queues faster than the socket sends cannot grow it for ever.
    static constexpr size_t MAX_QUEUED_PACKS = 4096;
    // At a stop the thread still sends what was queued before it, for at most this long.
    static constexpr uint32_t DRAIN_LIMIT_MS = 500;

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
    // Packs dropped because the queue was full.
    uint64_t GetDroppedCount() const;

private:
    void Run() override;
    bool Queue(std::unique_ptr<OutgoingMessage> message);
    // Sends the messages in order; at a stop the unsent rest goes back to the queue's front.
    void SendBatch(std::deque<std::unique_ptr<OutgoingMessage>> batch);
    // What was queued before the stop, until the queue is empty or the drain limit passes.
    void Drain();
    std::deque<std::unique_ptr<OutgoingMessage>> TakeQueue();
    void SendOne(const OutgoingMessage& message, uint32_t waitMs);

    // Guards the queue and the connected address.
    mutable Win32Mutex myMutex;
    std::deque<std::unique_ptr<OutgoingMessage>> myQueue;
    std::unique_ptr<NetAddress> myConnectedAddress;
    uint64_t myDropped = 0;
};
