// Software skinning: one to four bones, normals through the cofactor matrix, and the bounds of
// bone indices and vertex counts.
#include "Technology/Code/Vandrel/SkinnedMeshCallback.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using Vandrel::SkinnedMeshCallback;

namespace {

// The skinned layouts: position, stored weights, the index word, normal, u, v.
constexpr uint32_t ONE_BONE = 0x20010010;
constexpr uint32_t TWO_BONES = 0x00010011;
constexpr uint32_t THREE_BONES = 0x00010012;
constexpr uint32_t FOUR_BONES = 0x00010014;
// Their plain layout: position, normal, u, v.
constexpr size_t PLAIN_FLOATS = 8;
constexpr uint32_t UNTOUCHED = 0xDEADBEEF;

float Bits(const uint32_t word)
{
    return std::bit_cast<float>(word);
}

Matrix4 Translation(const float x, const float y, const float z)
{
    Matrix4 m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

Matrix4 Scale(const float x, const float y, const float z)
{
    Matrix4 m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    return m;
}

// One skinned vertex: position, the stored weights, the index word, normal and u, v.
std::vector<float> Vertex(const Vector& position, const std::vector<float>& weights, const uint32_t indices,
    const Vector& normal = Vector(0, 0, 1), const float u = 0.25f, const float v = 0.75f)
{
    std::vector<float> vertex { position.x, position.y, position.z };
    vertex.insert(vertex.end(), weights.begin(), weights.end());
    vertex.insert(vertex.end(), { Bits(indices), normal.x, normal.y, normal.z, u, v });
    return vertex;
}

std::vector<float> Join(const std::vector<std::vector<float>>& vertices)
{
    std::vector<float> all;
    for (const std::vector<float>& vertex : vertices)
        all.insert(all.end(), vertex.begin(), vertex.end());
    return all;
}

// A callback over the vertices with one bone per source matrix (identity offsets).
class Skin {
public:
    Skin(const uint32_t format, const std::vector<std::vector<float>>& vertices, const std::vector<Matrix4>& sources)
        : mySources(sources)
        , myCallback(Join(vertices), &format)
    {
        for (size_t i = 0; i < mySources.size(); ++i) {
            myCallback.AddBone("bone" + std::to_string(i));
            myCallback.SetBoneMatrixSource(static_cast<uint32_t>(i), &mySources[i]);
        }
    }

    // Draws count vertices into a buffer of room vertices filled with UNTOUCHED.
    std::vector<float> Draw(const uint32_t count, const uint32_t room)
    {
        std::vector<float> destination(room * PLAIN_FLOATS, Bits(UNTOUCHED));
        myCallback.OnDrawMesh(destination.data(), 0x10010, count, 0);
        return destination;
    }
    std::vector<float> Draw(const uint32_t count) { return Draw(count, count); }

    std::vector<Matrix4> mySources;
    SkinnedMeshCallback myCallback;
};

Vector PositionAt(const std::vector<float>& plain, const size_t vertex)
{
    return Vector(plain[vertex * PLAIN_FLOATS], plain[vertex * PLAIN_FLOATS + 1], plain[vertex * PLAIN_FLOATS + 2]);
}

Vector NormalAt(const std::vector<float>& plain, const size_t vertex)
{
    return Vector(plain[vertex * PLAIN_FLOATS + 3], plain[vertex * PLAIN_FLOATS + 4], plain[vertex * PLAIN_FLOATS + 5]);
}

bool IsUntouched(const std::vector<float>& plain, const size_t vertex)
{
    for (size_t i = 0; i < PLAIN_FLOATS; ++i)
        if (std::bit_cast<uint32_t>(plain[vertex * PLAIN_FLOATS + i]) != UNTOUCHED)
            return false;
    return true;
}

void ExpectNear(const Vector& actual, const Vector& expected, const float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

} // namespace

TEST(SkinnedMeshCallback, BlendsPositionsFromOneToFourBones)
{
    const struct {
        const char* name;
        uint32_t format;
        std::vector<float> vertex;
        std::vector<Matrix4> sources;
        Vector expected;
    } cases[] = {
        // One bone, index byte 1: the whole of bone 1's move.
        { "one bone", ONE_BONE, Vertex({ 1, 1, 1 }, {}, 0x01), { Translation(9, 9, 9), Translation(1, 2, 3) }, { 2, 3, 4 } },
        // 0.25 (4, 0, 0) + 0.75 (0, 4, 0).
        { "two bones", TWO_BONES, Vertex({ 0, 0, 0 }, { 0.25f }, 0x0100), { Translation(4, 0, 0), Translation(0, 4, 0) },
            { 1, 3, 0 } },
        // The index bytes swapped: byte 0 names the bone of the stored weight.
        { "two bones swapped", TWO_BONES, Vertex({ 0, 0, 0 }, { 0.25f }, 0x0001),
            { Translation(4, 0, 0), Translation(0, 4, 0) }, { 3, 1, 0 } },
        // 0.5 (4, 0, 0) + 0.25 (0, 8, 0) + 0.25 (0, 0, 4).
        { "three bones", THREE_BONES, Vertex({ 0, 0, 0 }, { 0.5f, 0.25f }, 0x020100),
            { Translation(4, 0, 0), Translation(0, 8, 0), Translation(0, 0, 4) }, { 2, 2, 1 } },
        // (1, 2, 3) + 0.5 (10, 0, 0) + 0.25 (0, 10, 0) + 0.125 (0, 0, 10) + 0.125 (10, 10, 10).
        { "four bones", FOUR_BONES, Vertex({ 1, 2, 3 }, { 0.5f, 0.25f, 0.125f }, 0x03020100),
            { Translation(10, 0, 0), Translation(0, 10, 0), Translation(0, 0, 10), Translation(10, 10, 10) },
            { 7.25f, 5.75f, 5.5f } },
    };
    for (const auto& c : cases) {
        Skin skin(c.format, { c.vertex }, c.sources);
        const std::vector<float> plain = skin.Draw(1);
        ExpectNear(PositionAt(plain, 0), c.expected, 1e-5f, c.name);
        // Translations leave the normal as it is; u and v follow it.
        ExpectNear(NormalAt(plain, 0), Vector(0, 0, 1), 1e-5f, c.name);
        EXPECT_EQ(plain[6], 0.25f) << c.name;
        EXPECT_EQ(plain[7], 0.75f) << c.name;
    }
}

TEST(SkinnedMeshCallback, TurnsNormalsThroughTheCofactorMatrix)
{
    const float root5 = std::sqrt(5.0f);
    const struct {
        const char* name;
        uint32_t format;
        std::vector<float> vertex;
        Matrix4 offset;
        Matrix4 source;
        Vector position;
        Vector normal;
    } cases[] = {
        // The cofactors of diag(2, 1, 1) are diag(1, 2, 2).
        { "x scaled by 2", ONE_BONE, Vertex({ 1, 1, 1 }, {}, 0, { 1, 1, 0 }), Matrix4(), Scale(2, 1, 1), { 2, 1, 1 },
            { 1 / root5, 2 / root5, 0 } },
        { "zero normal", ONE_BONE, Vertex({ 1, 1, 1 }, {}, 0, { 0, 0, 0 }), Matrix4(), Scale(2, 1, 1), { 2, 1, 1 },
            { 0, 0, 0 } },
        // Normals are made unit length again.
        { "renormalised", TWO_BONES, Vertex({ 1, 1, 1 }, { 0.5f }, 0, { 0, 3, 4 }), Matrix4(), Matrix4(), { 1, 1, 1 },
            { 0, 0.6f, 0.8f } },
        // skin = offset x source: moved by 1 along x first, then x scaled by 2.
        { "offset first", ONE_BONE, Vertex({ 1, 1, 1 }, {}, 0, { 0, 1, 1 }), Translation(1, 0, 0), Scale(2, 1, 1),
            { 4, 1, 1 }, { 0, 1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f) } },
        // diag(1, 1, 2) has cofactors diag(2, 2, 1): (0, 1, 1) turns to (0, 2, 1).
        { "z scaled by 2", FOUR_BONES, Vertex({ 1, 1, 1 }, { 0.25f, 0.25f, 0.25f }, 0, { 0, 1, 1 }), Matrix4(),
            Scale(1, 1, 2), { 1, 1, 2 }, { 0, 2 / root5, 1 / root5 } },
    };
    for (const auto& c : cases) {
        Skin skin(c.format, { c.vertex }, { c.source });
        skin.myCallback.SetBoneOffset(0, c.offset);
        const std::vector<float> plain = skin.Draw(1);
        ExpectNear(PositionAt(plain, 0), c.position, 1e-5f, c.name);
        // The table square root is good to about 1.6e-5 of the length.
        ExpectNear(NormalAt(plain, 0), c.normal, 1e-4f, c.name);
    }
}

TEST(SkinnedMeshCallback, BonesWithoutASourceOrRecordStayPut)
{
    // Bone 0 has an offset but no source: identity, the offset not applied. Index byte 7 and
    // 200 name no bone record.
    const Vector p(1, 2, 3);
    Skin skin(TWO_BONES, { Vertex(p, { 0.5f }, 0x0000), Vertex(p, { 0.5f }, 0x0007), Vertex(p, { 0.25f }, 0xC801) },
        { Translation(5, 5, 5), Translation(8, 0, 0) });
    skin.myCallback.SetBoneMatrixSource(0, nullptr);
    skin.myCallback.SetBoneOffset(0, Translation(5, 5, 5));
    const std::vector<float> plain = skin.Draw(3);
    ExpectNear(PositionAt(plain, 0), p, 1e-6f, "unbound");
    ExpectNear(PositionAt(plain, 1), p, 1e-6f, "index past the bones");
    // 0.25 of bone 1's (8, 0, 0) and 0.75 of the identity.
    ExpectNear(PositionAt(plain, 2), Vector(3, 2, 3), 1e-6f, "one index past the bones");
}

TEST(SkinnedMeshCallback, ReadsTheSourcesAtEveryDraw)
{
    Skin skin(ONE_BONE, { Vertex({ 0, 0, 0 }, {}, 0) }, { Translation(1, 0, 0) });
    ExpectNear(PositionAt(skin.Draw(1), 0), Vector(1, 0, 0), 0, "first draw");
    skin.mySources[0] = Translation(0, 0, 2);
    ExpectNear(PositionAt(skin.Draw(1), 0), Vector(0, 0, 2), 0, "after the element moved");
}

TEST(SkinnedMeshCallback, CopiesTheWordsAfterTheNormalBitForBit)
{
    const uint32_t u = 0x7FC01234; // a NaN with a payload
    const uint32_t v = 0x00000001; // the smallest denormal
    Skin skin(THREE_BONES, { Vertex({ 0, 0, 0 }, { 0.5f, 0.5f }, 0, { 1, 0, 0 }, Bits(u), Bits(v)) }, { Scale(3, 3, 3) });
    const std::vector<float> plain = skin.Draw(1);
    EXPECT_EQ(std::bit_cast<uint32_t>(plain[6]), u);
    EXPECT_EQ(std::bit_cast<uint32_t>(plain[7]), v);
}

TEST(SkinnedMeshCallback, SetBoneCountAppendsUnnamedIdentityBonesAtTheNextDraw)
{
    Skin skin(ONE_BONE, { Vertex({ 1, 1, 1 }, {}, 4) }, { Matrix4(), Matrix4(), Matrix4() });
    skin.myCallback.SetBoneCount(5);
    EXPECT_EQ(skin.myCallback.GetBoneCount(), 3u);
    const std::vector<float> plain = skin.Draw(1);
    ASSERT_EQ(skin.myCallback.GetBoneCount(), 5u);
    EXPECT_EQ(skin.myCallback.GetBoneName(2), "bone2");
    EXPECT_EQ(skin.myCallback.GetBoneName(3), "");
    EXPECT_EQ(skin.myCallback.GetBoneName(4), "");
    ExpectNear(PositionAt(plain, 0), Vector(1, 1, 1), 0, "bone 4");
}

TEST(SkinnedMeshCallback, WritesNoMoreVerticesThanItHolds)
{
    Skin skin(ONE_BONE, { Vertex({ 1, 0, 0 }, {}, 0), Vertex({ 2, 0, 0 }, {}, 0) }, { Translation(0, 1, 0) });
    EXPECT_EQ(skin.myCallback.GetVertexCount(), 2u);
    const std::vector<float> all = skin.Draw(3);
    ExpectNear(PositionAt(all, 1), Vector(2, 1, 0), 0, "second");
    EXPECT_TRUE(IsUntouched(all, 2));
    const std::vector<float> one = skin.Draw(1, 2);
    ExpectNear(PositionAt(one, 0), Vector(1, 1, 0), 0, "first");
    EXPECT_TRUE(IsUntouched(one, 1));
}

TEST(SkinnedMeshCallback, AFormatWithoutBlendBitsWritesNothing)
{
    // Position, normal, u, v: no weights and no index word.
    const std::vector<float> vertex { 1, 2, 3, 0, 0, 1, 0.5f, 0.5f };
    const uint32_t format = 0x00010010;
    SkinnedMeshCallback callback(vertex, &format);
    callback.AddBone("bone");
    std::vector<float> destination(PLAIN_FLOATS, Bits(UNTOUCHED));
    callback.OnDrawMesh(destination.data(), format, 1, 0);
    EXPECT_TRUE(IsUntouched(destination, 0));
}
