// Search-path aliases and the opening of data files.
#include "Technology/Code/Base/Os/FileServices.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
// A private instance, so tests don't disturb the process-wide aliases.
struct Services : FileServices {
    // Sets how alias values are read: true takes a value as one folder, false splits it at
    // semicolons into several.
    explicit Services(bool whole)
    {
        myWholeValueAliases = whole;
    }
};

// Expand adds to the list it is given, so a fresh list holds the candidates of this call alone.
std::vector<std::string> Expanded(const FileServices& services, const std::string& path)
{
    std::vector<std::string> candidates;
    services.Expand(path, candidates);
    return candidates;
}

using Strings = std::vector<std::string>;
} // namespace

TEST(FileServices, SplitsAliasValuesAtSemicolons)
{
    Services services(false);
    services.SetAlias("Data", "dir1; dir2");
    // Alias names ignore case, the space after the semicolon is dropped, and the separator after
    // the alias becomes a slash.
    EXPECT_EQ(Expanded(services, "$data\\x.txt"), (Strings { "dir1/x.txt", "dir2/x.txt" }));
    services.SetAlias("list", "a ;b;");
    // Only leading spaces are trimmed, so "a " keeps its own. The empty entry after the last
    // semicolon adds no folder and yields the bare "f".
    EXPECT_EQ(Expanded(services, "$LIST/f"), (Strings { "a /f", "b/f", "f" }));
    // Setting again replaces.
    services.SetAlias("DATA", "other");
    EXPECT_EQ(Expanded(services, "$Data\\x.txt"), (Strings { "other/x.txt" }));
}

TEST(FileServices, ExpandsNestedAliasesDepthFirst)
{
    Services services(false);
    services.SetAlias("root", "r1;r2");
    services.SetAlias("ui", "$root/ui;plain");
    // The entry $root/ui is expanded fully, through r1 and then r2, before the next entry "plain"
    // gets its turn.
    EXPECT_EQ(Expanded(services, "$UI\\menu.ui"), (Strings { "r1/ui/menu.ui", "r2/ui/menu.ui", "plain/menu.ui" }));
}

TEST(FileServices, WholeValueAliasesStayOneFolder)
{
    Services services(true);
    services.SetAlias("root", "/game;x");
    services.SetAlias("UI", "$ROOT//assets//Ui");
    // The semicolon stays part of the folder name and the doubled slashes are kept, yet the nested
    // $ROOT is still replaced.
    EXPECT_EQ(Expanded(services, "$UI\\F.ui"), (Strings { "/game;x//assets//Ui/F.ui" }));
    // An unknown alias leaves the path as written; without whole values it is dropped.
    EXPECT_EQ(Expanded(services, "$nope\\x"), (Strings { "$nope\\x" }));
    EXPECT_EQ(Expanded(Services(false), "$nope\\x"), (Strings { "x" }));
}

TEST(FileServices, PathsWithoutAliasAreTheirOwnCandidate)
{
    Services services(false);
    EXPECT_EQ(Expanded(services, "assets/x.png"), (Strings { "assets/x.png" }));
}

TEST(FileServices, AliasLoopsEndInsteadOfRecursingForever)
{
    Services services(false);
    services.SetAlias("a", "$a/x");
    EXPECT_EQ(Expanded(services, "$a/f").size(), 1u);
    // A lone "$" has an empty alias name and must still give at least one candidate.
    EXPECT_FALSE(Expanded(Services(false), "$").empty());
}

