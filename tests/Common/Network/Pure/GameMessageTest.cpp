// Game messages: items written and read, the kinds they travel as, and the two opcode sets.
#include "Common/Network/Pure/BasicException.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Common/Network/Pure/PackLayout.h"

#include <gtest/gtest.h>
#include <vector>

// A message built without a source starts on marker values, sender 255 and first written byte 255,
// and ReadOpcode answers false on the null source instead of failing.
TEST(GameMessage, NewMessage)
{
    GameMessage message;
    EXPECT_EQ(message.GetOpcode(), 0);
    EXPECT_EQ(message.GetSender(), 255);
    EXPECT_EQ(message.GetItemCount(), 0);
    EXPECT_EQ(message.GetSource(), nullptr);
    EXPECT_FALSE(message.HasWrittenData());
    EXPECT_EQ(message.FirstWrittenByte(), 255);
    uint8_t opcode = 0;
    EXPECT_FALSE(message.ReadOpcode(opcode));
    // With nothing written the set leaves no trace: HasWrittenData stays false, and the opcode
    // written next shows up as 111, not 13.
    message.SetFirstWrittenByte(13);
    EXPECT_FALSE(message.HasWrittenData());

    message.WriteOpcode(MSG_INPUT);
    EXPECT_EQ(message.FirstWrittenByte(), 111);
    EXPECT_EQ(message.GetItemCount(), 1);
    EXPECT_TRUE(message.HasWrittenData());
    // Payload bytes are not items.
    message.GetWriter().WriteInt16(-1);
    EXPECT_EQ(message.GetItemCount(), 1);
    // Once a byte exists, the set replaces it in place. The length stays 3: one opcode byte and
    // the two bytes of the Int16.
    message.SetFirstWrittenByte(13);
    EXPECT_EQ(message.FirstWrittenByte(), 13);
    EXPECT_EQ(message.GetWriter().GetLength(), 3);
}

// SendingKind maps a single item 111 to kind 13 and a single item 126 to kind 16, both outside the
// reliable range. With two items, or another opcode, the kind is the first opcode, so { 126, 111 }
// travels as 126.
TEST(GameMessage, LoneInputAndStateItemsTravelUnreliably)
{
    struct Case {
        std::vector<uint8_t> opcodes;
        uint8_t kind;
        bool reliable;
    } const cases[] = {
        { { 111 }, 13, false },
        { { 111, 111 }, 111, true },
        { { 126 }, 16, false },
        { { 126, 126 }, 126, true },
        { { 126, 111 }, 126, true },
        { { 120 }, 120, true },
        { { 127 }, 127, true },
        { { 112 }, 112, true },
    };
    for (const Case& c : cases) {
        GameMessage message;
        for (const uint8_t opcode : c.opcodes) {
            message.WriteOpcode(opcode);
            // The payload byte makes a one-item message two bytes long, so the kind has to follow
            // from the number of WriteOpcode calls and not from the length.
            message.GetWriter().WriteUInt8(0);
        }
        EXPECT_EQ(message.SendingKind(), c.kind) << c.opcodes.size() << " x " << int(c.opcodes[0]);
        EXPECT_EQ(PackLayout::IsReliableKind(message.SendingKind()), c.reliable) << int(c.kind);
        // Choosing the kind must not rewrite the buffer: for { 111 } the kind is 13 while the
        // first byte is still 111.
        EXPECT_EQ(message.FirstWrittenByte(), c.opcodes[0]);
    }
}

// After ReadFrom the source is not null even when there was nothing to read, unlike in a new
// message, so a caller may ask it for its length straight away.
TEST(GameMessage, ReadFromAnEmptyMessageReadsNothing)
{
    GameMessage empty;
    GameMessage reading;
    reading.ReadFrom(empty);
    ASSERT_NE(reading.GetSource(), nullptr);
    EXPECT_EQ(reading.GetSource()->GetLength(), 0);
    uint8_t opcode = 0;
    EXPECT_FALSE(reading.ReadOpcode(opcode));
    bool applied = false;
    reading.ApplyItems([&](uint8_t) { applied = true; });
    EXPECT_FALSE(applied);
}

TEST(GameMessage, ReadFromReadsWhatWasWrittenThen)
{
    GameMessage written;
    written.WriteOpcode(MSG_YOUR_ID);
    written.GetWriter().WriteUInt8(2);
    GameMessage reading;
    reading.ReadFrom(written);
    // Later writes, and the writer's end, do not reach the reader.
    written.WriteOpcode(MSG_MENU_CURSOR);
    // The returned pack is dropped here and dies with this statement, so the reads below succeed
    // only if the reading message does not depend on it.
    written.TakeBuffer();
    uint8_t opcode = 0;
    uint8_t slot = 0;
    ASSERT_TRUE(reading.ReadOpcode(opcode));
    EXPECT_EQ(opcode, 120);
    ASSERT_TRUE(reading.GetSource()->ReadUInt8(slot));
    EXPECT_EQ(slot, 2);
    EXPECT_FALSE(reading.ReadOpcode(opcode));
    // A message whose writer is gone gives nothing to read.
    GameMessage again;
    again.ReadFrom(written);
    EXPECT_EQ(again.GetSource()->GetLength(), 0);
}

