// The head-to-head set-up page and its rows.
#include "Code/FrontEnd/GameSetupFrames.h"

#include "Code/Actors/LevelKeys.h"
#include "Code/FrontEnd/ScreenPictures.h"
#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Code/Game/LevelTable.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/Widgets/Static.h"

#include <array>
#include <cstdlib>

namespace {

// Sets up a match of up to five maps, writing the choices into theGame as they are made, so the
// start button only has to change the game's state. GameSetupFrame fills the option rows on
// FillRows and draws a level for each map. GameSetupTypeFrame handles left and right on a row,
// where Cycle steps the option and stores the result. Both pass maps through SetMap, which turns a
// level name into the path and index kept per round. SetMap relies on the random entry standing
// first in the list that MapsOffered builds.
const GameSetupFrame::Type theGameSetupType;
const GameSetupTypeFrame::Type theGameSetupRowType;

// The order is the row numbering: entry 0 is row 1 (GAME_TYPE_ROW), entry 1 is row 2 (GAMES_ROW)
// and entries 2 to 6 are the map rows 3 to 7. Moving an entry means changing those constants too.
const std::array<OptionRowsFrame::Row, 7> ROW_NAMES = { {
    { "gametypeSettings", "gametypeOption" },
    { "numgamesSettings", "numgamesOption" },
    { "map1Settings", "map1Option" },
    { "map2Settings", "map2Option" },
    { "map3Settings", "map3Option" },
    { "map4Settings", "map4Option" },
    { "map5Settings", "map5Option" },
} };

constexpr const char* RANDOM = "RANDOM";
constexpr size_t RANDOM_PICTURE = 6;
// Indexed by world number, with the random picture last, at RANDOM_PICTURE. PictureOf returns
// these positions, so the order must hold.
constexpr std::array<const char*, 7> WORLD_PICTURES
    = { "forestIcon", "mineIcon", "snowIcon", "graveyardIcon", "labIcon", "castleIcon", "randomLevelIcon" };
// The unlock bytes of Paint-a-Pellet and Grab-a-Hat.
constexpr size_t PAINT_UNLOCK = 1;
constexpr size_t HAT_UNLOCK = 2;

// The decimal number the text starts with; 0 when there is none.
int32_t LeadingNumber(const std::string& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

std::string FirstArrow() { return std::string(GameSetupFrame::PREFIX) + ROW_NAMES[0].myName + "%btnLeft"; }

} // namespace

GameSetupFrame::Type::Type() : RtType("GameSetupFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> GameSetupFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<GameSetupFrame>(manager);
}

GameSetupFrame::GameSetupFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& GameSetupFrame::GetType() const { return theGameSetupType; }

// One pass in level order behind RANDOM, so a world's first level that is also reached goes in
// once. With progress { 0, 3, 1 } the furthest is 3 and open is 4: levels 0 to 3 go in, and beyond
// them just the levels whose number is a multiple of LEVELS_PER_WORLD.
std::vector<std::string> GameSetupFrame::MapsOffered(const int32_t (&progress)[3])
{
    int32_t furthest = 0;
    for (const int32_t reached : progress)
        furthest = std::max(furthest, reached);
    const int32_t open = std::min(furthest + 1, Game::LEVELS);
    std::vector<std::string> maps = { RANDOM };
    for (int32_t level = 0; level < Game::LEVELS; ++level)
        if (level < open || level % Game::LEVELS_PER_WORLD == 0)
            maps.emplace_back(LevelTable::GetLevelName(level));
    return maps;
}

void GameSetupFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::FillRows } });
}

