// The read cursor over a received pack's bytes.
#include "Common/Network/Pure/NetMemoryReader.h"

#include <bit>
#include <cstring>

// Walks a cursor over borrowed bytes, which must outlive the reader. Typed reads go through
// ReadLittleEndian to Read, which checks the remaining count before it copies and advances. The
// position plus the remaining count stays at the end of the bytes. A null base or a length of 0 or
// less gives an empty reader, and myLength can copy myRemaining because that member is declared
// first.
NetMemoryReader::NetMemoryReader(const uint8_t* base, int32_t length)
    : myRemaining(length > 0 && base != nullptr ? length : 0)
    , myPosition(base)
    , myLength(myRemaining)
    , myBase(base)
{
}

bool NetMemoryReader::HasRemaining(int32_t n) const
{
    return myRemaining >= n;
}

bool NetMemoryReader::Advance(int32_t n)
{
    if (n < 0 || !HasRemaining(n))
        return false;
    myRemaining -= n;
    myPosition += n;
    return true;
}

bool NetMemoryReader::Read(void* destination, int32_t n)
{
    if (n < 0 || !HasRemaining(n))
        return false;
    // An empty reader may have a null position, which must not reach memcpy even for 0 bytes.
    if (n > 0)
        std::memcpy(destination, myPosition, static_cast<size_t>(n));
    return Advance(n);
}

bool NetMemoryReader::ReadString(std::string& text)
{
    int32_t length = 0;
    if (!ReadInt32(length))
        return false;
    // The negative test is needed on its own, since HasRemaining(-1) is true; without it the cast
    // to size_t would make a huge length.
    if (length < 0 || !HasRemaining(length))
        return false;
    text.assign(reinterpret_cast<const char*>(myPosition), static_cast<size_t>(length));
    return Advance(length);
}

bool NetMemoryReader::ReadLittleEndian(uint32_t& value, int32_t bytes)
{
    uint8_t encoded[4];
    if (!Read(encoded, bytes))
        return false;
    value = 0;
    // Bytes 04 03 02 01 give 0x01020304, the reverse of the pack's writer.
    for (int32_t i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(encoded[i]) << (8 * i);
    return true;
}

template <typename Integer> bool NetMemoryReader::ReadInteger(Integer& value)
{
    // The integer may be at most 4 bytes wide, the size of the buffer in ReadLittleEndian. The
    // caller's value changes only on success.
    uint32_t bits = 0;
    if (!ReadLittleEndian(bits, sizeof(Integer)))
        return false;
    // The cast keeps the low bits and restores the sign: 0xFFFF read as int16_t is -1.
    value = static_cast<Integer>(bits);
    return true;
}

bool NetMemoryReader::ReadUInt8(uint8_t& value)
{
    return ReadInteger(value);
}

bool NetMemoryReader::ReadInt8(int8_t& value)
{
    return ReadInteger(value);
}

bool NetMemoryReader::ReadUInt16(uint16_t& value)
{
    return ReadInteger(value);
}

bool NetMemoryReader::ReadInt16(int16_t& value)
{
    return ReadInteger(value);
}

bool NetMemoryReader::ReadUInt32(uint32_t& value)
{
    return ReadInteger(value);
}

bool NetMemoryReader::ReadInt32(int32_t& value)
{
    return ReadInteger(value);
}

bool NetMemoryReader::ReadFloat(float& value)
{
    uint32_t bits = 0;
    if (!ReadUInt32(bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

void NetMemoryReader::SkipToEnd()
{
    myPosition = myBase + myLength;
    myRemaining = 0;
}

bool NetMemoryReader::AtEnd() const
{
    return myPosition == myBase + myLength;
}

int32_t NetMemoryReader::GetLength() const
{
    return myLength;
}

int32_t NetMemoryReader::GetRemaining() const
{
    return myRemaining;
}

int32_t NetMemoryReader::GetOffset() const
{
    return myLength - myRemaining;
}
