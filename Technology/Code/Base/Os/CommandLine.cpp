// The command line.
#include "Technology/Code/Base/Os/CommandLine.h"

namespace {
// Keeps one process-wide string that Set replaces and that the readers split anew on each call; it
// is built on first use, so static initializers may call in.
std::string& TheCommandLine()
{
    static std::string commandLine;
    return commandLine;
}
} // namespace

std::string StringWord(const std::string& text, int n)
{
    if (n < 0)
        return {};
    size_t start = 0;
    for (int word = 0; word < n; ++word) {
        const size_t blank = text.find(' ', start);
        if (blank == std::string::npos)
            return {};
        start = blank + 1;
    }
    // In "a  b" with two blanks, word 1 starts on the second blank, so its length is 0 and it
    // comes back empty; "b" is word 2.
    const size_t end = text.find(' ', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

namespace CommandLine {

void Set(const std::string& commandLine)
{
    TheCommandLine() = commandLine;
}

void SetFromArguments(int argc, const char* const* argv)
{
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            joined += ' ';
        joined += argv[i];
    }
    Set(joined);
}

const std::string& Get()
{
    return TheCommandLine();
}

std::string GetWord(int n)
{
    return StringWord(TheCommandLine(), n);
}

bool HasLaunchArguments()
{
    // "! x" gives false, but "!x" gives true.
    return !TheCommandLine().empty() && GetWord(0) != "!";
}

} // namespace CommandLine
