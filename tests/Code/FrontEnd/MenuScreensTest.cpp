// The main menu, the two mode menus and the quit page on the installed pages: what each button
// writes into the game, where the focus starts and wraps, and what opening a page resets.
#include "Code/FrontEnd/MainMenuFrame.h"
#include "Code/FrontEnd/ModeMenuFrames.h"
#include "Code/FrontEnd/QuitFrame.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/ShellFlags.h"
#include "Common/UI/PC/Msg.h"
#include "tests/Code/FrontEnd/ScreenFixture.h"

namespace {

// The tests here drive each page as a player would and then read the Game's fields, the focus or
// the page that follows. Open loads a page and lets it settle, Scramble overwrites what opening it
// wrote, and Activate and Navigate send the messages of a key press. A test of a button therefore
// scrambles after opening, so that its checks see the button's writes and not the page's. A test
// of what opening resets sets its values first.
class MenuScreenTest : public ScreenTest {
protected:
    // QuitFlag() refers to state that outlives the fixture. The test of the Yes button leaves it
    // true, and a later test that expects it false would fail without this reset.
    ~MenuScreenTest() override { QuitFlag() = false; }

    // The page loaded and its set-up messages served.
    void Open(const std::string& page)
    {
        Load(page);
        // One pass is not enough: the main menu, for one, puts the focus on its first button in
        // the second pass after loading.
        Step();
        Step();
    }
    Ui::Widget* Find(const std::string& path) const { return myGame->GetUi()->FindWidget(path); }
    std::string FocusName() const
    {
        const Ui::Widget* const focus = myGame->GetUi()->GetFocus();
        // With no focus this gives an empty name, so a comparison fails with a readable message
        // instead of following a null pointer.
        return focus != nullptr ? focus->GetName() : std::string();
    }
    // Return pressed and let go on the widget, as the keyboard driver delivers them.
    void Activate(const std::string& path) { Activate(Find(path), path); }
    // Taking the widget itself lets a test press whatever holds the focus without knowing its
    // path. A failed ASSERT returns from this helper alone and the calling test goes on, so the
    // label is what tells which case went wrong.
    void Activate(Ui::Widget* const button, const std::string& label = std::string())
    {
        ASSERT_NE(button, nullptr) << label;
        button->SendMsg(Ui::MakeMsg(Ui::MsgType::Press1));
        button->SendMsg(Ui::MakeMsg(Ui::MsgType::Release1));
    }
    // An arrow as the keyboard driver delivers it: to the focused widget's parent.
    void Navigate(const int32_t type)
    {
        Ui::Widget* const focus = myGame->GetUi()->GetFocus();
        ASSERT_NE(focus, nullptr);
        ASSERT_NE(focus->GetParent(), nullptr);
        focus->GetParent()->SendMsg(Ui::MakeMsg(type));
    }
    // Values no menu writes, so that every write shows.
    void Scramble()
    {
        Game& game = *myGame;
        // 7 lies outside the modes the tests expect, which run from -1 to 2, so a button that
        // leaves the mode alone is caught.
        game.myPlayMode = 7;
        game.myHeadToHead = 7;
        game.myIsHost = 1;
        game.myPlayerCount = 2;
        game.myLocalHumans = 3;
        game.myJoinedPlayers = 2;
        game.myLevelPath = "Mine/Level2";
        // The level, the round and the first round's level all differ, so the source of a new
        // start level can be told: head-to-head has to arrive at 9 from myRoundLevels[0],
        // adventure at 0, and neither may stay at 5.
        game.myLevel = 5;
        game.myRound = 3;
        game.myRoundLevels[0] = 9;
        for (int32_t i = 0; i < 4; ++i) {
            game.myCharacterNames[i] = "Gubbo";
            game.myCharacterIndex[i] = 1;
            game.myLocalSlots[i] = 2;
        }
    }
};

TEST_F(MenuScreenTest, EachScreenIsRegisteredUnderItsClassNameWithItsId)
{
    const struct {
        const char* myName;
        int32_t myId;
    } cases[] = {
        {"MainMenuFrame", 16}, {"HeadToHeadFrame", 26}, {"MultiAdventureFrame", 27}, {"MapScreenFrame", 37},
        {"QuitFrame", 39}, {"CreditFrame", 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ui::RtType::Find(c.myName).GetId(), c.myId) << c.myName;
}

TEST_F(MenuScreenTest, TheMainMenuFocusesStoryAPassLateAndEndsTheGameBefore)
{
    Game& game = *myGame;
    Scramble();
    // Each field from here on gets a value other than the one expected after loading, so a reset
    // that is left out fails its own check.
    game.myState = ROUND_RESULTS_SHOWN;
    game.myLastHighScoreTable = 4;
    game.mySelectedRow = 2;
    game.myMenuContext = 6;
    game.myMapEnabled = 0;
    // A game on this machine still set up.
    game.myPlayMode = 1;
    game.myLevelPath = "SwampForest/Level1";
    game.StartSession();
    // Without a session to begin with, the later checks that both arenas are gone would pass
    // though nothing had been ended.
    ASSERT_TRUE(GetNetSession().HasServerArena());
    Load("mainmenu.ui");
    ASSERT_EQ(&Find("pf_ROOT%menuFrame")->GetType(), &Ui::RtType::Find("MainMenuFrame"));
    // Stepping by hand instead of through Open lets the test look between the two passes: after
    // the first the focus is not yet on the story button, after the second it is.
    Step();
    EXPECT_NE(FocusName(), "btnStory");
    Step();
    EXPECT_EQ(Find(MainMenuFrame::STORY), myGame->GetUi()->GetFocus());
    EXPECT_FALSE(GetNetSession().HasServerArena());
    EXPECT_FALSE(GetNetSession().HasClientArena());
    EXPECT_EQ(game.myPlayMode, -1);
    EXPECT_EQ(game.myHeadToHead, -1);
    EXPECT_EQ(game.myState, ROUND_FRONT_END);
    EXPECT_EQ(game.myLastHighScoreTable, 0);
    EXPECT_EQ(game.mySelectedRow, 0);
    EXPECT_EQ(game.myMenuContext, -1);
    EXPECT_EQ(game.myMapEnabled, 1);
}

TEST_F(MenuScreenTest, StorySetsUpOnePlayerAndThreeRandomComputerPlaces)
{
    Open("mainmenu.ui");
    Scramble();
    // Back to the -1 that the main menu leaves on opening. The check below then asks that Story
    // keeps the game out of head-to-head, whether or not the button writes the field.
    myGame->myHeadToHead = -1;
    Activate(MainMenuFrame::STORY);
    const Game& game = *myGame;
    EXPECT_EQ(game.myPlayMode, 0);
    EXPECT_EQ(game.myHeadToHead, -1);
    EXPECT_EQ(game.myIsHost, 0);
    EXPECT_EQ(game.myPlayerCount, 4);
    EXPECT_EQ(game.myLocalHumans, 1);
    EXPECT_EQ(game.myJoinedPlayers, 0);
    for (const std::string& character : game.myCharacterNames)
        EXPECT_EQ(character, "RANDOM");
    // The button's link opens the story's next page.
    Step();
    EXPECT_NE(Find("pf_ROOT%storyJoinFrame"), nullptr);
}

// The table holds what differs by page and button, the loop what all four share. The LAN button of
// the adventure page, for example, has to give mode 2, head-to-head 0, four places named EMPTY
// with index and slot -1, and level 0. A local game fills the places with CPU at index 0 instead.
TEST_F(MenuScreenTest, EachModeMenuButtonWritesTheGamesShape)
{
    const struct {
        const char* myPage;
        const char* myOptions;
        const char* myButton;
        int16_t myPlayMode;
        int16_t myHeadToHead;
        uint8_t myHost;
        const char* myCharacter;
        int16_t myIndex;
        int16_t mySlot;
        // The start level: the first round's for head-to-head, the forest's first otherwise.
        int32_t myLevel;
        const char* myLevelPath;
    } cases[] = {
        // Over the network the host flag stays as it was (1 here): the network page sets it.
        {"headtohead.ui", HeadToHeadFrame::OPTIONS, "btnLocalGame", 1, 1, 0, "CPU", 0, 2, 9, "Mine/Level2"},
        {"headtohead.ui", HeadToHeadFrame::OPTIONS, "btnLanGame", 2, 1, 1, "EMPTY", -1, -1, 9, "Mine/Level2"},
        {"multiadventure.ui", MultiAdventureFrame::OPTIONS, "btnLocalGame", 1, 0, 0, "CPU", 0, 2, 0,
            "SwampForest/Level1"},
        {"multiadventure.ui", MultiAdventureFrame::OPTIONS, "btnLanGame", 2, 0, 1, "EMPTY", -1, -1, 0,
            "SwampForest/Level1"},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.myPage) + " " + c.myButton;
        Open(c.myPage);
        // This has to follow Open in each turn of the loop, since the case before and the opening
        // page may both have written these fields.
        Scramble();
        Activate(std::string(c.myOptions) + c.myButton);
        const Game& game = *myGame;
        EXPECT_EQ(game.myPlayMode, c.myPlayMode) << label;
        EXPECT_EQ(game.myHeadToHead, c.myHeadToHead) << label;
        EXPECT_EQ(game.myIsHost, c.myHost) << label;
        EXPECT_EQ(game.myPlayerCount, 4) << label;
        EXPECT_EQ(game.myLocalHumans, 0) << label;
        EXPECT_EQ(game.myJoinedPlayers, 0) << label;
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(game.myCharacterNames[i], c.myCharacter) << label;
            EXPECT_EQ(game.myCharacterIndex[i], c.myIndex) << label;
            EXPECT_EQ(game.myLocalSlots[i], c.mySlot) << label;
        }
        EXPECT_EQ(game.myLevel, c.myLevel) << label;
        EXPECT_EQ(game.myLevelPath, c.myLevelPath) << label;
        // Head-to-head begins again at round 0, while adventure leaves the round alone, so the
        // scrambled 3 is still there.
        EXPECT_EQ(game.myRound, c.myHeadToHead != 0 ? 0 : 3) << label;
    }
}

