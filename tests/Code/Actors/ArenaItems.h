// The items an arena wrote, read back by the payload lengths of their opcodes, for the tests of
// the round's rules and messages.
#pragma once
#include "tests/Code/Actors/ArenaFixture.h"

#include "Code/Actors/Gub.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Common/Network/Pure/GameOpcodes.h"

#include <cstring>
#include <map>
#include <vector>

namespace ActorsTests {

struct Item {
    uint8_t myOpcode = 0;
    std::vector<uint8_t> myPayload;

    int16_t I16(const size_t at) const
    {
        int16_t value = 0;
        std::memcpy(&value, myPayload.data() + at, sizeof value);
        return value;
    }
    int32_t I32(const size_t at) const
    {
        int32_t value = 0;
        std::memcpy(&value, myPayload.data() + at, sizeof value);
        return value;
    }
};

// The payload lengths of the items the rules and replies write.
inline int32_t PayloadLength(const uint8_t opcode)
{
    static const std::map<uint8_t, int32_t> theLengths {
        { 106, 2 }, { 107, 0 }, { 118, 4 }, { 119, 0 }, { 121, 2 }, { 122, 2 }, { 123, 0 }, { 125, 4 },
        { 126, 1 + Gub::STATE_RECORD_SIZE }, { 129, 3 }, { 130, 9 }, { 133, 3 }, { 139, 4 }, { 141, 6 },
        { 142, 0 }, { 143, 0 },
    };
    const auto found = theLengths.find(opcode);
    return found == theLengths.end() ? -1 : found->second;
}

// Each item read's source holds; an opcode of no known length ends the list.
inline std::vector<Item> ReadItems(GameMessage& read)
{
    std::vector<Item> items;
    read.ApplyItems([&](const uint8_t opcode) {
        const int32_t length = PayloadLength(opcode);
        Item item { opcode, std::vector<uint8_t>(static_cast<size_t>(std::max(length, 0))) };
        if (length < 0 || (length > 0 && !read.GetSource()->Read(item.myPayload.data(), length))) {
            items.push_back(Item { 0, {} });
            read.SkipToEnd();
            return;
        }
        items.push_back(std::move(item));
    });
    return items;
}

// Each item of what written wrote.
inline std::vector<Item> Items(GameMessage& written)
{
    GameMessage read;
    read.ReadFrom(written);
    return ReadItems(read);
}

} // namespace ActorsTests
