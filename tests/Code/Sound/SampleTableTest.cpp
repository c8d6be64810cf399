// The sample table and cache: indices, growth, header facts, loading and purging.
#include "Code/Sound/SampleCache.h"
#include "Code/Sound/SampleTable.h"
#include "Code/Sound/WavFile.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Writes small generated WAV files, registers them in a SampleTable and checks what each
// SampleInfo reports, then lets a SampleCache load and drop their data. Register turns a name into
// an index and Get turns the index into the entry. Acquire loads through the cache and counts a
// user, and ReleaseData takes one user away. Only Purge drops the data, and only where no user is
// left, so each Acquire needs its own ReleaseData.
TEST(SampleTable, ANameKeepsItsIndexAndTheTableGrowsByItsStep)
{
    SampleTable table(100);
    EXPECT_EQ(table.Register("a.wav"), 0);
    EXPECT_EQ(table.Register("b.wav"), 1);
    EXPECT_EQ(table.Register("a.wav"), 0);
    EXPECT_EQ(table.Register("A.wav"), 2);
    // Indices 0 to 2 are taken, so 3 to 99 fill the table exactly; the next new name has to make
    // it grow.
    for (int i = 3; i < 100; ++i)
        table.Register("file" + std::to_string(i));
    EXPECT_EQ(table.GetCapacity(), 100);
    EXPECT_EQ(table.Register("the 101st"), 100);
    EXPECT_EQ(table.GetCapacity(), 200);
    EXPECT_EQ(table.Get(table.GetCount()), nullptr);
    EXPECT_EQ(table.Get(-1), nullptr);
    EXPECT_EQ(table.Get(100)->GetName(), "the 101st");
}

TEST(SampleTable, AnEntryKnowsItsHeaderOrIsNotValid)
{
    const Support::TempDir folder;
    // 22050 mono values of two bytes are 44100 data bytes and one second; the file adds a 44-byte
    // header.
    const std::string second = folder.Write("mono.wav", WavFile::Make16Bit(std::vector<int16_t>(22050), 1, 22050));
    // Two channels share the 44100 values, so there are 22050 frames: half a second at 44100 Hz.
    const std::string half = folder.Write("stereo.wav", WavFile::Make16Bit(std::vector<int16_t>(44100), 2, 44100));
    const std::string broken = folder.Write("broken.wav", "RIFF....WAVEjunk");
    SampleTable table(100);
    const SampleInfo& mono = *table.Get(table.Register(second));
    EXPECT_TRUE(mono.IsValid());
    EXPECT_EQ(mono.GetDataLength(), 44100u);
    EXPECT_FLOAT_EQ(mono.GetDuration(), 1.0f);
    EXPECT_EQ(mono.GetFileSize(), 44100 + 44);
    EXPECT_EQ(mono.GetData(), nullptr);
    EXPECT_FLOAT_EQ(table.Get(table.Register(half))->GetDuration(), 0.5f);

    const SampleInfo& bad = *table.Get(table.Register(broken));
    EXPECT_FALSE(bad.IsValid());
    EXPECT_EQ(bad.GetDuration(), 0.0f);
    EXPECT_EQ(bad.GetFileSize(), 16);
    const SampleInfo& missing = *table.Get(table.Register(folder / "missing.wav"));
    EXPECT_FALSE(missing.IsValid());
    EXPECT_LE(missing.GetFileSize(), 0);
}

TEST(SampleCache, LoadsOnFirstUseAndPurgesOnlyUnusedData)
{
    const Support::TempDir folder;
    SampleTable table(100);
    SampleCache cache;
    SampleInfo& a = *table.Get(table.Register(folder.Write("a.wav", WavFile::Make16Bit(std::vector<int16_t>(100), 1, 22050))));
    SampleInfo& b = *table.Get(table.Register(folder.Write("b.wav", WavFile::Make16Bit(std::vector<int16_t>(50), 1, 22050))));
    SampleInfo& invalid = *table.Get(table.Register(folder / "none.wav"));
    ASSERT_TRUE(a.Acquire(cache, 1));
    // The second Acquire adds a user but no second cache entry.
    ASSERT_TRUE(a.Acquire(cache, 1));
    ASSERT_TRUE(b.Acquire(cache, 1));
    EXPECT_FALSE(invalid.Acquire(cache, 1));
    EXPECT_EQ(a.GetUseCount(), 2);
    EXPECT_EQ(cache.GetCount(), 2u);
    EXPECT_EQ(cache.GetTotal(), a.GetFileSize() + b.GetFileSize());

    b.ReleaseData();
    EXPECT_NE(b.GetData(), nullptr);
    cache.Purge();
    EXPECT_EQ(b.GetData(), nullptr);
    EXPECT_NE(a.GetData(), nullptr);
    EXPECT_EQ(cache.GetTotal(), a.GetFileSize());
    // Two Acquires need two releases before Purge may drop the data.
    a.ReleaseData();
    a.ReleaseData();
    cache.Purge();
    EXPECT_EQ(cache.GetCount(), 0u);
}

} // namespace
