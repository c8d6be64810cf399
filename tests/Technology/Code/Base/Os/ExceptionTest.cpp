// Exceptions and the error box.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/File.h"
#include "Technology/Code/Base/Os/ShowError.h"
#include "Technology/Code/Base/Os/StdioFile.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

// Covers the Exception class, the file classes that throw exceptions derived from it, and the
// ShowError box. An Exception carries a source file, a line and a formatted message, and the tests
// check which of these each operation sets or leaves alone. The ShowError tests capture boxes in
// place of showing them, and one flips the global switch that turns a box into an exception.
TEST(Exception, CarriesFileLineAndFormattedMessage)
{
    const Exception error("Code/World", 12, "Cannot load %s", "a.txt");
    EXPECT_EQ(error.GetFile(), "Code/World");
    EXPECT_EQ(error.GetLine(), 12);
    EXPECT_EQ(error.GetMessage(), "Cannot load a.txt");
}

TEST(Exception, CopyKeepsEverythingAndAssignMessageOnlyTheMessage)
{
    const Exception original("a.cpp", 3, "first");
    const Exception copy(original);
    EXPECT_EQ(copy.GetFile(), "a.cpp");
    EXPECT_EQ(copy.GetLine(), 3);
    EXPECT_EQ(copy.GetMessage(), "first");

    Exception other("b.cpp", 9, "second");
    other.AssignMessage(original);
    EXPECT_EQ(other.GetFile(), "b.cpp");
    EXPECT_EQ(other.GetLine(), 9);
    EXPECT_EQ(other.GetMessage(), "first");
}

TEST(Exception, LongMessagesAreCutAt1023Characters)
{
    const std::string long_text(5000, 'x');
    // The long text goes in as an argument to %s; what exceeds the limit is dropped without an
    // error.
    const Exception error("f", 1, "%s", long_text.c_str());
    EXPECT_EQ(error.GetMessage(), std::string(1023, 'x'));
}

TEST(Exception, DefaultHasNoSourcePosition)
{
    Exception error;
    EXPECT_EQ(error.GetFile(), "");
    EXPECT_EQ(error.GetMessage(), "");
    error.SetLine(7);
    error.FormatMessage("%d items", 3);
    EXPECT_EQ(error.GetLine(), 7);
    EXPECT_EQ(error.GetMessage(), "3 items");
}

TEST(Exception, StdioExceptionTakesItsTextLiterally)
{
    try {
        // The %d in the path would be altered if the finished text were run through formatting a
        // second time.
        Os::StdioFile missing("/nonexistent/a%db", "rb");
        FAIL() << "opened a missing file";
    } catch (const Os::StdioFile::StdioException& error) {
        EXPECT_EQ(error.GetMessage(), "Couldn't open \"/nonexistent/a%db\" (No such file or directory)");
        EXPECT_EQ(error.GetFile(), "");
        EXPECT_EQ(error.GetLine(), 0);
    }
}

TEST(Exception, FileExceptionIsCaughtAsException)
{
    EXPECT_THROW(Os::File("/nonexistent/x", Platform::Win32::GENERIC_READ, Platform::Win32::OPEN_EXISTING), Exception);
}

TEST(ShowError, ShowsTitleThenMessageUnderTheErrorCaption)
{
    Support::BoxCapture boxes;
    ShowError("Code/World: 99", "Bad region");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].myCaption, "Error");
    EXPECT_EQ(boxes.Boxes()[0].myText, "Code/World: 99\nBad region");
    EXPECT_EQ(boxes.Boxes()[0].myStyle, 0u);
}

TEST(ShowError, ThrowsTheBoxTextInsteadOfShowingItWhileTheSwitchIsSet)
{
    Support::BoxCapture boxes;
    SetErrorThrow(true);
    try {
        ShowError("Land", "dir==Vector::ZERO");
        // ADD_FAILURE lets the test go on, where FAIL would return at once and leave the switch
        // set for the tests that follow.
        ADD_FAILURE() << "no ErrorBoxException";
    } catch (const ErrorBoxException& error) {
        EXPECT_EQ(error.GetText(), "Land\ndir==Vector::ZERO");
    }
    SetErrorThrow(false);
    EXPECT_TRUE(boxes.Boxes().empty());
    // With the switch off the same call shows a box again, the only one in the capture, since the
    // thrown one was not recorded.
    EXPECT_NO_THROW(ShowError("Land", "again"));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}
