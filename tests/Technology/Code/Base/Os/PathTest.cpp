// The path helpers.
#include "Technology/Code/Base/Os/Path.h"

#include <gtest/gtest.h>

// Runs tables of path strings through the Os path helpers and compares the text they write into
// their output strings. The first test puts each path through the separate getters and then
// through SplitPath, holding both to the same expected parts, so the two routes cannot drift
// apart. The second goes the other way and joins parts with MakePath.
TEST(Path, SplitsPathsAtEitherSeparator)
{
    // Directories come without their final separator and extensions without their dot. The last
    // dot after the last separator splits the name: "x.tar.gz" gives "x.tar" and "gz", while the
    // dot in "a/b.d/file" belongs to the directory.
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* nameWithExtension;
        const char* extension;
    } const cases[] = {
        { "a/b/file.png", "a/b", "file", "file.png", "png" },
        { "a/b.d/file", "a/b.d", "file", "file", "" },
        { "file", "", "file", "file", "" },
        { "C:\\Game\\x.tar.gz", "C:\\Game", "x.tar", "x.tar.gz", "gz" },
        { "a\\b/c", "a\\b", "c", "c", "" },
        { "dir/", "dir", "", "", "" },
        { ".hidden", "", "", ".hidden", "hidden" },
        { "", "", "", "", "" },
    };
    for (const Case& c : cases) {
        std::string directory, name, extension, full;
        Os::GetDirectory(c.path, directory);
        EXPECT_EQ(directory, c.directory) << c.path;
        Os::GetFileName(c.path, name);
        EXPECT_EQ(name, c.name) << c.path;
        Os::GetFileName(c.path, full, true);
        EXPECT_EQ(full, c.nameWithExtension) << c.path;
        Os::GetExtension(c.path, extension);
        EXPECT_EQ(extension, c.extension) << c.path;

        std::string splitDirectory, splitName, splitExtension;
        Os::SplitPath(c.path, splitDirectory, splitName, splitExtension);
        EXPECT_EQ(splitDirectory, c.directory) << c.path;
        EXPECT_EQ(splitName, c.name) << c.path;
        EXPECT_EQ(splitExtension, c.extension) << c.path;
    }
}

TEST(Path, MakePathJoinsWhatIsGiven)
{
    // A separator goes in only when the directory is neither empty nor already ended by one, and a
    // dot only when a given extension lacks it.
    struct Case {
        const char* directory;
        const char* name;
        const char* extension;
        const char* expected;
    } const cases[] = {
        { "C:\\Game", "assets", "", "C:\\Game/assets" },
        { "C:\\Game\\", "assets", "", "C:\\Game\\assets" },
        { "dir/", "f", "txt", "dir/f.txt" },
        { "", "name", "", "name" },
        { "", "name", ".png", "name.png" },
        { "d", "n", "png", "d/n.png" },
        { "$ROOT//assets//Ui", "x.ui", "", "$ROOT//assets//Ui/x.ui" },
    };
    for (const Case& c : cases) {
        std::string out;
        Os::MakePath(c.directory, c.name, c.extension, out);
        EXPECT_EQ(out, c.expected) << c.directory << " + " << c.name;
    }
    // The name and the output are the same string here, so MakePath must not overwrite the output
    // before it has read the name.
    std::string inPlace = "file";
    Os::MakePath("dir", inPlace, "x", inPlace);
    EXPECT_EQ(inPlace, "dir/file.x");
}
