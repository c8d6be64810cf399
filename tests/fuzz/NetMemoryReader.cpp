// Fuzz target: received datagrams read through the pack reader, as a pack header, a game
// message's items and a server description, and as a script of reader calls.
#include "Common/Network/Pure/GameMessage.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Common/Network/Pure/NetMemoryReader.h"
#include "Common/Network/Pure/PackLayout.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {
void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void CheckCursor(const NetMemoryReader& reader, int32_t length)
{
    Check(reader.GetLength() == length);
    Check(reader.GetRemaining() >= 0 && reader.GetRemaining() <= length);
    Check(reader.GetOffset() + reader.GetRemaining() == length);
    Check(reader.AtEnd() == (reader.GetRemaining() == 0));
}

// A fixed-size read succeeds exactly when its bytes remain.
template <typename Value> void CheckRead(NetMemoryReader& reader, bool (NetMemoryReader::*read)(Value&))
{
    const bool enough = reader.HasRemaining(static_cast<int32_t>(sizeof(Value)));
    Value value {};
    Check((reader.*read)(value) == enough);
}

// One reader call chosen by selector, its size drawn from the reader itself.
void ReadSomething(NetMemoryReader& reader, uint8_t selector)
{
    const int32_t before = reader.GetRemaining();
    uint8_t bytes[8] = {};
    std::string text = "kept";
    switch (selector % 10) {
    case 0:
        CheckRead(reader, &NetMemoryReader::ReadUInt8);
        break;
    case 1:
        CheckRead(reader, &NetMemoryReader::ReadInt16);
        break;
    case 2:
        CheckRead(reader, &NetMemoryReader::ReadUInt32);
        break;
    case 3:
        CheckRead(reader, &NetMemoryReader::ReadFloat);
        break;
    case 4:
        if (reader.ReadString(text))
            Check(static_cast<int32_t>(text.size()) == before - 4 - reader.GetRemaining());
        else
            Check(text == "kept" && (reader.GetRemaining() == before || reader.GetRemaining() == before - 4));
        break;
    case 5: {
        PackLayout::ServerDescription description;
        if (PackLayout::ReadServerDescription(reader, description))
            Check(description.myNames.size() <= static_cast<size_t>(before) / 4);
        break;
    }
    case 6:
        Check(reader.Read(bytes, selector % 9) == (before >= selector % 9));
        break;
    case 7:
        Check(reader.Advance(selector / 10 - 12) == (selector / 10 - 12 >= 0 && before >= selector / 10 - 12));
        break;
    case 8:
        Check(!reader.Read(bytes, -1) && reader.GetRemaining() == before);
        break;
    default:
        if (selector == 255)
            reader.SkipToEnd();
        break;
    }
    Check(reader.GetRemaining() <= before);
}

// The receiving side: header, then the items of a game message, each payload read by a call
// that the opcode picks.
void ReadAsPack(const uint8_t* data, int32_t size)
{
    NetMemoryReader reader(data, size);
    PackLayout::Header header;
    if (!PackLayout::ReadHeader(reader, header))
        return;
    GameMessage message(&reader);
    message.SetOpcode(header.myKind);
    ReadSomething(reader, header.myKind);
    int32_t items = 0;
    message.ApplyItems([&](uint8_t opcode) {
        Check(IsClientToServerOpcode(opcode) || IsServerToClientOpcode(opcode));
        ReadSomething(reader, opcode);
        CheckCursor(reader, size);
        ++items;
    });
    Check(items < size);
    Check(reader.AtEnd());
}

// The input as a script: each byte picks the next call on a reader over the whole input.
void ReadAsScript(const uint8_t* data, int32_t size)
{
    NetMemoryReader reader(data, size);
    for (int32_t i = 0; i < size; ++i) {
        ReadSomething(reader, data[i]);
        CheckCursor(reader, size);
    }
}

// Written items read back the same through ReadFrom.
void RoundTrip(const uint8_t* data, int32_t size)
{
    GameMessage written;
    for (int32_t i = 0; i < size; ++i) {
        written.WriteOpcode(MSG_INPUT);
        written.GetWriter().WriteUInt8(data[i]);
    }
    GameMessage reading;
    reading.ReadFrom(written);
    std::vector<uint8_t> payloads;
    reading.ApplyItems([&](uint8_t opcode) {
        Check(opcode == MSG_INPUT);
        uint8_t payload = 0;
        Check(reading.GetSource()->ReadUInt8(payload));
        payloads.push_back(payload);
    });
    Check(payloads.size() == static_cast<size_t>(size));
    Check(size == 0 || std::memcmp(payloads.data(), data, payloads.size()) == 0);
    Check(written.SendingKind() == (size == 1 ? MSG_INPUT_SINGLE : size == 0 ? 255 : MSG_INPUT));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A node reads at most this much of a datagram.
    if (size > static_cast<size_t>(PackLayout::MAX_PACK_BYTES))
        size = PackLayout::MAX_PACK_BYTES;
    const int32_t length = static_cast<int32_t>(size);
    ReadAsPack(data, length);
    ReadAsScript(data, length);
    RoundTrip(data, length);
    return 0;
}
