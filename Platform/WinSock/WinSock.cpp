// UDP sockets over POSIX, with WinSock's error codes.
#include "Platform/WinSock/WinSock.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform::WinSock {

namespace {
// Passes datagram calls on to POSIX and translates failures into WinSock codes. Most socket calls
// run their result through Checked, which stores the translated errno here for WSAGetLastError,
// one value per thread. IPv4 addresses travel in network byte order throughout, while ports
// differ: binding and GetLocalPort use host order, and Connect, SendTo and ReceiveFrom use network
// order.
thread_local int theLastError = 0;

// Codes without a case pass through as plain errno values.
int ToWinSockError(int error)
{
    switch (error) {
    case EINTR: return WSAEINTR;
    case EBADF: return WSAEBADF;
    case EACCES: case EPERM: return WSAEACCES;
    case EINVAL: return WSAEINVAL;
    case EMFILE: case ENFILE: return WSAEMFILE;
    case EAGAIN: return WSAEWOULDBLOCK;
    case ENOTSOCK: return WSAENOTSOCK;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNRESET: return WSAECONNRESET;
    case ENOBUFS: case ENOMEM: return WSAENOBUFS;
    case ENOTCONN: return WSAENOTCONN;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return error;
    }
}

// Keeps the code of a failed call; answers the call's result.
int Checked(int result)
{
    // errno is read right after the call, before another can change it. Success leaves the earlier
    // code in place, so it means something only after a failure.
    if (result < 0)
        theLastError = ToWinSockError(errno);
    return result;
}

// Stores both values as they come, so callers must supply the address and the port in network
// order.
sockaddr_in MakeAddress(uint32_t ipv4, uint16_t port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ipv4;
    address.sin_port = port;
    return address;
}

bool WaitFor(Socket socket, short events, uint32_t timeoutMs)
{
    pollfd entry { socket, events, 0 };
    // A timeout gives 0 and sets no error. A timeout of 0xFFFFFFFF becomes -1, which poll takes as
    // waiting without limit.
    const int result = Checked(::poll(&entry, 1, static_cast<int>(timeoutMs)));
    // Readiness counts only for the requested events: an entry with nothing but an error flag
    // answers false.
    return result > 0 && (entry.revents & events) != 0;
}
} // namespace

// POSIX sockets need no set-up, so this and WSACleanup always succeed and calls need not be
// paired.
bool WSAStartup()
{
    return true;
}

bool WSACleanup()
{
    return true;
}

int WSAGetLastError()
{
    return theLastError;
}

Socket OpenUdpSocket()
{
    return Checked(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
}

bool CloseSocket(Socket socket)
{
    return Checked(::close(socket)) == 0;
}

void ShutdownReceive(Socket socket)
{
    // An unconnected datagram socket answers ENOTCONN, yet its waiters are woken all the same.
    if (socket != INVALID_SOCKET)
        ::shutdown(socket, SHUT_RD);
}

bool SetBroadcast(Socket socket, bool on)
{
    const int value = on ? 1 : 0;
    return Checked(::setsockopt(socket, SOL_SOCKET, SO_BROADCAST, &value, sizeof value)) == 0;
}

bool BindAny(Socket socket, uint16_t port)
{
    return Bind(socket, htonl(INADDR_ANY), port);
}

bool Bind(Socket socket, uint32_t ipv4, uint16_t port)
{
    // The port arrives in host order and is swapped here, unlike in Connect and SendTo.
    const sockaddr_in address = MakeAddress(ipv4, htons(port));
    return Checked(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address)) == 0;
}

// After binding to port 0 this tells which port the system picked. 0 means failure.
uint16_t GetLocalPort(Socket socket)
{
    sockaddr_in address {};
    socklen_t length = sizeof address;
    if (Checked(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length)) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// For a datagram socket this sends nothing: it fixes the peer that Send addresses and limits
// reception to that peer.
bool Connect(Socket socket, uint32_t ipv4, uint16_t port)
{
    const sockaddr_in address = MakeAddress(ipv4, port);
    return Checked(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address)) == 0;
}

int Send(Socket socket, const void* bytes, int length)
{
    return static_cast<int>(Checked(static_cast<int>(::send(socket, bytes, static_cast<size_t>(length), MSG_NOSIGNAL))));
}

int SendTo(Socket socket, const void* bytes, int length, uint32_t ipv4, uint16_t port)
{
    const sockaddr_in address = MakeAddress(ipv4, port);
    return Checked(static_cast<int>(::sendto(socket, bytes, static_cast<size_t>(length), MSG_NOSIGNAL,
        reinterpret_cast<const sockaddr*>(&address), sizeof address)));
}

int ReceiveFrom(Socket socket, void* buffer, int capacity, uint32_t& ipv4, uint16_t& port)
{
    sockaddr_in source {};
    socklen_t length = sizeof source;
    // MSG_TRUNC answers the datagram's whole length, so that a cut one can be told apart.
    const int received = Checked(static_cast<int>(::recvfrom(socket, buffer, static_cast<size_t>(capacity), MSG_TRUNC,
        reinterpret_cast<sockaddr*>(&source), &length)));
    // An empty datagram is a success with length 0, so its sender is reported too; on failure both
    // outputs stay untouched. A 1,500-byte datagram read into 512 bytes answers 1,500, so callers
    // must compare with capacity before using the result as a length.
    if (received >= 0) {
        ipv4 = source.sin_addr.s_addr;
        port = source.sin_port;
    }
    return received;
}

bool WaitReadable(Socket socket, uint32_t timeoutMs)
{
    return WaitFor(socket, POLLIN, timeoutMs);
}

bool WaitWritable(Socket socket, uint32_t timeoutMs)
{
    return WaitFor(socket, POLLOUT, timeoutMs);
}

bool InetAddr(const std::string& text, uint32_t& ipv4)
{
    in_addr address {};
    // inet_aton answers 0 for bad text, and it also takes short forms: "127.1" is 127.0.0.1.
    if (::inet_aton(text.c_str(), &address) == 0)
        return false;
    ipv4 = address.s_addr;
    return true;
}

bool GetHostByName(const std::string& name, uint32_t& ipv4)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        // getaddrinfo reports through its own return codes rather than dependably through errno,
        // so the error is set directly instead of through Checked.
        theLastError = WSAHOST_NOT_FOUND;
        return false;
    }
    // Only the first address found is used, copied out before the list is freed.
    ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return true;
}

std::string GetHostName()
{
    // Zero-filled and filled to one byte less than its size, so the name stays terminated even
    // when cut.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}

uint32_t HostToNetwork32(uint32_t value)
{
    return htonl(value);
}

uint16_t HostToNetwork16(uint16_t value)
{
    return htons(value);
}

uint32_t NetworkToHost32(uint32_t value)
{
    return ntohl(value);
}

uint16_t NetworkToHost16(uint16_t value)
{
    return ntohs(value);
}

// Lists the IPv4 addresses, in network order, of interfaces that are up, loopback included. An
// interface with several addresses adds each of them, and one without an address has a null
// ifa_addr, hence the check. A failed query gives an empty list and leaves the last error alone.
std::vector<uint32_t> GetLocalAddresses()
{
    std::vector<uint32_t> addresses;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET && (entry->ifa_flags & IFF_UP) != 0)
            addresses.push_back(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    ::freeifaddrs(list);
    return addresses;
}

} // namespace Platform::WinSock
