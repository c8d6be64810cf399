// Fuzz target: the command line from argument words, its words and the launch check.
#include "Technology/Code/Base/Os/CommandLine.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
    // The input cut at its zero bytes gives argv, the program name first.
    std::vector<std::string> words { "sorvanto" };
    size_t start = 0;
    for (;;) {
        const size_t zero = input.find('\0', start);
        words.push_back(input.substr(start, zero == std::string::npos ? std::string::npos : zero - start));
        if (zero == std::string::npos)
            break;
        start = zero + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    CommandLine::SetFromArguments(static_cast<int>(argv.size()), argv.data());

    // Every byte of the line but its blanks lies in exactly one word, and past the last
    // word there is nothing.
    const std::string& line = CommandLine::Get();
    int blanks = 0;
    for (const char c : line)
        blanks += c == ' ';
    size_t joined = 0;
    for (int n = 0; n <= blanks; ++n)
        joined += CommandLine::GetWord(n).size();
    if (joined != line.size() - static_cast<size_t>(blanks) || !CommandLine::GetWord(blanks + 1).empty())
        __builtin_trap();
    CommandLine::HasLaunchArguments();
    StringWord(input, -1);
    StringWord(input, static_cast<int>(size));
    CommandLine::Set(input);
    CommandLine::HasLaunchArguments();
    return 0;
}
