// The keyboard tables: scan codes, SDL scancodes and virtual keys, and the US layout's characters.
#include "Platform/Win32/WinKeyboard.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Win32;

// One key under its three numberings. A scan code of 0x80 or more is an extended key: 0xC8 is the
// up arrow, 0x48 with the extended mark.
struct KeyRow {
    uint32_t myScanCode;
    SDL_Scancode mySdl;
    uint32_t myVirtualKey;     // left and right alike
    // Differs from the plain key for Shift and Control; the other rows give the same value twice.
    uint32_t mySidedVirtualKey;
};

class WinKeyTableTest : public ::testing::TestWithParam<KeyRow> {};

// Scan code and SDL scancode must translate both ways, so a row added to one table and not to its
// inverse fails here.
TEST_P(WinKeyTableTest, EveryTranslationAgrees)
{
    const KeyRow& row = GetParam();
    EXPECT_EQ(SdlScancodeOfScanCode(row.myScanCode), row.mySdl);
    EXPECT_EQ(ScanCodeOfSdlScancode(row.mySdl), row.myScanCode);
    EXPECT_EQ(VirtualKeyOfSdlScancode(row.mySdl), row.mySidedVirtualKey);
    const HKL layout = GetKeyboardLayout(0);
    EXPECT_EQ(MapVirtualKeyExA(row.myScanCode, MAPVK_VSC_TO_VK, layout), row.myVirtualKey);
    EXPECT_EQ(MapVirtualKeyExA(row.myScanCode, MAPVK_VSC_TO_VK_EX, layout), row.mySidedVirtualKey);
    // Extended keys may also arrive in the 0xE0-prefixed form: 0xC8 becomes 0xE000 | 0x48 =
    // 0xE048, and must give the same virtual key.
    const uint32_t prefixed = row.myScanCode >= 0x80 ? 0xE000u | (row.myScanCode & 0x7Fu) : row.myScanCode;
    EXPECT_EQ(MapVirtualKeyExA(prefixed, MAPVK_VSC_TO_VK, layout), row.myVirtualKey);
}

INSTANTIATE_TEST_SUITE_P(Keys, WinKeyTableTest,
                         ::testing::Values(KeyRow{0x01, SDL_SCANCODE_ESCAPE, VK_ESCAPE, VK_ESCAPE},
                                           KeyRow{0x1C, SDL_SCANCODE_RETURN, VK_RETURN, VK_RETURN},
                                           KeyRow{0x1E, SDL_SCANCODE_A, 'A', 'A'},
                                           KeyRow{0x2A, SDL_SCANCODE_LSHIFT, VK_SHIFT, VK_LSHIFT},
                                           KeyRow{0x36, SDL_SCANCODE_RSHIFT, VK_SHIFT, VK_RSHIFT},
                                           KeyRow{0x39, SDL_SCANCODE_SPACE, VK_SPACE, VK_SPACE},
                                           KeyRow{0x9D, SDL_SCANCODE_RCTRL, VK_CONTROL, 0xA3},
                                           KeyRow{0xC8, SDL_SCANCODE_UP, VK_UP, VK_UP},
                                           KeyRow{0xCB, SDL_SCANCODE_LEFT, VK_LEFT, VK_LEFT},
                                           KeyRow{0xCD, SDL_SCANCODE_RIGHT, VK_RIGHT, VK_RIGHT},
                                           KeyRow{0xD0, SDL_SCANCODE_DOWN, VK_DOWN, VK_DOWN}));

TEST(WinKeyboardTest, UnknownKeysTranslateToNothing)
{
    EXPECT_EQ(SdlScancodeOfScanCode(0x54), SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(ScanCodeOfSdlScancode(SDL_SCANCODE_F13), 0u);
    EXPECT_EQ(VirtualKeyOfSdlScancode(SDL_SCANCODE_F13), 0u);
    // A map type that is not supported answers 0, even for a scan code that is known.
    EXPECT_EQ(MapVirtualKeyExA(0x1E, 7, GetKeyboardLayout(0)), 0u);
    EXPECT_EQ(MapVirtualKeyExA('A', MAPVK_VK_TO_VSC, GetKeyboardLayout(0)), 0x1Eu);
}

TEST(WinKeyboardTest, CharactersFollowShiftAndCapsLock)
{
    uint8_t state[256] = {};
    uint16_t character = 0;
    const HKL layout = GetKeyboardLayout(0);
    // Holds the key states by reference, so the writes to state below change its next answers. The
    // character is cleared first, and a result other than 1 becomes '\0', so an earlier answer
    // cannot leak through.
    const auto ascii = [&](const uint32_t virtualKey) {
        character = 0;
        return ToAsciiEx(virtualKey, 0, state, &character, 0, layout) == 1 ? static_cast<char>(character) : '\0';
    };
    EXPECT_EQ(ascii('A'), 'a');
    EXPECT_EQ(ascii('1'), '1');
    EXPECT_EQ(ascii(0xBD), '-');
    EXPECT_EQ(ascii(VK_SPACE), ' ');
    EXPECT_EQ(ascii(VK_RETURN), '\r');
    EXPECT_EQ(ascii(VK_NUMPAD0 + 7), '7');
    EXPECT_EQ(ascii(VK_UP), '\0');
    // The high bit means held, while a lock key such as Caps Lock counts by its low, toggled bit.
    state[VK_SHIFT] = 0x80;
    EXPECT_EQ(ascii('A'), 'A');
    EXPECT_EQ(ascii('1'), '!');
    EXPECT_EQ(ascii(0xBD), '_');
    state[VK_CAPITAL] = 0x01;
    // Shift and Caps Lock cancel out for letters; digits ignore Caps Lock.
    EXPECT_EQ(ascii('A'), 'a');
    state[VK_SHIFT] = 0;
    EXPECT_EQ(ascii('A'), 'A');
    EXPECT_EQ(ascii('1'), '1');
}

// The first call saves the setting it replaces, and the last puts it back and answers the false
// set just before.
TEST(WinKeyboardTest, TheButtonSwapAnswersThePreviousSetting)
{
    const bool before = SwapMouseButton(true);
    EXPECT_TRUE(SwapMouseButton(false));
    EXPECT_FALSE(SwapMouseButton(before));
}

} // namespace
