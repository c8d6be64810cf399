// The whole program in this process, on both devices, playing the story from its menus by keys
// put into SDL's queue: the forest's four levels and its ghost-gang level, the map's walk on to
// the mine and the mine's first level, with the progress raised and saved; from a save that has
// reached the castle, the map's choice of world, the castle's levels, the wizard's level, the
// credits, a name for a score that enters its table and the table shown; an adventure of two
// from the castle to the credits and each player's name in the adventure's table; the credits
// from the main menu and back. The map, credits, name and table pages are written as pictures. The installation's debug key F8 ends each level as the player would by
// finishing it, and its timed states are short.
#include "tests/Code/win32/MenuRun.h"

#include "Code/Actors/Arena.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/FrontEnd/MapScreenFrame.h"
#include "Code/Game/GameData.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/ShellFlags.h"
#include "Common/UI/PC/Widgets/Static.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CommandLine.h"

#include <cstring>
#include <map>
#include <utility>

namespace {

using namespace ProgramRun;

constexpr int32_t CASTLE = 20;
constexpr int32_t LAST_LEVEL = 23;
// What the name entry's player earns on top of what the levels gave.
constexpr int32_t BONUS_POINTS = 12500;
constexpr int32_t PRESET_SCORES[HighScoreTable::PLACES] = { 40000, 30000, 10000, 9000, 7000, 5000, 3000 };
// The first of the adventure's tables; the story's are 0 to 2.
constexpr int32_t ADVENTURE_TABLES = 3;
constexpr int32_t NAME_DONE_KEY = 41;
const char* const STORY_TITLES[] = { "Hall of Fame - Story Easy", "Hall of Fame - Story Medium", "Hall of Fame - Story Hard" };
const char* const ADVENTURE_TITLES[] = { "Hall of Fame - Adventure Easy", "Hall of Fame - Adventure Medium",
    "Hall of Fame - Adventure Hard" };
const char* const HEADINGS[] = { "EASY - ", "MEDIUM - ", "HARD - " };
constexpr const char* NAME_OPTIONS = "pf_ROOT%highscorenameFrame%highscorenameOptions%";
constexpr const char* TABLE_OPTIONS = "pf_ROOT%highscoreFrame%highscoreOptions%";

int32_t Difficulty() { return theGame->myDifficulty; }

// The map page's screen, when it shows.
const MapScreenFrame* Map()
{
    return dynamic_cast<const MapScreenFrame*>(theGame->GetUi()->FindWidget("pf_ROOT%mapscreenFrame"));
}
bool MapReadyAt(const int32_t level)
{
    const MapScreenFrame* const map = Map();
    return map != nullptr && map->IsReady() && theGame->myLevel == level;
}

std::string TextAt(const std::string& path)
{
    std::string text;
    if (auto* const widget = dynamic_cast<Ui::Static*>(theGame->GetUi()->FindWidget(path)))
        widget->GetText(text);
    return text;
}

// Points added to a player's total in both arenas.
void AddToTotal(const int32_t player, const int32_t points)
{
    NetSession& session = GetNetSession();
    for (IArena* const arena : { session.GetClientArenaToChange(), session.GetServerArena() }) {
        auto* const concrete = dynamic_cast<Arena*>(arena);
        IScorePanel* const panel = concrete != nullptr ? concrete->GetScorePanel(player) : nullptr;
        if (panel != nullptr)
            panel->SetPoints(panel->GetScore(), panel->GetTotal() + points);
    }
}
void AddToFirstPlayersTotal(const int32_t points) { AddToTotal(0, points); }
void AddToSecondPlayersTotal(const int32_t points) { AddToTotal(1, points); }

int32_t TotalOf(const int32_t player)
{
    auto* const arena = dynamic_cast<Arena*>(GetNetSession().GetClientArenaToChange());
    const IScorePanel* const panel = arena != nullptr ? arena->GetScorePanel(player) : nullptr;
    return panel != nullptr ? panel->GetTotal() : -1;
}
int32_t FirstPlayersTotal() { return TotalOf(0); }
int32_t SecondPlayersTotal() { return TotalOf(1); }

// A level as it begins to play.
struct Played {
    int32_t myLevel;
    int myType;
};

class StoryRun : public MenuRunTest {
protected:
    StoryRun()
    {
        ShortStatesAndEndKey();
    }
    // F8 once level plays under a type that is (or is not) clear-the-maze. A clear-the-maze
    // level is won only by eating every pellet, which F8 does not do: once its round is over
    // the test clears the retry as a cleared maze leaves it.
    static std::vector<Action> FinishLevel(const int32_t level, const bool clearTheMaze)
    {
        std::vector<Action> actions = TapWhen(
            [level, clearTheMaze] { return PlayingLevel(level) && LevelType::IsClearTheMaze() == clearTheMaze; },
            SDL_SCANCODE_F8);
        if (clearTheMaze)
            actions.push_back({ "", "", [] { theGame->myRetryLevel = 0; }, "",
                [] { return theGame->myState == ROUND_OVER; } });
        return actions;
    }

