// The least of a game message that a thing's state record needs: floats written to its pack and
// read back from its source. The session's game message satisfies it.
#pragma once

class IStateMessage {
public:
    // Appends one 32-bit float, little-endian.
    virtual void WriteFloat(float value) = 0;
    // The next float of the source; false, with value untouched, when fewer than 4 bytes remain.
    virtual bool ReadFloat(float& value) = 0;
    // Moves the source to its end, so that nothing more of the message is applied.
    virtual void SkipToEnd() = 0;

protected:
    ~IStateMessage() = default;
};
