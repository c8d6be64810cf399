// The writing of a launched game's results.
#include "Code/Game/RoundResult.h"

#include "Code/Actors/Arena.h"
#include "Code/Actors/Gub.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/ShellFlags.h"

#include <cstdio>
#include <memory>

// Turns the arena's players into lines of text and writes them to the run's result file when one
// is named. KeepRoundResult formats the lines while the points still stand and holds them in one
// static string; WriteRoundResult prefers that string to the live arena and empties it. A slot
// lacking a player or a score panel gives no line.
std::string FormatRoundResult(const Arena& arena, const std::string* const characterNames)
{
    std::string text;
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot) {
        const Gub* player = arena.GetPlayer(slot);
        const IScorePanel* panel = arena.GetScorePanel(slot);
        if (player == nullptr || panel == nullptr)
            continue;
        // characterNames is indexed by slot, so it must reach to the last occupied slot.
        const std::string& name = characterNames[slot];
        text += std::to_string(slot) + " " + (name.empty() ? "-" : name) + " " + std::to_string(player->myPlace) + " " +
            std::to_string(panel->GetScore()) + " " + std::to_string(panel->GetTotal()) + "\n";
    }
    return text;
}

namespace {

// The lines kept at the last reset of the levels, until they are written.
std::string& KeptLines()
{
    static std::string theLines;
    return theLines;
}

const Arena* ClientArena() { return dynamic_cast<const Arena*>(GetNetSession().GetClientArena()); }

} // namespace

void KeepRoundResult(const std::string* const characterNames)
{
    const Arena* arena = ClientArena();
    if (!ResultFile().empty() && arena != nullptr)
        KeptLines() = FormatRoundResult(*arena, characterNames);
}

bool WriteRoundResult(const std::string* const characterNames)
{
    const Arena* arena = ClientArena();
    // Past this test the arena is non-null whenever no lines are kept, which lets the formatting
    // below dereference it.
    if (ResultFile().empty() || (arena == nullptr && KeptLines().empty()))
        return true;
    const std::string text = KeptLines().empty() ? FormatRoundResult(*arena, characterNames) : KeptLines();
    KeptLines().clear();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(ResultFile().c_str(), "w"), std::fclose);
    return file && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
}
