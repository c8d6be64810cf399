// The table square root against exact roots.
#include "Technology/Code/Base/Geometry/FastSqrt.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The table ignores the eight lowest mantissa bits; everything else is an exact, correctly
// rounded root, so the result must be the float root of the truncated value.
float RootOfTruncated(const float value)
{
    const float truncated = std::bit_cast<float>(std::bit_cast<uint32_t>(value) & ~0xFFu);
    return static_cast<float>(std::sqrt(static_cast<double>(truncated)));
}

}

TEST(FastSqrt, ExactValues)
{
    struct Case {
        float value;
        float root;
    } const cases[] = {
        { 0.0f, 0.0f },
        { 1.0f, 1.0f },
        { 4.0f, 2.0f },
        { 16.0f, 4.0f },
        { 25.0f, 5.0f },
        { 0.25f, 0.5f },
        { 0.0625f, 0.25f },
        { 2.0f, 1.41421353816986083984375f },
        { 1048576.0f, 1024.0f },
        { 1.0f / 1048576.0f, 1.0f / 1024.0f },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FastSqrt(c.value), c.root) << c.value;
}

TEST(FastSqrt, IgnoresTheEightLowestMantissaBits)
{
    for (const float value : { 1.0f, 3.0f, 7.5f, 0.001f, 12345.678f }) {
        const uint32_t bits = std::bit_cast<uint32_t>(value) & ~0xFFu;
        EXPECT_EQ(FastSqrt(std::bit_cast<float>(bits)), FastSqrt(std::bit_cast<float>(bits | 0xFFu))) << value;
        EXPECT_EQ(FastSqrt(std::bit_cast<float>(bits)), FastSqrt(std::bit_cast<float>(bits | 0x5Au))) << value;
    }
}

TEST(FastSqrt, SweepMatchesTheRootOfTheTruncatedValue)
{
    // Every normal positive float from 2^-126 to the largest, in a stride that visits every
    // table entry of both halves many times.
    double worst = 0.0;
    for (uint64_t bits = 0x00800000u; bits < 0x7F800000u; bits += 4099) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        const float root = FastSqrt(value);
        ASSERT_EQ(root, RootOfTruncated(value)) << value;
        const double exact = std::sqrt(static_cast<double>(value));
        worst = std::max(worst, std::fabs(root - exact) / exact);
    }
    EXPECT_LT(worst, 1.6e-5);
    EXPECT_GT(worst, 1.0e-5); // the truncation is really there
}
