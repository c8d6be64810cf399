// The effects' random sequence and the wind's bounded random walk.
#include "Code/Effects/EffectWind.h"

#include <cmath>

namespace {

constexpr int32_t EFFECT_SEED = 1;
constexpr float WIND_NUDGE = 0.002f;
constexpr float MAX_WIND_STEP = 0.01f;
constexpr float MAX_WIND = 1.25f;

Vector& WindVelocity()
{
    static Vector theVelocity;
    return theVelocity;
}

// Above limit, x and y scale down to it and z to half of it, by the length with z counted twice.
void Cap(Vector& v, const float limit)
{
    const float length = std::sqrt(4.0f * v.z * v.z + v.y * v.y + v.x * v.x);
    if (length <= limit)
        return;
    v.x *= limit / length;
    v.y *= limit / length;
    v.z *= limit / (2.0f * length);
}

} // namespace

Maths::MinStandard_Random& EffectRandom()
{
    static Maths::MinStandard_Random theRandom(EFFECT_SEED);
    return theRandom;
}

float EffectDraw() { return EffectRandom().Next(); }

Vector& EffectWind()
{
    static Vector theWind;
    return theWind;
}

void StepEffectWind()
{
    Vector& velocity = WindVelocity();
    velocity.z += (EffectDraw() - 0.5f) * WIND_NUDGE;
    velocity.y += (EffectDraw() - 0.5f) * WIND_NUDGE;
    velocity.x += (EffectDraw() - 0.5f) * WIND_NUDGE;
    Cap(velocity, MAX_WIND_STEP);
    EffectWind() += velocity;
    Cap(EffectWind(), MAX_WIND);
}

const Vector& EffectWindVelocity() { return WindVelocity(); }

void ResetEffectState()
{
    EffectRandom() = Maths::MinStandard_Random(EFFECT_SEED);
    EffectWind() = Vector::ZERO;
    WindVelocity() = Vector::ZERO;
}
