// The particle system manager: advances its controllers and emitter links once a rendered frame.
#pragma once
#include "Technology/Code/DisplayDevices/Device/RenderInfo.h"
#include "Technology/Code/Vandrel/ParticleController.h"
#include "Technology/Code/Vandrel/ParticleEmitterLink.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vandrel {

class IDevice;

class ParticleSystemManager {
public:
    // No controllers or links, not paused; the first update only records the time.
    ParticleSystemManager() = default;
    virtual ~ParticleSystemManager();
    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

    // Always true.
    bool SetDevice(IDevice* device);
    IDevice* GetDevice() const { return myDevice; }

    // Takes ownership; advanced from the next update on.
    void AddController(std::unique_ptr<ParticleController> controller);
    void AddEmitterLink(std::unique_ptr<ParticleEmitterLink> link);
    int32_t GetControllerCount() const { return static_cast<int32_t>(myControllers.size()); }
    int32_t GetEmitterLinkCount() const { return static_cast<int32_t>(myLinks.size()); }
    // Deletes every controller, then every link, front to back.
    void Clear();

    // Advances by the time since the last update (the 32-bit difference, so a wrap still counts
    // forward): unless paused, every controller ticks and every link advances, a finished link
    // being finalised and deleted; then every controller syncs to the frame's time.
    void Update(const RenderInfo& info);

    bool IsPaused() const { return myIsPaused; }
    void SetPaused(bool paused) { myIsPaused = paused; }

private:
    void AdvanceLinks(float elapsed);

    IDevice* myDevice = nullptr;
    std::vector<std::unique_ptr<ParticleController>> myControllers;
    std::vector<std::unique_ptr<ParticleEmitterLink>> myLinks;
    bool myIsFirstUpdatePending = true;
    uint32_t myLastTime = 0;
    bool myIsPaused = false;
};

// now - last in 32-bit arithmetic, as a float: the forward difference also across a wrap.
inline float ElapsedTime(const uint32_t now, const uint32_t last)
{
    return static_cast<float>(static_cast<uint32_t>(now - last));
}

} // namespace Vandrel
