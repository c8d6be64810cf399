// A game message's items, written and read.
#include "Common/Network/Pure/GameMessage.h"

#include "Common/Network/Pure/BasicException.h"
#include "Common/Network/Pure/GameOpcodes.h"

// Builds a message item by item into an owned pack, and reads items from a separate source.
// WriteOpcode starts each item and the caller adds its payload through GetWriter, until TakeBuffer
// hands the pack away. Reading runs through ApplyItems, on a borrowed reader or on the copy made
// by ReadFrom.
GameMessage::GameMessage()
    : myWriter(std::make_unique<NetMemoryPack>(0))
{
}

GameMessage::GameMessage(NetMemoryReader* source)
    : mySource(source)
    , myWriter(std::make_unique<NetMemoryPack>(0))
{
}

GameMessage::~GameMessage() = default;

void GameMessage::WriteOpcode(uint8_t opcode)
{
    GetWriter().WriteUInt8(opcode);
    ++myItemCount;
}

NetMemoryPack& GameMessage::GetWriter()
{
    if (!myWriter)
        throw BasicException("GameMessage: the buffer was taken");
    return *myWriter;
}

bool GameMessage::HasWrittenData() const
{
    return myWriter && myWriter->GetLength() > 0;
}

int32_t GameMessage::GetItemCount() const
{
    return myItemCount;
}

uint8_t GameMessage::FirstWrittenByte() const
{
    return HasWrittenData() ? myWriter->GetData()[0] : NOTHING_WRITTEN;
}

void GameMessage::SetFirstWrittenByte(uint8_t value)
{
    if (HasWrittenData())
        myWriter->GetData()[0] = value;
}

uint8_t GameMessage::SendingKind() const
{
    // A lone MSG_STATE (126) gives 16, which lies outside the reliable kinds 101 to 200. Two items
    // of which the first is 126 give 126 and travel reliably. The written byte itself is not
    // changed here.
    const uint8_t first = FirstWrittenByte();
    if (myItemCount == 1 && first == MSG_INPUT)
        return MSG_INPUT_SINGLE;
    if (myItemCount == 1 && first == MSG_STATE)
        return MSG_STATE_SINGLE;
    return first;
}

std::unique_ptr<NetMemoryPack> GameMessage::TakeBuffer()
{
    return std::move(myWriter);
}

void GameMessage::ReadFrom(const GameMessage& other)
{
    // A copy, so that the other message may grow or go while this one reads.
    std::vector<uint8_t> bytes;
    if (other.myWriter)
        bytes.assign(other.myWriter->GetData(), other.myWriter->GetData() + other.myWriter->GetLength());
    myOwnedBytes = std::move(bytes);
    // The reader points into myOwnedBytes, so the bytes must be in their final place first and
    // must not be resized while it is in use.
    myOwnedSource = std::make_unique<NetMemoryReader>(myOwnedBytes.data(), static_cast<int32_t>(myOwnedBytes.size()));
    mySource = myOwnedSource.get();
}

NetMemoryReader* GameMessage::GetSource()
{
    return mySource;
}

bool GameMessage::ReadOpcode(uint8_t& opcode)
{
    return mySource != nullptr && mySource->ReadUInt8(opcode);
}

void GameMessage::SkipToEnd()
{
    if (mySource != nullptr)
        mySource->SkipToEnd();
}

void GameMessage::ApplyItems(const std::function<void(uint8_t opcode)>& apply, bool (*accepts)(uint8_t opcode))
{
    uint8_t opcode = 0;
    // The callback must consume exactly its item's payload, or the next payload byte would be
    // taken for an opcode.
    while (ReadOpcode(opcode)) {
        const bool known = IsClientToServerOpcode(opcode) || IsServerToClientOpcode(opcode);
        if (!known || (accepts != nullptr && !accepts(opcode))) {
            SkipToEnd();
            return;
        }
        apply(opcode);
    }
}

uint8_t GameMessage::GetOpcode() const
{
    return myOpcode;
}

void GameMessage::SetOpcode(uint8_t opcode)
{
    myOpcode = opcode;
}

uint8_t GameMessage::GetSender() const
{
    return mySender;
}

void GameMessage::SetSender(uint8_t sender)
{
    mySender = sender;
}
