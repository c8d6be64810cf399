// The minimal standard generator by Schrage's method, without 64-bit products.
#include "Technology/Code/Base/Geometry/Random.h"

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
    return static_cast<float>(result);
}