bool GameSetupFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    Ui::Manager& manager = *GetManager();
    switch (msg->GetType()) {
    case Ui::MsgType::Release1:
        // Nothing is gathered from the rows here: FillRows and Cycle have already stored the
        // levels and the number of games.
        if (Screens::NameOf(origin) == "btnStartGame" && theGame != nullptr)
            theGame->myState = ROUND_LEVEL_START;
        break;
    case Ui::MsgType::InitialFocus: Screens::Focus(manager, FirstArrow()); break;
    case Ui::MsgType::FillRows: FillRows(); break;
    // Down on the exit button wraps round to the left arrow of the first row.
    case Ui::MsgType::NavigateDown:
        if (Screens::FocusName(manager) == "btnExit")
            Screens::Focus(manager, FirstArrow());
        break;
    default: break;
    }
    // Reached for every message, as no case returns early, and before the base class handles it.
    Screens::TakeLeaveRows(manager, std::string(PREFIX) + "btnExit");
    return Frame::OnMsg(origin, msg);
}

void GameSetupFrame::FillRows()
{
    if (theGame == nullptr)
        return;
    Game& game = *theGame;
    Ui::Manager& manager = *GetManager();
    game.myMenuContext = -1;
    std::vector<std::string> types = { "Normal" };
    // These names are also lookup keys: Cycle passes the chosen one to LevelTable::FindPath, so
    // the spelling must match the table's.
    if (game.myUnlocks[PAINT_UNLOCK] != 0)
        types.emplace_back("Paint-a-Pellet");
    if (game.myUnlocks[HAT_UNLOCK] != 0)
        types.emplace_back("Grab-a-Hat");
    OptionRowsFrame::FillRow(manager, PREFIX, ROW_NAMES[0].myName, GameSetupTypeFrame::GAME_TYPE_ROW, types);
    const std::vector<std::string> games = { "1", "3", "5" };
    OptionRowsFrame::FillRow(manager, PREFIX, ROW_NAMES[1].myName, GameSetupTypeFrame::GAMES_ROW, games);
    const std::vector<std::string> maps = MapsOffered(game.myProgress);
    for (int32_t map = 1; map <= GameSetupTypeFrame::MAPS; ++map) {
        // Maps count from 1 and their rows from FIRST_MAP_ROW, so map 1 is row 3 and map 5 is row
        // 7.
        const int32_t row = map + GameSetupTypeFrame::FIRST_MAP_ROW - 1;
        OptionRowsFrame::FillRow(manager, PREFIX, GameSetupTypeFrame::RowName(row), row, maps);
        GameSetupTypeFrame::SetMap(map, RANDOM, maps);
        // One game to start with, in step with "1" as the first entry of the games list.
        if (map == 1)
            game.myRoundCount = 1;
    }
}

GameSetupTypeFrame::Type::Type() : RtType("GameSetupTypeFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> GameSetupTypeFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<GameSetupTypeFrame>(manager);
}

GameSetupTypeFrame::GameSetupTypeFrame(Ui::Manager* const manager) : OptionRowsFrame(manager, ROW_NAMES) {}

const Ui::RtType& GameSetupTypeFrame::GetType() const { return theGameSetupRowType; }

std::string GameSetupTypeFrame::RowName(const int32_t row)
{
    return row >= 1 && row <= static_cast<int32_t>(ROW_NAMES.size()) ? ROW_NAMES[static_cast<size_t>(row - 1)].myName
                                                                      : std::string();
}

// Integer division gives the world: every level from a world's first to its last yields the same
// picture number.
int32_t GameSetupTypeFrame::PictureOf(const std::string& text)
{
    if (text == RANDOM)
        return static_cast<int32_t>(RANDOM_PICTURE);
    const int32_t level = LevelTable::FindIndex(text);
    return level < 0 ? -1 : level / Game::LEVELS_PER_WORLD;
}

// Resolves the random choice to a real level now, so the round holds a fixed path and index from
// here on. A map outside 1 to 5 changes nothing; map 1 is stored at index 0.
void GameSetupTypeFrame::SetMap(const int32_t map, const std::string& text, const std::vector<std::string>& options)
{
    if (theGame == nullptr || map < 1 || map > MAPS)
        return;
    std::string level = text;
    // Any entry but the first, "RANDOM" itself.
    if (text == RANDOM && options.size() > 1)
        level = options[1 + static_cast<size_t>(std::rand()) % (options.size() - 1)];
    Game& game = *theGame;
    const size_t round = static_cast<size_t>(map - 1);
    game.myRoundLevelPaths[round] = LevelTable::FindPath(level);
    game.myRoundLevels[round] = static_cast<int16_t>(LevelTable::FindIndex(level));
    // The match begins with the first map, so the game's current level path and round have to
    // follow each change of it.
    if (map == 1) {
        game.myLevelPath = game.myRoundLevelPaths[0];
        game.SetRound(0);
    }
}

void GameSetupTypeFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus } });
}

bool GameSetupTypeFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    const int32_t type = msg->GetType();
    const std::string target = Screens::NameOf(origin);
    // 0 stands for an origin that is none of the rows, which the tests below rely on.
    const int32_t row = RowNumber(target);
    switch (type) {
    case Ui::MsgType::InitialFocus:
        Screens::Focus(*GetManager(), std::string(GameSetupFrame::PREFIX) + ROW_NAMES[0].myName);
        // Tied to the first map row, so the same message from another row does not add the
        // pictures again.
        if (target == RowName(FIRST_MAP_ROW)) {
            for (const char* const picture : WORLD_PICTURES)
                Screens::AddPicture(*GetManager(), picture, picture, PICTURE_SIDE, Vector { PICTURE_X, PICTURE_Y, 0.0f });
            ShowWorldIcon(RANDOM);
        }
        break;
    case Ui::MsgType::NavigateLeft:
    case Ui::MsgType::NavigateRight:
        // A change of option ends here with true; the base class gets left and right only when the
        // origin is no row.
        if (row != 0) {
            Cycle(row, type == Ui::MsgType::NavigateLeft);
            return true;
        }
        break;
    case Ui::MsgType::NavigateUp:
        // The picture is switched to the row about to be entered: up from row 5 shows row 4's
        // world. Up from row 3 leads to the games row, which has no picture, so the last one
        // stays.
        if (row > FIRST_MAP_ROW)
            if (FindRowText(row - 1) != nullptr)
                ShowWorldIcon(MapText(row - 1));
        NoteLeavingUp(origin, type);
        break;
    case Ui::MsgType::NavigateDown:
        // Rows 2 to 6 qualify, so the row entered is a map row, 3 to 7.
        if (row >= GAMES_ROW && row < FIRST_MAP_ROW + MAPS - 1 && FindRowText(row + 1) != nullptr)
            ShowWorldIcon(MapText(row + 1));
        break;
    default: break;
    }
    return Frame::OnMsg(origin, msg);
}

void GameSetupTypeFrame::Cycle(const int32_t row, const bool left)
{
    std::string text;
    if (!CycleRow(row, left, text) || theGame == nullptr)
        return;
    if (row == GAME_TYPE_ROW) {
        // The game type has no number of its own in the row: it is read from the digits that begin
        // the path found for its name.
        LevelType::Set(LeadingNumber(LevelTable::FindPath(text)));
    } else if (row == GAMES_ROW) {
        theGame->myRoundCount = LeadingNumber(text);
    } else {
        // Row 3 is map 1 and row 7 is map 5. The row's own options go along because SetMap draws
        // from them for "RANDOM".
        SetMap(row - FIRST_MAP_ROW + 1, text, GetOptions(row));
        // Uses the row's text, not the level SetMap drew, so a random map shows the random picture
        // and its world stays undisclosed.
        ShowWorldIcon(text);
    }
}

void GameSetupTypeFrame::ShowWorldIcon(const std::string& text)
{
    const int32_t picture = PictureOf(text);
    const std::string prefix = std::string(Screens::ROOT) + "%";
    // A text of no level brings none to the front and leaves the first where it is.
    if (picture < 0)
        Screens::ShowPicture(*GetManager(), prefix, std::span(WORLD_PICTURES).subspan(1), WORLD_PICTURES.size());
    else
        Screens::ShowPicture(*GetManager(), prefix, WORLD_PICTURES, static_cast<size_t>(picture));
}

std::string GameSetupTypeFrame::MapText(const int32_t row) const
{
    std::string text;
    if (const Ui::Static* const widget = FindRowText(row))
        widget->GetText(text);
    return text;
}