TEST(GameMessage, TakeBufferHandsOverTheWriter)
{
    std::unique_ptr<NetMemoryPack> taken;
    const uint8_t received[] = { 7 };
    NetMemoryReader source(received, sizeof received);
    {
        GameMessage message(&source);
        message.WriteOpcode(MSG_STATE);
        message.GetWriter().WriteFloat(1.0f);
        taken = message.TakeBuffer();
        // Without its buffer the message answers like a new one. Setting the first byte is
        // ignored, which is why the taken pack still starts with 126 and not 1, but writing
        // throws, and a second TakeBuffer gives null.
        EXPECT_FALSE(message.HasWrittenData());
        EXPECT_EQ(message.FirstWrittenByte(), 255);
        message.SetFirstWrittenByte(1);
        EXPECT_THROW(message.WriteOpcode(MSG_STATE), BasicException);
        EXPECT_THROW(message.GetWriter(), BasicException);
        EXPECT_EQ(message.TakeBuffer(), nullptr);
    }
    // The pack and the source, neither the message's, outlive it.
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetLength(), 5);
    EXPECT_EQ(taken->GetData()[0], 126);
    uint8_t byte = 0;
    EXPECT_TRUE(source.ReadUInt8(byte));
    EXPECT_EQ(byte, 7);
}

TEST(GameMessage, ReceivedPackReadsItemsAfterItsHeader)
{
    NetMemoryPack pack;
    // Kind 111 is reliable, so this header takes five bytes, the kind and a 4-byte sequence
    // number. The kind doubles as the opcode of the first item, whose payload 0x21 follows without
    // an opcode of its own.
    PackLayout::WriteHeader(pack, { MSG_INPUT, 7 });
    pack.WriteUInt8(0x21);
    pack.WriteUInt8(MSG_INPUT);
    pack.WriteUInt8(0x32);
    NetMemoryReader reader(pack.GetData(), pack.GetLength());
    PackLayout::Header header;
    ASSERT_TRUE(PackLayout::ReadHeader(reader, header));
    GameMessage message(&reader);
    message.SetOpcode(header.myKind);
    message.SetSender(1);
    EXPECT_EQ(message.GetOpcode(), 111);
    EXPECT_EQ(message.GetSender(), 1);
    uint8_t first = 0;
    // The first payload has to be read before ApplyItems, which takes the next unread byte as an
    // opcode and would otherwise start on 0x21.
    ASSERT_TRUE(message.GetSource()->ReadUInt8(first));
    EXPECT_EQ(first, 0x21);
    std::vector<uint8_t> rest;
    message.ApplyItems([&](uint8_t opcode) {
        uint8_t payload = 0;
        // The handler must read exactly its item's payload, because the next opcode is taken from
        // wherever the source then stands.
        ASSERT_TRUE(message.GetSource()->ReadUInt8(payload));
        rest.push_back(opcode);
        rest.push_back(payload);
    });
    EXPECT_EQ(rest, (std::vector<uint8_t> { 111, 0x32 }));
}

TEST(GameMessage, ItemsStopAtAnOpcodeOfNeitherSet)
{
    // 111 with a 2-byte payload, 126 with one byte, then 50: its payload length is unknown.
    const uint8_t bytes[] = { 111, 1, 2, 126, 3, 50, 111, 4, 5 };
    NetMemoryReader reader(bytes, sizeof bytes);
    GameMessage message(&reader);
    std::vector<uint8_t> applied;
    message.ApplyItems([&](uint8_t opcode) {
        applied.push_back(opcode);
        // The message reads through this same reader, so advancing it moves ApplyItems along: 111
        // at offset 0 ends at 3, 126 at offset 3 ends at 5, and 50 is met there. The valid 111
        // behind it is given up too.
        reader.Advance(opcode == MSG_INPUT ? 2 : 1);
    });
    EXPECT_EQ(applied, (std::vector<uint8_t> { 111, 126 }));
    EXPECT_TRUE(reader.AtEnd());
}

TEST(GameMessage, AHandlerMayDropTheRest)
{
    const uint8_t bytes[] = { 104, 104, 104 };
    NetMemoryReader reader(bytes, sizeof bytes);
    GameMessage message(&reader);
    int applied = 0;
    message.ApplyItems([&](uint8_t) {
        ++applied;
        // Moving the source to its end from inside the handler ends the loop, so the second and
        // third 104 are not handed out.
        message.SkipToEnd();
    });
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(reader.AtEnd());
}

// The rows stand on both sides of each edge: 103 to 114 goes to the server and 117 to 145 to the
// client, with 13 and 16 as single opcodes outside those ranges. No row is in both sets.
TEST(GameOpcodes, TheTwoSets)
{
    struct Case {
        uint8_t opcode;
        bool clientToServer;
        bool serverToClient;
    } const cases[] = {
        { 0, false, false },
        { 12, false, false },
        { 13, true, false },
        { 14, false, false },
        { 15, false, false },
        { 16, false, true },
        { 17, false, false },
        { 102, false, false },
        { 103, true, false },
        { 111, true, false },
        { 114, true, false },
        { 115, false, false },
        { 116, false, false },
        { 117, false, true },
        { 126, false, true },
        { 127, false, true },
        { 145, false, true },
        { 146, false, false },
        { 255, false, false },
    };
    for (const Case& c : cases) {
        // The cast to int makes a failure print the number, since a uint8_t is streamed as a
        // character.
        EXPECT_EQ(IsClientToServerOpcode(c.opcode), c.clientToServer) << int(c.opcode);
        EXPECT_EQ(IsServerToClientOpcode(c.opcode), c.serverToClient) << int(c.opcode);
    }
}
