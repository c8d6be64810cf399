// Animation keys and their allocators, and tracks: looping and clamped times, stepping, slerp,
// lerp and the matrix blend, against values worked out by hand.
#include "Technology/Code/Vandrel/AnimManager/KeyAlloc.h"
#include "Technology/Code/Vandrel/AnimManager/Track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

using namespace AnimSystem;

// Hands out heap blocks and records every call.
class CountingAllocator final : public KeyAllocator {
public:
    void* Alloc(const uint32_t size) override
    {
        mySizes.push_back(size);
        return myRefuse ? nullptr : myBlocks.emplace_back(new std::byte[size]).get();
    }
    void Free(void* const block) override { myFreed.push_back(block); }

    bool myRefuse = false;
    std::vector<uint32_t> mySizes;
    std::vector<void*> myFreed;
    std::vector<std::unique_ptr<std::byte[]>> myBlocks;
};

TEST(AnimKeysTest, AKeyHoldsItsValuesRightAfterItsTime)
{
    AnimKeys::Key* const key = AnimKeys::NewQuatKey(1.5f, 1.0f, 2.0f, 3.0f, 4.0f);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->count, 4u);
    EXPECT_EQ(key->time, 1.5f);
    EXPECT_EQ(static_cast<void*>(key->values), static_cast<void*>(&key->time + 1));
    EXPECT_EQ(key->values[3], 4.0f);
    AnimKeys::DeleteQuatKey(key);
    AnimKeys::DeleteMatrixKey(nullptr);
    EXPECT_EQ(AnimKeys::MATRIX_KEY_SIZE, sizeof(AnimKeys::Key) + 16 * sizeof(float));
}

TEST(AnimKeysTest, AnInstalledAllocatorServesItsFamilyOnly)
{
    CountingAllocator allocator;
    EXPECT_EQ(AnimKeys::SetVectorAllocator(&allocator), &allocator);
    AnimKeys::Key* const key = AnimKeys::NewVectorKey(0.0f, 1.0f, 2.0f, 3.0f);
    AnimKeys::Key* const heapKey = AnimKeys::NewQuatKey(0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(allocator.mySizes, (std::vector<uint32_t> { AnimKeys::VECTOR_KEY_SIZE }));
    AnimKeys::DeleteVectorKey(key);
    EXPECT_EQ(allocator.myFreed, (std::vector<void*> { key }));
    AnimKeys::DeleteQuatKey(heapKey);
    allocator.myRefuse = true;
    EXPECT_EQ(AnimKeys::NewVectorKey(0.0f, 1.0f, 2.0f, 3.0f), nullptr);
    EXPECT_EQ(AnimKeys::SetVectorAllocator(nullptr), nullptr);
}

TEST(AnimKeysTest, ThePoolsServeEveryFamilyUntilUninstalled)
{
    KeyAlloc::InstallPools();
    const float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    std::vector<AnimKeys::Key*> keys;
    for (int i = 0; i < 1200; ++i)
        keys.push_back(AnimKeys::NewMatrixKey(static_cast<float>(i), identity));
    for (AnimKeys::Key* const key : keys) {
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->values[15], 1.0f);
    }
    for (AnimKeys::Key* const key : keys)
        AnimKeys::DeleteMatrixKey(key);
    KeyAlloc::UninstallPools();
}

// A track of one-value-meaningful vector keys (x = value, y = z = 0) at the given times.
Track VectorTrack(const std::vector<std::pair<float, float>>& keys, const int32_t loop, const int32_t interpolate)
{
    Track track(Position);
    track.myLoop = loop;
    track.myInterpolate = interpolate;
    for (const auto& [time, value] : keys)
        track.AddKey(AnimKeys::NewVectorKey(time, value, 0.0f, 0.0f));
    return track;
}

float At(const Track& track, const float time)
{
    float out[3] = { -99.0f, -99.0f, -99.0f };
    track.Evaluate(time, out);
    return out[0];
}

