// Streams over files, and the file system.
#include "Technology/Code/Base/Os/File.h"
#include "Technology/Code/Base/Os/FileSystem.h"
#include "Technology/Code/Base/Os/StdioFile.h"
#include "tests/Support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <list>
#include <memory>

namespace W = Platform::Win32;

namespace {
// Tests the two file streams, Os::File and Os::StdioFile, and the FileSystem functions for looking
// up and listing files. OpenFile and OpenStdio return either stream as an IFile, and the
// BothStreams tests run once with each to check the behaviour they share. The File tests cover
// where the two differ, such as seek results and error text. Failures are compared through
// MessageOf, which turns a thrown Exception into its message. Nearly every test works on real
// files in a temporary folder of its own.
std::unique_ptr<Os::IFile> OpenFile(const std::string& path)
{
    return std::make_unique<Os::File>(path, W::GENERIC_READ, W::OPEN_EXISTING);
}

std::unique_ptr<Os::IFile> OpenStdio(const std::string& path)
{
    return std::make_unique<Os::StdioFile>(path, "rb");
}

// Returns a text that no expected message equals, so an action that fails to throw shows up in the
// comparison. Exceptions of other types pass through and fail the test.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        return error.GetMessage();
    }
    return "(no exception)";
}

using Opener = std::unique_ptr<Os::IFile> (*)(const std::string&);

// GoogleTest makes a new fixture for each test and parameter, so the two streams don't share a
// folder.
class BothStreams : public ::testing::TestWithParam<Opener> {
protected:
    Support::TempDir myDir;
};
} // namespace

TEST_P(BothStreams, ShortReadsFailOrThrowAsRequired)
{
    const std::string path = myDir.Write("eight.bin", "01234567");
    char buffer[10];
    // Each check opens the file again, because a read moves the position. Ten bytes asked of eight
    // is a short read: it gives false when the data is optional and throws when it is required.
    EXPECT_FALSE(GetParam()(path)->Read(buffer, 10, false));
    EXPECT_THROW(GetParam()(path)->Read(buffer, 10, true), Exception);
    EXPECT_TRUE(GetParam()(path)->Read(buffer, 8, true));
    EXPECT_EQ(std::string(buffer, 8), "01234567");
}

TEST_P(BothStreams, ReadSomeStopsAtTheEnd)
{
    const std::string path = myDir.Write("big.bin", std::string(100, 'z'));
    auto file = GetParam()(path);
    file->Skip(90);
    char buffer[1024];
    // Of 100 bytes 90 are skipped, so 10 are left. A short count is a normal result here, not an
    // error, and GetSize still gives the whole length.
    EXPECT_EQ(file->ReadSome(buffer, 1024), 10u);
    EXPECT_EQ(file->GetSize(), 100u);
}

// The generator turns each function pointer into a readable suffix. GoogleTest needs these to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Os, BothStreams, ::testing::Values(&OpenFile, &OpenStdio),
    [](const ::testing::TestParamInfo<Opener>& info) { return info.param == &OpenFile ? "File" : "StdioFile"; });

TEST(File, RequiredShortReadNamesTheEnd)
{
    Support::TempDir dir;
    const std::string path = dir.Write("eight.bin", "01234567");
    char buffer[10];
    Os::File file(path, W::GENERIC_READ, W::OPEN_EXISTING);
    // 0x26 and 38 are the same code. The text from Os::File ends in a line break, while that from
    // StdioFile has neither code nor break.
    EXPECT_EQ(MessageOf([&] { file.Read(buffer, 10, true); }), "Insufficient data read (eof). [err 0x26, 38]\n");
    Os::StdioFile stdio(path, "rb");
    EXPECT_EQ(MessageOf([&] { stdio.Read(buffer, 10, true); }), "Read failed (end of file)");
}

TEST(File, SeeksReturnThePositionWhereStdioReturnsZero)
{
    Support::TempDir dir;
    const std::string path = dir.Write("f.bin", std::string(200, 'a'));
    Os::File file(path, W::GENERIC_READ, W::OPEN_EXISTING);
    EXPECT_EQ(file.Seek(100), 100u);
    // Skip counts from the current position: 100 - 30 = 70.
    EXPECT_EQ(file.Skip(-30), 70u);
    EXPECT_EQ(file.SeekEnd(), 200u);
    EXPECT_EQ(file.SeekStart(), 0u);
    Os::StdioFile stdio(path, "rb");
    // Zero means success here, as with fseek, so the position has to be asked for with Tell.
    EXPECT_EQ(stdio.Seek(100), 0u);
    EXPECT_EQ(stdio.Tell(), 100u);
}

TEST(File, FailedSeekThrows)
{
    Support::TempDir dir;
    Os::File file(dir.Write("f.bin", "abc"), W::GENERIC_READ, W::OPEN_EXISTING);
    // The position is 0 at this point, so the move would end at -10, before the start of the file.
    EXPECT_EQ(MessageOf([&] { file.Skip(-10); }), "Could not seek to position. [err 0x83, 131]\n");
}

