// The particle visual: a visual that owns emitters and moves them with its element.
#pragma once
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/ParticleEmitter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vandrel {

class ParticleSystemManager;

// Draws nothing itself: each frame it advances its emitters at its element's world pose, and the
// emitters make what is drawn.
class ParticleVisual : public IVisual {
public:
    // manager is the display's (its scene renderer); it is handed to every emitter added.
    explicit ParticleVisual(ParticleSystemManager* manager);
    // Deletes the emitters still held and detaches.
    ~ParticleVisual() override;

    // Deletes every emitter and the visual.
    void Release() override;
    // Unless disabled: the emitters advanced by the time since the last render, at the element's
    // world position and orientation (the first render only records the time), unless the
    // manager is paused.
    void Render(const RenderInfo& info) override;

    // Takes ownership of emitter (not null) and gives it the manager; it goes into the first free
    // slot, or at the end. Returns its index.
    int32_t AddEmitter(std::unique_ptr<ParticleEmitter> emitter);
    // Deletes the emitter at index and leaves its slot free; nothing for an index outside the list.
    void RemoveEmitter(int32_t index);
    // Null for a free slot or an index outside the list.
    ParticleEmitter* GetEmitter(int32_t index) const;
    // Free slots included.
    int32_t GetEmitterCount() const { return static_cast<int32_t>(myEmitters.size()); }
    void SetEnabled(bool enabled) { myIsEnabled = enabled; }
    // As Render, without a frame: the pose is the element's own position and orientation at
    // time, and neither the enabled flag nor the manager's pause is asked.
    void Update(uint32_t time);

private:
    // The time since the last advance; the first call gives 0.
    float Elapsed(uint32_t now);
    void AdvanceEmitters(float elapsed);

    ParticleSystemManager* myManager;
    std::vector<std::unique_ptr<ParticleEmitter>> myEmitters;
    Vector myPosition;
    Quaternion myOrientation;
    bool myIsFirstUpdatePending = true;
    uint32_t myLastTime = 0;
    bool myIsEnabled = true;
};

} // namespace Vandrel
