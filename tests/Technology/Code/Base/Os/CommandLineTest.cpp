// The command line's words and the timer.
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Base/Os/Timer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

// Checks how a stored command line is split into words and rebuilt from program arguments, and
// that a timer measures elapsed seconds. The line is static state that each Set replaces, so a
// case must set it before reading words. Each single blank ends a word: "a  b" has an empty word 1
// and "b" as word 2, and an index past the end gives an empty word.
TEST(CommandLine, WordsByIndex)
{
    struct Case {
        const char* line;
        const char* words[4];
        bool launches;
    } const cases[] = {
        { "! x", { "!", "x", "", "" }, false },
        { "2 1 local", { "2", "1", "local", "" }, true },
        { "", { "", "", "", "" }, false },
        { "a  b", { "a", "", "b", "" }, true },
        { " lead", { "", "lead", "", "" }, true },
        { "!x", { "!x", "", "", "" }, true },
        { "tab\there", { "tab\there", "", "", "" }, true },
    };
    for (const Case& c : cases) {
        CommandLine::Set(c.line);
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(CommandLine::GetWord(n), c.words[n]) << '"' << c.line << "\" word " << n;
        EXPECT_EQ(CommandLine::HasLaunchArguments(), c.launches) << c.line;
    }
    // Clears the shared line, which would otherwise carry over into later tests.
    CommandLine::Set("");
}

TEST(CommandLine, ArgumentsJoinWithSingleBlanks)
{
    const char* argv[] = { "game", "2", "", "server" };
    // The program name is left out, and the empty argument keeps its place between two blanks, so
    // "server" is word 2.
    CommandLine::SetFromArguments(4, argv);
    EXPECT_EQ(CommandLine::Get(), "2  server");
    EXPECT_EQ(CommandLine::GetWord(2), "server");
    CommandLine::SetFromArguments(1, argv);
    EXPECT_EQ(CommandLine::Get(), "");
}

TEST(Timer, CountsMonotonicSeconds)
{
    Timer timer;
    const double start = timer.Elapsed();
    EXPECT_GE(start, 0.0);
    // The upper bounds leave room for scheduling delays, since a sleep may last longer than asked.
    EXPECT_LT(start, 0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double later = timer.Elapsed();
    EXPECT_GE(later, 0.2);
    EXPECT_LT(later, 1.0);
    timer.Reset();
    EXPECT_LT(timer.Elapsed(), later);
}