    // On the name page (of the player whose heading ends so, when given), the name's capitals
    // typed, which leaves the grid's cursor on the last, then up its column to "end" (up steps
    // 7 keys back and from the top line goes to "end") and Return. The page shot once typed.
    static std::vector<Action> TypeName(const std::string& name, const std::string& headingEnd = std::string())
    {
        std::vector<Action> actions = { { "highscorenameFrame", "", [] {}, "", [headingEnd] {
            const std::string heading = TextAt(std::string(NAME_OPTIONS) + "titleHeading");
            return heading.size() >= headingEnd.size()
                   && heading.compare(heading.size() - headingEnd.size(), headingEnd.size(), headingEnd) == 0;
        } } };
        for (const char letter : name)
            for (Action& action : Tap("highscorenameFrame", "",
                     static_cast<SDL_Scancode>(SDL_SCANCODE_A + (letter - 'A'))))
                actions.push_back(std::move(action));
        const auto atEnd = [] { return PageName() == "highscorenameFrame" && theGame->myCursor == NAME_DONE_KEY; };
        constexpr int KEYS_A_LINE = 7;
        for (int up = 0; up <= (name.back() - 'A') / KEYS_A_LINE; ++up)
            for (Action& action : Tap("highscorenameFrame", "", SDL_SCANCODE_UP))
                actions.push_back(std::move(action));
        actions.push_back(Shot("highscorenameFrame", "highscorename-" + name, atEnd));
        for (Action& action : TapWhen(atEnd, SDL_SCANCODE_RETURN))
            actions.push_back(std::move(action));
        return actions;
    }

    // The main menu's Credits, their lines rising, Return back to the menu, then the quit page.
    static std::vector<Action> CreditsThenQuit()
    {
        return Join({
            Tap("menuFrame", "btnStory", SDL_SCANCODE_UP),
            Tap("menuFrame", "btnQuit", SDL_SCANCODE_UP),
            Tap("menuFrame", "btnOptions", SDL_SCANCODE_UP),
            Tap("menuFrame", "btnCredits", SDL_SCANCODE_RETURN),
            TapWhen([] { return PageName() == "creditsFrame" && !TextAt("pf_ROOT%creditsFrame%credit 20").empty(); },
                SDL_SCANCODE_RETURN),
            { { "menuFrame", "btnStory", [] {}, "", {} } },
            QuitFromTheMainMenu(),
        });
    }

    // The page as it shows, written as a picture.
    static Action Shot(const std::string& page, const std::string& name, const std::function<bool()>& also = {})
    {
        return { page, "", [] {}, name, also };
    }

    void Run(const std::vector<Action>& actions)
    {
        int16_t state = ROUND_FRONT_END;
        const auto eachFrame = [&] {
            // Play shows no page: an empty name between the pages.
            const std::string page = PageName();
            if ((!page.empty() || !myPages.empty()) && (myPages.empty() || myPages.back() != page))
                myPages.push_back(page);
            if (theGame->myState != state && theGame->myState == ROUND_PLAYING)
                myPlayed.push_back({ theGame->myLevel, LevelType::Get() });
            state = theGame->myState;
        };
        RunMenus("StoryFrames", actions, eachFrame);
    }

