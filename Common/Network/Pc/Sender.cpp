// A node's sender thread and its queue.
#include "Common/Network/Pc/Sender.h"

#include "Common/Network/Pure/NetSettings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace Win32 = Platform::Win32;
namespace WinSock = Platform::WinSock;

namespace {
// How long one datagram waits for the socket to take it.
constexpr uint32_t WRITE_WAIT_MS = 500;
} // namespace

// The address is copied, so the caller's object need not outlive the call. No socket is touched
// here: Run connects it on the sender's own thread.
Sender::Sender(const NetAddress* connectAddress)
    : SocketThread(0)
{
    if (connectAddress != nullptr)
        myConnectedAddress = std::make_unique<NetAddress>(*connectAddress);
}

Sender::~Sender()
{
    // Stop and wait here, while the members still exist: Run uses the queue and the mutex, which
    // are destroyed before the base class's destructor runs.
    RequestStop();
    WaitUntilStopped();
}

bool Sender::Connect(const NetAddress& address)
{
    const Win32Mutex::Guard hold(myMutex);
    // Only the IPv4 number is compared, so the same number with another port returns false and
    // keeps the old connection.
    if (myConnectedAddress && myConnectedAddress->GetIpv4() == address.GetIpv4())
        return false;
    // Cleared before the attempt, so a failed connect leaves no address and QueueToConnected then
    // returns false.
    myConnectedAddress.reset();
    if (!ConnectSocket(address))
        return false;
    myConnectedAddress = std::make_unique<NetAddress>(address);
    std::fprintf(stderr, "\nConnected to: %s\n", address.GetText().c_str());
    return true;
}

bool Sender::GetConnectedAddress(NetAddress& address) const
{
    const Win32Mutex::Guard hold(myMutex);
    if (!myConnectedAddress)
        return false;
    address = *myConnectedAddress;
    return true;
}

bool Sender::QueueTo(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address)
{
    auto message = std::make_unique<OutgoingMessage>();
    message->myPack = std::move(pack);
    message->myHasTarget = true;
    message->myTarget = address;
    return Queue(std::move(message));
}

bool Sender::QueueToConnected(std::unique_ptr<NetMemoryPack> pack)
{
    auto message = std::make_unique<OutgoingMessage>();
    message->myPack = std::move(pack);
    return Queue(std::move(message));
}

bool Sender::Queue(std::unique_ptr<OutgoingMessage> message)
{
    {
        const Win32Mutex::Guard hold(myMutex);
        // The two flags must differ: a targeted pack needs an unconnected sender, an untargeted
        // one a connected sender. Both true or both false is a refusal, and the pack is freed with
        // the message.
        if (message->myHasTarget == (myConnectedAddress != nullptr))
            return false;
        if (!message->myPack || Network::ShouldDropDatagram())
            return true;
        if (myQueue.size() >= MAX_QUEUED_PACKS) {
            ++myDropped;
            return true;
        }
        myQueue.push_back(std::move(message));
    }
    // Signalled after the lock is released, so the woken thread does not run straight into a mutex
    // still held here.
    Win32::SetEvent(myWakeEvent);
    return true;
}

void Sender::Run()
{
    bool ready = OpenSocket(true);
    if (ready) {
        // Held across the connect, so a Connect from the main thread cannot interleave with it.
        const Win32Mutex::Guard hold(myMutex);
        if (myConnectedAddress && !ConnectSocket(*myConnectedAddress)) {
            myConnectedAddress.reset();
            ready = false;
        }
    }
    // Reported on failure too; the loop and the drain are then both skipped.
    ReportStarted(ready);
    const Win32::EventHandle events[] = { myStopEvent, myWakeEvent };
    while (ready && !StopRequested()) {
        Win32::WaitForMultipleObjects(2, events, Win32::INFINITE);
        // Also runs when the stop event ended the wait: SendBatch then puts the batch back for
        // Drain.
        SendBatch(TakeQueue());
    }
    // A node that stops says goodbye first (the server's dropped message): that must go out.
    if (ready)
        Drain();
}

uint64_t Sender::GetDroppedCount() const
{
    const Win32Mutex::Guard hold(myMutex);
    return myDropped;
}

std::deque<std::unique_ptr<OutgoingMessage>> Sender::TakeQueue()
{
    std::deque<std::unique_ptr<OutgoingMessage>> batch;
    const Win32Mutex::Guard hold(myMutex);
    // The swap empties the queue in one short step, so the main thread can go on queueing while
    // the batch waits on the socket.
    batch.swap(myQueue);
    return batch;
}

void Sender::SendBatch(std::deque<std::unique_ptr<OutgoingMessage>> batch)
{
    for (size_t i = 0; i < batch.size(); ++i) {
        if (StopRequested()) {
            // The rest of this batch leads what the drain sends.
            const Win32Mutex::Guard hold(myMutex);
            // Walks backwards because each push goes to the front. With three messages and i = 1,
            // it pushes 2, then 1, leaving 1, 2 ahead of anything queued since.
            for (size_t j = batch.size(); j-- > i;)
                myQueue.push_front(std::move(batch[j]));
            return;
        }
        SendOne(*batch[i], WRITE_WAIT_MS);
    }
}

void Sender::Drain()
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole drain, not each message.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(DRAIN_LIMIT_MS);
    for (const auto& message : TakeQueue()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return;
        // With 120 ms left the wait is 120, not WRITE_WAIT_MS, so a blocked socket cannot use more
        // than the remaining time.
        SendOne(*message, static_cast<uint32_t>(std::min<long long>(left, WRITE_WAIT_MS)));
    }
}

void Sender::SendOne(const OutgoingMessage& message, const uint32_t waitMs)
{
    const NetMemoryPack& pack = *message.myPack;
    // The result is not looked at: the send is tried even when the wait runs out.
    WinSock::WaitWritable(GetSocket(), waitMs);
    if (!message.myHasTarget) {
        // A connected peer that is not there yet refuses the datagram; nobody is told.
        WinSock::Send(GetSocket(), pack.GetData(), pack.GetLength());
        return;
    }
    uint32_t ipv4 = 0;
    // A target that does not resolve loses its pack without a log line.
    if (!message.myTarget.Resolve(ipv4))
        return;
    if (WinSock::SendTo(GetSocket(), pack.GetData(), pack.GetLength(), ipv4, message.myTarget.GetPort())
        == WinSock::SOCKET_ERROR)
        // A line for the log, not a box: this is the sender's own thread.
        std::fprintf(stderr, "Sender: Winsock error number %d\n", WinSock::WSAGetLastError());
}
