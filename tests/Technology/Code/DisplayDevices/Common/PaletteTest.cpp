// Palettes on both recording layers: the entries' byte order, the hardware palette numbers,
// and loading part of a palette.
#include "Technology/Code/DisplayDevices/Common/DevicePalette.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstring>
#include "Rigs.h"
#include "Technology/Code/DisplayDevices/Hardware/HwPalette.h"
#include "Technology/Code/DisplayDevices/Software/SwPalette.h"

namespace {

using namespace Vandrel;
using ::testing::ElementsAre;

// Entry i: alpha i, red 255 - i, green i / 2, blue i ^ 0x55.
std::vector<ColourEntry> Entries(uint8_t offset = 0)
{
    // The vector always has 256 entries, the full palette that the creation calls read through a
    // bare pointer.
    std::vector<ColourEntry> entries(256);
    for (int i = 0; i < 256; ++i) {
        // The sum wraps at 256, so with an offset of 7 entry 250 is built from 1. Each value gives
        // a different alpha, which lets a misplaced entry be noticed.
        const auto v = static_cast<uint8_t>(i + offset);
        entries[i] = ColourEntry{v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2), static_cast<uint8_t>(v ^ 0x55)};
    }
    return entries;
}

// Both platform entry types use the same field names, so one template checks either. The engine's
// alpha is expected in the flags field.
template <class Entry>
void ExpectConverted(const Entry& platform, const ColourEntry& engine, int index)
{
    EXPECT_EQ(platform.myRed, engine.myRed) << index;
    EXPECT_EQ(platform.myGreen, engine.myGreen) << index;
    EXPECT_EQ(platform.myBlue, engine.myBlue) << index;
    EXPECT_EQ(platform.myFlags, engine.myAlpha) << index;
}

TEST(PaletteTest, EntriesGoToThePlatformAsRedGreenBlueAndAlphaInTheFlags)
{
    // The engine's entry holds alpha, red, green, blue in that memory order.
    const uint8_t bytes[4] = {0x11, 0x22, 0x33, 0x44};
    ColourEntry entry;
    // Copying raw bytes in and out checks the memory layout itself, which comparing fields by name
    // would not. It relies on the entry being exactly four bytes.
    std::memcpy(&entry, bytes, 4);
    const auto hardware = HardwarePaletteEntry(entry);
    const auto software = SoftwarePaletteEntry(entry);
    uint8_t platform[4];
    std::memcpy(platform, &hardware, 4);
    EXPECT_THAT(platform, ElementsAre(0x22, 0x33, 0x44, 0x11));
    std::memcpy(platform, &software, 4);
    EXPECT_THAT(platform, ElementsAre(0x22, 0x33, 0x44, 0x11));

    const auto entries = Entries();
    Rigs::Hardware hw;
    const PaletteHandle hwPalette = hw.myTable.CreatePalette(PaletteDesc{entries.data()});
    ASSERT_TRUE(hwPalette);
    // The recording layer stores palettes by number, and at() throws if the number was never used.
    // The handle is asserted first because the lookup is dereferenced.
    const auto& hwStored = hw.myTables->myPalettes.at(hw.myTable.FindPalette(hwPalette)->GetNumber());
    Rigs::Software sw;
    ASSERT_TRUE(sw.myTable.CreatePalette(PaletteDesc{entries.data()}));
    const auto created = sw.Calls("CreatePalette");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].substr(0, 17), "CreatePalette 68 "); // 8BIT | ALLOW256
    // The software palette's id is read from the recorded call: "CreatePalette 68 " is 17
    // characters long and the id follows it.
    const auto& swStored = sw.myTables->myPalettes.at(static_cast<uint32_t>(std::stoul(created[0].substr(17))));
    for (int i = 0; i < 256; ++i) {
        ExpectConverted(hwStored[i], entries[i], i);
        ExpectConverted(swStored[i], entries[i], i);
    }
}

TEST(PaletteTest, HardwarePalettesTakeTheLowestFreeNumber)
{
    Rigs::Hardware rig;
    const auto entries = Entries();
    PaletteHandle first = rig.myTable.CreatePalette(PaletteDesc{entries.data()});
    PaletteHandle second = rig.myTable.CreatePalette(PaletteDesc{entries.data()});
    EXPECT_EQ(rig.myTable.FindPalette(first)->GetNumber(), 1u);
    EXPECT_EQ(rig.myTable.FindPalette(second)->GetNumber(), 2u);
    // Releasing also clears the caller's handle, which is why first is not const. Number 2 is
    // still taken, so the next palette gets the freed 1 and not 3.
    rig.myTable.ReleasePalette(first);
    EXPECT_FALSE(first);
    const PaletteHandle again = rig.myTable.CreatePalette(PaletteDesc{entries.data()});
    EXPECT_EQ(rig.myTable.FindPalette(again)->GetNumber(), 1u);
    // A description without entries is refused with an empty handle.
    EXPECT_FALSE(rig.myTable.CreatePalette(PaletteDesc{nullptr}));
}

