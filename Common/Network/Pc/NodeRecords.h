// What a node keeps per peer to send reliable packs and to deliver them once and in order.
#pragma once
#include "Common/Network/Pc/NetAddress.h"
#include "Common/Network/Pc/NetMessages.h"
#include "Common/Network/Pure/NetMemoryPack.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

struct OutgoingPeerRecord {
    NetAddress myAddress;
    // Sent reliable packs (kind, sequence number, payload) that the peer has not acknowledged.
    std::map<uint32_t, std::unique_ptr<NetMemoryPack>> myArchive;
    uint32_t myLastSequence = 0;
    int32_t myDuplicateAcknowledgements = 0;
    // Set when a pack found the archive full: the peer no longer acknowledges what it gets.
    bool myOverflowed = false;
};

struct IncomingPeerRecord {
    NetAddress myAddress;
    std::deque<std::unique_ptr<IncomingMessage>> myArrivals;
    // Reliable packs that came before the one expected, by sequence number.
    std::map<uint32_t, std::unique_ptr<IncomingMessage>> myPremature;
    uint32_t myExpected = 1;
    // Seconds of the node's clock.
    double myLastHeard = 0.0;
};
