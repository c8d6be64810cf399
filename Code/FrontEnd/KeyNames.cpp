// The key names and the key-code table of the key page.
#include "Code/FrontEnd/KeyNames.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct NamedKey {
    int32_t myCode;
    const char* myName;
};

constexpr NamedKey NAMES[] = {
    { 8, "Backspace" }, { 9, "Tab" }, { 13, "Enter" }, { 16, "Shift" }, { 17, "Ctrl" }, { 18, "Alt" },
    { 20, "Caps Lock" }, { 32, "Space" }, { 33, "Page Up" }, { 34, "Page Down" }, { 35, "End" }, { 36, "Home" },
    { 37, "Left Arrow" }, { 38, "Up Arrow" }, { 39, "Right Arrow" }, { 40, "Down Arrow" }, { 45, "Insert" },
    { 46, "Delete" }, { 106, "Num *" }, { 107, "Num +" }, { 109, "Num -" }, { 110, "Num ." }, { 111, "Num /" },
    { 144, "Num Lock" }, { 186, ";" }, { 187, "+" }, { 188, "," }, { 189, "-" }, { 190, "." }, { 191, "/" },
    { 192, "`" }, { 219, "[" }, { 220, "\\" }, { 221, "]" }, { 222, "'" }, { KeyNames::UNBOUND, "??" },
};
// The number pad's digits and the function keys run in blocks.
constexpr int32_t NUM_0 = 96;
constexpr int32_t NUM_9 = 105;
constexpr int32_t F1 = 112;
constexpr int32_t F15 = 126;

// A run of key codes from myFirst on that become the virtual keys from myVirtual on, or all
// UNBOUND when myVirtual is.
struct CodeRun {
    int32_t myFirst;
    int32_t myLast;
    int32_t myVirtual;
};

constexpr int32_t NO = KeyNames::UNBOUND;

constexpr CodeRun RUNS[] = {
    { 1, 1, NO },          // Escape
    { 2, 10, 49 },         // 1 to 9
    { 11, 11, 48 },        // 0
    { 12, 12, 189 },       // minus
    { 13, 13, 187 },       // equals
    { 14, 14, 8 },         // Backspace
    { 15, 15, 9 },         // Tab
    { 26, 26, 219 },       // left bracket
    { 27, 27, 221 },       // right bracket
    { 28, 28, 13 },        // Enter
    { 29, 29, 17 },        // left Ctrl
    { 39, 39, 186 },       // semicolon
    { 40, 40, 222 },       // apostrophe
    { 41, 41, 192 },       // grave
    { 42, 42, 16 },        // left Shift
    { 43, 43, 220 },       // backslash
    { 51, 51, 188 },       // comma
    { 52, 52, 190 },       // period
    { 53, 53, 191 },       // slash
    { 54, 54, 16 },        // right Shift
    { 55, 55, 106 },       // keypad *
    { 56, 56, 18 },        // left Alt
    { 57, 57, 32 },        // Space
    { 58, 58, 20 },        // Caps Lock
    { 59, 68, 112 },       // F1 to F10
    { 69, 70, NO },        // Num Lock, Scroll Lock
    { 71, 73, 103 },       // keypad 7 to 9
    { 74, 74, 109 },       // keypad -
    { 75, 77, 100 },       // keypad 4 to 6
    { 78, 78, 107 },       // keypad +
    { 79, 81, 97 },        // keypad 1 to 3
    { 82, 82, 96 },        // keypad 0
    { 83, 83, 110 },       // keypad .
    { 87, 88, 122 },       // F11, F12
    { 100, 102, 124 },     // F13 to F15
    { 156, 156, NO },      // keypad Enter
    { 157, 157, 17 },      // right Ctrl
    { 181, 181, 111 },     // keypad /
    { 183, 183, NO },      // SysRq
    { 184, 184, 18 },      // right Alt
    { 197, 197, NO },      // Pause
    { 199, 199, 36 },      // Home
    { 200, 200, 38 },      // Up
    { 201, 201, 33 },      // Page Up
    { 203, 203, 37 },      // Left
    { 205, 205, 39 },      // Right
    { 207, 207, 35 },      // End
    { 208, 208, 40 },      // Down
    { 209, 209, 34 },      // Page Down
    { 210, 210, 45 },      // Insert
    { 211, 211, 46 },      // Delete
    { 219, 221, NO },      // the Windows keys and the Applications key
};

// The letter rows, each key code in turn from the row's first.
struct LetterRow {
    int32_t myFirst;
    const char* myLetters;
};

constexpr LetterRow LETTERS[] = { { 16, "QWERTYUIOP" }, { 30, "ASDFGHJKL" }, { 44, "ZXCVBNM" } };

} // namespace

namespace KeyNames {

std::string NameOf(const int32_t virtualKey)
{
    if (virtualKey >= NUM_0 && virtualKey <= NUM_9)
        return "Num " + std::to_string(virtualKey - NUM_0);
    if (virtualKey >= F1 && virtualKey <= F15)
        return "F" + std::to_string(virtualKey - F1 + 1);
    const auto named = std::find_if(std::begin(NAMES), std::end(NAMES),
        [virtualKey](const NamedKey& key) { return key.myCode == virtualKey; });
    return named != std::end(NAMES) ? named->myName : std::string();
}

int32_t VirtualKeyOf(const int32_t scanCode)
{
    if (scanCode == UNBOUND)
        return UNBOUND;
    for (const LetterRow& row : LETTERS) {
        const std::string letters = row.myLetters;
        if (scanCode >= row.myFirst && scanCode < row.myFirst + static_cast<int32_t>(letters.size()))
            return static_cast<unsigned char>(letters[static_cast<size_t>(scanCode - row.myFirst)]);
    }
    for (const CodeRun& run : RUNS)
        if (scanCode >= run.myFirst && scanCode <= run.myLast)
            return run.myVirtual == NO ? NO : run.myVirtual + (scanCode - run.myFirst);
    return scanCode;
}

} // namespace KeyNames
