// The installation generator run as a program: what it writes, and what it leaves alone.
#include "Code/Game/GameData.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Runs the built generator as a separate process on a temporary folder and checks the files it
// leaves there. Both tests generate once, change the folder by hand, then generate again and
// compare. A changed setup file and save must survive, while preferences and level folders go back
// to what the generator writes.
int Generate(const std::string& folder)
{
    // The macro must expand to a string literal, since it is joined to its neighbours at compile
    // time. The single quotes keep a path with spaces as one argument.
    const std::string command = "'" SORVANTO_INSTALLGEN "' '" + folder + "' >/dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(InstallGenRun, ASecondRunKeepsTheSetupFileAndTheSavesThatWereChanged)
{
    Support::TempDir folder;
    const std::string root = folder.Path().string();
    ASSERT_EQ(Generate(root), 0);
    const char* const owned[] = {"Config/SetupInfo.txt", GameData::SAVE_PATH, GameData::DEFAULT_PATH,
                                 GameData::CHEAT_PATH};
    for (const char* name : owned)
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / name)) << name;
    // Kept from the first run, to compare with the file that the third run writes after the
    // removal.
    const std::string generatedSetup = Support::ReadAll(folder / "Config/SetupInfo.txt");
    EXPECT_NE(generatedSetup.find("Hardware true"), std::string::npos) << generatedSetup;

    // Differs from the generated file in resolution, depth and Hardware, so an overwrite cannot
    // pass unnoticed.
    const std::string setup = "{\n Resolution 640 480\n Depth 16\n Hardware false\n Windowed true\n Language 0\n}\n";
    folder.Write("Config/SetupInfo.txt", setup);
    SavedGame saved;
    GameData::SetDefaults(saved, false);
    // A score and a volume set by hand, to tell this save from a default one.
    saved.myHighScores[1].myScores[0] = 31337;
    saved.myMusicVolume = 0.25f;
    const std::string save = GameData::ToFileBytes(GameData::Encode(saved));
    folder.Write(GameData::SAVE_PATH, save);
    // Must be read before the next line overwrites it, as it is the text the second run has to
    // restore.
    const std::string preferences = Support::ReadAll(folder / "Config/Preferences.txt");
    folder.Write("Config/Preferences.txt", "changed");

    ASSERT_EQ(Generate(root), 0);
    EXPECT_EQ(Support::ReadAll(folder / "Config/SetupInfo.txt"), setup);
    EXPECT_EQ(Support::ReadAll(folder / GameData::SAVE_PATH), save);
    // The installation's own data is the generator's: written again whole.
    EXPECT_EQ(Support::ReadAll(folder / "Config/Preferences.txt"), preferences);

    // What is gone is written again.
    std::filesystem::remove(folder / "Config/SetupInfo.txt");
    std::filesystem::remove(folder / GameData::SAVE_PATH);
    ASSERT_EQ(Generate(root), 0);
    EXPECT_EQ(Support::ReadAll(folder / "Config/SetupInfo.txt"), generatedSetup);
    SavedGame defaults;
    GameData::SetDefaults(defaults, false);
    EXPECT_EQ(Support::ReadAll(folder / GameData::SAVE_PATH), GameData::Encode(defaults));
}

TEST(InstallGenRun, ALevelFolderHoldsOnlyWhatTheGeneratorWritesNow)
{
    Support::TempDir folder;
    ASSERT_EQ(Generate(folder.Path().string()), 0);
    const std::filesystem::path level = folder / "assets/Levels/Castle/Level1";
    ASSERT_TRUE(std::filesystem::is_regular_file(level / "LevelPrefs.txt"));
    // Neither name comes from the generator, so the second run must remove both.
    folder.Write("assets/Levels/Castle/Level1/Ground_gone.visual", "{ }");
    folder.Write("assets/Levels/Castle/Level1/Ground_gone.png", "stale");
    ASSERT_EQ(Generate(folder.Path().string()), 0);
    EXPECT_FALSE(std::filesystem::exists(level / "Ground_gone.visual"));
    EXPECT_FALSE(std::filesystem::exists(level / "Ground_gone.png"));
    // Shows that the folder was filled again and not just emptied.
    EXPECT_TRUE(std::filesystem::is_regular_file(level / "LevelPrefs.txt"));
}

} // namespace
