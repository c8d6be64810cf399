// The network library's settings that the program sets before any node exists: the ports of
// the client and server nodes and the sender's deliberate datagram loss.
#pragma once
#include <cstdint>

namespace Network {

// The library's own defaults until the program sets the game's.
constexpr uint16_t DEFAULT_CLIENT_PORT = 1071;
constexpr uint16_t DEFAULT_SERVER_PORT = 1072;

// Main thread, before the nodes start.
uint16_t GetClientPort();
uint16_t GetServerPort();
void SetClientPort(uint16_t port);
void SetServerPort(uint16_t port);

// The sender drops a datagram when a draw below 100 is below the percentage; 0 or less drops
// nothing and 100 or more drops every datagram.
int32_t GetDropPercentage();
void SetDropPercentage(int32_t percentage);
// One draw of the sender: whether this datagram is dropped.
bool ShouldDropDatagram();

} // namespace Network
