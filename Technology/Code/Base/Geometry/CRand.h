// The 15-bit generator that stands in for the C library's rand, and the helpers over it.
#pragma once

namespace Maths {

constexpr int CRAND_MAX = 32767;

// The next value in [0, CRAND_MAX]: the C standard's portable generator. Seeded from the clock
// on first use; never the C library's own rand, whose range differs between systems.
int CRand();
// Restarts the sequence of CRand from seed.
void CSRand(unsigned seed);

}

// CRand() modulo n, in [0, n - 1]; 0 when n <= 0.
int RandomBelow(int n);
// A value in [a, b], both ends included; a when b < a.
int RandomInt(int a, int b);
// CRand() / 32767, in [0, 1].
float RandomUnit();
// a + RandomUnit() (b - a).
float RandomFloat(float a, float b);
