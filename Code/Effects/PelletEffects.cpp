// The pellets' sparks, the multiplier's helix and the waves' rings.
#include "Code/Effects/PelletEffects.h"

#include "Code/Effects/EffectEventRecords.h"
#include "Code/Effects/EffectWind.h"
#include "Code/World/Camera.h"

#include <cmath>
#include <cstring>

namespace {

// Runs two spark effects and one ring effect, each adding records on its own event and ageing them
// on the others. The spark effects share SparkEffect's AddSpark and Update and differ in where
// sparks start, their life, gravity and colour. The ring effect keeps one ring per wave centre:
// Follow resizes it, and a life of FULL_LIFE means held, so Age leaves it alone until Follow or
// FadeAll takes the first step off. When a list changes size the mesh counts must follow, because
// the draw callbacks fill vertices and indices to match them.
constexpr int32_t BURST_SPARKS = 3;
constexpr int32_t SRC_COLOUR = 2;
constexpr int32_t CULL_NONE = 0;
constexpr int32_t WRAP = 0;

EffectLook SparkLook(const char* texture, const float zBias)
{
    EffectLook look;
    look.myTexture = texture;
    look.myZBias = zBias;
    return look;
}

EffectLook RingLook()
{
    EffectLook look;
    look.myTexture = "assets/textures/pillwave2.png";
    look.mySrcBlend = SRC_COLOUR;
    look.myCullMode = CULL_NONE;
    look.myAddressingU = WRAP;
    look.myMipmapLodBias = 0.0f;
    return look;
}

// Three draws, the last for x, each centred and scaled.
Vector DrawnVelocity(const float scale)
{
    // Separate statements keep the draws in a fixed order; as arguments of one call they could be
    // evaluated in any order.
    const float a = EffectDraw();
    const float b = EffectDraw();
    const float c = EffectDraw();
    return Vector((c - 0.5f) * scale, (b - 0.5f) * scale, (a - 0.5f) * scale);
}

Vector Unit(Vector v)
{
    v.Normalise();
    return v;
}

} // namespace

// The life passed here has to be the LIFE that the derived class's OnDrawMesh divides by, or its
// fade would not start at full brightness.
SparkEffect::SparkEffect(const EffectLook& look, const int32_t life, const float gravity)
    : QuadEffect(look)
    , mySparkLife(life)
    , myGravity(gravity)
{
}

void SparkEffect::AddSpark(const Vector& position, const Vector& velocity)
{
    SparkParticle* const spark = mySparks.Add();
    if (!spark)
        return;
    spark->myPosition = position;
    spark->myVelocity = velocity;
    spark->myAngle = EffectDraw() * EffectQuads::TWO_PI;
    spark->myLife = mySparkLife;
    SetQuadCount(mySparks.GetCount());
}

void SparkEffect::Update()
{
    const bool removed = mySparks.Update([this](SparkParticle& spark) {
        // Counted down before the move, so a spark of life 50 moves 49 times and is removed on the
        // 50th pass.
        if (--spark.myLife <= 0)
            return false;
        spark.myAngle += TURN;
        if (spark.myAngle > EffectQuads::TWO_PI)
            spark.myAngle -= EffectQuads::TWO_PI;
        // Both derived effects pass a positive gravity, so the velocity grows towards +z. A pellet
        // spark that starts at a z speed of -0.025 gains 0.0001 a pass, 0.0049 over its 49 moves,
        // and is still sinking when it goes.
        spark.myVelocity.z += myGravity;
        spark.myPosition += spark.myVelocity;
        return true;
    });
    if (removed)
        SetQuadCount(mySparks.GetCount());
}

PillAddedEffect::PillAddedEffect()
    : SparkEffect(SparkLook("assets/textures/particleanimatedstar.png", 1.0f), LIFE, 0.0001f)
{
}

void PillAddedEffect::HandleEvent(const int32_t event, const void* data)
{
    if (event != EFFECT_PILL_PLACED) {
        Update();
        return;
    }
    if (!data)
        return;
    const Vector position = static_cast<const PillPlacedRecord*>(data)->myPosition;
    for (int32_t i = 0; i < BURST_SPARKS; ++i) {
        const float b1 = EffectDraw();
        const float b2 = EffectDraw();
        const float b3 = EffectDraw();
        AddSpark(position, Vector((b3 - 0.5f) * 0.05f, (b2 - 0.5f) * 0.05f, b1 * -0.025f));
    }
}

void PillAddedEffect::OnDrawMesh(void* const destination, const uint32_t vertexFormat, const uint32_t vertexCount, uint32_t)
{
    if (!destination || vertexFormat != EffectQuads::FORMAT_COLOURED)
        return;
    const EffectQuads::Billboard billboard(GetCameraOrientation(), HALF_SIZE);
    auto* out = static_cast<uint8_t*>(destination);
    const int32_t drawn = EffectQuads::FittingQuads(mySparks.GetCount(), vertexCount);
    for (int32_t i = 0; i < drawn; ++i) {
        const SparkParticle& spark = mySparks[i];
        // A straight fade from 254: life 25 of 50 gives 127.
        const auto level = static_cast<int32_t>(254.0f * static_cast<float>(spark.myLife) / LIFE);
        out = EffectQuads::WriteColoured(out, billboard.At(spark.myPosition, EffectQuads::FIRST_CELL, spark.myAngle),
            EffectQuads::Grey(level));
    }
}

