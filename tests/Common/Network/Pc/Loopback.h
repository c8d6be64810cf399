// Loopback addresses and free ports for the transport tests.
#pragma once
#include "Common/Network/Pc/NetAddress.h"
#include "Common/Network/Pure/NetSettings.h"
#include "Platform/WinSock/WinSock.h"

#include <cstdint>
#include <gtest/gtest.h>

constexpr uint32_t LOOPBACK = 0x7F000001;

// A port no socket holds at the moment.
inline uint16_t FreePort()
{
    namespace WinSock = Platform::WinSock;
    const WinSock::Socket probe = WinSock::OpenUdpSocket();
    EXPECT_NE(probe, WinSock::INVALID_SOCKET);
    EXPECT_TRUE(WinSock::BindAny(probe, 0));
    const uint16_t port = WinSock::GetLocalPort(probe);
    WinSock::CloseSocket(probe);
    return port;
}

inline NetAddress Loopback(uint16_t port)
{
    namespace WinSock = Platform::WinSock;
    return NetAddress(WinSock::HostToNetwork32(LOOPBACK), WinSock::HostToNetwork16(port));
}

// The process's ports, put back afterwards.
struct TestPorts {
    TestPorts()
    {
        Network::SetServerPort(FreePort());
        Network::SetClientPort(FreePort());
    }
    ~TestPorts()
    {
        Network::SetServerPort(myServer);
        Network::SetClientPort(myClient);
    }
    uint16_t myServer = Network::GetServerPort();
    uint16_t myClient = Network::GetClientPort();
};
