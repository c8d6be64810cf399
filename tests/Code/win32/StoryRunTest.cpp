// The whole program in this process, on both devices, playing the story from its menus by keys
// put into SDL's queue: the forest's four levels and its ghost-gang level, the map's walk on to
// the mine and the mine's first level, with the progress raised and saved; from a save that has
// reached the castle, the map's choice of world, the castle's levels, the wizard's level, the
// credits, a name for a score that enters its table and the table shown; the credits from the
// main menu and back. The installation's debug key F8 ends each level as the player would by
// finishing it, and its timed states are short.
#include "tests/Code/win32/MenuKeys.h"
#include "tests/Code/win32/ProgramRun.h"

#include "Code/Actors/Arena.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/FrontEnd/MapScreenFrame.h"
#include "Code/Game/GameData.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/ShellFlags.h"
#include "Code/win32/WinMain.h"
#include "Common/UI/PC/Widgets/Static.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CommandLine.h"

#include <cstring>
#include <utility>

namespace {

using namespace ProgramRun;

constexpr int32_t CASTLE = 20;
constexpr int32_t LAST_LEVEL = 23;
// What the name entry's player earns on top of what the levels gave.
constexpr int32_t BONUS_POINTS = 12500;

bool Playing() { return theGame->myState == ROUND_PLAYING; }
bool PlayingLevel(const int32_t level) { return Playing() && theGame->myLevel == level; }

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

// The first player's total in both arenas.
void AddToFirstPlayersTotal(const int32_t points)
{
    NetSession& session = GetNetSession();
    for (IArena* const arena : { session.GetClientArenaToChange(), session.GetServerArena() }) {
        auto* const concrete = dynamic_cast<Arena*>(arena);
        IScorePanel* const panel = concrete != nullptr ? concrete->GetScorePanel(0) : nullptr;
        if (panel != nullptr)
            panel->SetPoints(panel->GetScore(), panel->GetTotal() + points);
    }
}

int32_t FirstPlayersTotal()
{
    auto* const arena = dynamic_cast<Arena*>(GetNetSession().GetClientArenaToChange());
    const IScorePanel* const panel = arena != nullptr ? arena->GetScorePanel(0) : nullptr;
    return panel != nullptr ? panel->GetTotal() : -1;
}

// A level as it begins to play.
struct Played {
    int32_t myLevel;
    int myType;
};

class StoryRun : public ::testing::TestWithParam<bool> {
protected:
    StoryRun()
    {
        myInstallation.SetSetup(GetParam(), 640, 480, 16);
        myInstallation.SetLine("Config/Preferences.txt", "int FRAME_RATE is", "int FRAME_RATE is 60");
        myInstallation.SetLine("Config/Preferences.txt", "float STATE_SECONDS is", "float STATE_SECONDS is 0.5");
        myInstallation.SetLine("Config/Preferences.txt", "bool DEBUG_END_KEY is", "bool DEBUG_END_KEY is yes");
        Platform::Win32::SetSingleInstanceFolder(myInstallation.LockFolder());
    }
    ~StoryRun() override
    {
        Platform::Win32::SetSingleInstanceFolder("");
        CommandLine::Set("");
        QuitFlag() = false;
    }

