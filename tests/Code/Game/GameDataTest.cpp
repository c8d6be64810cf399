// The save file: the record's layout, the line-feed encoding, refused files and atomic saves.
#include "Code/Game/GameData.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks the save file from single bytes up to whole saves and loads. Bytes and Defaults build the
// expected data, the offsets name places in the 709-byte record, and Changed plants one bad value
// in an otherwise valid record. The path under test runs from a SavedGame through Encode to the
// record and through ToFileBytes to the file, and Load takes it back. SavedGame values are
// compared through Encode, so two are equal when their records are. Tests that touch the disk work
// in a temporary folder of their own.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

// Gives the defaults as a value, so tests can change one field of a fresh copy or encode it
// directly as the expected record.
SavedGame Defaults(const bool allUnlocked)
{
    SavedGame fields;
    GameData::SetDefaults(fields, allUnlocked);
    return fields;
}

// Offsets in the record.
constexpr size_t DIFFICULTY = 80;
constexpr size_t SFX_VOLUME = 82;
constexpr size_t MUSIC_VOLUME = 86;
constexpr size_t TABLES = 94;
// A table is 100 bytes: seven names of 10 bytes, 2 bytes of padding, then seven scores of 4 bytes.
// The first score is therefore at 94 + 72 = 166, and six tables end at 94 + 600 = 694, where the
// progress starts.
constexpr size_t FIRST_SCORE = TABLES + 72;
constexpr size_t PROGRESS = 694;
// Three progress values of 4 bytes come first, 694 + 12 = 706, and three unlock bytes then end the
// record at 709.
constexpr size_t UNLOCKS = 706;

