// The per-frame advance of the particle controllers and emitter links.
#include "Technology/Code/Vandrel/ParticleSystemManager.h"

#include <utility>

namespace Vandrel {

// Owns the controllers and emitter links and drives them from Update: the elapsed time is
// measured, controllers tick, links advance, then controllers sync. Ticks come before links, so a
// link reads its owner after the controllers have run.
ParticleSystemManager::~ParticleSystemManager()
{
    Clear();
}

bool ParticleSystemManager::SetDevice(IDevice* const device)
{
    myDevice = device;
    return true;
}

void ParticleSystemManager::AddController(std::unique_ptr<ParticleController> controller)
{
    myControllers.push_back(std::move(controller));
}

void ParticleSystemManager::AddEmitterLink(std::unique_ptr<ParticleEmitterLink> link)
{
    myLinks.push_back(std::move(link));
}

void ParticleSystemManager::Clear()
{
    // Resetting one by one fixes the order of deletion, which clearing the vector alone would
    // leave open.
    for (std::unique_ptr<ParticleController>& controller : myControllers)
        controller.reset();
    myControllers.clear();
    for (std::unique_ptr<ParticleEmitterLink>& link : myLinks)
        link.reset();
    myLinks.clear();
}

void ParticleSystemManager::AdvanceLinks(const float elapsed)
{
    // A finished link's place goes to the last link, which is examined next.
    size_t index = 0;
    while (index < myLinks.size()) {
        ParticleEmitterLink& link = *myLinks[index];
        if (!link.IsFinished()) {
            link.Advance(elapsed);
            ++index;
            continue;
        }
        // Finalise needs the link alive; the move below deletes it. With A, B, C and A finished,
        // the list becomes C, B. If the finished link is the last, the self-move keeps it and
        // pop_back deletes it.
        link.Finalise();
        myLinks[index] = std::move(myLinks.back());
        myLinks.pop_back();
    }
}

void ParticleSystemManager::Update(const RenderInfo& info)
{
    const uint32_t now = info.myTime;
    if (myIsFirstUpdatePending) {
        myLastTime = now;
        myIsFirstUpdatePending = false;
    }
    // On the first update this is 0, and the controllers still tick with it. From 0xFFFFFFFE to 5
    // it gives 7.
    const float elapsed = ElapsedTime(now, myLastTime);
    if (!myIsPaused) {
        // Controllers added while ticking wait for the next frame.
        const size_t count = myControllers.size();
        for (size_t i = 0; i < count; ++i)
            myControllers[i]->Tick(elapsed);
        AdvanceLinks(elapsed);
    }
    // The size is read afresh, so a controller added during the ticks is synced this frame
    // although it has not ticked.
    for (size_t i = 0; i < myControllers.size(); ++i)
        myControllers[i]->Sync(now);
    // Also set while paused, so paused time is dropped and not made up later.
    myLastTime = now;
}

} // namespace Vandrel