TEST(TrackTest, TimesWrapOrClampAsTheTrackSays)
{
    const std::vector<std::pair<float, float>> three { { 0.0f, 10.0f }, { 1.0f, 20.0f }, { 2.0f, 40.0f } };
    const std::vector<std::pair<float, float>> late { { 0.5f, 10.0f }, { 2.0f, 30.0f } };
    const std::vector<std::pair<float, float>> two { { 0.0f, 10.0f }, { 1.0f, 20.0f } };
    const std::vector<std::pair<float, float>> close { { 0.0f, 10.0f }, { 0.0005f, 20.0f } };
    struct Case {
        const std::vector<std::pair<float, float>>* myKeys;
        int32_t myLoop;
        int32_t myInterpolate;
        float myTime;
        float myValue;
    };
    const Case cases[] = {
        { &three, 1, 1, 2.5f, 15.0f },   // wraps to 0.5
        { &three, 1, 1, -0.5f, 30.0f },  // wraps to 1.5
        { &three, 1, 1, 2.0f, 40.0f },   // the last key's own time
        { &three, 1, 1, 0.0f, 40.0f },   // the pair (last, first) with f = 0
        { &three, 1, 1, 0.25f, 12.5f },
        { &late, 1, 1, 0.25f, 20.0f },   // (last, first) with f = 0.25 / 0.5
        { &two, 0, 1, 5.0f, 20.0f },
        { &two, 0, 1, -1.0f, 10.0f },
        { &two, 0, 1, 0.25f, 12.5f },
        { &close, 0, 1, 0.0003f, 10.0f }, // keys closer than 0.001: f = 0
        { &two, 0, 0, 0.5f, 20.0f },      // f exactly 0.5 steps to the later key
        { &two, 0, 0, 0.49f, 10.0f },
        { &three, 1, 0, 2.7f, 20.0f },    // 0.7 steps to the key at 1
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(At(VectorTrack(*c.myKeys, c.myLoop, c.myInterpolate), c.myTime), c.myValue)
            << "loop " << c.myLoop << " interpolate " << c.myInterpolate << " t " << c.myTime;
}

// One track asked in frame order, backwards, across its loop and with jumps: where its last
// search ended changes no value.
TEST(TrackTest, TimesInAnyOrderGiveTheLineThroughTheKeys)
{
    const Track track = VectorTrack({ { 0.0f, 10.0f }, { 1.0f, 20.0f }, { 2.0f, 40.0f } }, 1, 1);
    // Past the last key the time wraps; time 0 is the pair (last, first) at its start.
    const auto line = [](float t) {
        if (t > 2.0f)
            t = std::fmod(t, 2.0f);
        if (t == 0.0f)
            return 40.0f;
        return t <= 1.0f ? 10.0f + 10.0f * t : 20.0f + 20.0f * (t - 1.0f);
    };
    std::vector<float> times;
    for (int frame = 1; frame <= 150; ++frame)
        times.push_back(static_cast<float>(frame) / 60.0f);
    for (const float t : { 1.9f, 0.1f, 1.5f, 1.5f, 0.7f, 3.25f, 0.05f, 4.0f, 1.99f, 1.0f, 0.0f, 0.5f })
        times.push_back(t);
    for (const float t : times)
        EXPECT_NEAR(At(track, t), line(t), 1e-4f) << "t " << t;
}

TEST(TrackTest, OneKeyGivesItsValuesAtEveryTime)
{
    for (const float keyTime : { 0.0f, 1.0f })
        for (const int32_t loop : { 0, 1 })
            for (const float t : { -3.0f, 0.0f, 0.5f, 7.0f })
                EXPECT_FLOAT_EQ(At(VectorTrack({ { keyTime, 5.0f } }, loop, 1), t), 5.0f) << keyTime << " " << loop << " " << t;
    // A last key at a negative time leaves nothing to wrap over either.
    EXPECT_FALSE(std::isnan(At(VectorTrack({ { -2.0f, 1.0f }, { -1.0f, 3.0f } }, 1, 1), 5.0f)));
    float untouched[3] = { 7.0f, 7.0f, 7.0f };
    Track(Scale).Evaluate(1.0f, untouched);
    EXPECT_EQ(untouched[0], 7.0f);
}

TEST(TrackTest, AKeyAtATakenTimeIsDroppedAndTheFirstKept)
{
    CountingAllocator allocator;
    AnimKeys::SetVectorAllocator(&allocator);
    {
        Track track = VectorTrack({ { 1.0f, 10.0f }, { 0.0f, 5.0f }, { 1.0f, 99.0f } }, 1, 1);
        track.AddKey(nullptr);
        ASSERT_EQ(track.GetKeys().size(), 2u);
        EXPECT_EQ(track.GetKeys()[0]->time, 0.0f);
        EXPECT_EQ(track.GetKeys()[1]->values[0], 10.0f);
        EXPECT_EQ(allocator.myFreed.size(), 1u);
    }
    // The track deleted its keys through their family.
    EXPECT_EQ(allocator.myFreed.size(), 3u);
    AnimKeys::SetVectorAllocator(nullptr);
}

TEST(TrackTest, ANewTrackTakesTheDefaultInterpolation)
{
    Track::defaultInterpolate = false;
    const Track stepping(Rotation);
    Track::defaultInterpolate = true;
    EXPECT_EQ(stepping.myInterpolate, 0);
    EXPECT_EQ(Track(Rotation).myInterpolate, 1);
    EXPECT_EQ(stepping.myLoop, 1);
}

TEST(TrackTest, RotationsSlerpOnTheShorterArc)
{
    Track track(Rotation);
    track.myLoop = 0;
    const float half = std::sqrt(0.5f);
    track.AddKey(AnimKeys::NewQuatKey(0.0f, 1.0f, 0.0f, 0.0f, 0.0f));
    // 180 degrees about z, written with w = 0.
    track.AddKey(AnimKeys::NewQuatKey(1.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    float out[4];
    track.Evaluate(0.5f, out);
    // Halfway: 90 degrees about z.
    EXPECT_NEAR(out[0], half, 1e-5f);
    EXPECT_NEAR(out[1], 0.0f, 1e-5f);
    EXPECT_NEAR(out[3], half, 1e-5f);
}

// The rotation by angle about z scaled by scale, translated by (tx, 0, 0).
std::vector<float> TurnedMatrix(const float angle, const float scale, const float tx)
{
    const float c = std::cos(angle) * scale;
    const float s = std::sin(angle) * scale;
    return { c, s, 0, 0, -s, c, 0, 0, 0, 0, scale, 0, tx, 0, 0, 1 };
}

float RowLength(const float* const m, const int row)
{
    return std::sqrt(m[4 * row] * m[4 * row] + m[4 * row + 1] * m[4 * row + 1] + m[4 * row + 2] * m[4 * row + 2]);
}

TEST(TrackTest, TheMatrixBlendKeepsOrthogonalAxesOfTheBlendedLength)
{
    const std::vector<float> a = TurnedMatrix(0.0f, 1.0f, 0.0f);
    const std::vector<float> b = TurnedMatrix(0.0f, 3.0f, 4.0f);
    float out[16] = {};
    BlendMatrices(a.data(), b.data(), 0.5f, out);
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(RowLength(out, row), 2.0f, 0.01f) << row;
    EXPECT_FLOAT_EQ(out[12], 2.0f);

    // 0 and 90 degrees about z at equal scale: halfway is 45 degrees, rows still perpendicular.
    const std::vector<float> turned = TurnedMatrix(static_cast<float>(M_PI / 2), 2.0f, 0.0f);
    const std::vector<float> straight = TurnedMatrix(0.0f, 2.0f, 0.0f);
    BlendMatrices(straight.data(), turned.data(), 0.5f, out);
    EXPECT_NEAR(out[0], std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(out[1], std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(out[0] * out[4] + out[1] * out[5] + out[2] * out[6], 0.0f, 0.01f);
    EXPECT_NEAR(RowLength(out, 2), 2.0f, 0.01f);

    // A zero row gives a zero axis, never a division by zero.
    std::vector<float> flat = straight;
    flat[0] = flat[1] = 0.0f;
    BlendMatrices(flat.data(), flat.data(), 0.5f, out);
    for (const float value : out)
        EXPECT_FALSE(std::isnan(value));
}

TEST(TrackTest, AMatrixTrackBlendsThroughTheSameRule)
{
    Track track(Matrix);
    track.myLoop = 0;
    track.AddKey(AnimKeys::NewMatrixKey(0.0f, TurnedMatrix(0.0f, 1.0f, 0.0f).data()));
    track.AddKey(AnimKeys::NewMatrixKey(2.0f, TurnedMatrix(0.0f, 3.0f, 8.0f).data()));
    float out[16] = {};
    track.Evaluate(1.0f, out);
    EXPECT_NEAR(RowLength(out, 0), 2.0f, 0.01f);
    EXPECT_FLOAT_EQ(out[12], 4.0f);
}

} // namespace