TEST(GameData, TheDefaultRecordIsLaidOutFieldByField)
{
    const std::string record = GameData::Encode(Defaults(false));
    ASSERT_EQ(record.size(), 709u);
    // Numbers are stored with the low byte first, so 10,000 (0x2710) reads 10 27 00 00. TABLES +
    // 60 is the seventh name, TABLES + 96 the seventh score and TABLES + 500 the first name of the
    // sixth table.
    const struct {
        size_t myOffset;
        std::string myBytes;
    } cases[] = {
        {0, Bytes({38, 0, 0, 0, 40, 0, 0, 0, 37, 0, 0, 0, 39, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {20, Bytes({87, 0, 0, 0, 83, 0, 0, 0, 65, 0, 0, 0, 68, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {40, Bytes({73, 0, 0, 0, 75, 0, 0, 0, 74, 0, 0, 0, 76, 0, 0, 0})},
        {60, Bytes({84, 0, 0, 0, 71, 0, 0, 0, 70, 0, 0, 0, 72, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {DIFFICULTY, Bytes({1, 0})},
        // 0.5f is 0x3F000000.
        {SFX_VOLUME, Bytes({0, 0, 0, 0x3F, 0, 0, 0, 0x3F})},
        {90, Bytes({0, 0, 0, 0})},
        {TABLES, std::string("Ketlo\0\0\0\0\0Dravo\0", 16)},
        {TABLES + 60, std::string("Tamsel\0\0\0\0\0\0", 12)},
        // 10,000 first, 4,000 last.
        {FIRST_SCORE, Bytes({0x10, 0x27, 0, 0, 0x28, 0x23, 0, 0})},
        {TABLES + 96, Bytes({0xA0, 0x0F, 0, 0})},
        {TABLES + 500, std::string("Ketlo", 5)},
        {PROGRESS, std::string(15, '\0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(record.substr(c.myOffset, c.myBytes.size()), c.myBytes) << c.myOffset;
    // No byte of the default record is a line feed, so the file's encoding adds nothing and both
    // forms are equal.
    EXPECT_EQ(GameData::ToFileBytes(record), record);
}

TEST(GameData, TheAllUnlockedRecordDiffersOnlyInProgressAndUnlocks)
{
    const std::string plain = GameData::Encode(Defaults(false));
    const std::string cheat = GameData::Encode(Defaults(true));
    // Everything before the progress must match byte for byte, so a change to a default key,
    // volume or score has to reach both variants.
    EXPECT_EQ(cheat.substr(0, PROGRESS), plain.substr(0, PROGRESS));
    EXPECT_EQ(cheat.substr(PROGRESS), Bytes({24, 0, 0, 0, 24, 0, 0, 0, 24, 0, 0, 0, 1, 1, 1}));
}

TEST(GameData, WriteDefaultsKeepsTheValuesAndWritesTheirFile)
{
    Support::TempDir folder;
    std::filesystem::create_directories(folder.Path() / "assets/Save");
    const struct {
        bool myAllUnlocked;
        const char* myFile;
    } cases[] = {{false, "assets/Save/Default gamedata.dat"}, {true, "assets/Save/Cheat gamedata.dat"}};
    for (const auto& c : cases) {
        SavedGame fields;
        ASSERT_TRUE(GameData::WriteDefaults(fields, c.myAllUnlocked, folder.Path().string()));
        EXPECT_EQ(GameData::Encode(fields), GameData::Encode(Defaults(c.myAllUnlocked)));
        // The file can be compared with the plain record because neither variant holds a line feed
        // that the encoding would lengthen.
        EXPECT_EQ(Support::ReadAll(folder / c.myFile), GameData::Encode(fields)) << c.myFile;
    }
}

TEST(GameData, LineFeedsAreStoredAfterACarriageReturnAndReadBack)
{
    // The score's bytes are chosen for the encoding. 2570 is 0x0A0A, two line feeds, so two bytes
    // are added and the file has 711. 2573 is 0x0A0D, stored as 0D 0A; it gains one more 0D and
    // must not be mistaken for an encoded line feed. The rows with 0x1A check that this byte
    // neither grows nor ends the reading early.
    const struct {
        int32_t myScore;
        size_t myFileSize;
        // The file's bytes from the score's offset.
        std::string myStored;
    } cases[] = {
        {10, 710, Bytes({0x0D, 0x0A, 0, 0, 0})},
        {2570, 711, Bytes({0x0D, 0x0A, 0x0D, 0x0A, 0, 0})},
        {2573, 710, Bytes({0x0D, 0x0D, 0x0A, 0, 0})},
        {26, 709, Bytes({0x1A, 0, 0, 0})},
        {282, 709, Bytes({0x1A, 0x01, 0, 0})},
        {4890, 709, Bytes({0x1A, 0x13, 0, 0})},
    };
    Support::TempDir folder;
    const std::string path = folder / "gamedata.dat";
    for (const auto& c : cases) {
        SavedGame saved = Defaults(false);
        saved.myHighScores[0].myScores[0] = c.myScore;
        ASSERT_TRUE(GameData::Save(saved, path));
        const std::string file = Support::ReadAll(path);
        EXPECT_EQ(file.size(), c.myFileSize) << c.myScore;
        // The record's offset also holds in the file here, because no byte before the first score
        // is a line feed and nothing has shifted.
        EXPECT_EQ(file.substr(FIRST_SCORE, c.myStored.size()), c.myStored) << c.myScore;
        SavedGame loaded;
        ASSERT_EQ(GameData::Load(loaded, path), GameData::LoadResult::LOADED) << c.myScore;
        EXPECT_EQ(loaded.myHighScores[0].myScores[0], c.myScore);
        EXPECT_EQ(GameData::Encode(loaded), GameData::Encode(saved));
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(GameData, ReadingDropsOnlyACarriageReturnBeforeALineFeed)
{
    // The reverse of the stored form: in 0D 0D 0A only the second 0D goes, which gives back 0D 0A.
    // A 0D at the end, after the line feed or before another byte is data and stays.
    const struct {
        std::string myFile;
        std::string myRecord;
    } cases[] = {
        {Bytes({0x0D, 0x0A}), Bytes({0x0A})},
        {Bytes({0x0D}), Bytes({0x0D})},
        {Bytes({0x0D, 0x0D, 0x0A}), Bytes({0x0D, 0x0A})},
        {Bytes({0x0A, 0x0D}), Bytes({0x0A, 0x0D})},
        {Bytes({0x1A, 0x0D, 0x41}), Bytes({0x1A, 0x0D, 0x41})},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameData::FromFileBytes(c.myFile), c.myRecord);
}

// A valid record with bytes replaced at an offset.
std::string Changed(const size_t offset, const std::string& bytes)
{
    // The replacement has the length of what it replaces, so the record keeps its 709 bytes and a
    // refusal comes from the value, not the size. Encoding it afterwards keeps a planted line feed
    // from being read wrongly.
    std::string record = GameData::Encode(Defaults(false));
    record.replace(offset, bytes.size(), bytes);
    return GameData::ToFileBytes(record);
}

TEST(GameData, AFileThatIsNotExactlyAValidRecordIsRefusedAndKeptAside)
{
    const std::string valid = GameData::Encode(Defaults(false));
    // Each value lies just outside its range or is no number at all. Key 256 is 00 01 00 00,
    // offsets 16 and 76 are the controllers of the first and last player, and 0x7FC00000 is a NaN,
    // which needs a check of its own because every ordered comparison with it is false.
    const struct {
        const char* myWhat;
        std::string myFile;
    } cases[] = {
        {"empty", ""},
        {"one byte short", valid.substr(0, 708)},
        {"one byte long", valid + "x"},
        {"far too long", std::string(GameData::MAX_FILE_BYTES + 1, '\x0A')},
        {"difficulty 3", Changed(DIFFICULTY, Bytes({3, 0}))},
        {"difficulty -1", Changed(DIFFICULTY, Bytes({0xFF, 0xFF}))},
        {"key 256", Changed(0, Bytes({0, 1, 0, 0}))},
        {"key -2", Changed(12, Bytes({0xFE, 0xFF, 0xFF, 0xFF}))},
        {"controller 4", Changed(16, Bytes({4, 0, 0, 0}))},
        {"controller -2", Changed(76, Bytes({0xFE, 0xFF, 0xFF, 0xFF}))},
        {"volume NaN", Changed(SFX_VOLUME, Bytes({0, 0, 0xC0, 0x7F}))},
        {"volume infinite", Changed(MUSIC_VOLUME, Bytes({0, 0, 0x80, 0x7F}))},
        {"volume 1.5", Changed(MUSIC_VOLUME, Bytes({0, 0, 0xC0, 0x3F}))},
        {"volume -0.5", Changed(SFX_VOLUME, Bytes({0, 0, 0, 0xBF}))},
        {"progress 25", Changed(PROGRESS, Bytes({25, 0, 0, 0}))},
        {"progress -1", Changed(PROGRESS + 8, Bytes({0xFF, 0xFF, 0xFF, 0xFF}))},
        {"a name without its nul", Changed(TABLES + 560, "ABCDEFGHIJ")},
    };
    Support::TempDir folder;
    const std::string path = folder / "gamedata.dat";
    for (const auto& c : cases) {
        folder.Write("gamedata.dat", c.myFile);
        // Without this the name from the previous case would be taken and the file would go to
        // ".bad2" instead.
        std::filesystem::remove(path + ".bad");
        // The fields start as the all-unlocked variant, while the changed files come from the
        // plain defaults. A refused load that had already copied some progress or unlocks would
        // show in the comparison below.
        SavedGame fields = Defaults(true);
        Support::BoxCapture boxes;
        testing::internal::CaptureStderr();
        EXPECT_EQ(GameData::Load(fields, path), GameData::LoadResult::SET_ASIDE) << c.myWhat;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(GameData::Encode(fields), GameData::Encode(Defaults(true))) << c.myWhat;
        EXPECT_TRUE(boxes.Boxes().empty()) << c.myWhat;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.myWhat;
        EXPECT_EQ(Support::ReadAll(path + ".bad"), c.myFile) << c.myWhat;
        EXPECT_EQ(errors, "Sorvanto: the save file '" + path + "' could not be read; it is kept as '" + path +
                              ".bad' and the game starts with the default settings.\n")
            << c.myWhat;
    }
}

TEST(GameData, RefusedFilesTakeTheNextFreeAsideNameAndStayWhenNoneIsLeft)
{
    Support::TempDir folder;
    const std::string path = folder / "gamedata.dat";
    folder.Write("gamedata.dat.bad", "older");
    folder.Write("gamedata.dat", "refused");
    SavedGame fields;
    testing::internal::CaptureStderr();
    EXPECT_EQ(GameData::Load(fields, path), GameData::LoadResult::SET_ASIDE);
    testing::internal::GetCapturedStderr();
    // A file set aside earlier is kept: the new one takes ".bad2" instead of replacing it.
    EXPECT_EQ(Support::ReadAll(path + ".bad"), "older");
    EXPECT_EQ(Support::ReadAll(path + ".bad2"), "refused");

    // With ".bad" and ".bad2" already there, this fills all nine names. The refused file then has
    // nowhere to go, and Load answers REFUSED and leaves it in place.
    for (int number = 3; number <= 9; ++number)
        folder.Write("gamedata.dat.bad" + std::to_string(number), "older");
    folder.Write("gamedata.dat", "refused again");
    testing::internal::CaptureStderr();
    EXPECT_EQ(GameData::Load(fields, path), GameData::LoadResult::REFUSED);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Support::ReadAll(path), "refused again");
    EXPECT_NE(errors.find("it is left as it is"), std::string::npos) << errors;
}

TEST(GameData, AReadOnlySaveFileIsNotReplaced)
{
    Support::TempDir folder;
    const std::string path = folder / "gamedata.dat";
    const std::string kept = GameData::Encode(Defaults(false));
    folder.Write("gamedata.dat", kept);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    testing::internal::CaptureStderr();
    // The all-unlocked record differs from the one on disk, so a save that went through would show
    // in the file's bytes.
    EXPECT_FALSE(GameData::Save(Defaults(true), path));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "Sorvanto: '" + path + "' is read-only, so the changes are not saved.\n");
    EXPECT_EQ(Support::ReadAll(path), kept);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(GameData, ValuesAtTheEdgesOfTheirRangesAreTakenIn)
{
    // The counterpart of the refused values: the last ones still accepted on each side. Padding
    // and unlock bytes have no range; their 0D bytes are not followed by a line feed, so reading
    // keeps them.
    const struct {
        const char* myWhat;
        size_t myOffset;
        std::string myBytes;
    } cases[] = {
        {"key -1", 0, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"key 255", 4, Bytes({0xFF, 0, 0, 0})},
        {"controller 3", 16, Bytes({3, 0, 0, 0})},
        {"difficulty 0", DIFFICULTY, Bytes({0, 0})},
        {"difficulty 2", DIFFICULTY, Bytes({2, 0})},
        {"volume 0", SFX_VOLUME, Bytes({0, 0, 0, 0})},
        {"volume 1", MUSIC_VOLUME, Bytes({0, 0, 0x80, 0x3F})},
        {"progress 24", PROGRESS, Bytes({24, 0, 0, 0})},
        {"a nine-letter name", TABLES, std::string("ABCDEFGHI\0", 10)},
        {"padding and unlocks as they come", TABLES + 70, Bytes({0x7E, 0x0D})},
        {"unlock bytes", UNLOCKS, Bytes({7, 0x0D, 0xFF})},
    };
    Support::TempDir folder;
    const std::string path = folder / "gamedata.dat";
    for (const auto& c : cases) {
        std::string record = GameData::Encode(Defaults(false));
        record.replace(c.myOffset, c.myBytes.size(), c.myBytes);
        folder.Write("gamedata.dat", GameData::ToFileBytes(record));
        SavedGame fields;
        Support::BoxCapture boxes;
        EXPECT_EQ(GameData::Load(fields, path), GameData::LoadResult::LOADED) << c.myWhat;
        // The whole record must come back, padding included, so a load followed by a save changes
        // no byte.
        EXPECT_EQ(GameData::Encode(fields), record) << c.myWhat;
        EXPECT_TRUE(boxes.Boxes().empty()) << c.myWhat;
    }
}

TEST(GameData, AMissingFileShowsCantOpenAndChangesNothing)
{
    Support::TempDir folder;
    const std::string path = folder / "gamedata.dat";
    SavedGame fields = Defaults(true);
    Support::BoxCapture boxes;
    // Only an absent file opens a box. A refused one is reported on stderr alone, as the tests
    // above check.
    EXPECT_EQ(GameData::Load(fields, path), GameData::LoadResult::MISSING);
    EXPECT_EQ(GameData::Encode(fields), GameData::Encode(Defaults(true)));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].myText, "Can't open\n" + path);
}

TEST(GameData, ASaveThatCannotBeWrittenSaysSoOnStderrOnly)
{
    Support::TempDir folder;
    // The folder "missing" is not created, so the temporary file beside the target cannot be
    // created either.
    const std::string path = folder / "missing/gamedata.dat";
    Support::BoxCapture boxes;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(GameData::Save(Defaults(false), path));
    const std::string errors = testing::internal::GetCapturedStderr();
    // rfind at position 0 tests only the beginning, since the reason that follows the message
    // comes from the system.
    EXPECT_EQ(errors.rfind("Could not save '" + path + ".tmp': create failed", 0), 0u) << errors;
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(GameData, ASaveKilledWhileWritingLeavesTheOldFileWhole)
{
    Support::TempDir folder;
    const std::string path = folder / "gamedata.dat";
    SavedGame old = Defaults(false);
    // A score the defaults do not have, so a load that fell back to defaults cannot pass for the
    // old file.
    old.myHighScores[2].myScores[0] = 123456;
    ASSERT_TRUE(GameData::Save(old, path));
    const std::string before = Support::ReadAll(path);

    // The save runs in a child process, so the file size limit and the signal end that process and
    // not the test.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past 100 bytes raises SIGXFSZ, whose default action ends the process there.
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        // A child inherits ignored signals. If SIGXFSZ were ignored, the write would only fail
        // with an error and the process would live on.
        signal(SIGXFSZ, SIG_DFL);
        GameData::Save(Defaults(true), path);
        // Reached only if the save was not cut short. _exit skips the exit handlers copied from
        // the test process, and the normal exit then fails the WIFSIGNALED check.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    // The 100 bytes that were written went to the temporary file; the target is replaced only once
    // a save is complete.
    EXPECT_EQ(Support::ReadAll(path), before);
    SavedGame loaded;
    ASSERT_EQ(GameData::Load(loaded, path), GameData::LoadResult::LOADED);
    EXPECT_EQ(loaded.myHighScores[2].myScores[0], 123456);
    // The next save replaces the file and whatever the killed one left.
    ASSERT_TRUE(GameData::Save(Defaults(true), path));
    EXPECT_EQ(Support::ReadAll(path), GameData::Encode(Defaults(true)));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

} // namespace
