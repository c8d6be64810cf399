// The launch words read and checked.
#include "Code/Session/LaunchWords.h"

#include "Technology/Code/Base/Os/CommandLine.h"

namespace {

// The value of the word's first character as a digit, or -1 when it is none.
int32_t Digit(const std::string& word)
{
    if (word.empty() || word[0] < '0' || word[0] > '9')
        return -1;
    return word[0] - '0';
}

} // namespace

bool ReadLaunchCounts(LaunchCounts& counts)
{
    const int32_t players = Digit(CommandLine::GetWord(1));
    if (players < 1 || players > 4)
        return false;
    const std::string humansWord = CommandLine::GetWord(2);
    const int32_t humans = humansWord.empty() ? -1 : Digit(humansWord);
    if (!humansWord.empty() && (humans < 0 || humans > players))
        return false;
    counts.myPlayers = players;
    counts.myHumans = humans;
    return true;
}

bool LaunchNeedsNode()
{
    const std::string arrangement = CommandLine::GetWord(3);
    return arrangement == "networked" || arrangement == "client" || arrangement == "server";
}

std::string CheckLaunchWords(const bool nodesAvailable)
{
    if (!CommandLine::HasLaunchArguments())
        return {};
    LaunchCounts counts;
    if (!ReadLaunchCounts(counts))
        return "the launch words are: <any word but !> <players 1-4> [<human players 0 to players>] "
               "[local|networked|client|server]";
    if (LaunchNeedsNode() && !nodesAvailable)
        return "this build has no network nodes: launch \"" + CommandLine::GetWord(3) + "\" cannot start.";
    return {};
}
