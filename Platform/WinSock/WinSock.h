// UDP sockets as the network library expects them of WinSock, over POSIX sockets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::WinSock {

using Socket = int;
constexpr Socket INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;
constexpr uint32_t INADDR_NONE = 0xFFFFFFFFu;

// The WinSock codes of the failures the library reads.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAHOST_NOT_FOUND = 11001;

// Version 2.2; nothing to load here, so both always succeed.
bool WSAStartup();
bool WSACleanup();
// The code of this thread's last failed call.
int WSAGetLastError();

// An IPv4 datagram socket, or INVALID_SOCKET.
Socket OpenUdpSocket();
bool CloseSocket(Socket socket);
// Ends receiving on the socket: a thread waiting for it to become readable wakes at once.
void ShutdownReceive(Socket socket);
bool SetBroadcast(Socket socket, bool on);
// Binds to every local address on the port (host order; 0 lets the system pick).
bool BindAny(Socket socket, uint16_t port);
// Binds to one local address (network order) on the port (host order).
bool Bind(Socket socket, uint32_t ipv4, uint16_t port);
// The local port the socket is bound to (host order), 0 when unknown.
uint16_t GetLocalPort(Socket socket);
// Addresses and ports in network byte order.
bool Connect(Socket socket, uint32_t ipv4, uint16_t port);
// Bytes sent, or SOCKET_ERROR.
int Send(Socket socket, const void* bytes, int length);
int SendTo(Socket socket, const void* bytes, int length, uint32_t ipv4, uint16_t port);
// Receives one datagram into at most capacity bytes, with its source; answers the datagram's
// whole length (more than capacity when it was cut), or SOCKET_ERROR.
int ReceiveFrom(Socket socket, void* buffer, int capacity, uint32_t& ipv4, uint16_t& port);

// Waits at most timeoutMs until the socket can be read (or written): true when it can.
bool WaitReadable(Socket socket, uint32_t timeoutMs);
bool WaitWritable(Socket socket, uint32_t timeoutMs);

// Dotted decimal text to an IPv4 number in network order; false when the text is none.
bool InetAddr(const std::string& text, uint32_t& ipv4);
// The first IPv4 address of a host name, in network order; false when it is not found.
bool GetHostByName(const std::string& name, uint32_t& ipv4);
// This machine's name.
std::string GetHostName();
// The IPv4 numbers (network order) of this machine's interfaces that are up.
std::vector<uint32_t> GetLocalAddresses();

uint32_t HostToNetwork32(uint32_t value);
uint16_t HostToNetwork16(uint16_t value);
uint32_t NetworkToHost32(uint32_t value);
uint16_t NetworkToHost16(uint16_t value);

} // namespace Platform::WinSock