    // A save that has reached the castle at its difficulty, with table of known names and scores
    // P1 40000, P2 30000, P3 10000, P4 9000, P5 7000, P6 5000 and P7 3000. Its difficulty.
    int32_t WriteCastleSave(const int32_t table) const
    {
        SavedGame preset;
        GameData::SetDefaults(preset, false);
        const int32_t difficulty = preset.myDifficulty;
        preset.myProgress[difficulty] = CASTLE;
        HighScoreTable& scores = preset.myHighScores[table + difficulty];
        for (int32_t i = 0; i < HighScoreTable::PLACES; ++i) {
            std::memset(scores.myNames[i], 0, HighScoreTable::NAME_BYTES);
            std::strcpy(scores.myNames[i], ("P" + std::to_string(i + 1)).c_str());
            scores.myScores[i] = PRESET_SCORES[i];
        }
        myInstallation.Write(GameData::SAVE_PATH, GameData::ToFileBytes(GameData::Encode(preset)));
        return difficulty;
    }

    // The save as the program left it.
    SavedGame Saved() const
    {
        SavedGame saved;
        EXPECT_EQ(GameData::Load(saved, (myInstallation.Path() / GameData::SAVE_PATH).string()),
            GameData::LoadResult::LOADED);
        return saved;
    }

    // What the screen wrote or moved after the page was opened shows in the shot: some text in
    // the box.
    void ExpectDrawn(const std::string& shot, const UiBox& box, const std::string& what) const
    {
        ASSERT_TRUE(myShots.count(shot) != 0 && myShots.at(shot)) << shot;
        ASSERT_EQ(myShots.at(shot)->myWidth, 640u);
        EXPECT_GT(BrightPixels(*myShots.at(shot), box), 0u) << shot << ": " << what;
    }

    // The shot shows the colour (0xRRGGBB) somewhere in the box.
    void ExpectColour(const std::string& shot, const UiBox& box, const uint32_t colour, const std::string& what) const
    {
        ASSERT_TRUE(myShots.count(shot) != 0 && myShots.at(shot)) << shot;
        const Image& image = *myShots.at(shot);
        uint32_t found = 0;
        for (uint32_t y = box.Top(); y < box.Top() + uint32_t(box.myHeight) && y < image.myHeight; ++y)
            for (uint32_t x = box.Left(); x < box.Left() + uint32_t(box.myWidth) && x < image.myWidth; ++x)
                found += Near(RgbAt(image, x, y), colour, COLOUR_TOLERANCE) ? 1 : 0;
        EXPECT_GT(found, 0u) << shot << ": " << what;
    }
    // The software device's 16-bit pixels keep 5 or 6 bits of each channel.
    static constexpr int COLOUR_TOLERANCE = 12;

