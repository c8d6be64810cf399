// What every effect shares besides the manager: the one random sequence they all draw from, and
// the wandering wind that the weather reads.
#pragma once
#include "Technology/Code/Base/Geometry/Random.h"
#include "Technology/Code/Base/Geometry/Vector.h"

// Seeded with 1 at start-up and never reseeded, so the effects look the same on every run.
Maths::MinStandard_Random& EffectRandom();
// One draw of EffectRandom.
float EffectDraw();

// The wind, zero at start; it carries over from level to level.
Vector& EffectWind();
// One frame of the wind's random walk: three draws (z, y, x) nudge its velocity, each step held
// within 0.01 and the wind within 1.25, both with the vertical part counted twice.
void StepEffectWind();
// The wind's velocity, which only the walk changes.
const Vector& EffectWindVelocity();
// Wind, velocity and random sequence as at start-up, for tests that replay them.
void ResetEffectState();
