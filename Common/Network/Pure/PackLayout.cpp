// The layout of a pack on the wire.
#include "Common/Network/Pure/PackLayout.h"

#include "Common/Network/Pure/BasicException.h"

#include <limits>
#include <utility>

// Writes and reads the start of a pack and the description of a server, with each reader taking
// the fields in its writer's order. The kind byte alone decides whether a sequence number follows,
// so both sides must agree on the reliable range.
bool PackLayout::IsReliableKind(uint8_t kind)
{
    return kind >= FIRST_RELIABLE_KIND && kind <= LAST_RELIABLE_KIND;
}

void PackLayout::WriteHeader(NetMemoryPack& pack, const Header& header)
{
    pack.WriteUInt8(header.myKind);
    // Kind 111 with sequence 7 is written as 6F 07 00 00 00, the 5 header bytes; kind 4 is written
    // as one byte.
    if (IsReliableKind(header.myKind))
        pack.WriteUInt32(header.mySequence);
}

bool PackLayout::ReadHeader(NetMemoryReader& reader, Header& header)
{
    // An unreliable pack thus reports sequence 0, even in a reused header.
    header.mySequence = 0;
    if (!reader.ReadUInt8(header.myKind))
        return false;
    return !IsReliableKind(header.myKind) || reader.ReadUInt32(header.mySequence);
}

void PackLayout::WriteServerDescription(NetMemoryPack& pack, const ServerDescription& description)
{
    if (description.myNames.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw BasicException("NetMemoryPack::DealWithLength failed");
    pack.WriteString(description.myName);
    pack.WriteInt32(description.myPlayerCount);
    pack.WriteInt32(static_cast<int32_t>(description.myNames.size()));
    for (const std::string& name : description.myNames)
        pack.WriteString(name);
}

bool PackLayout::ReadServerDescription(NetMemoryReader& reader, ServerDescription& description)
{
    int32_t count = 0;
    if (!reader.ReadString(description.myName) || !reader.ReadInt32(description.myPlayerCount)
        || !reader.ReadInt32(count))
        return false;
    // Every name takes at least its 4-byte length: a larger count cannot be real.
    if (count < 0 || count > reader.GetRemaining() / 4)
        return false;
    // With 10 bytes left a count above 2 has already been refused, which bounds this loop.
    // Clearing drops the names of a reused description.
    description.myNames.clear();
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        if (!reader.ReadString(name))
            return false;
        description.myNames.push_back(std::move(name));
    }
    return true;
}