TEST_F(MenuScreenTest, TheFocusStartsOnTheFirstButtonAndWrapsBetweenTheEnds)
{
    // Up from the first button shows the wrap to the last, down shows the plain step to the next.
    // The quit page has two buttons to move between, so both arrows lead from No to Yes.
    const struct {
        const char* myPage;
        const char* myFirst;
        int32_t myType;
        const char* myThen;
    } cases[] = {
        {"mainmenu.ui", "btnStory", Ui::MsgType::NavigateUp, "btnQuit"},
        {"mainmenu.ui", "btnStory", Ui::MsgType::NavigateDown, "btnMultiAdv"},
        {"headtohead.ui", "btnLocalGame", Ui::MsgType::NavigateUp, "btnExit"},
        {"headtohead.ui", "btnLocalGame", Ui::MsgType::NavigateDown, "btnLanGame"},
        {"multiadventure.ui", "btnLocalGame", Ui::MsgType::NavigateUp, "btnExit"},
        {"quit.ui", "btnNo", Ui::MsgType::NavigateDown, "btnYes"},
        {"quit.ui", "btnNo", Ui::MsgType::NavigateUp, "btnYes"},
    };
    for (const auto& c : cases) {
        Open(c.myPage);
        EXPECT_EQ(FocusName(), c.myFirst) << c.myPage;
        Navigate(c.myType);
        EXPECT_EQ(FocusName(), c.myThen) << c.myPage << " " << c.myType;
        // And back the other way round.
        Navigate(c.myType == Ui::MsgType::NavigateUp ? Ui::MsgType::NavigateDown : Ui::MsgType::NavigateUp);
        // The opposite arrow tests the wrap from the other end as well: after up from btnStory to
        // btnQuit, down has to come round to btnStory.
        EXPECT_EQ(FocusName(), c.myFirst) << c.myPage << " back";
    }
}

