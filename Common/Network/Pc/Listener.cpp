// A node's listener thread and its queue.
#include "Common/Network/Pc/Listener.h"

namespace Win32 = Platform::Win32;
namespace WinSock = Platform::WinSock;

namespace {
// How often the thread looks at a stop request while no datagram comes.
constexpr uint32_t READ_WAIT_MS = 500;
} // namespace

// The event stays set until TakeIncoming finds the queue empty, so a wait returns at once while
// datagrams remain.
Listener::Listener(uint16_t localPort, uint32_t localAddress)
    : SocketThread(localPort, localAddress)
    , myArrivedEvent(Win32::CreateEvent(true, false))
{
}

Listener::~Listener()
{
    // The stop request comes first, so that the woken thread sees it and leaves its loop. The wait
    // at the end keeps the queue and mutex alive until the thread is done with them.
    RequestStop();
    // Ends the thread's wait for a datagram at once instead of at its next look.
    WinSock::ShutdownReceive(GetSocket());
    WaitUntilStopped();
}

void Listener::TakeIncoming(std::deque<std::unique_ptr<IncomingMessage>>& into, size_t most)
{
    const Win32Mutex::Guard hold(myMutex);
    while (!myQueue.empty() && most-- > 0) {
        into.push_back(std::move(myQueue.front()));
        myQueue.pop_front();
    }
    // Done under the mutex. Otherwise a datagram queued between the check and the reset would lose
    // its signal.
    if (myQueue.empty())
        Win32::ResetEvent(myArrivedEvent);
}

uint64_t Listener::GetDroppedCount() const
{
    const Win32Mutex::Guard hold(myMutex);
    return myDropped;
}

bool Listener::WaitForIncoming(uint32_t timeoutMs)
{
    return Win32::WaitForMultipleObjects(1, &myArrivedEvent, timeoutMs) == Win32::WAIT_OBJECT_0;
}

void Listener::Run()
{
    const bool ready = OpenSocket(false);
    // Reported on failure too, since Node::Start waits for this answer.
    ReportStarted(ready);
    while (ready && !StopRequested())
        if (WinSock::WaitReadable(GetSocket(), READ_WAIT_MS))
            ReceiveOne();
}

void Listener::ReceiveOne()
{
    uint32_t ipv4 = 0;
    uint16_t port = 0;
    const int length = WinSock::ReceiveFrom(GetSocket(), myBuffer, MAX_DATAGRAM_BYTES, ipv4, port);
    if (length < 0 || length > MAX_DATAGRAM_BYTES)
        return;
    auto message = std::make_unique<IncomingMessage>();
    message->myBytes.assign(myBuffer, myBuffer + length);
    message->mySource = NetAddress(ipv4, port);
    // Taken only after the copy is made, so the main thread is not held up by it. With the queue
    // full, the newest datagram is the one lost.
    const Win32Mutex::Guard hold(myMutex);
    if (myQueue.size() >= MAX_QUEUED_DATAGRAMS) {
        ++myDropped;
        return;
    }
    myQueue.push_back(std::move(message));
    Win32::SetEvent(myArrivedEvent);
}
