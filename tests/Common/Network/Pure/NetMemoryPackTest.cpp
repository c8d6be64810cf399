// The pack buffer: growable and fixed packs, strings, little-endian fields and the pack header.
#include "Common/Network/Pure/BasicException.h"
#include "Common/Network/Pure/NetMemoryPack.h"
#include "Common/Network/Pure/PackLayout.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Copies as many bytes as have been written, not as many as the pack could hold, so a fixed pack
// that is partly filled compares by its contents.
std::vector<uint8_t> Bytes(const NetMemoryPack& pack)
{
    return std::vector<uint8_t>(pack.GetData(), pack.GetData() + pack.GetLength());
}
} // namespace

TEST(NetMemoryPack, GrowsByWhatIsWritten)
{
    NetMemoryPack pack;
    const uint8_t first[] = { 1, 2, 3 };
    const uint8_t second[] = { 4, 5, 6, 7, 8 };
    // A write of zero bytes is accepted and changes nothing; the two writes after it append, 3 + 5
    // = 8 bytes in order.
    pack.Write(first, 0);
    EXPECT_EQ(pack.GetLength(), 0);
    pack.Write(first, 3);
    pack.Write(second, 5);
    EXPECT_EQ(Bytes(pack), (std::vector<uint8_t> { 1, 2, 3, 4, 5, 6, 7, 8 }));
    pack.SetLength(0);
    EXPECT_EQ(pack.GetLength(), 0);
}

TEST(NetMemoryPack, FixedLengthRefusesTheByteBeyond)
{
    // The constructor argument is the room, not the length: the pack starts empty and takes four
    // bytes before it refuses.
    NetMemoryPack pack(4);
    EXPECT_EQ(pack.GetLength(), 0);
    const uint8_t bytes[] = { 9, 8, 7, 6 };
    pack.Write(bytes, 4);
    try {
        // The refusal has to come before anything is stored, since the four bytes written earlier
        // are compared again after the exception.
        pack.Write(bytes, 1);
        FAIL() << "a fifth byte fitted";
    } catch (const BasicException& failure) {
        EXPECT_STREQ(failure.what(), "NetMemoryPack::DealWithLength failed");
    }
    EXPECT_EQ(Bytes(pack), (std::vector<uint8_t> { 9, 8, 7, 6 }));
    // A fixed string that does not fit leaves no length field behind either.
    NetMemoryPack small(5);
    // The string needs 4 + 2 = 6 bytes. Its length field alone would fit into 5, so writing piece
    // by piece would leave a length of 4 here instead of 0.
    EXPECT_THROW(small.WriteString("ab"), BasicException);
    EXPECT_EQ(small.GetLength(), 0);
}

// Lengths are signed, so a negative one must be refused before it can be used as a size; the pack
// keeps its length of 0.
TEST(NetMemoryPack, RefusesNegativeLengths)
{
    NetMemoryPack pack;
    const uint8_t byte = 1;
    EXPECT_THROW(pack.Write(&byte, -1), BasicException);
    EXPECT_THROW(pack.SetLength(-4), BasicException);
    EXPECT_EQ(pack.GetLength(), 0);
}

// Strings are a 4-byte length and the characters, with no terminator. Floats go out as their
// 32-bit pattern, low byte first: -2.5f is 0xC0200000 and becomes 0, 0, 0x20, 0xC0.
TEST(NetMemoryPack, FieldsAreLittleEndian)
{
    struct Case {
        const char* what;
        std::function<void(NetMemoryPack&)> write;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        { "empty string", [](NetMemoryPack& p) { p.WriteString(""); }, { 0, 0, 0, 0 } },
        { "string", [](NetMemoryPack& p) { p.WriteString("ab"); }, { 2, 0, 0, 0, 'a', 'b' } },
        { "u8", [](NetMemoryPack& p) { p.WriteUInt8(0xFE); }, { 0xFE } },
        { "i8", [](NetMemoryPack& p) { p.WriteInt8(-2); }, { 0xFE } },
        { "u16", [](NetMemoryPack& p) { p.WriteUInt16(0x1234); }, { 0x34, 0x12 } },
        { "i16", [](NetMemoryPack& p) { p.WriteInt16(-2); }, { 0xFE, 0xFF } },
        { "u32", [](NetMemoryPack& p) { p.WriteUInt32(0x01020304); }, { 4, 3, 2, 1 } },
        { "i32", [](NetMemoryPack& p) { p.WriteInt32(-1); }, { 0xFF, 0xFF, 0xFF, 0xFF } },
        { "float", [](NetMemoryPack& p) { p.WriteFloat(1.0f); }, { 0, 0, 0x80, 0x3F } },
        { "negative float", [](NetMemoryPack& p) { p.WriteFloat(-2.5f); }, { 0, 0, 0x20, 0xC0 } },
    };
    for (const Case& c : cases) {
        NetMemoryPack pack;
        c.write(pack);
        EXPECT_EQ(Bytes(pack), c.bytes) << c.what;
    }
}

