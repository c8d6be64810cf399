// The setup file: its defaults, its keys, and the error of an unknown key.
#include "Code/Preferences/SetupInfo.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
// Runs short texts through the setup parser, from memory or from a file in a temporary folder, and
// compares the fields or the message of the exception. Each text goes into a fresh SetupInfo, so a
// key it leaves out keeps its default. ErrorOf gives an empty string when the text parses without
// an exception.
SetupInfo Parsed(const std::string& text)
{
    Support::MemoryFile file(text);
    Os::Parser parser(file, "t");
    SetupInfo setup;
    setup.Parse(parser);
    return setup;
}

std::string ErrorOf(const std::string& text)
{
    try {
        Parsed(text);
    } catch (const Exception& error) {
        return error.GetMessage();
    }
    return std::string();
}
} // namespace

TEST(SetupInfo, WithoutTheFileTheDefaultsStand)
{
    // The new folder is empty, so the relative path of the setup file leads nowhere.
    Support::TempDir folder;
    const Support::CurrentDir current(folder.Path());
    SetupInfo setup;
    EXPECT_FALSE(setup.ReadFile());
    EXPECT_EQ(setup.GetWidth(), 640u);
    EXPECT_EQ(setup.GetHeight(), 480u);
    EXPECT_EQ(setup.GetDepth(), 16u);
    EXPECT_TRUE(setup.IsHardware());
    EXPECT_FALSE(setup.IsWindowed());
    EXPECT_EQ(setup.GetLanguage(), 0u);
}

TEST(SetupInfo, ReadsEachKeyWithoutRegardToCase)
{
    const SetupInfo windowed = Parsed("{ Windowed true }");
    EXPECT_TRUE(windowed.IsWindowed());
    EXPECT_EQ(windowed.GetWidth(), 640u);
    EXPECT_EQ(windowed.GetDepth(), 16u);
    EXPECT_TRUE(windowed.IsHardware());

    // Depth comes twice and the later 24 replaces 32. The text after the slashes is skipped as a
    // comment, and 0 is taken as false.
    const SetupInfo all = Parsed("{\r\n\tresolution 800 600\r\n\tDEPTH 32 // bits\r\n\tHardware 0\r\n"
                                 "\tLanguage 2\r\n\tDepth 24\r\n}\r\n");
    EXPECT_EQ(all.GetWidth(), 800u);
    EXPECT_EQ(all.GetHeight(), 600u);
    EXPECT_EQ(all.GetDepth(), 24u);
    EXPECT_FALSE(all.IsHardware());
    EXPECT_FALSE(all.IsWindowed());
    EXPECT_EQ(all.GetLanguage(), 2u);
}

TEST(SetupInfo, AnUnknownKeyNamesTheFileLineAndColumn)
{
    Support::TempDir folder;
    folder.Write("Config/SetupInfo.txt", "{\n\tDepth 32\nSpeed 5\n}\n");
    const Support::CurrentDir current(folder.Path());
    SetupInfo setup;
    try {
        setup.ReadFile();
        FAIL() << "no exception";
    } catch (const Exception& error) {
        // Lines count from 0, so 2 is the third line. The column is where reading stopped: "Speed"
        // fills columns 0 to 4 and the space after it is read too, which gives 6.
        EXPECT_EQ(error.GetMessage(), "Error parsing 'Config/SetupInfo.txt' (line: 2 col: 6): Unrecognised token in SetupInfo block");
    }
    // Values are stored as they are read, so the depth before the bad key stays after the
    // exception.
    EXPECT_EQ(setup.GetDepth(), 32u);
}

TEST(SetupInfo, ReportsBadValuesAndBlocks)
{
    // A quoted word is not taken as a key. Its closing quote is at column 8 and nothing beyond it
    // is read, hence 9.
    EXPECT_EQ(ErrorOf("{ \"Depth\" 32 }"), "Error parsing 't' (line: 0 col: 9): Unrecognised token in SetupInfo block");
    EXPECT_EQ(ErrorOf("{ Depth deep }"), "Error parsing 't' (line: 0 col: 13): Expected a uint value");
    EXPECT_EQ(ErrorOf("{ Windowed yes }"), "Error parsing 't' (line: 0 col: 15): Unexpected token 'yes'.");
    // Resolution needs two numbers, so the brace at column 17 is read as the missing height.
    EXPECT_EQ(ErrorOf("{ Resolution 800 }"), "Error parsing 't' (line: 0 col: 18): Expected a uint value");
    EXPECT_EQ(ErrorOf("{ Depth 32"), "Error parsing 't' (line: 0 col: 10): Unexpected end-of-file");
    EXPECT_EQ(ErrorOf("Depth 32"), "Error parsing 't' (line: 0 col: 6): Expected '{'");
}
