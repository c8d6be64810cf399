// The byte buffer in which a pack is built: growable, or of a fixed length.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class NetMemoryPack {
public:
    // A length of 0 makes a growable pack; above 0 a pack of exactly that many bytes.
    explicit NetMemoryPack(int32_t length = 0);

    // Fixes the length (0: growable) and starts writing again at the first byte; new bytes are 0.
    void SetLength(int32_t length);
    // Makes room for n more bytes; throws BasicException when a fixed pack has no room for them.
    void DealWithLength(int32_t n);
    // Appends n bytes; throws BasicException, having written nothing, when they do not fit.
    void Write(const void* bytes, int32_t n);
    // A signed 32-bit length, then the characters without a terminator.
    void WriteString(const std::string& text);

    // Integers little-endian, floats as their IEEE bits little-endian.
    void WriteUInt8(uint8_t value);
    void WriteInt8(int8_t value);
    void WriteUInt16(uint16_t value);
    void WriteInt16(int16_t value);
    void WriteUInt32(uint32_t value);
    void WriteInt32(int32_t value);
    void WriteFloat(float value);

    // Bytes written so far: the pack's length.
    int32_t GetLength() const;
    const uint8_t* GetData() const;
    uint8_t* GetData();

private:
    void WriteLittleEndian(uint32_t value, int32_t bytes);

    int32_t myFixedLength = 0;
    int32_t myWritePosition = 0;
    std::vector<uint8_t> myBuffer;
};
