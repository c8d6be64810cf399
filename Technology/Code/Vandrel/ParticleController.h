// The interface of particle controllers, which the particle system manager advances each frame.
#pragma once
#include <cstdint>

namespace Vandrel {

class ParticleController {
public:
    virtual ~ParticleController() = default;

    // Advances by elapsed time units of the frame's time word; not called while the manager is
    // paused.
    virtual void Tick(float elapsed) = 0;
    // Called every frame after the ticks, paused or not, with the frame's time word.
    virtual void Sync(uint32_t time) = 0;

protected:
    ParticleController() = default;
    ParticleController(const ParticleController&) = default;
    ParticleController& operator=(const ParticleController&) = default;
};

} // namespace Vandrel
