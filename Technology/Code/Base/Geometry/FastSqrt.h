// The table square root behind every length and normalisation.
#pragma once
#include <bit>
#include <cstdint>

namespace FastSqrtDetail {
// The 65,536 mantissa entries, filled on the first call; later calls return the same table.
const uint32_t* BuildTable();
}

// The square-root table, built on first use (never before, so no static order matters).
inline const uint32_t* FastSqrtTable()
{
    static const uint32_t* const table = FastSqrtDetail::BuildTable();
    return table;
}

// Square root of a positive float, ignoring its eight lowest mantissa bits (relative error
// below 1.6e-5). 0 gives 0. Negative values, negative zero, denormals and infinities give
// meaningless results.
inline float FastSqrt(const float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    if (bits == 0)
        return 0.0f;
    // The lowest exponent bit picks the half of the table ([2, 4) or [1, 2)); the exponent is
    // halved with the bias kept, and the wrap-around below 1.0 falls outside the mask.
    const uint32_t index = (bits >> 8) & 0xFFFFu;
    const uint32_t exponent = (((bits - 0x3F800000u) >> 1) + 0x3F800000u) & 0x7F800000u;
    return std::bit_cast<float>(FastSqrtTable()[index] | exponent);
}
