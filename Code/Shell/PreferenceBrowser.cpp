// The preference browser's selection, steps and text.
#include "Code/Shell/PreferenceBrowser.h"

#include <sstream>
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Shell/KeyboardState.h"
#include "Platform/Win32/WinKeyboard.h"

namespace {

namespace Win32 = Platform::Win32;

// Moves index by the keys' verdicts within count, wrapping at both ends.
void Step(int& index, const int count, const uint8_t previous, const uint8_t next)
{
    // Both keys share the gate: when both are held, the previous key moves the stamp and the next
    // key then normally fails in the same call.
    if (IsKeyPressed(previous, true))
        --index;
    if (IsKeyPressed(next, true))
        ++index;
    // With a count of 3, index 2 steps on to 3 and wraps to 0, and index 0 steps back to -1 and
    // wraps to 2. A count of 0 gives 0.
    if (index >= count)
        index = 0;
    if (index < 0)
        index = count > 0 ? count - 1 : 0;
}

} // namespace

std::string DescribeValue(const Option& option)
{
    std::ostringstream text;
    switch (option.GetType()) {
    case Option::BOOL:
        text << (option.GetBool() ? 1 : 0);
        break;
    case Option::INT:
        text << option.GetInt();
        break;
    case Option::FLOAT:
        text << option.GetFloat();
        break;
    default:
        text << option.GetString();
        break;
    }
    return text.str();
}

std::string PreferenceBrowser::Tick(const PreferenceLoader& loader, const bool valueKeys, const bool selectionKeys,
                                    const bool bigStep)
{
    const bool selecting = valueKeys && selectionKeys;
    if (selecting)
        Step(myBlock, loader.GetBlockCount(), Win32::VK_INSERT, Win32::VK_DELETE);
    // Looked up after the block step, so that the option step below counts the options of the
    // newly selected block.
    const PreferenceLoader::BlockEntry* const block = loader.GetBlock(myBlock);
    if (block == nullptr)
        return std::string();
    // The range check in Step runs even when no key is pressed, so while selecting, an index past
    // the end of a shorter block is set to 0 here.
    if (selecting)
        Step(myOption, static_cast<int>(block->myIndices.size()), Win32::VK_HOME, Win32::VK_END);
    if (block->myIndices.empty())
        return block->myName + " / : ";
    // The option index is kept across blocks; one past a shorter block's end shows its first.
    const int shown = myOption < static_cast<int>(block->myIndices.size()) ? myOption : 0;
    Option* const option = loader.GetOption(block->myIndices[static_cast<size_t>(shown)]);
    if (option == nullptr)
        return std::string();
    if (valueKeys) {
        if (IsKeyPressed(Win32::VK_PRIOR, true))
            option->Decrement(bigStep);
        if (IsKeyPressed(Win32::VK_NEXT, true))
            option->Increment(bigStep);
    }
    // The text is built after the value keys have acted, so it shows the stepped value in the same
    // tick.
    return block->myName + " / " + option->GetRawName() + ": " + DescribeValue(*option);
}
