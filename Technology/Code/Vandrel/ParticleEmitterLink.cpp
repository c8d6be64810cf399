// Emitter links: following the owner's pose, and the last emission when the owner ends.
#include "Technology/Code/Vandrel/ParticleEmitterLink.h"

#include "Technology/Code/Vandrel/ParticleBlocks.h"
#include "Technology/Code/Vandrel/ParticleEmitter.h"

namespace Vandrel {

// Carries an emitter along with a particle: Advance feeds it the owner's pose while IsFinished is
// false, and Finalise then closes the link. Finalise lowers the owner's link count, which the
// constructor does not raise, so it must run once per counted link.
ParticleEmitterLink::ParticleEmitterLink(ParticleEmitter* const emitter, ParticleOwner* const owner,
                                         const bool switchOnFinish, const float finalDuration)
    : mySwitchOnFinish(switchOnFinish), myFinalDuration(finalDuration), myEmitter(emitter), myOwner(owner)
{
}

bool ParticleEmitterLink::IsFinished() const
{
    // A limit equal to the progress is finished, and so is a NaN in either, since the comparison
    // is then false.
    return !myOwner || !(myOwner->myLimit > myOwner->myProgress);
}

void ParticleEmitterLink::AdvanceEmitter(const float elapsed)
{
    const ParticlePosition& position = myOwner->myPosition ? *myOwner->myPosition : ParticlePosition::Default();
    const ParticleRotation& rotation = myOwner->myRotation ? *myOwner->myRotation : ParticleRotation::Default();
    myEmitter->Advance(elapsed, position.myPosition, rotation.myOrientation);
}

void ParticleEmitterLink::Advance(const float elapsed)
{
    if (myEmitter && myOwner)
        AdvanceEmitter(elapsed);
}

void ParticleEmitterLink::Finalise()
{
    if (myEmitter && mySwitchOnFinish) {
        // Toggle comes first, so an emitter that was off emits for the final duration, and one
        // that was on goes silent.
        myEmitter->Toggle();
        if (myOwner)
            AdvanceEmitter(myFinalDuration);
    }
    if (myOwner)
        --myOwner->myLinkCount;
}

} // namespace Vandrel