PillMultiplierEffect::PillMultiplierEffect()
    : SparkEffect(SparkLook("assets/textures/particleanimatedstar_grey.png", 0.0f), LIFE, 0.0005f)
{
}

void PillMultiplierEffect::HandleEvent(const int32_t event, const void* data)
{
    if (event == EFFECT_MULTIPLIER) {
        if (data) {
            const auto& record = *static_cast<const MultiplierRecord*>(data);
            Spiral(record.myPosition, record.myUp, record.mySlot);
        }
        return;
    }
    // The trails turn here and not in Spiral, so the angle depends on the passes and not on how
    // many records a player sends. PHASE_STEP is 18 degrees, so a full turn takes 20 passes.
    for (MultiplierTrail& trail : myTrails) {
        trail.myPhase += PHASE_STEP;
        if (trail.myPhase > EffectQuads::TWO_PI)
            trail.myPhase -= EffectQuads::TWO_PI;
    }
    Update();
}

void PillMultiplierEffect::Spiral(const Vector& position, const Vector& direction, const int32_t slot)
{
    // The slot comes from the record and sizes the vector, so this keeps it from indexing below 0
    // or growing the vector past 16 trails.
    if (slot < 0 || slot >= MAX_SLOTS)
        return;
    // Trails are made on demand: slot 3 on an empty vector makes four, each with phase 0 and
    // countdown 0. The reference below is taken afterwards, as a resize can move the elements.
    if (myTrails.size() < static_cast<size_t>(slot + 1))
        myTrails.resize(static_cast<size_t>(slot + 1));
    MultiplierTrail& trail = myTrails[static_cast<size_t>(slot)];
    if (--trail.myCountdown > 0)
        return;
    const Vector centre = position - Vector(0.0f, 0.0f, 0.25f);
    const Vector along = Unit(direction);
    // At right angles to the travel and without a z part. The cross product then gives the third
    // axis, so side and up span the circle about the line of travel.
    Vector side = Unit(Vector(along.y, -along.x, 0.0f));
    Vector up;
    up.Cross(along, side);
    up = Unit(up);
    // At phase 0 the offset lies along up; five passes later, at 90 degrees, it lies along side.
    // The sparks start at the centre plus and minus that offset, 2 * RADIUS = 2.5 apart.
    side = side * std::sin(trail.myPhase) * RADIUS;
    up = up * std::cos(trail.myPhase) * RADIUS;
    const Vector first = DrawnVelocity(0.1f);
    AddSpark(centre + side + up, first);
    const Vector second = DrawnVelocity(0.1f);
    AddSpark(centre - side - up, second);
    trail.myCountdown = 1;
}

void PillMultiplierEffect::OnDrawMesh(void* const destination, const uint32_t vertexFormat, const uint32_t vertexCount, uint32_t)
{
    if (!destination || vertexFormat != EffectQuads::FORMAT_COLOURED)
        return;
    const EffectQuads::Billboard billboard(GetCameraOrientation(), HALF_SIZE);
    auto* out = static_cast<uint8_t*>(destination);
    const int32_t drawn = EffectQuads::FittingQuads(mySparks.GetCount(), vertexCount);
    for (int32_t i = 0; i < drawn; ++i) {
        const SparkParticle& spark = mySparks[i];
        // Squaring the spent share keeps the spark bright at first and drops it late: life 3 of 15
        // gives 1 - 0.64 = 0.36, so red and green are 45 and blue is 90.
        const float spent = 1.0f - static_cast<float>(spark.myLife) / LIFE;
        const float b = 1.0f - spent * spent;
        const auto half = static_cast<int32_t>(255.0f * 0.5f * b);
        out = EffectQuads::WriteColoured(out, billboard.At(spark.myPosition, EffectQuads::FIRST_CELL, spark.myAngle),
            EffectQuads::Argb(255, half, half, static_cast<int32_t>(255.0f * 0.99f * b)));
    }
}

// 65536 / 62 = 1057 rings take 65534 vertices, the most whole rings that the 16-bit values of
// OnDrawIndices can number.
PillWaveEffect::PillWaveEffect()
    : QuadEffect(RingLook())
    , myRings(5, 5, 65536 / RING_VERTICES)
{
}

void PillWaveEffect::HandleEvent(const int32_t event, const void* data)
{
    if (event == EFFECT_WAVE_PROGRESS) {
        if (data) {
            const auto& record = *static_cast<const WaveRingRecord*>(data);
            Follow(record.myCentre, record.myRadius, record.myComplete);
        }
    } else if (event == EFFECT_ROUND_OVER) {
        FadeAll();
    } else {
        Age();
    }
}

