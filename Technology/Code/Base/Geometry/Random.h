// Reproducible random sequences: the generator interface and the minimal standard generator.
#pragma once
#include <cstdint>

namespace Maths {

class Random {
public:
    // A value in (0, 1); advances the generator.
    virtual float Next() = 0;
    virtual ~Random() = default;
};

// Park and Miller's minimal standard generator (multiplier 16807, modulus 2^31 - 1), with the
// state kept XORed with a mask so that a seed of 0 still gives a sequence.
class MinStandard_Random : public Random {
public:
    static constexpr int32_t MASK = 123459876;

    // The sequence depends only on the seed; a seed equal to MASK gives 0.0 forever.
    explicit MinStandard_Random(const int32_t seed) : myState(seed) {}

    float Next() override;

private:
    int32_t myState;
};

}
