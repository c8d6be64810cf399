// The world selection page and its row.
#include "Code/FrontEnd/WorldSelectFrames.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Code/Game/LevelTable.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"

#include <array>

namespace {

// Lets the player pick the world to start in, from those already reached. The page frame fills its
// single row from the progress stored in theGame, and the row frame turns a chosen world into a
// level path, index and round count through StartAt. The start button only changes the game's
// state, so the level must have been set before it is pressed.
const WorldSelectFrame::Type theWorldSelectType;
const WorldSelectTypeFrame::Type theWorldSelectRowType;

// The base class keeps a span of this table, so it has to live as long as the row frames do.
const std::array<OptionRowsFrame::Row, 1> ROW_NAMES = { { { WorldSelectFrame::ROW, "levelOption" } } };

constexpr std::array<const char*, 6> WORLDS = { "Forest", "Mine", "Snow", "Graveyard", "Lab", "Castle" };
constexpr const char* FIRST_LEVEL = "Forest - L1";

} // namespace

WorldSelectFrame::Type::Type() : RtType("WorldSelectFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> WorldSelectFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<WorldSelectFrame>(manager);
}

WorldSelectFrame::WorldSelectFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& WorldSelectFrame::GetType() const { return theWorldSelectType; }

// Each full LEVELS_PER_WORLD of progress opens one more world. Progress 0 gives "Forest" alone,
// and 2 * LEVELS_PER_WORLD gives 2 + 1 = 3 worlds, up to "Snow". The cap matters once the last
// world is finished, when the sum would be 7 with only six names.
std::vector<std::string> WorldSelectFrame::WorldsReached(const int32_t progress)
{
    const int32_t count = std::min<int32_t>(progress / Game::LEVELS_PER_WORLD + 1, static_cast<int32_t>(WORLDS.size()));
    std::vector<std::string> worlds;
    for (int32_t i = 0; i < count; ++i)
        worlds.emplace_back(WORLDS[static_cast<size_t>(i)]);
    return worlds;
}

void WorldSelectFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::FillRows } });
    // Set at once, not through the queue, so a start level exists even if the player never cycles
    // the row.
    WorldSelectTypeFrame::StartAt(FIRST_LEVEL);
}

bool WorldSelectFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    Ui::Manager& manager = *GetManager();
    switch (msg->GetType()) {
    case Ui::MsgType::Release1:
        if (Screens::NameOf(origin) == "btnStartGame" && theGame != nullptr)
            theGame->myState = ROUND_LEVEL_START;
        break;
    case Ui::MsgType::InitialFocus: Screens::Focus(manager, std::string(PREFIX) + ROW + "%btnLeft"); break;
    case Ui::MsgType::FillRows:
        if (theGame != nullptr) {
            theGame->myMenuContext = -1;
            // The difficulty is used as an index into myProgress, so a value out of range is moved
            // to the nearest valid one.
            const int32_t difficulty = std::clamp<int32_t>(theGame->myDifficulty, 0, SavedGame::DIFFICULTIES - 1);
            OptionRowsFrame::FillRow(manager, PREFIX, ROW, 1, WorldsReached(theGame->myProgress[difficulty]));
        }
        break;
    default: break;
    }
    return Frame::OnMsg(origin, msg);
}

WorldSelectTypeFrame::Type::Type() : RtType("WorldSelectTypeFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> WorldSelectTypeFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<WorldSelectTypeFrame>(manager);
}

WorldSelectTypeFrame::WorldSelectTypeFrame(Ui::Manager* const manager) : OptionRowsFrame(manager, ROW_NAMES) {}

const Ui::RtType& WorldSelectTypeFrame::GetType() const { return theWorldSelectRowType; }

// Shared by the page, for its default, and by the row, for each change. Path, index and round
// count are written together because they describe one choice.
void WorldSelectTypeFrame::StartAt(const std::string& level)
{
    if (theGame == nullptr)
        return;
    theGame->myLevelPath = LevelTable::FindPath(level);
    theGame->myLevel = LevelTable::FindIndex(level);
    // Counts the rounds from the chosen level to the last: index 3 leaves LEVELS - 3.
    theGame->myRoundCount = Game::LEVELS - theGame->myLevel;
}

void WorldSelectTypeFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus } });
}

bool WorldSelectTypeFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    const int32_t type = msg->GetType();
    if (type == Ui::MsgType::InitialFocus)
        Screens::Focus(*GetManager(), std::string(WorldSelectFrame::PREFIX) + WorldSelectFrame::ROW);
    // The origin must be the row itself; a left or right from any other widget goes to the base
    // Frame.
    if ((type == Ui::MsgType::NavigateLeft || type == Ui::MsgType::NavigateRight)
        && RowNumber(Screens::NameOf(origin)) == 1) {
        std::string world;
        // If the text widget is missing, the earlier start level stays.
        if (CycleRow(1, type == Ui::MsgType::NavigateLeft, world))
            StartAt(LevelTable::FirstLevelOfWorld(world));
        // The key counts as handled even when nothing was cycled, so the base Frame does not also
        // act on it.
        return true;
    }
    return Frame::OnMsg(origin, msg);
}
