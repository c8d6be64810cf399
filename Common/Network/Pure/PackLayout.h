// The layout of a pack on the wire: kinds, the reliable sequence number and the node-level payloads.
#pragma once
#include "Common/Network/Pure/NetMemoryPack.h"
#include "Common/Network/Pure/NetMemoryReader.h"

#include <cstdint>
#include <string>
#include <vector>

// Not to be made: a scope for the layout's constants and functions.
class PackLayout {
public:
    PackLayout() = delete;

    // A datagram holds one pack of at most this many bytes, kind and sequence number included.
    static constexpr int32_t MAX_PACK_BYTES = 2048;
    // Kinds in this range carry a sequence number after the kind byte and arrive once, in order.
    static constexpr uint8_t FIRST_RELIABLE_KIND = 101;
    static constexpr uint8_t LAST_RELIABLE_KIND = 200;
    // Bytes before the payload of a reliable pack: the kind and the sequence number.
    static constexpr int32_t RELIABLE_HEADER_BYTES = 5;

    // The node-level kinds, always unreliable and always alone in their pack.
    static constexpr uint8_t KIND_DISCOVER = 1;
    static constexpr uint8_t KIND_DISCOVER_REPLY = 2;
    static constexpr uint8_t KIND_ACKNOWLEDGEMENT = 3;
    static constexpr uint8_t KIND_STATUS = 4;
    static constexpr uint8_t KIND_STILL_HERE = 5;
    static constexpr uint8_t KIND_DROPPED = 6;
    static constexpr uint8_t KIND_LEAVE = 7;
    static constexpr uint8_t KIND_JOIN = 8;
    static constexpr uint8_t KIND_JOIN_ACCEPTED = 9;
    static constexpr uint8_t KIND_JOIN_REFUSED = 10;
    static constexpr uint8_t KIND_ERROR_TEXT = 11;

    static bool IsReliableKind(uint8_t kind);

    // The kind and, for a reliable kind, the sequence number at the start of a pack.
    struct Header {
        uint8_t myKind = 0;
        uint32_t mySequence = 0;
    };

    // Writes the kind and, for a reliable kind, the sequence number.
    static void WriteHeader(NetMemoryPack& pack, const Header& header);
    // Reads what WriteHeader wrote; false when the pack is too short for it (the reader may then
    // have moved past the kind byte).
    static bool ReadHeader(NetMemoryReader& reader, Header& header);

    // The payload that describes a server: kinds 2, 4 and 9.
    struct ServerDescription {
        std::string myName;
        int32_t myPlayerCount = 0;
        std::vector<std::string> myNames;
    };

    static void WriteServerDescription(NetMemoryPack& pack, const ServerDescription& description);
    // False on the first read that fails, or when the name count is negative or more than the
    // remaining bytes could hold; the description is then partly filled and not to be used.
    static bool ReadServerDescription(NetMemoryReader& reader, ServerDescription& description);
};
