// The minimal standard generator by Schrage's method, without 64-bit products.
#include "Technology/Code/Base/Geometry/Random.h"

#include <cmath>

namespace {

constexpr int32_t MULTIPLIER = 16807;
constexpr int32_t MODULUS = 2147483647;
constexpr int32_t QUOTIENT = 127773; // MODULUS / MULTIPLIER
constexpr int32_t REMAINDER = 2836; // MODULUS % MULTIPLIER

}

float Maths::MinStandard_Random::Next()
{
    int32_t s = myState ^ MASK;
    const int32_t k = s / QUOTIENT;
    s = MULTIPLIER * (s - k * QUOTIENT) - REMAINDER * k;
    if (s < 0)
        s += MODULUS;
    const double result = s * (1.0 / MODULUS);
    myState = s ^ MASK;
    // States within about 64 of the modulus round up to the float 1.0f; callers scale values
    // to indices (int(Next() * n)) and need them below 1.
    const float value = static_cast<float>(result);
    return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
}
