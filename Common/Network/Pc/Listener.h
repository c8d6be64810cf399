// A node's listener: datagrams received by its own thread, taken by the main thread.
#pragma once
#include "Common/Network/Pc/NetMessages.h"
#include "Common/Network/Pc/SocketThread.h"
#include "Common/Network/Pc/Win32Mutex.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

class Listener : public SocketThread {
public:
    // Datagrams longer than this are lost.
    static constexpr int32_t MAX_DATAGRAM_BYTES = 2048;
    // Datagrams waiting for the main thread; a flood beyond this is dropped (and counted)
    // rather than held: at most this many times MAX_DATAGRAM_BYTES, 8 MiB.
    static constexpr size_t MAX_QUEUED_DATAGRAMS = 4096;

    // Listens on the port (host order), on one local address (network order) or, with 0, on all.
    explicit Listener(uint16_t localPort, uint32_t localAddress = 0);
    ~Listener() override;

    // Moves the datagrams received so far, at most most of them, to the end of the caller's
    // queue, in arrival order; the rest wait for the next call.
    void TakeIncoming(std::deque<std::unique_ptr<IncomingMessage>>& into, size_t most = SIZE_MAX);
    // Datagrams dropped because the queue was full.
    uint64_t GetDroppedCount() const;
    // Waits at most timeoutMs for a datagram to arrive; true when one is queued.
    bool WaitForIncoming(uint32_t timeoutMs);

private:
    void Run() override;
    void ReceiveOne();

    mutable Win32Mutex myMutex;
    uint64_t myDropped = 0;
    std::deque<std::unique_ptr<IncomingMessage>> myQueue;
    Platform::Win32::EventHandle myArrivedEvent;
    uint8_t myBuffer[MAX_DATAGRAM_BYTES] = {};
};