    // The story's first page as Gubbo, then Continue.
    static std::vector<Action> StartStory()
    {
        return Join({
            Tap("menuFrame", "btnStory", SDL_SCANCODE_RETURN),
            Tap("storyJoinFrame", "btnLeft", SDL_SCANCODE_RIGHT),
            Tap("storyJoinFrame", "btnLeft", SDL_SCANCODE_DOWN),
            Tap("storyJoinFrame", "btnContinue", SDL_SCANCODE_RETURN),
        });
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

    // The main menu's Credits, their lines rising, Return back to the menu, then the quit page.
    static std::vector<Action> CreditsThenQuit()
    {
        return Join({
            Tap("menuFrame", "btnStory", SDL_SCANCODE_UP),
            Tap("menuFrame", "btnQuit", SDL_SCANCODE_UP),
            Tap("menuFrame", "btnCredits", SDL_SCANCODE_RETURN),
            TapWhen([] { return PageName() == "creditsFrame" && !TextAt("pf_ROOT%creditsFrame%credit 20").empty(); },
                SDL_SCANCODE_RETURN),
            { { "menuFrame", "btnStory", [] {}, "", {} } },
            Tap("menuFrame", "btnStory", SDL_SCANCODE_UP),
            Tap("menuFrame", "btnQuit", SDL_SCANCODE_RETURN),
            Tap("quitFrame", "btnNo", SDL_SCANCODE_UP),
            Tap("quitFrame", "btnYes", SDL_SCANCODE_RETURN),
        });
    }

    void Run(const std::vector<Action>& actions)
    {
        const Support::CurrentDir inside(myInstallation.Path());
        ActionRunner runner(actions, SETTLE);
        int16_t state = ROUND_FRONT_END;
        testing::internal::CaptureStderr();
        const int exitCode = WinMain("", Platform::Win32::SW_SHOWNORMAL, FRAME_LIMIT, [&](uint64_t) {
            if (theGame == nullptr)
                return;
            // Play shows no page: an empty name between the pages.
            const std::string page = PageName();
            if ((!page.empty() || !myPages.empty()) && (myPages.empty() || myPages.back() != page))
                myPages.push_back(page);
            if (theGame->myState != state && theGame->myState == ROUND_PLAYING)
                myPlayed.push_back({ theGame->myLevel, LevelType::Get() });
            state = theGame->myState;
            runner.OnFrame([](const std::string&) {});
        });
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(runner.Done(), runner.Count()) << "every action was done";
        EXPECT_TRUE(QuitFlag()) << "the quit page, not the frame limit, ended the run";
    }

    // The save as the program left it.
    SavedGame Saved() const
    {
        SavedGame saved;
        EXPECT_EQ(GameData::Load(saved, (myInstallation.Path() / GameData::SAVE_PATH).string()),
            GameData::LoadResult::LOADED);
        return saved;
    }

    static constexpr uint64_t FRAME_LIMIT = 30000;
    static constexpr int SETTLE = 3;
    Installation myInstallation;
    std::vector<std::string> myPages;
    std::vector<Played> myPlayed;
};

TEST_P(StoryRun, TheForestsLevelsAndItsBonusLevelThenTheMapWalksOnToTheMineAndTheProgressIsSaved)
{
    int32_t difficulty = -1;
    int32_t progressAtMine = -1;
    const std::vector<Action> actions = Join({
        StartStory(),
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
        TapWhen([] { return PlayingLevel(4); }, SDL_SCANCODE_ESCAPE),
        TapWhen([] { return theGame->myState == ROUND_QUIT_QUESTION; }, SDL_SCANCODE_UP),
        TapWhen([] { return theGame->myState == ROUND_QUIT_QUESTION && theGame->myCursor == 0; }, SDL_SCANCODE_RETURN),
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
    // A save that has reached the castle, with a story table of known names and scores.
    SavedGame preset;
    GameData::SetDefaults(preset, false);
    const int32_t difficulty = preset.myDifficulty;
    preset.myProgress[difficulty] = CASTLE;
    HighScoreTable& table = preset.myHighScores[difficulty];
    const int32_t scores[HighScoreTable::PLACES] = { 40000, 30000, 10000, 9000, 7000, 5000, 3000 };
    for (int32_t i = 0; i < HighScoreTable::PLACES; ++i) {
        std::memset(table.myNames[i], 0, HighScoreTable::NAME_BYTES);
        std::strcpy(table.myNames[i], ("P" + std::to_string(i + 1)).c_str());
        table.myScores[i] = scores[i];
    }
    myInstallation.Write(GameData::SAVE_PATH, GameData::ToFileBytes(GameData::Encode(preset)));

    int32_t score = -1;
    std::string title;
    std::string shownName;
    std::string shownScore;
    const std::vector<Action> actions = Join({
        StartStory(),
        // The map lets the player choose among the worlds reached: right five times to the castle.
        TapWhen([] { return MapReadyAt(0); }, SDL_SCANCODE_RIGHT),
        TapWhen([] { return MapReadyAt(4); }, SDL_SCANCODE_RIGHT),
        TapWhen([] { return MapReadyAt(8); }, SDL_SCANCODE_RIGHT),
        TapWhen([] { return MapReadyAt(12); }, SDL_SCANCODE_RIGHT),
        TapWhen([] { return MapReadyAt(16); }, SDL_SCANCODE_RIGHT),
        // Right beyond the castle does nothing.
        TapWhen([] { return MapReadyAt(CASTLE); }, SDL_SCANCODE_RIGHT),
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
        Tap("creditsFrame", "", SDL_SCANCODE_RETURN),
        // "ADA" typed, up from the grid's first key to "end", Return.
        Tap("highscorenameFrame", "", SDL_SCANCODE_A),
        Tap("highscorenameFrame", "", SDL_SCANCODE_D),
        Tap("highscorenameFrame", "", SDL_SCANCODE_A),
        Tap("highscorenameFrame", "", SDL_SCANCODE_UP),
        TapWhen([] { return PageName() == "highscorenameFrame" && theGame->myCursor == 41; }, SDL_SCANCODE_RETURN),
        { { "highscoreFrame", "btnExit", [&] {
               const std::string options = "pf_ROOT%highscoreFrame%highscoreOptions%";
               title = TextAt(options + "titleMsg2");
               shownName = TextAt(options + "nameTxt3");
               shownScore = TextAt(options + "scoreTxt3");
           }, "", {} } },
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
    const char* const titles[] = { "Hall of Fame - Story Easy", "Hall of Fame - Story Medium", "Hall of Fame - Story Hard" };
    EXPECT_EQ(title, titles[difficulty]);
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

INSTANTIATE_TEST_SUITE_P(BothDevices, StoryRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });

} // namespace