// A ring that already fades still takes the new radius but is not held again. Held rings ahead of
// the match in the list are set fading on the way; those after it are left as they are.
void PillWaveEffect::Follow(const Vector& centre, const float radius, const bool done)
{
    for (int32_t i = 0; i < myRings.GetCount(); ++i) {
        WaveRing& ring = myRings[i];
        const Vector apart = ring.myCentre - centre;
        if (std::abs(apart.x) <= SAME_CENTRE && std::abs(apart.y) <= SAME_CENTRE && std::abs(apart.z) <= SAME_CENTRE) {
            ring.myRadius = radius;
            if (done && ring.myLife == FULL_LIFE)
                ring.myLife = FULL_LIFE - 1;
            return;
        }
        // An older wave's ring starts to fade once a newer wave shows.
        if (ring.myLife == FULL_LIFE)
            ring.myLife = FULL_LIFE - 1;
    }
    WaveRing* const ring = myRings.Add();
    if (!ring)
        return;
    *ring = WaveRing { centre, radius, FULL_LIFE };
    UpdateCounts();
}

void PillWaveEffect::FadeAll()
{
    for (int32_t i = 0; i < myRings.GetCount(); ++i)
        if (myRings[i].myLife == FULL_LIFE)
            myRings[i].myLife = FULL_LIFE - 1;
}

void PillWaveEffect::Age()
{
    const bool removed = myRings.Update([](WaveRing& ring) {
        // A held ring does not age. A fading one starts at 19, lasts through 18 passes and is
        // removed on the 19th.
        if (ring.myLife >= FULL_LIFE)
            return true;
        return --ring.myLife >= 1;
    });
    if (removed)
        UpdateCounts();
}

// Neighbouring segments share vertices, so a ring takes 62 vertices and 180 indices and the
// four-per-quad SetQuadCount does not fit.
void PillWaveEffect::UpdateCounts() { SetCounts(RING_VERTICES * myRings.GetCount(), RING_INDICES * myRings.GetCount()); }

void PillWaveEffect::OnDrawMesh(void* const destination, const uint32_t vertexFormat, const uint32_t vertexCount, uint32_t)
{
    if (!destination || vertexFormat != EffectQuads::FORMAT_COLOURED)
        return;
    auto* out = static_cast<uint8_t*>(destination);
    // Whole rings only: room for 130 vertices gives 130 / 62 = 2 rings.
    const int32_t drawn = std::min(myRings.GetCount(), static_cast<int32_t>(vertexCount / RING_VERTICES));
    for (int32_t r = 0; r < drawn; ++r) {
        const WaveRing& ring = myRings[r];
        const float f = static_cast<float>(ring.myLife) / FULL_LIFE;
        // The fade darkens the colour and leaves alpha at 255: life 10 gives 127, 89 and 25.
        const uint32_t colour = EffectQuads::Argb(255, static_cast<int32_t>(255.0f * f), static_cast<int32_t>(255.0f * 0.7f * f),
            static_cast<int32_t>(255.0f * 0.2f * f));
        // Runs to SEGMENTS inclusive. The last pair lies on the first again but carries u = 5
        // instead of 0, so the last segment's texture runs on instead of back across the whole
        // strip; u goes past 1, which is why the look sets wrapping.
        for (int32_t j = 0; j <= SEGMENTS; ++j) {
            const float e = static_cast<float>(j) / SEGMENTS;
            const float a = EffectQuads::TWO_PI * e;
            const Vector round(std::sin(a) * ring.myRadius, std::cos(a) * ring.myRadius, 0.0f);
            out = EffectQuads::WriteVertex(out, ring.myCentre + round * 1.2f, colour, 5.0f * e, 0.0f);
            out = EffectQuads::WriteVertex(out, ring.myCentre + round * 0.25f, colour, 5.0f * e, 1.0f);
        }
    }
}

void PillWaveEffect::OnDrawIndices(uint16_t* const destination, const uint32_t indexCount, uint32_t)
{
    if (!destination)
        return;
    // Vertices alternate outer and inner edge, so these two triangles join one pair to the next
    // and share the edge 1-2.
    constexpr uint16_t PATTERN[6] = { 0, 1, 2, 2, 1, 3 };
    for (uint32_t i = 0; i < indexCount; ++i) {
        // Index 187 is in ring 1, segment 7 / 6 = 1, pattern entry 1, so it gives 62 + 2 + 1 = 65.
        // A ring's last segment reaches 58 + 3 = 61, its own last vertex, and does not run into
        // the next ring.
        const uint32_t ring = i / RING_INDICES;
        const uint32_t segment = (i % RING_INDICES) / 6;
        destination[i] = static_cast<uint16_t>(RING_VERTICES * ring + 2 * segment + PATTERN[i % 6]);
    }
}
