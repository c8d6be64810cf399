// Rain and snow: their spawns, their fall under gravity and the wind, and their quads.
#include "Code/Effects/WeatherEffects.h"

#include "Code/Effects/EffectWind.h"
#include "Code/World/Camera.h"

#include <cmath>

namespace {

// Moves and draws rain and snow, one step for each event an effect receives. An event first may
// add one particle high above the scene and then moves the living ones, so a new particle takes
// its first step at once. Both effects tell the base class how many quads there are whenever their
// number changes, and the draw callback later turns the same records into vertices. Speeds are
// therefore distances per event, not per second.
EffectLook WeatherLook(const char* texture, const int32_t destBlend)
{
    EffectLook look;
    look.myTexture = texture;
    // The plain format goes with vertex colours being off and with the format test in both draw
    // callbacks; change them together or nothing is drawn.
    look.myVertexFormat = EffectQuads::FORMAT_PLAIN;
    look.myUseVertexColours = false;
    look.myGlow = Vandrel::Colour { 0.0f, 0.0f, 0.0f, 1.0f };
    look.myDestBlend = destBlend;
    look.myColourBlend = 1; // texture
    return look;
}

// With a source factor of one, BLEND_ONE adds the texture to the scene, while BLEND_INVSRCCOL
// first dims the scene by the texture's colour. A 0.5 texel over a 0.5 background gives 1.0 in the
// first case and 0.5 + 0.5 * 0.5 = 0.75 in the second.
constexpr int32_t BLEND_ONE = 1;
constexpr int32_t BLEND_INVSRCCOL = 3;

} // namespace

float WeatherGround(const std::vector<EffectParam>& params) { return params.empty() ? 0.0f : params.front().myValue; }

RainEffect::RainEffect(const float ground)
    : QuadEffect(WeatherLook("assets/textures/particlerain.jpg", BLEND_INVSRCCOL))
    , myGround(ground)
{
}

void RainEffect::HandleEvent(int32_t, const void*)
{
    Spawn();
    Fall();
}

void RainEffect::Spawn()
{
    // At most one drop is born per event, and a draw of 0.8 or more gives none.
    if (EffectDraw() >= SPAWN_ODDS)
        return;
    const float a = EffectDraw();
    const float b = EffectDraw();
    RainDrop* const drop = myDrops.Add();
    if (!drop)
        return;
    // A draw of 0 lands at -25 and a draw of 1 at +25, so the square is centred on the origin.
    drop->myPosition = Vector((b - 0.5f) * SPAWN_SIDE, (a - 0.5f) * SPAWN_SIDE, SPAWN_HEIGHT);
    const float g1 = EffectDraw();
    const float g2 = EffectDraw();
    const float g3 = EffectDraw();
    // The downward speed starts between 1.4 and 2.0. In still air and with the ground at 0, the
    // slowest drop needs 36 moves to pass it from -50.
    drop->myVelocity = Vector((g3 - 0.5f) * DRIFT, (g2 - 0.5f) * DRIFT, g1 * FALL_RANGE + FALL_MIN);
    drop->myVelocity += EffectWind() * BIRTH_WIND;
    SetQuadCount(myDrops.GetCount());
}

void RainEffect::Fall()
{
    const Vector push = EffectWind() * WIND_PUSH;
    const bool removed = myDrops.Update([&](RainDrop& drop) {
        // The test comes before the move, so a drop that has just passed the ground keeps its
        // record until the next event.
        if (drop.myPosition.z > myGround)
            return false;
        drop.myVelocity.z += GRAVITY;
        drop.myVelocity += push;
        drop.myPosition += drop.myVelocity;
        return true;
    });
    if (removed)
        SetQuadCount(myDrops.GetCount());
}

