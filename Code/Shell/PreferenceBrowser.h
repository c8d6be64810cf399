// The debug browser over the preferences the loader read: keys walk its blocks and options and
// step the current value; one line describes the current option.
#pragma once
#include <string>

class Option;
class PreferenceLoader;

// Main thread only. Every key is read gated (IsKeyPressed).
class PreferenceBrowser {
public:
    // One tick. With selectionKeys (and valueKeys), Insert and Delete select the previous and
    // next block, Home and End the previous and next option of the block, wrapping at both
    // ends; with valueKeys, Page Up and Page Down step the option down and up (ten steps with
    // bigStep). Returns "block / option: value", empty when the loader read no option.
    std::string Tick(const PreferenceLoader& loader, bool valueKeys, bool selectionKeys, bool bigStep);

    int GetBlock() const { return myBlock; }
    int GetOption() const { return myOption; }

private:
    int myBlock = 0;
    int myOption = 0;
};

// A bool as 0 or 1, an int in decimal, a float in the default stream format, a text as it is.
std::string DescribeValue(const Option& option);
