// The launch words read and checked.
#include "Code/Session/LaunchWords.h"

#include "Code/World/LevelLoadHost.h"
#include "Technology/Code/Base/Os/CommandLine.h"

namespace {

// One text answers a bad count and an unknown arrangement alike; CheckLaunchWords returns it
// before it looks at the level.
const char* const FORM = "the launch words are: <level> <players 1-4> [<human players 0 to players; empty for all>] "
                         "[local|networked|client|server]";
// Words count from 0, so 0 to 3 hold the level, players, humans and arrangement, and anything at 4
// is a word too many.
constexpr int FIRST_UNREAD_WORD = 4;

// The value of a word that is one digit, or -1 when it is anything else.
int32_t Digit(const std::string& word)
{
    // The size test comes first, so word[0] is not read from an empty word. "12" and "-1" both
    // give -1, which the callers' range checks then refuse.
    if (word.size() != 1 || word[0] < '0' || word[0] > '9')
        return -1;
    return word[0] - '0';
}

// A level path names a folder under the levels folder: it starts nowhere else and never climbs.
bool StaysInsideTheLevels(const std::string& path)
{
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return false;
    size_t start = 0;
    // Each pass tests one whole segment: "Castle/../x" fails at its second, while a folder named
    // "..a" passes. The last segment puts start at size + 1, which ends the loop.
    while (start <= path.size()) {
        const size_t end = path.find_first_of("/\\", start);
        const size_t stop = end == std::string::npos ? path.size() : end;
        if (path.compare(start, stop - start, "..") == 0)
            return false;
        start = stop + 1;
    }
    return true;
}

// Empty when the launch's level folder can be loaded; else the line to print.
std::string CheckLaunchLevel()
{
    const std::string path = LaunchLevelWord();
    if (path.empty())
        return "the first launch word names no level: give a folder under assets/Levels, such as Castle/Level1.";
    // This test stands before the listing below, so a path that climbs out is refused without its
    // folder being read.
    if (!StaysInsideTheLevels(path))
        return "the level \"" + path + "\" does not lie inside assets/Levels.";
    if (ListLevelVisuals(LaunchLevelFolder()).empty())
        return "there is no level \"" + path + "\": " + LaunchLevelFolder() + " holds no .visual file.";
    return {};
}

} // namespace

bool ReadLaunchCounts(LaunchCounts& counts)
{
    const int32_t players = Digit(CommandLine::GetWord(1));
    if (players < 1 || players > 4)
        return false;
    const std::string humansWord = CommandLine::GetWord(2);
    // With 3 players, an empty word gives 3 humans and "0" gives none; "4" or "x" fails the range
    // test below.
    const int32_t humans = humansWord.empty() ? players : Digit(humansWord);
    if (humans < 0 || humans > players)
        return false;
    // Both counts are written only after both words pass, so a refused launch leaves the caller's
    // values as they were.
    counts.myPlayers = players;
    counts.myHumans = humans;
    return true;
}

bool LaunchArrangementIsKnown()
{
    const std::string arrangement = CommandLine::GetWord(3);
    const bool known = arrangement.empty() || arrangement == "local" || LaunchNeedsNode();
    return known && CommandLine::GetWord(FIRST_UNREAD_WORD).empty();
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
    if (!ReadLaunchCounts(counts) || !LaunchArrangementIsKnown())
        return FORM;
    const std::string level = CheckLaunchLevel();
    if (!level.empty())
        return level;
    // The arrangement passed the form check, so this concerns a valid word that needs nodes the
    // caller cannot offer.
    if (LaunchNeedsNode() && !nodesAvailable)
        return "this build has no network nodes: launch \"" + CommandLine::GetWord(3) + "\" cannot start.";
    return {};
}
