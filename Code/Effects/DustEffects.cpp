// The fairy's and the queen's bursts of stars, their tints, spins and fall.
#include "Code/Effects/DustEffects.h"

#include "Code/Effects/EffectWind.h"
#include "Code/World/Camera.h"

#include <algorithm>

namespace {

constexpr int32_t BURST_STARS = 3;

EffectLook DustLook()
{
    EffectLook look;
    look.myTexture = "assets/textures/particleanimatedstar_grey.png";
    return look;
}

// Three shares of a bright tint that add up to 3 before each is held to 1.
uint32_t Tint()
{
    // Draws of 0.5 and 0.5 give shares of 1.5, 0.75 and 0.75, so channels of 255, 191 and 191. As
    // the shares total 3, at least one reaches 1 and no star is dark.
    const float red = EffectDraw() * 3.0f;
    const float rest = 3.0f - red;
    const float green = EffectDraw() * rest;
    const float blue = rest - green;
    const auto channel = [](const float share) { return static_cast<int32_t>(255.0f * std::min(share, 1.0f)); };
    return EffectQuads::Argb(255, channel(red), channel(green), channel(blue));
}

// An angle kept in [0, 2 pi] after a turn of up to one revolution either way.
float Wrapped(float angle)
{
    // One correction is enough because the angle was in range before a turn of at most one
    // revolution.
    if (angle > EffectQuads::TWO_PI)
        angle -= EffectQuads::TWO_PI;
    else if (angle < 0.0f)
        angle += EffectQuads::TWO_PI;
    return angle;
}

} // namespace

FairyDustEffect::FairyDustEffect()
    : FairyDustEffect(Numbers { EFFECT_FAIRY_DUST, 3.0f, 4, Vector(2.0f, 2.0f, 2.0f), 50 })
{
}

FairyDustEffect::FairyDustEffect(const Numbers& numbers)
    : QuadEffect(DustLook())
    , myNumbers(numbers)
    , myParticles(50, numbers.myPresize)
{
}

void FairyDustEffect::HandleEvent(const int32_t event, const void* data)
{
    // Any event other than the burst moves the stars on one step. A burst without a position is
    // ignored and does not count down.
    if (event == myNumbers.myBurstEvent) {
        if (data)
            Burst(*static_cast<const Vector*>(data));
        return;
    }
    Update();
}

void FairyDustEffect::Burst(const Vector& position)
{
    // Only every myEvery-th call emits: at 4, three calls after a burst just count down and the
    // fourth bursts.
    if (--myCountdown > 0)
        return;
    const Vector centre = position + Vector(0.0f, 0.0f, myNumbers.myCentreZ);
    for (int32_t i = 0; i < BURST_STARS; ++i) {
        // The draws are named first because the order in which arguments are evaluated is not
        // fixed, and the random sequence must map to the axes the same way everywhere.
        const float d1 = EffectDraw();
        const float d2 = EffectDraw();
        const float d3 = EffectDraw();
        Emit(centre, Vector((d3 - 0.5f) * SPREAD, (d2 - 0.5f) * SPREAD, d1 * LIFT));
    }
    myCountdown = myNumbers.myEvery;
}

void FairyDustEffect::Emit(const Vector& centre, const Vector& velocity)
{
    // With no free place the star is dropped before its own draws are made.
    DustParticle* const star = myParticles.Add();
    if (!star)
        return;
    const float e1 = EffectDraw();
    const float e2 = EffectDraw();
    const float e3 = EffectDraw();
    const Vector& spread = myNumbers.mySpread;
    star->myPosition = centre + Vector((e3 - 0.5f) * spread.x, (e2 - 0.5f) * spread.y, (e1 - 0.5f) * spread.z);
    star->myVelocity = velocity;
    star->myLife = LIFE;
    star->myAngle = EffectDraw() * EffectQuads::TWO_PI;
    // The speed lies between half and all of MAX_SPIN, so no star hangs still; the next draw picks
    // the direction.
    star->mySpin = (EffectDraw() * 0.5f + 0.5f) * MAX_SPIN;
    if (EffectDraw() > 0.5f)
        star->mySpin = -star->mySpin;
    star->myColour = Tint();
    // The quad count must follow the particle count, here and after removals, as OnDrawMesh fills
    // one quad for each star.
    SetQuadCount(myParticles.GetCount());
}

void FairyDustEffect::Update()
{
    const bool removed = myParticles.Update([](DustParticle& star) {
        // Life is counted in updates and drops before the move, so a star on its last one is
        // removed without moving; returning false removes it.
        if (--star.myLife <= 0)
            return false;
        star.myAngle = Wrapped(star.myAngle + star.mySpin);
        // Gravity is added before the move and per update, not scaled by elapsed time, so the fall
        // depends on the update rate.
        star.myVelocity.z += GRAVITY;
        star.myPosition += star.myVelocity;
        return true;
    });
    if (removed)
        SetQuadCount(myParticles.GetCount());
}

void FairyDustEffect::OnDrawMesh(void* const destination, const uint32_t vertexFormat, const uint32_t vertexCount, uint32_t)
{
    if (!destination || vertexFormat != EffectQuads::FORMAT_COLOURED)
        return;
    const EffectQuads::Billboard billboard(GetCameraOrientation(), HALF_SIZE);
    auto* out = static_cast<uint8_t*>(destination);
    // The stars are held to what the vertex buffer can take, so writing cannot run past its end.
    const int32_t drawn = EffectQuads::FittingQuads(myParticles.GetCount(), vertexCount);
    for (int32_t i = 0; i < drawn; ++i) {
        const DustParticle& star = myParticles[i];
        // Each write returns where the next quad begins. The remaining life selects the sheet
        // cell, so the star's picture changes as it ages.
        out = EffectQuads::WriteColoured(out, billboard.At(star.myPosition, EffectQuads::SheetCell(star.myLife, LIFE), star.myAngle),
            star.myColour);
    }
}

// Only the numbers differ from the fairy's dust; bursts, motion and drawing are inherited, and its
// own event keeps the two from answering each other's bursts.
FairyQueenDustEffect::FairyQueenDustEffect()
    : FairyDustEffect(Numbers { EFFECT_QUEEN_DUST, 4.25f, 2, Vector(3.0f, 3.0f, 5.0f), 0 })
{
}
