// The hat's puffs of smoke, their spin, drift and brightness.
#include "Code/Effects/HatSmokeEffect.h"

#include "Code/Effects/EffectEventRecords.h"
#include "Code/Effects/EffectWind.h"
#include "Code/World/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns hat events into smoke particles, ages them and writes them out as camera-facing quads. A
// hat event goes through Puff, which sets the number and the life, to Add, which draws each
// particle's start; any other event runs Update instead, so a hat event does not age the smoke.
// Both paths change myParticles, and the mesh's quad count is set again when its size changes,
// since OnDrawMesh writes one quad per particle.
constexpr int32_t SRC_ALPHA = 4;

EffectLook SmokeLook()
{
    EffectLook look;
    look.myTexture = "assets/textures/smoke+alpha.png";
    look.mySrcBlend = SRC_ALPHA;
    return look;
}

} // namespace

ZanwickHatEffect::ZanwickHatEffect()
    : QuadEffect(SmokeLook())
{
}

void ZanwickHatEffect::HandleEvent(const int32_t event, const void* data)
{
    if (event != EFFECT_HAT) {
        Update();
        return;
    }
    if (data) {
        const auto& hat = *static_cast<const HatRecord*>(data);
        Puff(hat.myPosition, hat.myScale);
    }
}

void ZanwickHatEffect::Puff(const Vector& position, const float strength)
{
    // Also refuses a strength that is not a number.
    if (!(strength > 0.0f))
        return;
    // Number and life both grow with the strength: 0.5 gives 10 particles of life 50, while 10 or
    // more gives 200 of life 1000. Below about 0.05 the number truncates to 0 and nothing is
    // added, so no particle gets an initial life of 0, by which Brightness would divide.
    const float bounded = std::min(strength, MAX_STRENGTH);
    const auto count = static_cast<int32_t>(bounded * PUFF_PARTICLES);
    const auto life = static_cast<int32_t>(bounded * LIFE);
    for (int32_t i = 0; i < count; ++i) {
        const float f = EffectDraw();
        const float g = EffectDraw();
        const float h = EffectDraw();
        Add(position, Vector((h - 0.5f) * 0.025f, (g - 0.5f) * 0.025f, (f - 0.5f) * 0.025f), life);
    }
}

void ZanwickHatEffect::Add(const Vector& position, const Vector& velocity, const int32_t life)
{
    SmokeParticle* const smoke = myParticles.Add();
    if (!smoke)
        return;
    // One draw per statement fixes their order, which C++ leaves open between the arguments of one
    // call.
    const float e1 = EffectDraw();
    const float e2 = EffectDraw();
    const float e3 = EffectDraw();
    smoke->myPosition = position + Vector((e3 - 0.5f) * 3.0f, (e2 - 0.5f) * 3.0f, (e1 - 0.5f) * 3.0f);
    smoke->myVelocity = velocity;
    smoke->myLife = life;
    smoke->myInitialLife = life;
    smoke->myAngle = EffectDraw() * EffectQuads::TWO_PI;
    smoke->mySpin = (EffectDraw() * 0.5f + 0.5f) * MAX_SPIN;
    if (EffectDraw() > 0.5f)
        smoke->mySpin = -smoke->mySpin;
    SetQuadCount(myParticles.GetCount());
}

void ZanwickHatEffect::Update()
{
    const bool removed = myParticles.Update([](SmokeParticle& smoke) {
        if (--smoke.myLife <= 0)
            return false;
        smoke.myAngle += smoke.mySpin;
        // The spin can have either sign, so both ends need a wrap; one turn is enough because a
        // step is far smaller than a turn.
        if (smoke.myAngle > EffectQuads::TWO_PI)
            smoke.myAngle -= EffectQuads::TWO_PI;
        if (smoke.myAngle < 0.0f)
            smoke.myAngle += EffectQuads::TWO_PI;
        smoke.myPosition += smoke.myVelocity;
        return true;
    });
    if (removed)
        SetQuadCount(myParticles.GetCount());
}

int32_t ZanwickHatEffect::Brightness(const int32_t life, const int32_t initialLife)
{
    // With an initial life of 100, life 99 gives a grey of about 14, lives 95 to 20 give the full
    // 70, and life 10 about 35. A new particle, at t = 1, is black.
    const float t = static_cast<float>(life) / static_cast<float>(initialLife);
    const float b = t > 0.95f ? (1.0f - t) * 20.0f : t >= 0.2f ? 1.0f : 5.0f * t;
    return static_cast<int32_t>(GREY * b);
}

void ZanwickHatEffect::OnDrawMesh(void* const destination, const uint32_t vertexFormat, const uint32_t vertexCount, uint32_t)
{
    if (!destination || vertexFormat != EffectQuads::FORMAT_COLOURED)
        return;
    const Quaternion camera = GetCameraOrientation();
    const EffectQuads::Billboard billboard(camera, HALF_SIZE);
    const Vector pull = billboard.myForward * -TOWARDS_CAMERA;
    auto* out = static_cast<uint8_t*>(destination);
    const int32_t drawn = EffectQuads::FittingQuads(myParticles.GetCount(), vertexCount);
    for (int32_t i = 0; i < drawn; ++i) {
        const SmokeParticle& smoke = myParticles[i];
        out = EffectQuads::WriteColoured(out, billboard.At(smoke.myPosition + pull, EffectQuads::WHOLE_TEXTURE, smoke.myAngle),
            EffectQuads::Grey(Brightness(smoke.myLife, smoke.myInitialLife)));
    }
}
