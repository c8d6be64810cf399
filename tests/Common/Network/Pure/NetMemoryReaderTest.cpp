// The read cursor: bounded reads, strings, the end, and the server description payload.
#include "Common/Network/Pure/NetMemoryReader.h"
#include "Common/Network/Pure/PackLayout.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

// A string is read in two parts, the length and then the text. When the text does not fit, the
// length field stays consumed, so 10 bytes leave 6; when the length field itself is cut short,
// nothing is consumed and 3 bytes stay 3.
TEST(NetMemoryReader, StringReads)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool read;
        const char* text;
        int32_t remainingAfter;
    } const cases[] = {
        { "empty", { 0, 0, 0, 0 }, true, "", 0 },
        { "two letters and one more byte", { 2, 0, 0, 0, 'h', 'i', 9 }, true, "hi", 1 },
        { "length 10, 6 bytes left", { 10, 0, 0, 0, 1, 2, 3, 4, 5, 6 }, false, "unchanged", 6 },
        { "negative length", { 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6 }, false, "unchanged", 6 },
        { "most negative length", { 0, 0, 0, 0x80, 1 }, false, "unchanged", 1 },
        { "length one past the end", { 3, 0, 0, 0, 'a', 'b' }, false, "unchanged", 2 },
        { "length field cut short", { 1, 0, 0 }, false, "unchanged", 3 },
        { "nothing", {}, false, "unchanged", 0 },
    };
    for (const Case& c : cases) {
        NetMemoryReader reader(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        // The starting text shows that a failed read leaves the caller's string alone, while an
        // empty string that was really read replaces it.
        std::string text = "unchanged";
        EXPECT_EQ(reader.ReadString(text), c.read) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_EQ(reader.GetRemaining(), c.remainingAfter) << c.what;
    }
}

TEST(NetMemoryReader, ReadsPastTheEndMoveNothing)
{
    const uint8_t bytes[] = { 0x34, 0x12, 0xFE, 0xFF, 0xFF };
    NetMemoryReader reader(bytes, sizeof bytes);
    uint16_t first = 0;
    ASSERT_TRUE(reader.ReadUInt16(first));
    EXPECT_EQ(first, 0x1234);
    uint32_t tooLong = 77;
    // Three bytes are left and four are needed, so the read fails whole: neither the value 77 nor
    // the cursor changes.
    EXPECT_FALSE(reader.ReadUInt32(tooLong));
    EXPECT_EQ(tooLong, 77u);
    EXPECT_EQ(reader.GetRemaining(), 3);
    uint8_t copy[4] = { 1, 1, 1, 1 };
    EXPECT_FALSE(reader.Read(copy, 4));
    EXPECT_EQ(copy[0], 1);
    // A negative count is refused by Read and Advance alike, so the cursor cannot be moved
    // backwards through them.
    EXPECT_FALSE(reader.Read(copy, -1));
    EXPECT_FALSE(reader.Advance(-1));
    EXPECT_FALSE(reader.Advance(4));
    EXPECT_EQ(reader.GetRemaining(), 3);
    int16_t second = 0;
    // Reading 0xFE, 0xFF as -2 proves that the cursor still stood at offset 2 after all the failed
    // calls.
    ASSERT_TRUE(reader.ReadInt16(second));
    EXPECT_EQ(second, -2);
    // Zero bytes can be read, just as HasRemaining(0) holds at the end of the data.
    EXPECT_TRUE(reader.Read(copy, 0));
    ASSERT_TRUE(reader.Advance(1));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Advance(1));
}

TEST(NetMemoryReader, FieldsAreLittleEndian)
{
    const uint8_t bytes[] = { 0xFE, 4, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x20, 0xC0 };
    NetMemoryReader reader(bytes, sizeof bytes);
    int8_t small = 0;
    uint32_t unsignedValue = 0;
    int32_t signedValue = 0;
    float real = 0;
    // The && chain keeps the reads in order and stops at the first failure. They take 1 + 4 + 4 +
    // 4 bytes, which is the whole array.
    ASSERT_TRUE(reader.ReadInt8(small) && reader.ReadUInt32(unsignedValue) && reader.ReadInt32(signedValue)
        && reader.ReadFloat(real));
    EXPECT_EQ(small, -2);
    EXPECT_EQ(unsignedValue, 0x01020304u);
    EXPECT_EQ(signedValue, -1);
    EXPECT_EQ(real, -2.5f);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(NetMemoryReader, SkipToEnd)
{
    const uint8_t bytes[] = { 1, 2, 3 };
    NetMemoryReader reader(bytes, sizeof bytes);
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.GetLength(), 3);
    // Skipping moves the offset to 3, the full length, and reads after it fail like those at a
    // normal end.
    reader.SkipToEnd();
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(reader.HasRemaining(0));
    EXPECT_FALSE(reader.HasRemaining(1));
    EXPECT_EQ(reader.GetOffset(), 3);
    uint8_t byte = 0;
    EXPECT_FALSE(reader.ReadUInt8(byte));
}

// A negative length or a null base gives an empty reader, even for null with length 5. The
// smallest int32_t is included because it has no positive counterpart, so code that negated it
// would overflow.
TEST(NetMemoryReader, NoBytesWithoutALength)
{
    const uint8_t bytes[] = { 1 };
    struct Case {
        const uint8_t* base;
        int32_t length;
    } const cases[] = { { bytes, -1 }, { bytes, std::numeric_limits<int32_t>::min() }, { nullptr, 5 }, { nullptr, 0 } };
    for (const Case& c : cases) {
        NetMemoryReader reader(c.base, c.length);
        EXPECT_EQ(reader.GetLength(), 0) << c.length;
        EXPECT_TRUE(reader.AtEnd()) << c.length;
        EXPECT_FALSE(reader.HasRemaining(1)) << c.length;
    }
}

TEST(PackLayout, ServerDescriptionRoundTrip)
{
    // One name is empty and must come back as an entry of its own, a length field of 0, rather
    // than be left out.
    const PackLayout::ServerDescription written { "host", 2, { "Gubbo", "" } };
    NetMemoryPack pack;
    PackLayout::WriteServerDescription(pack, written);
    // 4+4, 4, 4, 4+5, 4+0
    ASSERT_EQ(pack.GetLength(), 29);
    NetMemoryReader reader(pack.GetData(), pack.GetLength());
    PackLayout::ServerDescription read;
    ASSERT_TRUE(PackLayout::ReadServerDescription(reader, read));
    EXPECT_EQ(read.myName, "host");
    EXPECT_EQ(read.myPlayerCount, 2);
    EXPECT_EQ(read.myNames, written.myNames);
    EXPECT_TRUE(reader.AtEnd());
}

// The filled rows start with an empty server name and a player count of 1; what follows is the
// count of names. A name takes at least 4 bytes, so two names cannot fit into the 4 bytes left in
// the third row.
TEST(PackLayout, ServerDescriptionRefusesImpossibleCounts)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        { "count far beyond the bytes", { 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F } },
        { "negative count", { 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF } },
        { "two names, room for one", { 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0 } },
        { "a name cut short", { 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 'a' } },
        { "no count", { 0, 0, 0, 0, 1, 0, 0, 0 } },
        { "no name", {} },
    };
    for (const Case& c : cases) {
        NetMemoryReader reader(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        PackLayout::ServerDescription read;
        EXPECT_FALSE(PackLayout::ReadServerDescription(reader, read)) << c.what;
        // A name read before the failure may stay in the list, but the list must not have been
        // sized from the claimed count, which is 0x7FFFFFFF in the first row.
        EXPECT_LE(read.myNames.size(), 1u) << c.what;
    }
}
