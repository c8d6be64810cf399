// The DirectInput key codes the network pages' cursors follow, and the cursor's wrapping step.
#pragma once
#include <cstdint>

namespace MenuKeys {

constexpr int32_t UP = 200;
constexpr int32_t DOWN = 208;
constexpr int32_t ENTER = 28;

// The cursor one up or down from cursor for the key, wrapping within 0 to last; unchanged for
// any other key.
inline int32_t StepWrapping(const int32_t cursor, const int32_t key, const int32_t last)
{
    if (key == UP)
        return cursor - 1 < 0 ? last : cursor - 1;
    if (key == DOWN)
        return cursor + 1 > last ? 0 : cursor + 1;
    return cursor;
}

} // namespace MenuKeys
