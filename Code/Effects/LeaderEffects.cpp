// The leader's glow and the leader's streak trail.
#include "Code/Effects/LeaderEffects.h"

#include "Code/Effects/EffectEventRecords.h"
#include "Code/Effects/EffectWind.h"
#include "Code/World/Camera.h"
#include "Technology/Code/Base/Geometry/FastSqrt.h"

#include <algorithm>
#include <cmath>

namespace {

// Drives two effects from the same leader record. The glow keeps at most one entry, which it
// moves, adds or drops as records arrive, and it ignores other events, so it stays put between
// records. The trail tries to add a streak for a record and ages its streaks on the other events.
// In both, the mesh's quad count follows the size of the list, and OnDrawMesh reads that list to
// write the quads.
EffectLook LeaderLook(const char* texture)
{
    EffectLook look;
    look.myTexture = texture;
    return look;
}

} // namespace

LeaderGlowEffect::LeaderGlowEffect()
    : QuadEffect(LeaderLook("assets/textures/snow_old.png"))
{
}

void LeaderGlowEffect::HandleEvent(const int32_t event, const void* data)
{
    if (event != EFFECT_LEADER || !data)
        return;
    const auto& leader = *static_cast<const LeaderRecord*>(data);
    if (!leader.myAlone) {
        if (myGlows.GetCount() > 0) {
            myGlows.Empty();
            SetQuadCount(0);
        }
        return;
    }
    const Vector place = leader.myPosition - Vector(0.0f, 0.0f, 0.125f);
    // Moving the existing glow leaves the list's size alone, so the quad count needs no update and
    // a second glow is not added.
    if (myGlows.GetCount() > 0) {
        myGlows[0] = place;
        return;
    }
    if (Vector* const glow = myGlows.Add()) {
        *glow = place;
        SetQuadCount(myGlows.GetCount());
    }
}

void LeaderGlowEffect::OnDrawMesh(void* const destination, const uint32_t vertexFormat, const uint32_t vertexCount, uint32_t)
{
    if (!destination || vertexFormat != EffectQuads::FORMAT_COLOURED)
        return;
    const Quaternion camera = GetCameraOrientation();
    const EffectQuads::Billboard billboard(camera, HALF_SIZE);
    const Vector towardsCamera = Vector(0.0f, 0.0f, -1.5f).RotateByQuaternion(camera);
    auto* out = static_cast<uint8_t*>(destination);
    const int32_t drawn = EffectQuads::FittingQuads(myGlows.GetCount(), vertexCount);
    for (int32_t i = 0; i < drawn; ++i)
        out = EffectQuads::WriteColoured(out, billboard.At(myGlows[i] + towardsCamera, EffectQuads::WHOLE_TEXTURE),
            EffectQuads::Grey(GREY));
}

LeaderEffect::LeaderEffect()
    : QuadEffect(LeaderLook("assets/textures/snow.png"))
{
}

void LeaderEffect::HandleEvent(const int32_t event, const void* data)
{
    if (event != EFFECT_LEADER) {
        Update();
        return;
    }
    if (data)
        Trail(static_cast<const LeaderRecord*>(data)->myPosition);
}

void LeaderEffect::Trail(const Vector& position)
{
    const Vector place = position - Vector(0.0f, 0.0f, 0.25f);
    // A tenth of the way covered since the last record, cut to MAX_SPEED with its direction kept:
    // a move of 0.5 gives 0.05, while a move of 1 gives 0.1 and is scaled down to 0.06.
    Vector velocity = (place - myLastPosition) * 0.1f;
    const float squared = velocity.LengthSquared();
    if (squared != 0.0f) {
        const float speed = FastSqrt(squared);
        if (speed > MAX_SPEED)
            velocity = Vector(velocity.x * MAX_SPEED / speed, velocity.y * MAX_SPEED / speed, velocity.z * MAX_SPEED / speed);
    }
    // Stored before the countdown can return, so the next velocity spans a single record's move
    // even when no streak is added.
    myLastPosition = place;
    // Starting at 0 and reset to 1 below, the countdown lets each call through; a reset to 3 would
    // let every third one through.
    if (--myCountdown > 0)
        return;
    const float d1 = EffectDraw();
    const float d2 = EffectDraw();
    const float d3 = EffectDraw();
    if (StreakParticle* const streak = myStreaks.Add()) {
        *streak = StreakParticle { myLastPosition + Vector(d1 - 0.5f, d2 - 0.5f, d3 - 0.5f), velocity, LIFE };
        SetQuadCount(myStreaks.GetCount());
    }
    myCountdown = 1;
}

void LeaderEffect::Update()
{
    const bool removed = myStreaks.Update([](StreakParticle& streak) {
        if (--streak.myLife <= 0)
            return false;
        streak.myPosition += streak.myVelocity;
        return true;
    });
    if (removed)
        SetQuadCount(myStreaks.GetCount());
}

float LeaderEffect::StreakScale(const int32_t life)
{
    // A streak starts at scale 1 and stretches to 15 while its life falls from 20 to 16: life 18
    // gives 15 - 0.1 * 70 = 8.
    const float f = static_cast<float>(life) / LIFE;
    return 15.0f - std::max(f - 0.8f, 0.0f) * 5.0f * 14.0f;
}

int32_t LeaderEffect::Brightness(const int32_t life)
{
    const float f = static_cast<float>(life) / LIFE;
    const float fading = 1.0f - 1.25f * f;
    // The two branches meet at full brightness at life 16. On the way in, life 18 gives 0.5, about
    // 127; on the way out, life 8 gives 1 - 0.125 = 0.875, about 222.
    const float b = f > 0.8f ? (1.0f - f) * 5.0f : 1.0f - fading * fading * fading;
    return static_cast<int32_t>(254.0f * b);
}

void LeaderEffect::OnDrawMesh(void* const destination, const uint32_t vertexFormat, const uint32_t vertexCount, uint32_t)
{
    if (!destination || vertexFormat != EffectQuads::FORMAT_COLOURED)
        return;
    const Vector camera = GetCameraPosition();
    auto* out = static_cast<uint8_t*>(destination);
    const int32_t drawn = EffectQuads::FittingQuads(myStreaks.GetCount(), vertexCount);
    for (int32_t i = 0; i < drawn; ++i) {
        const StreakParticle& streak = myStreaks[i];
        const EffectQuads::Quad quad =
            EffectQuads::Streak(streak.myPosition, streak.myVelocity * StreakScale(streak.myLife), HALF_WIDTH, camera);
        out = EffectQuads::WriteColoured(out, quad, EffectQuads::Grey(Brightness(streak.myLife)));
    }
}
