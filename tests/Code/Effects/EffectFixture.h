// What the effect tests share: a fresh random sequence and wind, the game camera's options set to
// look from the origin along +z, and the vertices an effect writes for its draw.
#pragma once
#include "Code/Effects/EffectWind.h"
#include "Code/Effects/QuadEffect.h"
#include "tests/Code/Effects/ReferenceRandom.h"
#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace EffectsTests {

// One vertex of the coloured layout.
struct DrawnVertex {
    Vector myPosition;
    uint32_t myColour = 0;
    float myU = 0.0f;
    float myV = 0.0f;
};

// The vertices the effect writes when the display draws it with its current count.
inline std::vector<DrawnVertex> DrawnVertices(QuadEffect& effect)
{
    const auto count = static_cast<uint32_t>(effect.GetVertexCount());
    std::vector<uint8_t> bytes(count * EffectQuads::COLOURED_BYTES);
    effect.OnDrawMesh(bytes.data(), EffectQuads::FORMAT_COLOURED, count, 0);
    std::vector<DrawnVertex> vertices(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* at = bytes.data() + i * EffectQuads::COLOURED_BYTES;
        float position[3];
        std::memcpy(position, at, sizeof(position));
        vertices[i].myPosition = Vector(position[0], position[1], position[2]);
        std::memcpy(&vertices[i].myColour, at + 12, 4);
        std::memcpy(&vertices[i].myU, at + 16, 4);
        std::memcpy(&vertices[i].myV, at + 20, 4);
    }
    return vertices;
}

// The centre of quad k of the drawn vertices.
inline Vector QuadCentre(const std::vector<DrawnVertex>& vertices, const size_t k)
{
    Vector sum;
    for (size_t i = 0; i < 4; ++i)
        sum += vertices[4 * k + i].myPosition;
    return sum * 0.25f;
}

// The game camera's options at the origin with the identity orientation, looking along +z.
inline void PutCameraAtOrigin(WorldTests::OptionScope& options)
{
    // Position x, y, z, then the orientation's x, y, z and w.
    for (int position = 1; position <= 6; ++position)
        options.SetFloat("Camera", position, 0.0f);
    options.SetFloat("Camera", 7, 1.0f);
}

class EffectTest : public ::testing::Test {
protected:
    EffectTest()
    {
        ResetEffectState();
        PutCameraAtOrigin(myOptions);
    }
    ~EffectTest() override { ResetEffectState(); }

    ReferenceRandom myReference;
    WorldTests::OptionScope myOptions;
};

inline void ExpectVector(const Vector& got, const Vector& expected, const char* what)
{
    EXPECT_FLOAT_EQ(got.x, expected.x) << what;
    EXPECT_FLOAT_EQ(got.y, expected.y) << what;
    EXPECT_FLOAT_EQ(got.z, expected.z) << what;
}

inline void ExpectClose(const Vector& got, const Vector& expected, const float tolerance, const char* what)
{
    EXPECT_NEAR(got.x, expected.x, tolerance) << what;
    EXPECT_NEAR(got.y, expected.y, tolerance) << what;
    EXPECT_NEAR(got.z, expected.z, tolerance) << what;
}

} // namespace EffectsTests