void RainEffect::OnDrawMesh(void* const destination, const uint32_t vertexFormat, const uint32_t vertexCount, uint32_t)
{
    if (!destination || vertexFormat != EffectQuads::FORMAT_PLAIN)
        return;
    const Vector camera = GetCameraPosition();
    auto* out = static_cast<uint8_t*>(destination);
    // The mesh may have room for fewer vertices than the records need, so the count is cut to what
    // fits.
    const int32_t drawn = EffectQuads::FittingQuads(myDrops.GetCount(), vertexCount);
    for (int32_t i = 0; i < drawn; ++i) {
        const RainDrop& drop = myDrops[i];
        out = EffectQuads::WritePlain(out, EffectQuads::Streak(drop.myPosition, drop.myVelocity * STREAK_LENGTH, HALF_WIDTH, camera));
    }
}

SnowEffect::SnowEffect(const float ground)
    : QuadEffect(WeatherLook("assets/textures/particleanimatedsnowflake_grey.png", BLEND_ONE))
    , myGround(ground)
{
}

void SnowEffect::HandleEvent(int32_t, const void*)
{
    Spawn();
    Fall();
}

void SnowEffect::Spawn()
{
    if (EffectDraw() >= SPAWN_ODDS)
        return;
    const float a = EffectDraw();
    const float b = EffectDraw();
    SnowFlake* const flake = myFlakes.Add();
    if (!flake)
        return;
    flake->myPosition = Vector((b - 0.5f) * SPAWN_SIDE, (a - 0.5f) * SPAWN_SIDE, SPAWN_HEIGHT);
    const float e = EffectDraw();
    const float f = EffectDraw();
    flake->myVelocity = Vector((f - 0.5f) * DRIFT, (e - 0.5f) * DRIFT, 0.0f);
    flake->myPhase = EffectDraw() * EffectQuads::TWO_PI;
    flake->myAngle = EffectDraw() * EffectQuads::TWO_PI;
    SetQuadCount(myFlakes.GetCount());
}

void SnowEffect::Fall()
{
    const Vector push = EffectWind() * WIND_PUSH;
    // The push turned a quarter circle in the level plane, which gives the sway its sideways axis.
    const Vector across(push.y, -push.x, 0.0f);
    const bool removed = myFlakes.Update([&](SnowFlake& flake) {
        if (flake.myPosition.z > myGround)
            return false;
        flake.myVelocity.z += GRAVITY;
        // Each living flake uses up a draw here, so the sequence of later draws depends on how
        // many flakes there are.
        flake.myPhase += EffectDraw() * PHASE_STEP;
        // The phase turns the push about: at 0 it acts along the wind, at a quarter turn wholly
        // across it, at half a turn against it.
        flake.myVelocity += push * std::cos(flake.myPhase);
        flake.myVelocity += across * std::sin(flake.myPhase);
        // A step is a fortieth of a full turn, so one correction is enough to bring the angle back
        // above zero.
        flake.myAngle -= TURN;
        if (flake.myAngle < 0.0f)
            flake.myAngle += EffectQuads::TWO_PI;
        flake.myPosition += flake.myVelocity;
        return true;
    });
    if (removed)
        SetQuadCount(myFlakes.GetCount());
}

void SnowEffect::OnDrawMesh(void* const destination, const uint32_t vertexFormat, const uint32_t vertexCount, uint32_t)
{
    if (!destination || vertexFormat != EffectQuads::FORMAT_PLAIN)
        return;
    // Built once per draw, since the flakes share the camera's orientation and size and differ
    // only in place and angle.
    const EffectQuads::Billboard billboard(GetCameraOrientation(), HALF_SIZE);
    auto* out = static_cast<uint8_t*>(destination);
    const int32_t drawn = EffectQuads::FittingQuads(myFlakes.GetCount(), vertexCount);
    for (int32_t i = 0; i < drawn; ++i) {
        const SnowFlake& flake = myFlakes[i];
        out = EffectQuads::WritePlain(out, billboard.At(flake.myPosition, EffectQuads::FIRST_CELL, flake.myAngle));
    }
}
