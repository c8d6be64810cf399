// The assertion box: its text, caption and buttons, and what each answer does.
#include "Technology/Code/Base/Os/DebugAssert.h"
#include "Platform/Win32/WinMessageBox.h"
#include "tests/Support/TestSupport.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Win32 = Platform::Win32;

// Runs DebugAssert against a captured message box with a preset answer, then checks the box and
// the result of that answer. A BoxCapture has to be alive during the call; the headless test makes
// none and looks for the text on stderr instead. Abort ends the process, so its test runs in a
// child process.
TEST(DebugAssert, ShowsTheCheckInAnAbortRetryIgnoreBox)
{
    const Support::BoxCapture boxes(Win32::IDIGNORE);
    EXPECT_FALSE(DebugAssert("Common/Network/Sender.cpp", 212, "Winsock error number 10054"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].myCaption, "Vidida Zovur Uzizizi");
    EXPECT_EQ(boxes.Boxes()[0].myText,
        "File: Common/Network/Sender.cpp\nLine: 212\nError: 'Winsock error number 10054'\n\n"
        "(Click Retry to debug the application)");
    EXPECT_EQ(boxes.Boxes()[0].myStyle, 0x2u | 0x10u | 0x2000u | 0x10000u);
}

TEST(DebugAssert, RetryReturnsTrue)
{
    const Support::BoxCapture boxes(Win32::IDRETRY);
    EXPECT_TRUE(DebugAssert("a.cpp", 1, "x"));
}

TEST(DebugAssert, HeadlessTheAnswerIsIgnore)
{
    testing::internal::CaptureStderr();
    // The message holds format specifiers on purpose: it has to come out unchanged, not be used as
    // a format.
    const bool retry = DebugAssert("a.cpp", 7, "%s%d");
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(retry);
    EXPECT_THAT(trace, testing::HasSubstr("Error: a.cpp, 7: '%s%d'\n"));
    EXPECT_THAT(trace, testing::HasSubstr("Vidida Zovur Uzizizi: File: a.cpp\nLine: 7\nError: '%s%d'"));
}

namespace {
struct Unwound {
    // Writes to stderr because that is the stream EXPECT_EXIT matches against.
    ~Unwound() { std::fputs("unwound", stderr); }
};
} // namespace

TEST(DebugAssertDeathTest, AbortEndsTheProcessWithCodeOneWithoutUnwinding)
{
    // If DebugAssert returned or threw, local would be destroyed and its text would fail the
    // match.
    EXPECT_EXIT(
        {
            const Support::BoxCapture boxes(Win32::IDABORT);
            const Unwound local;
            DebugAssert("a.cpp", 1, "x");
        },
        testing::ExitedWithCode(1), testing::Not(testing::HasSubstr("unwound")));
}