TEST(PaletteTest, The16384thHardwarePaletteFails)
{
    Rigs::Hardware rig;
    const auto entries = Entries();
    std::vector<PaletteHandle> palettes;
    // Numbers start at 1, so 16383 palettes use up 1 to 16383 and the next creation fails.
    for (int i = 0; i < 16383; ++i)
        palettes.push_back(rig.myTable.CreatePalette(PaletteDesc{entries.data()}));
    EXPECT_EQ(rig.myTable.FindPalette(palettes.back())->GetNumber(), 16383u);
    EXPECT_FALSE(rig.myTable.CreatePalette(PaletteDesc{entries.data()}));
    // Index 100 holds number 101, since numbering starts at 1. Freeing it in the middle of a full
    // range shows that the gap is found again.
    rig.myTable.ReleasePalette(palettes[100]);
    const PaletteHandle reused = rig.myTable.CreatePalette(PaletteDesc{entries.data()});
    EXPECT_EQ(rig.myTable.FindPalette(reused)->GetNumber(), 101u);
}

TEST(PaletteTest, SettingEntriesWritesOnlyThoseInsideThePalette)
{
    const auto original = Entries();
    // Shifted by 7, a replacement entry differs from the original at its target for every start
    // used below. A start of 7 would make the two equal and hide a missing write.
    const auto replacement = Entries(7);
    const struct {
        int32_t myFirst, myCount;
        // The range excludes its end. Starting at -3 with five entries skips the first three, so
        // indices 0 and 1 receive replacements 3 and 4. Rows with equal bounds write nothing.
        int myChangedFrom, myChangedTo; // replacement entries myFirst.. land at these indices
    } cases[] = {
        {250, 10, 250, 256}, // entries past 255 are ignored
        {0, 256, 0, 256},    {-3, 5, 0, 2}, {10, 0, 0, 0}, {300, 4, 0, 0}, {5, -1, 0, 0},
    };
    // Each case builds new rigs, so the recorded calls belong to that case alone.
    for (const auto& c : cases) {
        Rigs::Hardware hw;
        const PaletteHandle hwPalette = hw.myTable.CreatePalette(PaletteDesc{original.data()});
        hw.myTable.SetPaletteEntries(hwPalette, c.myFirst, c.myCount, replacement.data());
        const auto& stored = hw.myTables->myPalettes.at(hw.myTable.FindPalette(hwPalette)->GetNumber());
        for (int i = 0; i < 256; ++i) {
            const bool changed = i >= c.myChangedFrom && i < c.myChangedTo;
            ExpectConverted(stored[i], changed ? replacement[i - c.myFirst] : original[i], i);
        }
        // Only a whole palette is loaded without reading the others back first.
        const bool loads = c.myChangedTo > c.myChangedFrom;
        // A partial change on the hardware layer reads the palette back once, so the untouched
        // entries survive the reload. A whole palette or an empty range needs no read.
        EXPECT_EQ(hw.Calls("GetPaletteEntries").size(), loads && c.myCount != 256 ? 1u : 0u) << c.myFirst;

        Rigs::Software sw;
        const PaletteHandle swPalette = sw.myTable.CreatePalette(PaletteDesc{original.data()});
        sw.myTable.SetPaletteEntries(swPalette, c.myFirst, c.myCount, replacement.data());
        const auto sets = sw.Calls("Palette.SetEntries");
        if (!loads) {
            EXPECT_TRUE(sets.empty()) << c.myFirst;
            continue;
        }
        ASSERT_EQ(sets.size(), 1u);
        // The software call receives the clipped range: 250 with ten entries becomes start 250 and
        // count 6.
        EXPECT_THAT(sets[0], ::testing::EndsWith(" 0 " + std::to_string(c.myChangedFrom) + " " +
                                                 std::to_string(c.myChangedTo - c.myChangedFrom)));
        // The rig holds a single palette, so the last key in the map is its id.
        const uint32_t id = sw.myTables->myPalettes.rbegin()->first;
        for (int i = 0; i < 256; ++i) {
            const bool changed = i >= c.myChangedFrom && i < c.myChangedTo;
            ExpectConverted(sw.myTables->myPalettes.at(id)[i], changed ? replacement[i - c.myFirst] : original[i], i);
        }
    }
}

} // namespace
