// The flower emitters and their spring-anchored sparkles.
#include "Code/Effects/FlowerEffect.h"

#include "Code/Effects/EffectEventRecords.h"
#include "Code/Effects/EffectWind.h"
#include "Code/World/Camera.h"

#include <cmath>

namespace {

EffectLook FlowerLook()
{
    EffectLook look;
    look.myTexture = "assets/textures/particleanimatedbluestar.png";
    look.myZBias = -0.1f;
    return look;
}

} // namespace

FlowerAddedEffect::FlowerAddedEffect()
    : QuadEffect(FlowerLook())
{
}

// Both the show and the wilt must go through this one calculation, since Stop compares the results
// for exact equality.
Vector FlowerAddedEffect::Above(const Vector& flower) { return flower + Vector(0.0f, 0.0f, 0.1f); }

// Emitters run before particles, so a sparkle born this frame is also moved and aged once before
// it is drawn.
void FlowerAddedEffect::HandleEvent(const int32_t event, const void* data)
{
    if (event == EFFECT_FLOWER_SHOWN || event == EFFECT_FLOWER_WILTS) {
        if (!data)
            return;
        const Vector& flower = static_cast<const FlowerEventRecord*>(data)->myPosition;
        // Showing does not look for an existing emitter, so a place shown twice emits twice. One
        // wilt then removes both, because Update also tests the record it swaps into a gap.
        // Sparkles already in the air live out their time.
        if (event == EFFECT_FLOWER_WILTS)
            Stop(flower);
        else if (FlowerEmitter* const emitter = myEmitters.Add())
            *emitter = FlowerEmitter { Above(flower), EMITTER_LIFE };
        return;
    }
    EmitterPass();
    ParticlePass();
}

void FlowerAddedEffect::Stop(const Vector& flower)
{
    // The senders pass the same computed place for the show and the wilt: only that place matches.
    const Vector place = Above(flower);
    myEmitters.Update([&](const FlowerEmitter& emitter) {
        return !(emitter.myPosition.x == place.x && emitter.myPosition.y == place.y && emitter.myPosition.z == place.z);
    });
}

void FlowerAddedEffect::EmitterPass()
{
    // One countdown serves all emitters, so they emit on the same frames; it must drop once per
    // pass, not once per emitter.
    --myCountdown;
    myEmitters.Update([this](FlowerEmitter& emitter) {
        if (--emitter.myFrames <= 0)
            return false;
        if (myCountdown <= 0) {
            // Drawn into named values because the order in which arguments are evaluated is not
            // fixed. The sequence is shared, so another order or number of draws would change what
            // other effects get.
            const float a = EffectDraw();
            const float b = EffectDraw();
            // The height added to z shrinks as the emitter ages: with 25 frames left young is 0.5
            // and the offset about 0.52, with 1 left about 0.02. myFrames must not exceed 50 here,
            // or pow gets a negative base and returns NaN.
            const float young = 1.0f - 0.02f * static_cast<float>(emitter.myFrames);
            const float below = (1.0f - std::pow(young, 1.5f)) * 0.8f;
            Emit(emitter.myPosition + Vector(0.0f, 0.0f, below), Vector((b - 0.5f) * 0.1f, (a - 0.5f) * 0.1f, 0.0f));
        }
        return true;
    });
    // Reset only after the loop; inside it, the first emitter would use up the turn of the others.
    if (myCountdown <= 0)
        myCountdown = EMIT_EVERY;
}

void FlowerAddedEffect::Emit(const Vector& position, const Vector& velocity)
{
    FlowerParticle* const sparkle = myParticles.Add();
    // When the records are full the sparkle is dropped before its angle is drawn.
    if (!sparkle)
        return;
    sparkle->myPosition = position;
    sparkle->myAnchor = position;
    sparkle->myVelocity = velocity * 1.0f;
    sparkle->myLife = PARTICLE_LIFE;
    sparkle->myAngle = EffectDraw() * EffectQuads::TWO_PI;
    SetQuadCount(myParticles.GetCount());
}

void FlowerAddedEffect::ParticlePass()
{
    const bool removed = myParticles.Update([](FlowerParticle& sparkle) {
        if (--sparkle.myLife <= 0)
            return false;
        sparkle.myAngle += TURN;
        if (sparkle.myAngle > EffectQuads::TWO_PI)
            sparkle.myAngle -= EffectQuads::TWO_PI;
        // Velocity changes before position, which keeps the swing about the anchor from growing as
        // it would the other way round. z has no spring, only a constant change of speed.
        sparkle.myVelocity.x -= (sparkle.myPosition.x - sparkle.myAnchor.x) * 1.0f * SPRING;
        sparkle.myVelocity.y -= (sparkle.myPosition.y - sparkle.myAnchor.y) * 1.0f * SPRING;
        sparkle.myVelocity.z -= LIFT;
        sparkle.myPosition += sparkle.myVelocity;
        return true;
    });
    // Births have already set the count in Emit, so only deaths need it here.
    if (removed)
        SetQuadCount(myParticles.GetCount());
}

void FlowerAddedEffect::OnDrawMesh(void* const destination, const uint32_t vertexFormat, const uint32_t vertexCount, uint32_t)
{
    if (!destination || vertexFormat != EffectQuads::FORMAT_COLOURED)
        return;
    const EffectQuads::Billboard billboard(GetCameraOrientation(), HALF_SIZE);
    auto* out = static_cast<uint8_t*>(destination);
    // The buffer may have room for fewer quads than are alive; the rest are left out of this draw.
    const int32_t drawn = EffectQuads::FittingQuads(myParticles.GetCount(), vertexCount);
    for (int32_t i = 0; i < drawn; ++i) {
        const FlowerParticle& sparkle = myParticles[i];
        // The fade is in the grey level while alpha stays 255: at half life the level is 95.
        const auto level = static_cast<int32_t>(190.0f * static_cast<float>(sparkle.myLife) / PARTICLE_LIFE);
        out = EffectQuads::WriteColoured(out, billboard.At(sparkle.myPosition, EffectQuads::FIRST_CELL, sparkle.myAngle),
            EffectQuads::Grey(level));
    }
}
