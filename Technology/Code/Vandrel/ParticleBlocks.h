// The per-particle data blocks, each with a shared default instance that stands in when a particle
// owner has no block of that kind.
#pragma once
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>

namespace Vandrel {

class ParticleBlock {
public:
    virtual ~ParticleBlock() = default;

protected:
    ParticleBlock() = default;
    ParticleBlock(const ParticleBlock&) = default;
    ParticleBlock& operator=(const ParticleBlock&) = default;
};

class ParticlePosition : public ParticleBlock {
public:
    // All zero.
    static const ParticlePosition& Default();
    Vector myPosition;
    Vector mySecond;
};

class ParticleRotation : public ParticleBlock {
public:
    // Both the identity.
    static const ParticleRotation& Default();
    Quaternion myOrientation;
    Quaternion mySecond;
};

class ParticleFrame : public ParticleBlock {
public:
    static const ParticleFrame& Default();
    uint32_t myFrame = 0;
};

class ParticleAngle : public ParticleBlock {
public:
    static const ParticleAngle& Default();
    uint32_t myAngle = 0;
};

class ParticleSize : public ParticleBlock {
public:
    static const ParticleSize& Default();
    uint32_t mySize = 0;
};

class ParticleColour : public ParticleBlock {
public:
    // Every bit set.
    static const ParticleColour& Default();
    uint32_t myWords[4] = { 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu };
};

// Marks particles that raise events; it carries no data.
class ParticleEvent : public ParticleBlock {
public:
    static const ParticleEvent& Default();
};

} // namespace Vandrel
