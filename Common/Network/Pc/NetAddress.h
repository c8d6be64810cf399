// A peer's address: a host text given by a user, or an IPv4 number, with a port.
#pragma once
#include <cstdint>
#include <string>

class NetAddress {
public:
    NetAddress() = default;
    // Both in network byte order.
    NetAddress(uint32_t ipv4, uint16_t port);
    // A host name or dotted text, resolved when the address is used; the port in host order.
    static NetAddress FromHost(const std::string& host, uint16_t port);

    // The port in host order.
    void SetPort(uint16_t port);
    // Network byte order.
    uint16_t GetPort() const;
    uint32_t GetIpv4() const;
    bool HasNumber() const;
    // The dotted decimal IPv4 number when it has one, else the host text.
    std::string GetText() const;
    // The IPv4 number to send to, in network order: its own, else the host text's (dotted text,
    // or a name looked up); false when the host cannot be found.
    bool Resolve(uint32_t& ipv4) const;

    // Orders by the texts, byte by byte.
    bool operator<(const NetAddress& other) const;

private:
    std::string myHost;
    uint32_t myIpv4 = 0;
    uint16_t myPort = 0;
};
