// A peer's address.
#include "Common/Network/Pc/NetAddress.h"

#include "Platform/WinSock/WinSock.h"

namespace WinSock = Platform::WinSock;

NetAddress::NetAddress(uint32_t ipv4, uint16_t port)
    : myIpv4(ipv4)
    , myPort(port)
{
}

NetAddress NetAddress::FromHost(const std::string& host, uint16_t port)
{
    // The number stays 0, which marks the address as text still to be resolved.
    NetAddress address;
    address.myHost = host;
    address.SetPort(port);
    return address;
}

void NetAddress::SetPort(uint16_t port)
{
    myPort = WinSock::HostToNetwork16(port);
}

uint16_t NetAddress::GetPort() const
{
    return myPort;
}

uint32_t NetAddress::GetIpv4() const
{
    return myIpv4;
}

bool NetAddress::HasNumber() const
{
    return myIpv4 != 0;
}

std::string NetAddress::GetText() const
{
    if (!HasNumber())
        return myHost;
    const uint32_t number = WinSock::NetworkToHost32(myIpv4);
    return std::to_string(number >> 24) + "." + std::to_string((number >> 16) & 0xFF) + "."
        + std::to_string((number >> 8) & 0xFF) + "." + std::to_string(number & 0xFF);
}

bool NetAddress::Resolve(uint32_t& ipv4) const
{
    if (HasNumber()) {
        ipv4 = myIpv4;
        return true;
    }
    // A leading digit means dotted text, so a host name that starts with a digit is not looked up.
    if (!myHost.empty() && myHost[0] >= '0' && myHost[0] <= '9')
        return WinSock::InetAddr(myHost, ipv4);
    return !myHost.empty() && WinSock::GetHostByName(myHost, ipv4);
}

// The port takes no part, so in a set two ports of one machine are a single entry. Each comparison
// builds two strings.
bool NetAddress::operator<(const NetAddress& other) const
{
    // std::string compares its characters as unsigned bytes, the shorter of a common prefix first.
    return GetText() < other.GetText();
}
