// The base of a node's sender and listener: one UDP socket served by one thread.
#pragma once
#include "Platform/Win32/WinEvent.h"
#include "Platform/WinSock/WinSock.h"

#include <atomic>
#include <cstdint>
#include <thread>

class NetAddress;

class SocketThread {
public:
    SocketThread(const SocketThread&) = delete;
    SocketThread& operator=(const SocketThread&) = delete;
    // Stops the thread and waits for it, then closes the socket.
    virtual ~SocketThread();

    // Starts the thread. Called once, by the owner.
    void Start();
    // Waits until the thread runs its loop (true) or could not set its socket up (false).
    bool WaitUntilStarted();
    // Asks the thread to end its loop and wakes it; WaitUntilStopped waits for the end.
    void RequestStop();
    void WaitUntilStopped();
    bool IsRunning() const;

protected:
    // A local port of 0 leaves the socket unbound; a local address of 0 binds every address.
    explicit SocketThread(uint16_t localPort, uint32_t localAddress = 0);

    // The thread's body; it calls ReportStarted once, and returns at a stop request.
    virtual void Run() = 0;
    // Opens the socket (with broadcast allowed) and binds it to the local port when there is one.
    bool OpenSocket(bool broadcast);
    // Connects the socket; refused for the broadcast address and for addresses that do not resolve.
    bool ConnectSocket(const NetAddress& address);
    void ReportStarted(bool running);
    bool StopRequested() const;
    // Set by the thread before it reports its start; the socket lives until the destructor.
    Platform::WinSock::Socket GetSocket() const;

    Platform::Win32::EventHandle myStopEvent;
    Platform::Win32::EventHandle myWakeEvent;

private:
    void Body();

    std::atomic<bool> myStopRequested { false };
    std::atomic<bool> myStopped { false };
    std::atomic<bool> myRunning { false };
    std::atomic<bool> myStartedWell { false };
    std::atomic<Platform::WinSock::Socket> mySocket { Platform::WinSock::INVALID_SOCKET };
    uint16_t myLocalPort;
    // Network order.
    uint32_t myLocalAddress;
    Platform::Win32::EventHandle myStartedEvent;
    std::thread myThread;
};
