// The default particle blocks, made on first use so that no static order matters.
#include "Technology/Code/Vandrel/ParticleBlocks.h"

namespace Vandrel {

// Hands out one shared, read-only instance per block type, filled by the member initialisers in
// the class, so a caller whose owner lacks a block can still read through a reference. Each
// instance is a function-local static, built once at the first call even when threads race for it.
const ParticlePosition& ParticlePosition::Default()
{
    static const ParticlePosition block;
    return block;
}

const ParticleRotation& ParticleRotation::Default()
{
    static const ParticleRotation block;
    return block;
}

const ParticleFrame& ParticleFrame::Default()
{
    static const ParticleFrame block;
    return block;
}

const ParticleAngle& ParticleAngle::Default()
{
    static const ParticleAngle block;
    return block;
}

const ParticleSize& ParticleSize::Default()
{
    static const ParticleSize block;
    return block;
}

const ParticleColour& ParticleColour::Default()
{
    static const ParticleColour block;
    return block;
}

const ParticleEvent& ParticleEvent::Default()
{
    static const ParticleEvent block;
    return block;
}

} // namespace Vandrel
