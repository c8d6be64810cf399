// One UDP socket served by one thread.
#include "Common/Network/Pc/SocketThread.h"

#include "Common/Network/Pc/NetAddress.h"

namespace Win32 = Platform::Win32;
namespace WinSock = Platform::WinSock;

// Runs a derived class's Run on one thread and owns the UDP socket it uses. Start launches Body,
// Run reports through ReportStarted, and the owner's WaitUntilStarted wakes on that event.
// RequestStop sets the flag that Run polls and signals both events. The destructor stops and joins
// the thread before it closes the socket, so Run never loses the socket while in use.
SocketThread::SocketThread(uint16_t localPort, uint32_t localAddress)
    : myStopEvent(Win32::CreateEvent(false, false))
    , myWakeEvent(Win32::CreateEvent(false, false))
    , myLocalPort(localPort)
    , myLocalAddress(localAddress)
    , myStartedEvent(Win32::CreateEvent(true, false))
{
}

SocketThread::~SocketThread()
{
    RequestStop();
    WaitUntilStopped();
    const WinSock::Socket socket = mySocket.exchange(WinSock::INVALID_SOCKET);
    if (socket != WinSock::INVALID_SOCKET)
        WinSock::CloseSocket(socket);
}

void SocketThread::Start()
{
    if (!myThread.joinable())
        myThread = std::thread([this] { Body(); });
}

void SocketThread::Body()
{
    Run();
    // A body that failed before its loop has still started, as far as a waiter is concerned.
    Win32::SetEvent(myStartedEvent);
    myRunning = false;
    myStopped = true;
}

bool SocketThread::WaitUntilStarted()
{
    if (!myThread.joinable())
        return false;
    Win32::WaitForMultipleObjects(1, &myStartedEvent, Win32::INFINITE);
    return myStartedWell;
}

void SocketThread::RequestStop()
{
    // The flag goes first, so that a thread woken by either event already finds the request.
    myStopRequested = true;
    Win32::SetEvent(myStopEvent);
    Win32::SetEvent(myWakeEvent);
}

void SocketThread::WaitUntilStopped()
{
    if (myThread.joinable())
        myThread.join();
}

bool SocketThread::IsRunning() const
{
    return myRunning;
}

bool SocketThread::OpenSocket(bool broadcast)
{
    const WinSock::Socket socket = WinSock::OpenUdpSocket();
    if (socket == WinSock::INVALID_SOCKET)
        return false;
    // Stored before the bind, so that the destructor also closes a socket whose bind failed.
    mySocket = socket;
    if (broadcast)
        WinSock::SetBroadcast(socket, true);
    if (myLocalPort == 0)
        return true;
    return myLocalAddress != 0 ? WinSock::Bind(socket, myLocalAddress, myLocalPort) : WinSock::BindAny(socket, myLocalPort);
}

bool SocketThread::ConnectSocket(const NetAddress& address)
{
    constexpr uint32_t BROADCAST = 0xFFFFFFFFu;
    uint32_t ipv4 = 0;
    // Tested before and after resolving, because a name may itself resolve to the broadcast
    // address.
    if (address.GetIpv4() == BROADCAST || !address.Resolve(ipv4) || ipv4 == BROADCAST)
        return false;
    return WinSock::Connect(GetSocket(), ipv4, address.GetPort());
}

void SocketThread::ReportStarted(bool running)
{
    // Both results are stored before the event is set, since WaitUntilStarted reads myStartedWell
    // as soon as it wakes.
    myRunning = running;
    myStartedWell = running;
    Win32::SetEvent(myStartedEvent);
}

bool SocketThread::StopRequested() const
{
    return myStopRequested;
}

WinSock::Socket SocketThread::GetSocket() const
{
    return mySocket;
}