TEST_F(MenuScreenTest, TheQuitPageEndsTheSessionAndYesEndsTheProgram)
{
    Game& game = *myGame;
    game.myPlayMode = 1;
    game.myLevelPath = "SwampForest/Level1";
    game.StartSession();
    // Set after StartSession, so that the front-end state checked below can come from opening the
    // page and not from starting the session.
    game.myState = ROUND_PLAYING;
    game.myMenuContext = 5;
    Open("quit.ui");
    EXPECT_EQ(myGame->GetUi()->GetFocus(), Find(QuitFrame::NO));
    EXPECT_FALSE(GetNetSession().HasServerArena());
    EXPECT_EQ(game.myState, ROUND_FRONT_END);
    EXPECT_EQ(game.myMenuContext, -1);
    // Opening the page ends the session but must not end the program; that waits for Yes.
    EXPECT_FALSE(QuitFlag());
    Activate(QuitFrame::YES);
    EXPECT_TRUE(QuitFlag());
    // The page stays until the loop ends.
    Step();
    EXPECT_NE(Find(QuitFrame::YES), nullptr);
}

TEST_F(MenuScreenTest, NoOnTheQuitPageGoesBackToTheMainMenu)
{
    Open("quit.ui");
    Activate(QuitFrame::NO);
    // The button's link is followed in the next pass, so the main menu can be looked for only
    // after this step.
    Step();
    EXPECT_FALSE(QuitFlag());
    EXPECT_NE(Find("pf_ROOT%menuFrame"), nullptr);
}

TEST_F(MenuScreenTest, TheModeMenusWayBackIsTheMainMenu)
{
    for (const char* page : {"headtohead.ui", "multiadventure.ui"}) {
        Open(page);
        // Up from the first button wraps to the way out, so the focused widget is the exit button
        // on both pages and its path need not be spelt out.
        Navigate(Ui::MsgType::NavigateUp);
        Activate(myGame->GetUi()->GetFocus(), page);
        Step();
        EXPECT_NE(Find("pf_ROOT%menuFrame"), nullptr) << page;
    }
}

} // namespace