TEST(PackLayout, ReliableKindsCarryASequenceNumber)
{
    NetMemoryPack reliable;
    PackLayout::WriteHeader(reliable, { 120, 7 });
    reliable.WriteUInt8(2);
    EXPECT_EQ(Bytes(reliable), (std::vector<uint8_t> { 0x78, 0x07, 0x00, 0x00, 0x00, 0x02 }));

    NetMemoryPack unreliable;
    // Kind 13 is unreliable, so the sequence number 7 given here is dropped and the payload
    // follows the kind directly.
    PackLayout::WriteHeader(unreliable, { 13, 7 });
    unreliable.WriteUInt8(2);
    EXPECT_EQ(Bytes(unreliable), (std::vector<uint8_t> { 13, 2 }));

    struct Case {
        uint8_t kind;
        bool reliable;
    } const cases[] = { { 1, false }, { 100, false }, { 101, true }, { 111, true }, { 200, true }, { 201, false },
        { 255, false }, { 0, false } };
    // The reliable range is 101 to 200 with both ends included; 100 and 201 fall just outside.
    for (const Case& c : cases)
        EXPECT_EQ(PackLayout::IsReliableKind(c.kind), c.reliable) << int(c.kind);
}

// ReadHeader asks for the sequence number only when the kind is reliable. Kind 3 therefore reads
// with sequence 0 and leaves the cursor at 1, while 0x78 with three of its four sequence bytes
// fails.
TEST(PackLayout, HeadersReadBack)
{
    struct Case {
        std::vector<uint8_t> bytes;
        bool read;
        uint8_t kind;
        uint32_t sequence;
        int32_t payloadOffset;
    } const cases[] = {
        { { 0x78, 0x07, 0x00, 0x00, 0x00, 0x02 }, true, 120, 7, 5 },
        { { 0x65, 0xFF, 0xFF, 0xFF, 0xFF }, true, 101, 0xFFFFFFFF, 5 },
        { { 3, 1, 0, 0, 0 }, true, 3, 0, 1 },
        { { 11 }, true, 11, 0, 1 },
        { { 0x78, 0x07, 0x00, 0x00 }, false, 120, 0, -1 },
        { {}, false, 0, 0, -1 },
    };
    for (const Case& c : cases) {
        NetMemoryReader reader(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        PackLayout::Header header;
        ASSERT_EQ(PackLayout::ReadHeader(reader, header), c.read) << c.bytes.size();
        // After a failed read the header and the offset are not checked, so the kind, 0 and -1 in
        // those rows are mere fillers.
        if (!c.read)
            continue;
        EXPECT_EQ(header.myKind, c.kind);
        EXPECT_EQ(header.mySequence, c.sequence);
        EXPECT_EQ(reader.GetOffset(), c.payloadOffset);
    }
}

TEST(BasicException, KeepsItsTextWhenCopied)
{
    BasicException copy("first");
    {
        const BasicException original("Couldn't lock Win32 mutex");
        // The original dies at the end of this block, so the assigned exception must hold its text
        // itself and not point into the other one.
        copy = original;
    }
    EXPECT_STREQ(copy.what(), "Couldn't lock Win32 mutex");
    // Asking through std::exception shows that a handler catching the standard base gets the same
    // text.
    const std::exception& base = copy;
    EXPECT_STREQ(base.what(), "Couldn't lock Win32 mutex");
}
