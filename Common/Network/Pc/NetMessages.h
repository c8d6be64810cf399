// The datagrams that cross between the main thread and a node's two threads.
#pragma once
#include "Common/Network/Pc/NetAddress.h"
#include "Common/Network/Pure/NetMemoryPack.h"

#include <cstdint>
#include <memory>
#include <vector>

// One received datagram and where it came from (the sender's IPv4 number and source port).
struct IncomingMessage {
    std::vector<uint8_t> myBytes;
    NetAddress mySource;
    // Set when its first item came through the sequence numbers of a registered peer.
    bool mySequenced = false;
};

// A pack to send, to its target or, without one, to the sender's connected address.
struct OutgoingMessage {
    std::unique_ptr<NetMemoryPack> myPack;
    bool myHasTarget = false;
    NetAddress myTarget;
};