TEST(FileServices, ALoopOfSeveralFoldersKeepsTheFirstCandidates)
{
    // Two folders naming the alias again would give 2^16 candidates by the end of the chain.
    Services services(false);
    services.SetAlias("loop", "$loop\\a;$loop\\b");
    Strings candidates = { "earlier" };
    services.Expand("$loop\\f", candidates);
    // The limit counts what this call adds. The entry that was already in the list takes no place
    // from it.
    ASSERT_EQ(candidates.size(), 1 + FileServices::MAX_CANDIDATES);
    EXPECT_EQ(candidates[0], "earlier");
    // Depth first: the first folder all the way down, then the second at the last level.
    std::string deepest = "f";
    for (int level = 0; level < 16; ++level)
        deepest = "a/" + deepest;
    // After 16 levels the alias is left unexpanded at the front. Each level puts its folder before
    // the ones already there, which makes sixteen "a/" and then "f".
    EXPECT_EQ(candidates[1], "$loop\\" + deepest);
    // The last level alone switches to the second folder, so one leading "a/" gives way to "b/"
    // and fifteen remain.
    EXPECT_EQ(candidates[2], "$loop\\b/" + deepest.substr(2));
}

TEST(FileServices, OpensTheFirstCandidateThatExists)
{
    Support::TempDir dir;
    dir.Write("second/x.txt", "found");
    Services services(false);
    // The folder "first" is never created, so the search has to move past it to "second".
    services.SetAlias("data", (dir / "first") + ";" + (dir / "second"));
    auto file = services.OpenFile("$data\\x.txt");
    char text[5];
    ASSERT_TRUE(file->Read(text, 5));
    EXPECT_EQ(std::string(text, 5), "found");
    EXPECT_TRUE(services.Exists("$data/x.txt"));
    FileSystem::FileInfo info;
    EXPECT_TRUE(services.GetFileInfo("$data/x.txt", info));
    EXPECT_EQ(info.mySize, 5u);
    EXPECT_FALSE(services.GetFileInfo("$data/y.txt", info));
}

TEST(FileServices, MissingFileNamesThePathAndCode)
{
    Support::TempDir dir;
    // A relative name is looked up in the current folder, so the test makes an empty one current.
    Support::CurrentDir inside(dir.Path());
    Services services(false);
    try {
        services.OpenFile("nope.txt");
        FAIL() << "opened a missing file";
    } catch (const Exception& error) {
        // The code appears twice, in hex and in decimal.
        EXPECT_EQ(error.GetMessage(), "Could not open file 'nope.txt'. [err 0x2, 2]");
        EXPECT_NE(error.GetLine(), 0);
    }
    EXPECT_FALSE(services.Exists("nope.txt"));
}

TEST(FileServices, DirectoryEnumeratesExistingFolders)
{
    Support::TempDir dir;
    dir.Write("a.x", "");
    FileServices::Directory directory(dir.Path().string(), "*.x");
    std::string name;
    EXPECT_TRUE(directory.Next(name));
    EXPECT_EQ(name, "a.x");
    EXPECT_FALSE(directory.Next(name));
    try {
        FileServices::Directory missing(dir / "missing", "*");
        FAIL() << "listed a missing folder";
    } catch (const Exception& error) {
        EXPECT_EQ(error.GetMessage(), "Could not open directory '" + (dir / "missing") + "'.");
    }
    std::list<std::string> names;
    EXPECT_TRUE(Services(false).ListDirectoryTo(names, dir.Path().string(), "*"));
    EXPECT_EQ(names, (std::list<std::string> { ".", "..", "a.x" }));
}

TEST(FileServices, FindFileContainingTakesTheLastListedName)
{
    Support::TempDir dir;
    dir.Write("Mesh_a.x", "");
    dir.Write("Mesh_b.x", "");
    dir.Write("other.x", "");
    std::string path;
    FindFileContaining(path, dir.Path().string(), "Mesh");
    // Both Mesh files match, and the later one in the listing wins.
    EXPECT_EQ(path, dir.Path().string() + "/Mesh_b.x");
    FindFileContaining(path, dir.Path().string(), "Nothing");
    // No match empties the path, so the result of the earlier call can't be mistaken for a new
    // one. A missing folder throws instead.
    EXPECT_EQ(path, "");
    EXPECT_THROW(FindFileContaining(path, dir / "missing", "Mesh"), Exception);
}
