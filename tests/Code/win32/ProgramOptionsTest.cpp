// The run's own options and the command line the game keeps.
#include <gtest/gtest.h>
#include "Code/win32/ProgramOptions.h"

namespace {

// Runs a table of argument lists through ParseProgramOptions and checks what each option takes and
// what is left for the game. An option and its value are removed wherever they stand, and the
// remaining words keep their order, joined by single spaces: "2", "--frames", "5", "0", "local"
// gives 5 frames and the command line "2 0 local".
TEST(ProgramOptions, TakesFramesScreenshotsTheStateLogAndTheResultOutOfTheCommandLine)
{
    // Rows are filled by position, so the order of these fields is part of the table. The last
    // four have initialisers, which lets a row stop after the error and still expect them empty; a
    // field added at the end in the same way leaves the existing rows valid.
    const struct {
        std::vector<std::string> myArguments;
        // Zero stands for an option that was not given. It cannot be mistaken for a given count,
        // because "--frames 0" is refused; the rows try both sides of the upper limit, 1000000000
        // and 1000000001.
        uint64_t myFrames;
        std::string myFolder;
        std::string myCommandLine;
        // Empty for an accepted list. An option that ends the list "needs a value", while a value
        // that is present but unusable gets the "takes" message.
        std::string myError;
        // A path of 4096 characters is accepted, while 4097 or an empty one is refused.
        std::string myStateLog = {};
        std::string myResult = {};
        std::string myRedrawCheck = {};
        std::string myRedrawBench = {};
    } cases[] = {
        {{}, 0, "", "", ""},
        {{"!"}, 0, "", "!", ""},
        {{"2", "--frames", "5", "0", "local"}, 5, "", "2 0 local", ""},
        {{"--screenshot", "/tmp/shots", "!", "--frames", "1000000000"}, 1000000000, "/tmp/shots", "!", ""},
        {{"--frames"}, 0, "", "", "--frames needs a value"},
        {{"--frames", "0"}, 0, "", "", "--frames takes a count from 1 to 1000000000"},
        {{"--frames", "1000000001"}, 0, "", "", "--frames takes a count from 1 to 1000000000"},
        {{"--frames", "-3"}, 0, "", "", "--frames takes a count from 1 to 1000000000"},
        {{"--frames", "12ab"}, 0, "", "", "--frames takes a count from 1 to 1000000000"},
        {{"--screenshot", ""}, 0, "", "", "--screenshot takes a folder"},
        {{"--screenshot", std::string(4097, 'x')}, 0, "", "", "--screenshot takes a folder"},
        {{"Castle/Level1", "--state-log", "run/states.txt", "4", "0"}, 0, "", "Castle/Level1 4 0", "", "run/states.txt"},
        {{"--state-log", std::string(4096, 's'), "--screenshot", "s"}, 0, "s", "", "", std::string(4096, 's')},
        {{"!", "--state-log"}, 0, "", "", "--state-log needs a value"},
        {{"--state-log", ""}, 0, "", "", "--state-log takes a file"},
        {{"--state-log", std::string(4097, 's')}, 0, "", "", "--state-log takes a file"},
        {{"Castle/Level1", "2", "--result", "out.txt", "0"}, 0, "", "Castle/Level1 2 0", "", "", "out.txt"},
        {{"--result", std::string(4096, 'r')}, 0, "", "", "", "", std::string(4096, 'r')},
        {{"2", "--result"}, 0, "", "", "--result needs a value"},
        {{"--result", ""}, 0, "", "", "--result takes a file"},
        {{"--result", std::string(4097, 'r')}, 0, "", "", "--result takes a file"},
        {{"Castle/Level1", "--redraw-check", "check.txt", "4"}, 0, "", "Castle/Level1 4", "", "", "", "check.txt"},
        {{"--redraw-check"}, 0, "", "", "--redraw-check needs a value"},
        {{"--redraw-check", ""}, 0, "", "", "--redraw-check takes a file"},
        {{"--redraw-check", std::string(4097, 'c')}, 0, "", "", "--redraw-check takes a file"},
        {{"Castle/Level1", "--redraw-bench", "times.txt"}, 0, "", "Castle/Level1", "", "", "", "", "times.txt"},
        {{"--redraw-bench"}, 0, "", "", "--redraw-bench needs a value"},
        {{"--redraw-bench", std::string(4097, 'b')}, 0, "", "", "--redraw-bench takes a file"},
    };
    for (const auto& c : cases) {
        const ProgramOptions options = ParseProgramOptions(c.myArguments);
        EXPECT_EQ(options.myError, c.myError) << c.myCommandLine;
        // A refused list is checked for its message alone. The other values in such a row are
        // fillers: "!", "--state-log" lists an empty command line, which is never compared.
        if (!c.myError.empty())
            continue;
        EXPECT_EQ(options.myFrames, c.myFrames) << c.myCommandLine;
        EXPECT_EQ(options.myScreenshotFolder, c.myFolder) << c.myCommandLine;
        EXPECT_EQ(options.myStateLog, c.myStateLog) << c.myCommandLine;
        EXPECT_EQ(options.myResultFile, c.myResult) << c.myCommandLine;
        EXPECT_EQ(options.myRedrawCheck, c.myRedrawCheck) << c.myCommandLine;
        EXPECT_EQ(options.myRedrawBench, c.myRedrawBench) << c.myCommandLine;
        EXPECT_EQ(options.myCommandLine, c.myCommandLine);
    }
}

// Only a run with none of the unattended options plays the intro.
TEST(ProgramOptions, SkipTheIntroWithNoIntroAndForEveryUnattendedRun)
{
    const struct {
        std::vector<std::string> myArguments;
        // Words meant for the game leave this true; only an option turns it off. "--no-intro"
        // takes no value, so the "4" after it stays in the command line.
        bool myPlayIntro;
        std::string myCommandLine;
    } cases[] = {
        {{}, true, ""},
        {{"Castle/Level1", "4", "1"}, true, "Castle/Level1 4 1"},
        {{"--no-intro"}, false, ""},
        {{"Castle/Level1", "--no-intro", "4"}, false, "Castle/Level1 4"},
        {{"--frames", "3"}, false, ""},
        {{"--screenshot", "s"}, false, ""},
        {{"--state-log", "l"}, false, ""},
        {{"--result", "r"}, false, ""},
    };
    for (const auto& c : cases) {
        const ProgramOptions options = ParseProgramOptions(c.myArguments);
        EXPECT_EQ(options.myPlayIntro, c.myPlayIntro) << c.myArguments.size();
        EXPECT_EQ(options.myCommandLine, c.myCommandLine);
    }
}

} // namespace
