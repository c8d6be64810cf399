// The minimal standard generator, the 15-bit generator and the helpers over it.
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Base/Geometry/Random.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>

namespace {

// (16807 s) mod (2^31 - 1), taken positive: the minimal standard step on the unmasked state.
int32_t MinStandardStep(const int32_t s)
{
    int64_t next = (int64_t { 16807 } * s) % 2147483647;
    if (next < 0)
        next += 2147483647;
    return static_cast<int32_t>(next);
}

// The unmasked state whose minimal standard step gives next: next times the inverse of 16807,
// which is 16807^(m - 2) mod m for the prime m.
int32_t StateBefore(const int32_t next)
{
    const int64_t m = 2147483647;
    int64_t inverse = 1, base = 16807;
    for (int64_t e = m - 2; e > 0; e >>= 1, base = base * base % m)
        if (e & 1)
            inverse = inverse * base % m;
    return static_cast<int32_t>(next * inverse % m);
}

// The C standard's portable rand: next = next * 1103515245 + 12345, (next / 65536) % 32768.
struct PortableRand {
    uint32_t next;
    int operator()()
    {
        next = next * 1103515245u + 12345u;
        return static_cast<int>((next / 65536u) % 32768u);
    }
};

// The first seed whose first value is wanted.
unsigned SeedGiving(const int wanted)
{
    for (unsigned seed = 0;; ++seed)
        if (PortableRand { seed }() == wanted)
            return seed;
}

}

TEST(MinStandardRandom, SeedOneGivesThePublishedSequence)
{
    Maths::MinStandard_Random random(1);
    EXPECT_FLOAT_EQ(random.Next(), 0.242586125f);
    EXPECT_FLOAT_EQ(random.Next(), 0.145007363f);
    EXPECT_FLOAT_EQ(random.Next(), 0.138744172f);
}

TEST(MinStandardRandom, FollowsTheMaskedMinimalStandardStep)
{
    const int32_t mask = Maths::MinStandard_Random::MASK;
    for (const int32_t seed : { 1, 0, -5, 42, INT32_MAX, INT32_MIN, mask ^ 2147483646, mask ^ -1 }) {
        Maths::MinStandard_Random random(seed);
        Maths::MinStandard_Random twin(seed);
        int32_t state = seed ^ mask;
        for (int i = 0; i < 50; ++i) {
            state = MinStandardStep(state);
            const float value = random.Next();
            ASSERT_EQ(value, static_cast<float>(state / 2147483647.0)) << seed << " step " << i;
            ASSERT_EQ(twin.Next(), value);
            if (state != 0) {
                ASSERT_GT(value, 0.0f);
                ASSERT_LT(value, 1.0f);
            }
        }
    }
}

TEST(MinStandardRandom, StatesNextToTheModulusStayBelowOne)
{
    const int32_t m = 2147483647;
    const float belowOne = std::nextafter(1.0f, 0.0f);
    // (m - 63) / m and above lie nearer 1.0f than the float below it; (m - 64) / m does not.
    for (const int32_t state : { m - 1, m - 63, m - 64 }) {
        Maths::MinStandard_Random random(StateBefore(state) ^ Maths::MinStandard_Random::MASK);
        const float value = random.Next();
        EXPECT_EQ(value, belowOne) << state;
        EXPECT_LT(static_cast<int>(value * 10.0f), 10) << state;
        // The sequence goes on from the state itself.
        EXPECT_EQ(random.Next(), static_cast<float>(MinStandardStep(state) / 2147483647.0)) << state;
    }
}

TEST(MinStandardRandom, TheMaskAsSeedGivesZeroForever)
{
    Maths::MinStandard_Random random(Maths::MinStandard_Random::MASK);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(random.Next(), 0.0f);
    Maths::Random& generic = random;
    EXPECT_EQ(generic.Next(), 0.0f);
}

TEST(CRand, IsTheFifteenBitPortableGenerator)
{
    for (const unsigned seed : { 1u, 0u, 12345u, 0xFFFFFFFFu }) {
        Maths::CSRand(seed);
        PortableRand reference { seed };
        for (int i = 0; i < 1000; ++i) {
            const int value = Maths::CRand();
            ASSERT_EQ(value, reference());
            ASSERT_GE(value, 0);
            ASSERT_LE(value, Maths::CRAND_MAX);
        }
    }
    Maths::CSRand(1);
    EXPECT_EQ(Maths::CRand(), 16838);
    EXPECT_EQ(Maths::CRand(), 5758);
    EXPECT_EQ(Maths::CRand(), 10113);
}

TEST(CRand, RandomBelowAndRandomInt)
{
    Maths::CSRand(7);
    PortableRand reference { 7 };
    EXPECT_EQ(RandomBelow(10), reference() % 10);
    EXPECT_EQ(RandomInt(-5, 5), -5 + reference() % 11);

    // A count of 0 (or less) gives 0 and leaves nothing to divide by.
    for (const int n : { 0, -1, INT_MIN })
        EXPECT_EQ(RandomBelow(n), 0) << n;
    EXPECT_EQ(RandomBelow(1), 0);

    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(RandomInt(3, 3), 3);
        const int value = RandomInt(0, 9);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 9);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(RandomInt(5, 2), 5);
    const int wide = RandomInt(INT_MIN, INT_MAX);
    EXPECT_LE(wide, INT_MIN + Maths::CRAND_MAX);
}

TEST(CRand, RandomUnitStaysInTheClosedUnitRange)
{
    struct Case {
        int draw;
        float unit;
    } const cases[] = { { 0, 0.0f }, { Maths::CRAND_MAX, 1.0f }, { 16384, 16384.0f / 32767.0f } };
    for (const Case& c : cases) {
        Maths::CSRand(SeedGiving(c.draw));
        EXPECT_FLOAT_EQ(RandomUnit(), c.unit) << c.draw;
        Maths::CSRand(SeedGiving(c.draw));
        EXPECT_FLOAT_EQ(RandomFloat(-2.0f, 2.0f), -2.0f + 4.0f * c.unit) << c.draw;
    }
    Maths::CSRand(SeedGiving(Maths::CRAND_MAX));
    EXPECT_LE(RandomUnit(), 1.0f);
    for (int i = 0; i < 1000; ++i) {
        const float unit = RandomUnit();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        EXPECT_EQ(RandomFloat(2.5f, 2.5f), 2.5f);
    }
}
