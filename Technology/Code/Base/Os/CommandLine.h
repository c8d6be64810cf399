// The program's command line, kept whole and read by words.
#pragma once
#include <string>

// Word n (from 0) of text split at every single blank; empty past the last word.
std::string StringWord(const std::string& text, int n);

namespace CommandLine {

// Kept by the entry point before anything reads it: the arguments without the program name.
void Set(const std::string& commandLine);
// Joins argv[1..] with single blanks, as Windows hands a command line over.
void SetFromArguments(int argc, const char* const* argv);
const std::string& Get();
std::string GetWord(int n);
// False when the command line is empty or its first word is exactly "!".
bool HasLaunchArguments();

} // namespace CommandLine
