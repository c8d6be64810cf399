// A game message: items, each an opcode byte and its payload, written into a pack and read from a reader.
#pragma once
#include "Common/Network/Pure/NetMemoryPack.h"
#include "Common/Network/Pure/NetMemoryReader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GameMessage {
public:
    // The sender of a message that came from no machine.
    static constexpr uint8_t NO_SENDER = 255;
    // FirstWrittenByte of a message with nothing written.
    static constexpr uint8_t NOTHING_WRITTEN = 255;

    // A message to write: opcode 0, no sender, no source, a new growable writer.
    GameMessage();
    // The same, reading a received pack from the reader (not owned), which stands just after
    // the pack's kind and sequence number.
    explicit GameMessage(NetMemoryReader* source);
    GameMessage(const GameMessage&) = delete;
    GameMessage& operator=(const GameMessage&) = delete;
    ~GameMessage();

    // Starts an item: counts it and writes its opcode. The caller writes the payload into GetWriter.
    // Throws BasicException after TakeBuffer.
    void WriteOpcode(uint8_t opcode);
    // The pack being written; throws BasicException after TakeBuffer.
    NetMemoryPack& GetWriter();
    bool HasWrittenData() const;
    int32_t GetItemCount() const;
    // The writer's first byte: the first item's opcode, or NOTHING_WRITTEN.
    uint8_t FirstWrittenByte() const;
    // Replaces the first byte when one is written.
    void SetFirstWrittenByte(uint8_t value);
    // The kind this message travels as: a lone input or state item goes unreliably, anything
    // else as its first opcode.
    uint8_t SendingKind() const;
    // Hands over the writer (none after TakeBuffer).
    std::unique_ptr<NetMemoryPack> TakeBuffer();

    // The source becomes a copy, owned by this message, of what the other message has written so far.
    void ReadFrom(const GameMessage& other);
    // The source being read, or none.
    NetMemoryReader* GetSource();
    // Reads the next item's opcode; false without a source or at its end.
    bool ReadOpcode(uint8_t& opcode);
    // Drops the rest of the items.
    void SkipToEnd();
    // Reads the items to the end of the source: each opcode goes to apply, which reads that item's
    // payload from the source (and may drop the rest). An opcode in neither set has no payload
    // length that anyone knows, so it and the items after it are dropped unread; so is an opcode
    // that accepts, when given, refuses (an item of the wrong direction).
    void ApplyItems(const std::function<void(uint8_t opcode)>& apply, bool (*accepts)(uint8_t opcode) = nullptr);

    // The opcode this message is handled as, set by whoever routes it.
    uint8_t GetOpcode() const;
    void SetOpcode(uint8_t opcode);
    // The player slot of the machine that sent it, or NO_SENDER.
    uint8_t GetSender() const;
    void SetSender(uint8_t sender);

private:
    uint8_t myOpcode = 0;
    uint8_t mySender = NO_SENDER;
    int32_t myItemCount = 0;
    NetMemoryReader* mySource = nullptr;
    std::unique_ptr<NetMemoryPack> myWriter;
    // Set by ReadFrom: the source and the bytes it reads, both this message's own.
    std::unique_ptr<NetMemoryReader> myOwnedSource;
    std::vector<uint8_t> myOwnedBytes;
};
