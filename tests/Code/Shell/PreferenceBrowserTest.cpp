// The preference browser over a loader of its own: selection wraps, values step, the line.
#include "tests/Code/Shell/ShellFixture.h"

#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Preferences/Preferences.h"
#include "Code/Shell/PreferenceBrowser.h"
#include "Code/Shell/Simulation.h"
#include "Platform/Win32/WinKeyboard.h"
#include "tests/Support/TestSupport.h"

namespace {

namespace Win32 = Platform::Win32;
using ShellFixture::Options;

class PreferenceBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        myRegistry.RegisterBlock("test", "Alpha");
        RegisterBool(myRegistry, false);
        RegisterInt(myRegistry, 0);
        myRegistry.RegisterBlock("test", "Beta");
        RegisterInt(myRegistry, 0);
        myFolder.Write("Browse.txt", "PREFERENCES Alpha\nbool FLAG is yes\nint COUNT is 3\n\n"
                                     "PREFERENCES Beta\nint LIMIT is -2\n");
        const Support::CurrentDir current(myFolder.Path());
        myLoader.LoadFile("Browse");
        myOptions.SetFrameRate(60);
        TheSimulation().StartFrameClock();
    }

    // One tick with key held (0 for none), the gate open.
    std::string Press(const uint8_t key, const bool valueKeys, const bool selectionKeys)
    {
        std::fill(KeyboardState::GetTable(), KeyboardState::GetTable() + KeyboardState::KEY_COUNT, 0);
        if (key != 0)
            KeyboardState::GetTable()[key] = 0x80;
        KeyboardState::GateStamp() = -1.0;
        return myBrowser.Tick(myLoader, valueKeys, selectionKeys, false);
    }

    Options myOptions;
    Support::TempDir myFolder;
    Preferences myRegistry;
    PreferenceLoader myLoader{myRegistry};
    PreferenceBrowser myBrowser;
};

TEST_F(PreferenceBrowserTest, WalksBlocksAndOptionsAndStepsValues)
{
    const struct {
        uint8_t myKey;
        bool myValueKeys;
        bool mySelectionKeys;
        const char* myText;
    } ticks[] = {
        {0, false, false, "Alpha / FLAG: 1"},
        {Win32::VK_DELETE, false, true, "Alpha / FLAG: 1"}, // selection needs the value keys too
        {Win32::VK_NEXT, false, true, "Alpha / FLAG: 1"},   // and so do the values
        {Win32::VK_NEXT, true, false, "Alpha / FLAG: 0"},   // a bool toggles
        {Win32::VK_DELETE, true, false, "Alpha / FLAG: 0"}, // no selection without the display
        {Win32::VK_END, true, true, "Alpha / COUNT: 3"},
        {Win32::VK_NEXT, true, true, "Alpha / COUNT: 4"},
        {Win32::VK_PRIOR, true, true, "Alpha / COUNT: 3"},
        {Win32::VK_END, true, true, "Alpha / FLAG: 0"},  // wraps to the first option
        {Win32::VK_HOME, true, true, "Alpha / COUNT: 3"}, // and back to the last
        {Win32::VK_DELETE, true, true, "Beta / LIMIT: -2"}, // option 1 wraps within the one of Beta
        {Win32::VK_DELETE, true, true, "Alpha / FLAG: 0"},  // wraps to the first block
        {Win32::VK_INSERT, true, true, "Beta / LIMIT: -2"}, // and back to the last
    };
    for (const auto& tick : ticks)
        EXPECT_EQ(Press(tick.myKey, tick.myValueKeys, tick.mySelectionKeys), tick.myText) << int{tick.myKey};
}

TEST(PreferenceBrowser, SaysNothingWhenNothingWasRead)
{
    Preferences registry;
    const PreferenceLoader loader(registry);
    PreferenceBrowser browser;
    EXPECT_EQ(browser.Tick(loader, true, true, false), "");
}

} // namespace
