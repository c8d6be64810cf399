// The default installation's Config files against the registry: every registration has its
// line, the files load without a box, and the setup file reads as shipped.
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Preferences/SetupInfo.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Support/TestSupport.h"
#include "tools/InstallGen/ConfigFiles.h"
#include "tools/InstallGen/PreferenceTableCheck.h"

#include <gtest/gtest.h>

// Compares what is registered in the process-wide registry with the generator's table, then tries
// the comparison itself on small local registries, and last loads the generated files through the
// real loader and parser. The comparison gives its findings as text, one line for each block at
// odds, so an empty string means agreement.
TEST(PreferenceTable, ShipsALineForEveryRegistration)
{
    // Without this block, a registry with nothing in it could agree with the table for want of
    // anything to compare.
    ASSERT_GE(Preferences::Instance().FindBlock("Option"), 0);
    EXPECT_EQ(InstallGen::PreferenceTableMismatches(Preferences::Instance()), "");
}

TEST(PreferenceTable, TheCheckFindsMissingLinesAndBlocks)
{
    Preferences registry;
    registry.RegisterBlock("Option.cpp", "Option");
    RegisterFloat(registry, 0);
    EXPECT_EQ(InstallGen::PreferenceTableMismatches(registry), "");

    // A second float in the same block makes 2 registrations against the table's 1, so the count
    // alone breaks the match.
    RegisterFloat(registry, 0);
    EXPECT_EQ(InstallGen::PreferenceTableMismatches(registry), "block \"Option\": 2 registrations, 1 from the table, or their types differ\n");

    Preferences other;
    other.RegisterBlock("Option.cpp", "Option");
    // The count agrees here, 1 against 1. The type is what differs, an int where the table has a
    // float.
    RegisterInt(other, 0);
    other.RegisterBlock("New.cpp", "Brand New");
    RegisterVector(other);
    EXPECT_EQ(InstallGen::PreferenceTableMismatches(other),
        "block \"Option\": 1 registrations, 1 from the table, or their types differ\n"
        "block \"Brand New\" (New.cpp) has no entry in the table\n");
}

TEST(PreferenceTable, TheGeneratedFilesBindEveryRegistration)
{
    Support::TempDir folder;
    for (const InstallGen::PreferenceFile file : InstallGen::ALL_PREFERENCE_FILES)
        folder.Write(InstallGen::PreferenceFileName(file) + ".txt", InstallGen::PreferenceFileText(file));
    // LoadAll takes no path, so the folder with the files has to be the current one before it
    // runs.
    const Support::CurrentDir current(folder.Path());

    Preferences& registry = Preferences::Instance();
    Option* const step = registry.Get(registry.FindBlock("Option"));
    // The registry outlives this test, so the step is kept and put back at the end. The checks in
    // between are EXPECT, which carry on after a failure and so still reach that line.
    const float oldStep = step->GetFloat();
    PreferenceLoader loader(registry);
    Support::BoxCapture boxes;
    loader.LoadAll();
    // The message is built only when the check fails, so the first box is not read from an empty
    // list.
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].myText;
    EXPECT_EQ(step->GetFloat(), 0.1f);
    EXPECT_EQ(step->GetDisplayName(), "Increment step");
    step->SetFloat(oldStep);
}

TEST(PreferenceTable, TheSetupFileReadsAsShipped)
{
    Support::MemoryFile file;
    InstallGen::WriteSetupFile(file);
    EXPECT_EQ(file.Text(), "{\r\n\tResolution 800 600\r\n\tDepth 32\r\n\tHardware true\r\n\tWindowed true\r\n\tLanguage 0\r\n}\r\n");
    Support::MemoryFile input(file.Text());
    Os::Parser parser(input, "Config/SetupInfo.txt");
    SetupInfo setup;
    setup.Parse(parser);
    // Size, depth and windowed differ from a fresh SetupInfo's 640, 480, 16 and false, so these
    // values must have come from the text.
    EXPECT_EQ(setup.GetWidth(), 800u);
    EXPECT_EQ(setup.GetHeight(), 600u);
    EXPECT_EQ(setup.GetDepth(), 32u);
    EXPECT_TRUE(setup.IsHardware());
    EXPECT_TRUE(setup.IsWindowed());
    EXPECT_EQ(setup.GetLanguage(), 0u);
}
