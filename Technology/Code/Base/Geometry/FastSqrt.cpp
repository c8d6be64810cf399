// The square-root table: the mantissas of the square roots of [1, 2) and [2, 4).
#include "Technology/Code/Base/Geometry/FastSqrt.h"

#include <array>
#include <cmath>

namespace {

constexpr size_t TABLE_SIZE = 65536;
constexpr uint32_t MANTISSA_MASK = 0x007FFFFFu;

uint32_t MantissaOfRoot(const uint32_t bits)
{
    return std::bit_cast<uint32_t>(std::sqrt(std::bit_cast<float>(bits))) & MANTISSA_MASK;
}

std::array<uint32_t, TABLE_SIZE> MakeTable()
{
    std::array<uint32_t, TABLE_SIZE> table {};
    for (uint32_t i = 0; i < TABLE_SIZE / 2; ++i) {
        // An odd biased exponent (index bit 15 set) means the value lies in [1, 2) times 4^k.
        table[TABLE_SIZE / 2 + i] = MantissaOfRoot(0x3F800000u + (i << 8));
        table[i] = MantissaOfRoot(0x40000000u + (i << 8));
    }
    return table;
}

}

const uint32_t* FastSqrtDetail::BuildTable()
{
    static const std::array<uint32_t, TABLE_SIZE> table = MakeTable();
    return table.data();
}
