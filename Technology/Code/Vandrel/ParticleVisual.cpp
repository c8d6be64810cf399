// The particle visual: its emitter slots and the advance at its element's pose.
#include "Technology/Code/Vandrel/ParticleVisual.h"

#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/ParticleSystemManager.h"

#include <utility>

namespace Vandrel {

// Keeps emitters in numbered slots and advances them at a pose taken from the element, either
// through Render or through Update. Both paths take their time from Elapsed, which moves one
// shared clock, so time spent by one is not counted again by the other. Without an element the
// last pose stays in use.
ParticleVisual::ParticleVisual(ParticleSystemManager* const manager) : myManager(manager)
{
    myVisualType = VISUAL_PARTICLE;
}

ParticleVisual::~ParticleVisual() = default;

void ParticleVisual::Release()
{
    // The emitters go while the visual is still whole. The visual must come from new, and nothing
    // may touch it after the delete.
    myEmitters.clear();
    delete this;
}

int32_t ParticleVisual::AddEmitter(std::unique_ptr<ParticleEmitter> emitter)
{
    // The emitter learns its manager before it can be advanced.
    emitter->SetManager(myManager);
    for (size_t i = 0; i < myEmitters.size(); ++i) {
        // With slots A, free, C the new emitter gets index 1, so an index once freed can come to
        // mean another emitter.
        if (!myEmitters[i]) {
            myEmitters[i] = std::move(emitter);
            return static_cast<int32_t>(i);
        }
    }
    myEmitters.push_back(std::move(emitter));
    return static_cast<int32_t>(myEmitters.size() - 1);
}

void ParticleVisual::RemoveEmitter(const int32_t index)
{
    // The slot is emptied and not erased, which keeps the indices of the later emitters valid.
    if (index >= 0 && index < GetEmitterCount())
        myEmitters[index].reset();
}

ParticleEmitter* ParticleVisual::GetEmitter(const int32_t index) const
{
    return index >= 0 && index < GetEmitterCount() ? myEmitters[index].get() : nullptr;
}

float ParticleVisual::Elapsed(const uint32_t now)
{
    if (myIsFirstUpdatePending) {
        myLastTime = now;
        myIsFirstUpdatePending = false;
    }
    // After an Update at 100, a Render at 130 gets 30.
    const float elapsed = ElapsedTime(now, myLastTime);
    myLastTime = now;
    return elapsed;
}

void ParticleVisual::AdvanceEmitters(const float elapsed)
{
    for (const std::unique_ptr<ParticleEmitter>& emitter : myEmitters)
        if (emitter)
            emitter->Advance(elapsed, myPosition, myOrientation);
}

void ParticleVisual::Render(const RenderInfo& info)
{
    // Leaving before Elapsed keeps the clock still, so the first render after enabling again
    // covers the whole disabled span.
    if (!myIsEnabled)
        return;
    const float elapsed = Elapsed(info.myTime);
    if (myElement) {
        Matrix4 world;
        myElement->GetMatrix(world, info.myTime);
        // Row 3 of the matrix holds the translation, and rows 0 to 2 the axes.
        myPosition.Set(world.m[3][0], world.m[3][1], world.m[3][2]);
        // The rotation of the world matrix without its scale.
        Matrix4 rotation;
        for (int row = 0; row < 3; ++row) {
            Vector axis(world.m[row][0], world.m[row][1], world.m[row][2]);
            // A scaled axis such as (0, 2, 0) becomes (0, 1, 0); the quaternion is then taken from
            // unit axes.
            axis.Normalise();
            rotation.m[row][0] = axis.x;
            rotation.m[row][1] = axis.y;
            rotation.m[row][2] = axis.z;
        }
        myOrientation.SetFromMatrix(rotation);
    }
    // Elapsed has already moved the clock, so time that passes under a pause is lost to the
    // emitters.
    if (!myManager || !myManager->IsPaused())
        AdvanceEmitters(elapsed);
}

void ParticleVisual::Update(const uint32_t time)
{
    const float elapsed = Elapsed(time);
    if (myElement) {
        myElement->GetPosition(myPosition, time);
        myElement->GetOrientation(myOrientation, time);
    }
    AdvanceEmitters(elapsed);
}

} // namespace Vandrel
