// The 15-bit generator and the helpers over it.
#include "Technology/Code/Base/Geometry/CRand.h"

#include <cstdint>
#include <ctime>

namespace {

// The state lives in a function-local static, seeded from the clock the first time it is
// needed, so no static initialisation order is involved.
uint32_t& State()
{
    static uint32_t state = static_cast<uint32_t>(std::time(nullptr));
    return state;
}

}

int Maths::CRand()
{
    uint32_t& state = State();
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state / 65536u) % 32768u);
}

void Maths::CSRand(const unsigned seed)
{
    State() = seed;
}

int RandomBelow(const int n)
{
    // Callers pass counts, and a count of 0 must not divide by zero.
    if (n <= 0)
        return 0;
    return Maths::CRand() % n;
}

int RandomInt(const int a, const int b)
{
    const int64_t span = static_cast<int64_t>(b) - a + 1;
    if (span > Maths::CRAND_MAX)
        return a + Maths::CRand();
    return a + RandomBelow(static_cast<int>(span));
}

float RandomUnit()
{
    return static_cast<float>(Maths::CRand()) * (1.0f / 32767.0f);
}

float RandomFloat(const float a, const float b)
{
    return a + RandomUnit() * (b - a);
}