    std::vector<std::string> myPages;
    std::vector<Played> myPlayed;
};

// Where the name page writes the game's kind, the heading and the name's letters, and the
// "end" key that the cursor colours; where the map's walk leaves the family at the castle;
// the tables page's third name.
constexpr UiBox NAME_KIND { 0, 104, 240, 20 };
constexpr UiBox NAME_HEADING { 0, 80, 240, 20 };
constexpr UiBox NAME_FIRST_LETTER { -96, 52, 20, 20 };
constexpr UiBox FAMILY_AT_CASTLE { 98, 182, 32, 20 };
constexpr UiBox MAP_INFO { -120, -160, 320, 24 };
constexpr UiBox THIRD_NAME { -56, 4, 120, 20 };
// The installation's map: each world's marker in its colour at its point, the dashed path
// between two worlds (about their middle, a dash's length and a gap's across) and the family's
// icon in its characters' colours.
struct MapMark {
    const char* myWhat;
    UiBox myBox;
    uint32_t myColour;
};
constexpr MapMark MAP_MARKS[] = { { "the forest", { -241, -80, 8, 8 }, 0x208030 },
    { "the mine", { 105, -118, 8, 8 }, 0x806040 }, { "the snow", { -69, 28, 8, 8 }, 0xE0E8F0 },
    { "the graveyard", { 38, 82, 8, 8 }, 0x505060 }, { "the lab", { 272, 69, 8, 8 }, 0x6030A0 },
    { "the path from the snow to the graveyard", { -15, 55, 16, 16 }, 0xD8C890 },
    { "the path from the lab to the castle", { 185, 125, 16, 16 }, 0xD8C890 },
    { "Gubbo at the castle", FAMILY_AT_CASTLE, 0x3CB43C }, { "Gubbina at the castle", FAMILY_AT_CASTLE, 0xE0509A },
    { "Gub Jnr at the castle", FAMILY_AT_CASTLE, 0xF08C1E } };
// The two lines of each corner's score panel.
constexpr UiBox PANEL_CORNERS[] = { { -158, 214, 224, 40 }, { 158, 214, 224, 40 }, { -158, -215, 224, 40 },
    { 158, -215, 224, 40 } };

TEST_P(StoryRun, TheForestsLevelsAndItsBonusLevelThenTheMapWalksOnToTheMineAndTheProgressIsSaved)
{
    int32_t difficulty = -1;
    int32_t progressAtMine = -1;
    const std::vector<Action> actions = Join({
        StartTheStoryAsGubbo(),
        FinishLevel(0, false),
        FinishLevel(1, false),
        FinishLevel(2, false),
        FinishLevel(3, false),
        // The world's fourth level again, as the ghost gang's.
        FinishLevel(3, true),
        { { "", "", [&] {
               difficulty = Difficulty();
               progressAtMine = theGame->myProgress[difficulty];
           }, "", [] { return PlayingLevel(4); } } },
        LeaveByTheQuitQuestion([] { return PlayingLevel(4); }),
        CreditsThenQuit(),
    });
    Run(actions);
    std::vector<int32_t> levels;
    for (const Played& played : myPlayed)
        levels.push_back(played.myLevel);
    ASSERT_EQ(levels, (std::vector<int32_t>{ 0, 1, 2, 3, 3, 4 }));
    EXPECT_EQ(myPlayed[4].myType, LevelType::GHOST_GANG);
    for (const size_t i : { 0u, 1u, 2u, 3u, 5u })
        EXPECT_NE(myPlayed[i].myType, LevelType::GHOST_GANG) << i;
    // The map before the forest, the forest's play, the map again before the mine, its play, the
    // menu.
    EXPECT_EQ(myPages, (std::vector<std::string>{ "menuFrame", "storyJoinFrame", "mapscreenFrame", "", "mapscreenFrame",
                           "", "menuFrame", "creditsFrame", "menuFrame", "quitFrame" }));
    ASSERT_GE(difficulty, 0);
    EXPECT_EQ(progressAtMine, 4);
    EXPECT_EQ(Saved().myProgress[difficulty], 4);
}

TEST_P(StoryRun, FromTheCastleThroughTheWizardsLevelAndTheCreditsAScoreEntersItsTableByName)
{
    const int32_t difficulty = WriteCastleSave(0);
    int32_t score = -1;
    std::string heading;
    std::string title;
    std::string shownName;
    std::string shownScore;
    const std::vector<Action> actions = Join({
        StartTheStoryAsGubbo(),
        // The map lets the player choose among the worlds reached: right five times to the castle.
        TapWhen([] { return MapReadyAt(0); }, SDL_SCANCODE_RIGHT),
        TapWhen([] { return MapReadyAt(4); }, SDL_SCANCODE_RIGHT),
        TapWhen([] { return MapReadyAt(8); }, SDL_SCANCODE_RIGHT),
        TapWhen([] { return MapReadyAt(12); }, SDL_SCANCODE_RIGHT),
        TapWhen([] { return MapReadyAt(16); }, SDL_SCANCODE_RIGHT),
        // Right beyond the castle does nothing.
        TapWhen([] { return MapReadyAt(CASTLE); }, SDL_SCANCODE_RIGHT),
        { Shot("mapscreenFrame", "mapscreen", [] { return MapReadyAt(CASTLE); }) },
        TapWhen([] { return MapReadyAt(CASTLE); }, SDL_SCANCODE_RETURN),
        FinishLevel(20, false),
        FinishLevel(21, false),
        FinishLevel(22, false),
        FinishLevel(LAST_LEVEL, false),
        // The last level again, as the wizard's.
        FinishLevel(LAST_LEVEL, true),
        // The credits after the last level: Return goes on to the name of the score.
        { { "creditsFrame", "", [&] {
               AddToFirstPlayersTotal(BONUS_POINTS);
               score = FirstPlayersTotal();
           }, "", {} } },
        { Shot("creditsFrame", "credits", [] { return !TextAt("pf_ROOT%creditsFrame%credit 20").empty(); }) },
        Tap("creditsFrame", "", SDL_SCANCODE_RETURN),
        { { "highscorenameFrame", "", [&] { heading = TextAt(std::string(NAME_OPTIONS) + "titleHeading"); }, "", {} } },
        TypeName("ADA"),
        { { "highscoreFrame", "btnExit", [&] {
               title = TextAt(std::string(TABLE_OPTIONS) + "titleMsg2");
               shownName = TextAt(std::string(TABLE_OPTIONS) + "nameTxt3");
               shownScore = TextAt(std::string(TABLE_OPTIONS) + "scoreTxt3");
           }, "highscore", {} } },
        Tap("highscoreFrame", "btnExit", SDL_SCANCODE_RETURN),
        CreditsThenQuit(),
    });
    Run(actions);
    std::vector<int32_t> levels;
    for (const Played& played : myPlayed)
        levels.push_back(played.myLevel);
    EXPECT_EQ(levels, (std::vector<int32_t>{ 20, 21, 22, 23, 23 }));
    ASSERT_EQ(myPlayed.size(), 5u);
    EXPECT_EQ(myPlayed[4].myType, LevelType::WIZARD);
    EXPECT_EQ(myPages, (std::vector<std::string>{ "menuFrame", "storyJoinFrame", "mapscreenFrame", "", "creditsFrame",
                           "highscorenameFrame", "highscoreFrame", "menuFrame", "creditsFrame", "menuFrame",
                           "quitFrame" }));
    // Between 10000 and 30000 the score takes the third place.
    ASSERT_GE(score, BONUS_POINTS);
    ASSERT_LT(score, 30000);
    ExpectDrawn("mapscreen", FAMILY_AT_CASTLE, "the family at the castle");
    ExpectDrawn("mapscreen", MAP_INFO, "the choosing line");
    for (const MapMark& mark : MAP_MARKS)
        ExpectColour("mapscreen", mark.myBox, mark.myColour, mark.myWhat);
    ExpectDrawn("highscorename-ADA", NAME_KIND, "Story");
    ExpectDrawn("highscorename-ADA", NAME_HEADING, "the heading");
    ExpectDrawn("highscorename-ADA", NAME_FIRST_LETTER, "the name's A");
    ExpectDrawn("highscore", THIRD_NAME, "ADA in the table");
    EXPECT_EQ(heading, HEADINGS[difficulty] + std::to_string(score) + " - PLAYER 1");
    EXPECT_EQ(title, STORY_TITLES[difficulty]);
    EXPECT_EQ(shownName, "ADA");
    EXPECT_EQ(shownScore, std::to_string(score));
    const SavedGame saved = Saved();
    const HighScoreTable& after = saved.myHighScores[difficulty];
    EXPECT_STREQ(after.myNames[0], "P1");
    EXPECT_STREQ(after.myNames[1], "P2");
    EXPECT_STREQ(after.myNames[2], "ADA");
    EXPECT_EQ(after.myScores[2], score);
    EXPECT_STREQ(after.myNames[3], "P3");
    EXPECT_EQ(after.myScores[3], 10000);
    EXPECT_STREQ(after.myNames[6], "P6");
    EXPECT_EQ(after.myScores[6], 5000);
    EXPECT_EQ(saved.myProgress[difficulty], 24);
    EXPECT_EQ(saved.myUnlocks[difficulty], 1);
}

TEST_P(StoryRun, AnAdventureOfTwoFromTheCastleEndsInTheCreditsAndEachPlayersNameInTheTable)
{
    const int32_t difficulty = WriteCastleSave(ADVENTURE_TABLES);
    int32_t first = -1;
    int32_t second = -1;
    std::string title;
    std::vector<std::string> shown;
    const std::vector<Action> actions = Join({
        // Gubbo and Gubbina, the computer in the other places.
        JoinAnAdventureOfTwo(),
        // Left from the forest wraps to the last world reached, the castle.
        Tap("worldselectFrame", "btnLeft", SDL_SCANCODE_LEFT),
        StartTheWorldInHand(),
        FinishLevel(20, false),
        FinishLevel(21, false),
        FinishLevel(22, false),
        FinishLevel(LAST_LEVEL, false),
        { { "creditsFrame", "", [&] {
               AddToFirstPlayersTotal(BONUS_POINTS);
               AddToSecondPlayersTotal(BONUS_POINTS * 2);
               first = FirstPlayersTotal();
               second = SecondPlayersTotal();
           }, "", {} } },
        Tap("creditsFrame", "", SDL_SCANCODE_RETURN),
        TypeName("AMY", " - PLAYER 1"),
        TypeName("ZED", " - PLAYER 2"),
        { { "highscoreFrame", "btnExit", [&] {
               title = TextAt(std::string(TABLE_OPTIONS) + "titleMsg2");
               for (int place = 1; place <= HighScoreTable::PLACES; ++place)
                   shown.push_back(TextAt(std::string(TABLE_OPTIONS) + "nameTxt" + std::to_string(place)));
           }, "adventure-highscore", {} } },
        Tap("highscoreFrame", "btnExit", SDL_SCANCODE_RETURN),
        QuitFromTheMainMenu(),
    });
    Run(actions);
    std::vector<int32_t> levels;
    for (const Played& played : myPlayed)
        levels.push_back(played.myLevel);
    // No bonus levels in an adventure.
    EXPECT_EQ(levels, (std::vector<int32_t>{ 20, 21, 22, 23 }));
    // The map walks on to the castle, as at every new world of an adventure.
    EXPECT_EQ(myPages, (std::vector<std::string>{ "menuFrame", "multiadventureFrame", "multiplayerJoinFrame",
                           "worldselectFrame", "mapscreenFrame", "", "creditsFrame", "highscorenameFrame",
                           "highscoreFrame", "menuFrame", "quitFrame" }));
    // Both beat the table's third place, the second player more.
    ASSERT_GT(first, PRESET_SCORES[2]);
    ASSERT_GT(second, first);
    ASSERT_LT(second, PRESET_SCORES[1]);
    ExpectDrawn("highscorename-ZED", NAME_HEADING, "the second player's heading");
    ExpectDrawn("highscorename-ZED", NAME_FIRST_LETTER, "the name's Z");
    // The finished game's score panels leave the name page's corners to the blue.
    for (const char* const shot : { "highscorename-AMY", "highscorename-ZED" }) {
        ASSERT_TRUE(myShots.count(shot) != 0 && myShots.at(shot)) << shot;
        for (const UiBox& corner : PANEL_CORNERS)
            EXPECT_EQ(BrightPixels(*myShots.at(shot), corner), 0u) << shot << " " << corner.myX << " " << corner.myY;
    }
    // The page opens on the table that took the names.
    EXPECT_EQ(title, ADVENTURE_TITLES[difficulty]);
    EXPECT_EQ(shown, (std::vector<std::string>{ "P1", "P2", "ZED", "AMY", "P3", "P4", "P5" }));
    const HighScoreTable& after = Saved().myHighScores[ADVENTURE_TABLES + difficulty];
    EXPECT_EQ(after.myScores[2], second);
    EXPECT_EQ(after.myScores[3], first);
    EXPECT_EQ(after.myScores[6], PRESET_SCORES[4]);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, StoryRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });

} // namespace
