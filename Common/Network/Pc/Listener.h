// A node's listener: datagrams received by its own thread, taken by the main thread.
#pragma once
#include "Common/Network/Pc/NetMessages.h"
#include "Common/Network/Pc/SocketThread.h"
#include "Common/Network/Pc/Win32Mutex.h"

#include <cstdint>
#include <deque>
#include <memory>

class Listener : public SocketThread {
public:
    // Datagrams longer than this are lost.
    static constexpr int32_t MAX_DATAGRAM_BYTES = 2048;

    // Listens on the port (host order).
    explicit Listener(uint16_t localPort);
    ~Listener() override;

    // Moves every datagram received so far to the end of the caller's queue, in arrival order.
    void TakeIncoming(std::deque<std::unique_ptr<IncomingMessage>>& into);
    // Waits at most timeoutMs for a datagram to arrive; true when one is queued.
    bool WaitForIncoming(uint32_t timeoutMs);

private:
    void Run() override;
    void ReceiveOne();

    Win32Mutex myMutex;
    std::deque<std::unique_ptr<IncomingMessage>> myQueue;
    Platform::Win32::EventHandle myArrivedEvent;
    uint8_t myBuffer[MAX_DATAGRAM_BYTES] = {};
};
