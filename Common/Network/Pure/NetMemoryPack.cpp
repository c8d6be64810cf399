// The byte buffer in which a pack is built.
#include "Common/Network/Pure/NetMemoryPack.h"

#include "Common/Network/Pure/BasicException.h"

#include <bit>
#include <cstring>
#include <limits>

// Appends values to a byte vector at a write position, in a growable or a fixed-length pack. The
// typed writers encode through WriteLittleEndian, which passes its bytes to Write, and
// DealWithLength checks or makes the room before anything is copied. GetLength reports the write
// position, so a fixed pack of 100 bytes with 3 written has length 3.
NetMemoryPack::NetMemoryPack(int32_t length)
{
    SetLength(length);
}

void NetMemoryPack::SetLength(int32_t length)
{
    if (length < 0)
        throw BasicException("NetMemoryPack::SetLength failed");
    myFixedLength = length;
    myBuffer.assign(static_cast<size_t>(length), 0);
    myWritePosition = 0;
}

void NetMemoryPack::DealWithLength(int32_t n)
{
    // Computed in 64 bits, because the position plus n could overflow int32_t before the limit is
    // tested.
    const int64_t needed = static_cast<int64_t>(myWritePosition) + n;
    if (n < 0 || needed > std::numeric_limits<int32_t>::max())
        throw BasicException("NetMemoryPack::DealWithLength failed");
    if (myFixedLength > 0) {
        if (myFixedLength < needed)
            throw BasicException("NetMemoryPack::DealWithLength failed");
        return;
    }
    // This sets the exact size and may shrink the vector. A 5-character string at position 0 sizes
    // it to 9 for the whole, to 4 for the length field and to 9 again for the text.
    myBuffer.resize(static_cast<size_t>(needed), 0);
}

void NetMemoryPack::Write(const void* bytes, int32_t n)
{
    DealWithLength(n);
    if (n > 0)
        std::memcpy(myBuffer.data() + myWritePosition, bytes, static_cast<size_t>(n));
    myWritePosition += n;
}

void NetMemoryPack::WriteString(const std::string& text)
{
    // The 4 leaves room for the length field, so that 4 + length below cannot overflow.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 4))
        throw BasicException("NetMemoryPack::DealWithLength failed");
    const int32_t length = static_cast<int32_t>(text.size());
    // Room for both first, so that a failure writes neither.
    DealWithLength(4 + length);
    WriteInt32(length);
    Write(text.data(), length);
}

void NetMemoryPack::WriteLittleEndian(uint32_t value, int32_t bytes)
{
    uint8_t encoded[4];
    // The lowest byte goes first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
    for (int32_t i = 0; i < bytes; ++i)
        encoded[i] = static_cast<uint8_t>(value >> (8 * i));
    Write(encoded, bytes);
}

void NetMemoryPack::WriteUInt8(uint8_t value)
{
    WriteLittleEndian(value, 1);
}

void NetMemoryPack::WriteInt8(int8_t value)
{
    WriteLittleEndian(static_cast<uint8_t>(value), 1);
}

void NetMemoryPack::WriteUInt16(uint16_t value)
{
    WriteLittleEndian(value, 2);
}

void NetMemoryPack::WriteInt16(int16_t value)
{
    WriteLittleEndian(static_cast<uint16_t>(value), 2);
}

void NetMemoryPack::WriteUInt32(uint32_t value)
{
    WriteLittleEndian(value, 4);
}

void NetMemoryPack::WriteInt32(int32_t value)
{
    WriteLittleEndian(static_cast<uint32_t>(value), 4);
}

void NetMemoryPack::WriteFloat(float value)
{
    WriteLittleEndian(std::bit_cast<uint32_t>(value), 4);
}

int32_t NetMemoryPack::GetLength() const
{
    return myWritePosition;
}

const uint8_t* NetMemoryPack::GetData() const
{
    return myBuffer.data();
}

uint8_t* NetMemoryPack::GetData()
{
    return myBuffer.data();
}
