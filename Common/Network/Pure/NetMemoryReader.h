// The read cursor over a received pack's bytes: no read goes past the end.
#pragma once
#include <cstdint>
#include <string>

// Reads bytes it does not own; every read answers false, and moves nothing, when the bytes are
// not there (a string's length field excepted, see ReadString).
class NetMemoryReader {
public:
    // A negative length reads as no bytes.
    NetMemoryReader(const uint8_t* base, int32_t length);

    bool HasRemaining(int32_t n) const;
    // Skips n bytes; false, moving nothing, when n is negative or more than remain.
    bool Advance(int32_t n);
    // Copies the next n bytes and moves past them; false, copying nothing, when fewer remain.
    bool Read(void* destination, int32_t n);
    // A signed 32-bit length, then that many bytes. False when the length cannot be read, or when
    // it is negative or more than remain: the 4 length bytes then stay read, the text unchanged.
    bool ReadString(std::string& text);

    // Integers little-endian, floats from their IEEE bits little-endian; false when short.
    bool ReadUInt8(uint8_t& value);
    bool ReadInt8(int8_t& value);
    bool ReadUInt16(uint16_t& value);
    bool ReadInt16(int16_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadFloat(float& value);

    void SkipToEnd();
    bool AtEnd() const;
    int32_t GetLength() const;
    int32_t GetRemaining() const;
    // Bytes read so far.
    int32_t GetOffset() const;

private:
    bool ReadLittleEndian(uint32_t& value, int32_t bytes);
    // The low bytes of a little-endian read, as an integer of that width.
    template <typename Integer> bool ReadInteger(Integer& value);

    int32_t myRemaining;
    const uint8_t* myPosition;
    int32_t myLength;
    const uint8_t* myBase;
};
