// The effects' random sequence worked out independently: Park and Miller's minimal standard
// generator in 64-bit arithmetic, its state kept XORed with the mask as the stored form is.
#pragma once
#include <cstdint>

namespace EffectsTests {

class ReferenceRandom {
public:
    explicit ReferenceRandom(const int32_t seed = 1) : myState(seed) {}
    float Next()
    {
        const int64_t s = (static_cast<int64_t>(myState ^ MASK) * 16807) % 2147483647;
        myState = static_cast<int32_t>(s) ^ MASK;
        return static_cast<float>(static_cast<double>(s) * (1.0 / 2147483647.0));
    }

private:
    static constexpr int32_t MASK = 123459876;
    int32_t myState;
};

} // namespace EffectsTests