TEST(File, OpenFailuresCarryTheSystemCode)
{
    Support::TempDir dir;
    const std::string missing = dir / "missing.txt";
    const std::string noFolder = dir / "nofolder/missing.txt";
    // Code 2 stands for a missing file in a folder that exists; the next check expects 3 because
    // the folder itself is missing.
    EXPECT_EQ(MessageOf([&] { Os::File f(missing, W::GENERIC_READ, W::OPEN_EXISTING); }),
        "Could not open file '" + missing + "'. [err 0x2, 2]\n");
    EXPECT_EQ(MessageOf([&] { Os::File f(noFolder, W::GENERIC_READ, W::OPEN_EXISTING); }),
        "Could not open file '" + noFolder + "'. [err 0x3, 3]\n");
    // A folder is no file.
    EXPECT_EQ(MessageOf([&] { Os::File f(dir.Path().string(), W::GENERIC_READ, W::OPEN_EXISTING); }),
        "Could not open file '" + dir.Path().string() + "'. [err 0x5, 5]\n");
    dir.Write("there.txt", "x");
    // CREATE_NEW refuses a file that is already there, unlike CREATE_ALWAYS, which the write test
    // uses.
    EXPECT_EQ(MessageOf([&] { Os::File f(dir / "there.txt", W::GENERIC_WRITE, W::CREATE_NEW); }),
        "Could not open file '" + (dir / "there.txt") + "'. [err 0x50, 80]\n");
}

TEST(File, WritesAndReadsBack)
{
    Support::TempDir dir;
    const std::string path = dir / "out.bin";
    {
        Os::File file(path, W::GENERIC_WRITE, W::CREATE_ALWAYS);
        EXPECT_NE(file.Write("hello", 5), 0u);
        EXPECT_NE(file.Flush(), 0);
        EXPECT_NE(file.Close(), 0);
        EXPECT_FALSE(file.IsOpen());
        // Closing twice must succeed again, so an explicit Close followed by the destructor does
        // no harm.
        EXPECT_NE(file.Close(), 0);
    }
    EXPECT_EQ(Support::ReadAll(path), "hello");
}

TEST(File, WritingAReadOnlyHandleThrows)
{
    Support::TempDir dir;
    Os::File file(dir.Write("r.bin", "abc"), W::GENERIC_READ, W::OPEN_EXISTING);
    EXPECT_EQ(MessageOf([&] { file.Write("x", 1); }), "Could not write to file. [err 0x5, 5]\n");
}

TEST(FileSystem, ExistsForFilesAndFolders)
{
    Support::TempDir dir;
    dir.Write("Data/File.TXT", "x");
    EXPECT_TRUE(FileSystem::Exists(dir / "Data"));
    // The lookup ignores case in both the folder and the file name.
    EXPECT_TRUE(FileSystem::Exists(dir / "data/file.txt"));
    EXPECT_FALSE(FileSystem::Exists(dir / "nothing"));
    // A missing folder on the way is a plain false, not an exception.
    EXPECT_FALSE(FileSystem::Exists(dir / "nothing/deeper"));
}

TEST(FileSystem, GetFileInfoGivesTheSizeAndRefusesFolders)
{
    Support::TempDir dir;
    FileSystem::FileInfo info;
    EXPECT_EQ(info.mySize, 0u);
    EXPECT_FALSE(info.myIsDirectory);
    EXPECT_TRUE(FileSystem::GetFileInfo(dir.Write("f.bin", "12345"), info));
    EXPECT_EQ(info.mySize, 5u);
    EXPECT_FALSE(info.myIsDirectory);
    EXPECT_THROW(FileSystem::GetFileInfo(dir.Path().string(), info), Os::File::Exception);
}

TEST(FileSystem, FinderHandsOutEachNameThenFalse)
{
    Support::TempDir dir;
    dir.Write("y.t", "");
    dir.Write("x.t", "");
    FileSystem::Finder finder(dir.Path().string(), "*.t");
    std::string name;
    ASSERT_TRUE(finder.Next(name));
    // The names come out sorted, not in the order in which the files were made.
    EXPECT_EQ(name, "x.t");
    ASSERT_TRUE(finder.Next(name));
    EXPECT_EQ(name, "y.t");
    EXPECT_FALSE(finder.Next(name));
    // Asking again after the end stays false and doesn't start over.
    EXPECT_FALSE(finder.Next(name));
}

TEST(FileSystem, FinderThrowsWhenNothingMatches)
{
    Support::TempDir dir;
    const std::string search = dir / "*.png";
    // An empty result already throws in the constructor, so a Finder that exists has at least one
    // name to give.
    EXPECT_EQ(MessageOf([&] { FileSystem::Finder f(dir.Path().string(), "*.png"); }),
        "Could not find any files matching '" + search + "'. [err 0x2, 2]\n");
}

TEST(FileSystem, ListingIncludesDotsAndIgnoresCaseInOrder)
{
    Support::TempDir dir;
    dir.Write("b.txt", "");
    dir.Write("A.txt", "");
    dir.Write("c", "");
    std::list<std::string> names;
    EXPECT_TRUE(FileSystem::ListDirectory(names, dir.Path().string(), "*.*"));
    // The pattern *.* also matches "c", which has no dot, as it does on Windows.
    EXPECT_EQ(names, (std::list<std::string> { ".", "..", "A.txt", "b.txt", "c" }));

    const std::string missing = dir / "missing";
    EXPECT_EQ(MessageOf([&] { FileSystem::ListDirectory(names, missing, "*"); }),
        "Could not open directory '" + missing + "'. [err 0x3, 3]\n");
}

TEST(FileSystem, CurrentDirectory)
{
    Support::TempDir dir;
    Support::CurrentDir inside(dir.Path());
    std::string current;
    FileSystem::GetCurrentDirectory(current);
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(std::filesystem::canonical(current), std::filesystem::canonical(dir.Path()));
}
