// The in-game texts by round state, their places, the jingles and the finish-order checks.
#include "Code/Game/InGameDisplay.h"

#include "Code/Game/Game.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Keeps what a slot was last told. Hiding clears just the flag, so the old text, size and place
// can still be read from the record; tests of what is on screen go through Shown instead.
struct SlotRecord {
    std::string myText;
    float myWidth = 0.0f;
    float myHeight = 0.0f;
    float myX = 0.0f;
    float myY = 0.0f;
    bool myShown = false;
};

// Takes the place of the real text slots and writes down what InGameDisplay asks of them. A slot's
// record comes into being at the first call that names it.
class RecordingSlots : public IInGameSlots {
public:
    void SetText(int32_t slot, const std::string& text, float width, float height) override
    {
        mySlots[slot].myText = text;
        mySlots[slot].myWidth = width;
        mySlots[slot].myHeight = height;
        // Setting a text also shows the slot, so a slot hidden earlier comes back with its next
        // text.
        mySlots[slot].myShown = true;
        ++myTextCalls;
    }
    void Place(int32_t slot, float x, float y) override
    {
        mySlots[slot].myX = x;
        mySlots[slot].myY = y;
    }
    void Hide(int32_t slot) override { mySlots[slot].myShown = false; }
    // Order and repeats are kept, so the tests can compare the exact sequence of marked slots.
    // They clear the list between steps because it otherwise keeps growing.
    void AddDirtyRect(int32_t slot) override { myDirty.push_back(slot); }
    void Build(const std::string& fontTexture, const Vandrel::Colour& colour) override
    {
        myBuilds.push_back(fontTexture);
        myColour = colour;
    }
    void Release() override { ++myReleases; }

    // The shown text of the slot, empty when hidden.
    std::string Shown(int32_t slot) const
    {
        // A lookup with find adds no record, which this const method could not do. A slot that was
        // never used reads as empty, the same as a hidden one.
        const auto found = mySlots.find(slot);
        return found != mySlots.end() && found->second.myShown ? found->second.myText : std::string();
    }

    std::map<int32_t, SlotRecord> mySlots;
    std::vector<int32_t> myDirty;
    int myTextCalls = 0;
    std::vector<std::string> myBuilds;
    Vandrel::Colour myColour;
    int myReleases = 0;
};

// Both calls go into one list, so a test can check that the music is stopped before a jingle
// starts, and that nothing plays twice.
class RecordingSounds : public IRoundSounds {
public:
    void StopMusic() override { myCalls.push_back("stop"); }
    void PlayJingle(const std::string& tag) override { myCalls.push_back(tag); }
    std::vector<std::string> myCalls;
};

// Answers from plain arrays that a test fills before it sets a state. The player index is not
// checked here, so it must be 0 to 3; the display has to sort out other values before it asks.
class FixedResults : public IRoundResults {
public:
    int32_t GetRoundsWon(int32_t player) const override { return myRoundsWon[player]; }
    int32_t GetFinishPlace(int32_t player) const override { return myPlaces[player]; }
    bool IsServerHere() const override { return myServerHere; }
    int32_t GetPlayerCount() const override { return myPlayers; }
    int32_t myRoundsWon[4] = { 0, 0, 0, 0 };
    int32_t myPlaces[4] = { 1, 2, 3, 4 };
    bool myServerHere = true;
    int32_t myPlayers = 4;
};

// Joins an InGameDisplay to the recording parts. A test changes the facts or results and calls
// Set, then reads the slots and sounds. By default player k finished in place k, which makes
// player 0 the winner.
struct DisplayFixture {
    // The names end up in the jingle tags, so Gubbina's win is expected as
    // SFX_JINGLE_LEVEL_COMPLETE_Gubbina.
    DisplayFixture() { myFacts.myCharacterNames[0] = "Gubbo"; myFacts.myCharacterNames[1] = "Gubbina";
        myFacts.myCharacterNames[2] = "Gub_Jnr"; myFacts.myCharacterNames[3] = "BabyGub";
        for (int32_t k = 0; k < 4; ++k)
            myFacts.myFinishOrder[k] = k; }
    // The facts are passed again on every call, so a change to myFacts shows at the next Set. At
    // the default 640 by 480 the places are not scaled, since 480 / 480 is 1.
    void Set(int16_t state, float width = 640.0f, float height = 480.0f)
    {
        myDisplay.SetState(state, myFacts, width, height);
    }
    // Both ends are included and hidden slots give empty strings, so Lines(5, 8) has four entries
    // and an expected list must name the empty ones too.
    std::vector<std::string> Lines(int32_t first, int32_t last) const
    {
        std::vector<std::string> lines;
        for (int32_t slot = first; slot <= last; ++slot)
            lines.push_back(mySlots.Shown(slot));
        return lines;
    }

    RecordingSlots mySlots;
    RecordingSounds mySounds;
    FixedResults myResults;
    RoundFacts myFacts;
    // Declared last because members are made in the order of their declaration: the slots, sounds
    // and results exist before the display is given them, and they are destroyed after it.
    InGameDisplay myDisplay { mySlots, mySounds, myResults };
};

using Lines = std::vector<std::string>;

TEST(InGameDisplay, TheIntroShowsTheRulesOfEachLevelType)
{
    // The lines are those of slots 5 to 7. Types 0 to 6 have texts; type 7 stands for a value
    // outside them and leaves all three empty.
    const struct {
        int32_t myType;
        Lines myLines;
    } cases[] = {
        { 0, { "Timed Level", "Player with highest score when time runs out wins!", "" } },
        { 1, { "Points Total Level", "1st Player to reach 750 Points wins!", "" } },
        { 2, { "Pellet Wave Level", "Player with highest score when pellet waves run out wins!", "" } },
        { 3, { "Oh No! The Ghost Gang Have Arrived", "Clear the Maze of Pellets before you run out of time!", "" } },
        { 4, { "Oh No! Here comes Zanwick", "Clear the Maze of Pellets and defeat Zanwick before you run out of time!",
                 "Don't go near him, he's deadly if he touches you!" } },
        { 5, { "Grab a Hat", "Player who hangs onto Zanwick's Hat the longest wins!", "" } },
        { 6, { "Paint a Pellet", "Player who has the most painted pellets at the end wins!", "" } },
        { 7, { "", "", "" } },
    };
    for (const auto& c : cases) {
        DisplayFixture f;
        f.myFacts.myLevelType = c.myType;
        // The points are set for every type, yet 750 appears in the text of type 1 alone.
        f.myFacts.myLevelPoints = 750;
        f.Set(ROUND_LEVEL_INTRO);
        EXPECT_EQ(f.Lines(5, 7), c.myLines) << "type " << c.myType;
        // Slot 0 carries the goal's label during play and must stay empty in the intro.
        EXPECT_EQ(f.mySlots.Shown(0), "");
    }
}

TEST(InGameDisplay, LobbyQuestionAndMessageStatesHaveTheirLines)
{
    // In the lobby, what counts as the start depends on the mode. With head to head at 1 the host
    // gets the start prompt at round 0 even on level 5, but not at round 2. With head to head at 0
    // the level decides: the host gets it on level 0 even at round 3, and a client's line changes
    // between level 0 and level 4.
    const struct {
        int16_t myState;
        bool myHost;
        int16_t myHeadToHead;
        int32_t myRound;
        int32_t myLevel;
        // The cursor has two uses: in the question states it picks the answer set between "> <",
        // and in ROUND_LIFE_LOST it picks the cause, 0 for touch and 1 for magic.
        int32_t myCursor;
        bool myServerHere;
        Lines myLines; // slots 5 to 8
    } cases[] = {
        { ROUND_LOBBY, true, 1, 0, 5, 0, true, { "Waiting for Players", "Press Enter to Start Game", "", "" } },
        { ROUND_LOBBY, true, 0, 3, 0, 0, true, { "Waiting for Players", "Press Enter to Start Game", "", "" } },
        { ROUND_LOBBY, true, 1, 2, 0, 0, true, { "", "Waiting for Players", "", "" } },
        { ROUND_LOBBY, false, 0, 0, 0, 0, true, { "", "Waiting for Host to Start Game", "", "" } },
        { ROUND_LOBBY, false, 0, 0, 4, 0, true, { "", "Waiting for Host...", "", "" } },
        { ROUND_LIFE_LOST, true, 0, 0, 0, 0, true, { "Zanwick Touched You!", "You Lose a Life", "", "" } },
        { ROUND_LIFE_LOST, true, 0, 0, 0, 1, true, { "Zanwick got you with his Magic!", "You Lose a Life", "", "" } },
        { ROUND_GAME_OVER, true, 0, 0, 0, 0, true, { "No More Lives Left - Game Over!", "Better Luck Next Time!",
                                                     "You Could Have Continued With 5,000 Points", "" } },
        { ROUND_CONTINUE_OFFER, true, 0, 0, 0, 0, true,
            { "No More Lives Left - Continue?", "Cost - 5,000 Points", "> Yes <", "No" } },
        { ROUND_CONTINUE_OFFER, true, 0, 0, 0, 1, true,
            { "No More Lives Left - Continue?", "Cost - 5,000 Points", "Yes", "> No <" } },
        { ROUND_QUIT_QUESTION, true, 0, 0, 0, 0, true, { "Do You Wish To Quit?", "> Yes <", "No", "" } },
        { ROUND_QUIT_QUESTION, true, 0, 0, 0, 1, false,
            { "Host In Control - Deciding to Quit . . .", "Yes", "> No <", "" } },
        { ROUND_LEAVE_QUESTION, false, 0, 0, 0, 0, false,
            { "Do You Wish To Leave Network Game?", "> Yes <", "No", "" } },
        { ROUND_LOST_HOST, false, 0, 0, 0, 0, false, { "Lost Connection With Host!", "Press Enter To Exit", "", "" } },
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps lines left by one state from passing as lines of the
        // next.
        DisplayFixture f;
        f.myFacts.myIsHost = c.myHost;
        f.myFacts.myHeadToHead = c.myHeadToHead;
        f.myFacts.myRound = c.myRound;
        f.myFacts.myLevel = c.myLevel;
        f.myFacts.myCursor = c.myCursor;
        f.myResults.myServerHere = c.myServerHere;
        f.Set(c.myState);
        EXPECT_EQ(f.Lines(5, 8), c.myLines) << "state " << c.myState;
        // None of these states touches the music or plays a jingle.
        EXPECT_TRUE(f.mySounds.myCalls.empty());
    }
}

TEST(InGameDisplay, AStateLeavesTheLinesOfTheStateBeforeHidden)
{
    DisplayFixture f;
    // The continue offer fills slots 5 to 8 and the lost-host message just 5 and 6, so 7 and 8
    // show whether the earlier lines were hidden.
    f.Set(ROUND_CONTINUE_OFFER);
    f.Set(ROUND_LOST_HOST);
    EXPECT_EQ(f.Lines(5, 8), (Lines { "Lost Connection With Host!", "Press Enter To Exit", "", "" }));
    f.Set(3); // a state without texts changes nothing
    EXPECT_EQ(f.Lines(5, 6), (Lines { "Lost Connection With Host!", "Press Enter To Exit" }));
}

TEST(InGameDisplay, LinesSitAtTheirPlacesScaledToTheScreen)
{
    const struct {
        float myWidth;
        float myHeight;
    } screens[] = { { 640.0f, 480.0f }, { 1024.0f, 768.0f } };
    // Heights are measured from the middle of the screen, on a scale where it is 480 high, and the
    // lines stand 30 apart.
    const float lineY[] = { 30.0f, 0.0f, -30.0f, -60.0f };
    for (const auto& s : screens) {
        DisplayFixture f;
        f.Set(ROUND_CONTINUE_OFFER, s.myWidth, s.myHeight);
        for (int32_t k = 0; k < 4; ++k) {
            const SlotRecord& r = f.mySlots.mySlots[5 + k];
            EXPECT_FLOAT_EQ(r.myX, 0.0f);
            // The 8 is half the line's height of 16, taken off before scaling. On a screen 768
            // high the first line sits at (30 - 8) * 768 / 480 = 35.2.
            EXPECT_FLOAT_EQ(r.myY, (lineY[k] - 8.0f) * s.myHeight / 480.0f);
            // The place is scaled but the size is not: a letter takes 16 by 16 on both screens, so
            // "No" is 32 wide.
            EXPECT_FLOAT_EQ(r.myWidth, static_cast<float>(r.myText.size()) * 16.0f);
            EXPECT_FLOAT_EQ(r.myHeight, 16.0f);
        }
    }
}

TEST(InGameDisplay, PlayingShowsTheGoalAtHeightsOfTheScreen)
{
    // The places of the label and number depend on the screen height before any scaling. At 600
    // the label sits at (235 - 8) * 600 / 480 = 283.75 and the number at (222 - 16) * 600 / 480 =
    // 257.5.
    const struct {
        float myHeight;
        float myLabelY;
        float myNumberY;
    } heights[] = { { 600.0f, 235.0f, 222.0f }, { 768.0f, 238.0f, 229.0f }, { 960.0f, 240.0f, 232.0f },
        { 480.0f, 232.0f, 212.0f } };
    for (const auto& h : heights) {
        DisplayFixture f;
        f.myFacts.myHasTimeLimit = true;
        f.myDisplay.myTime = 42;
        // The flag asks for the goal to be built; without it, Set in the playing state leaves the
        // texts alone.
        f.myDisplay.myChanged = 1;
        f.Set(ROUND_PLAYING, 800.0f, h.myHeight);
        const SlotRecord& label = f.mySlots.mySlots[0];
        const SlotRecord& number = f.mySlots.mySlots[1];
        EXPECT_EQ(label.myText, "Time");
        EXPECT_EQ(number.myText, "42");
        EXPECT_FLOAT_EQ(label.myY, (h.myLabelY - 8.0f) * h.myHeight / 480.0f);
        EXPECT_FLOAT_EQ(number.myY, (h.myNumberY - 16.0f) * h.myHeight / 480.0f);
        // Digits are twice the size of the other letters, 32 by 32, so "42" is 2 * 32 = 64 wide.
        // This is also why 16, not 8, is taken off the number's height above.
        EXPECT_FLOAT_EQ(number.myWidth, 64.0f);
        EXPECT_FLOAT_EQ(number.myHeight, 32.0f);
        // Building the goal uses up the flag, so whoever changes the goal must set it again.
        EXPECT_EQ(f.myDisplay.myChanged, 0);
    }
}

TEST(InGameDisplay, PlayingLabelsFollowTheLevelType)
{
    // The time flag is off in all three rows. With a points goal the number is the level's points;
    // with neither goal, type 2 shows the waves to go, and a count of -3 is shown as 0.
    const struct {
        bool myTime;
        bool myPoints;
        int32_t myType;
        int32_t myWaves;
        const char* myLabel;
        const char* myNumber;
    } cases[] = {
        { false, true, 1, 0, "Points Goal", "900" },
        { false, false, 2, 5, "Waves To Go", "5" },
        { false, false, 2, -3, "Waves To Go", "0" },
    };
    for (const auto& c : cases) {
        DisplayFixture f;
        f.myFacts.myHasTimeLimit = c.myTime;
        f.myFacts.myHasPointsGoal = c.myPoints;
        f.myFacts.myLevelType = c.myType;
        f.myFacts.myLevelPoints = 900;
        f.myFacts.myWavesToGo = c.myWaves;
        f.myDisplay.myChanged = 1;
        f.Set(ROUND_PLAYING);
        EXPECT_EQ(f.mySlots.Shown(0), c.myLabel);
        EXPECT_EQ(f.mySlots.Shown(1), c.myNumber);
    }
}

TEST(InGameDisplay, PlayingRebuildsOnlyWhileChanged)
{
    DisplayFixture f;
    f.myFacts.myHasTimeLimit = true;
    f.myDisplay.myTime = 10;
    f.myDisplay.myChanged = 1;
    f.Set(ROUND_PLAYING);
    // The count is taken after the first build, so any SetText call made by the second Set would
    // raise it.
    const int calls = f.mySlots.myTextCalls;
    f.myDisplay.myTime = 9;
    f.Set(ROUND_PLAYING);
    EXPECT_EQ(f.mySlots.myTextCalls, calls);
    // The time is already 9, but the flag was not set, so the old number stays on the screen.
    EXPECT_EQ(f.mySlots.Shown(1), "10");
    f.myDisplay.myChanged = 1;
    f.Set(ROUND_PLAYING);
    EXPECT_EQ(f.mySlots.Shown(1), "9");
}

TEST(InGameDisplay, StoryRoundEndsByPlaceAndDifficulty)
{
    // Finish order entries: the position of the human (player 0) decides the place.
    const struct {
        // Entry k is the player who finished in place k, counted from 0. In { 1, 2, 0, 3 } player
        // 0 stands at index 2 and so came in 3rd.
        int32_t myOrder[4];
        // Difficulty decides how low a place still passes: 0 lets 3rd through, 1 stops after 2nd
        // and 2 takes 1st alone. In other words the index plus the difficulty may be at most 2, so
        // 2nd place (index 1) on difficulty 2 gives 3 and loses.
        int32_t myDifficulty;
        // Place 3 is the last level of a world's four. Passing it announces the ghost gang, unless
        // myClearTheMaze is set, which brings back the ordinary line.
        int32_t myLevelInWorld;
        bool myClearTheMaze;
        Lines myLines;
    } cases[] = {
        { { 0, 1, 2, 3 }, 2, 0, false, { "Level Complete - You Came In 1st Place!", "Proceeding To Next Level!" } },
        { { 1, 0, 2, 3 }, 0, 0, false, { "Level Complete - You Came In 2nd Place!", "Proceeding To Next Level!" } },
        { { 1, 0, 2, 3 }, 1, 0, false, { "Level Complete - You Came In 2nd Place!", "Proceeding To Next Level!" } },
        { { 1, 0, 2, 3 }, 2, 0, false, { "You Lose - You Came In 2nd Place!", "You Lost A Life - Try Again!" } },
        { { 1, 2, 0, 3 }, 0, 0, false, { "Level Complete - You Came In 3rd Place!", "Proceeding To Next Level!" } },
        { { 1, 2, 0, 3 }, 1, 0, false, { "You Lose - You Came In 3rd Place!", "You Lost A Life - Try Again!" } },
        { { 1, 2, 0, 3 }, 2, 0, false, { "You Lose - You Came In 3rd Place!", "You Lost A Life - Try Again!" } },
        { { 1, 2, 3, 0 }, 0, 0, false, { "You Lose - You Came In Last Place!", "You Lost A Life - Try Again!" } },
        { { 0, 1, 2, 3 }, 1, 3, false, { "Level Complete - You Came In 1st Place!", "Proceeding To Ghost Gang Level!" } },
        { { 0, 1, 2, 3 }, 1, 3, true, { "Level Complete - You Came In 1st Place!", "Proceeding To Next Level!" } },
    };
    for (const auto& c : cases) {
        DisplayFixture f;
        for (int32_t k = 0; k < 4; ++k)
            f.myFacts.myFinishOrder[k] = c.myOrder[k];
        f.myFacts.myDifficulty = c.myDifficulty;
        f.myFacts.myLevelInWorld = c.myLevelInWorld;
        f.myFacts.myClearTheMaze = c.myClearTheMaze;
        f.Set(ROUND_OVER);
        EXPECT_EQ(f.Lines(5, 6), c.myLines) << c.myOrder[0] << c.myOrder[1] << " d" << c.myDifficulty;
        // A story round's end has two lines, so the third slot must stay hidden.
        EXPECT_EQ(f.mySlots.Shown(7), "");
    }
}

TEST(InGameDisplay, GhostGangAndWizardLevelsHaveTheirOwnEnds)
{
    // The retry flag is what turns the end into a failure, for both types. After the wizard's
    // defeat, the third line names what the difficulty unlocks, and it is left out when myUnlocked
    // says the player already has it.
    const struct {
        int32_t myType;
        int32_t myLevel;
        bool myRetry;
        int32_t myDifficulty;
        bool myUnlocked;
        Lines myLines;
    } cases[] = {
        { 4, 23, true, 0, false, { "You Failed To Defeat Zanwick", "You Lost A Life - Try Again!", "" } },
        { 4, 23, false, 0, false,
            { "You Have Defeated Zanwick!", "All of the Fairies are Freed...", "You Can Now Play The Game With Baby Gub!" } },
        { 4, 23, false, 1, false, { "You Have Defeated Zanwick!", "All of the Fairies are Freed...",
                                      "You Have Unlocked The Head to Head Paint-A-Pellet Mode!" } },
        { 4, 23, false, 2, false, { "You Have Defeated Zanwick!", "All of the Fairies are Freed...",
                                      "You Have Unlocked The Head to Head Grab-A-Hat Mode!" } },
        { 4, 23, false, 2, true, { "You Have Defeated Zanwick!", "All of the Fairies are Freed...", "" } },
        { 3, 7, false, 1, false, { "You Defeated The Ghost Gang", "Proceeding to Next World!", "" } },
        { 3, 7, true, 1, false, { "You Failed To Defeat The Ghost Gang", "You Lost A Life - Try Again!", "" } },
    };
    for (const auto& c : cases) {
        DisplayFixture f;
        f.myFacts.myLevelType = c.myType;
        f.myFacts.myLevel = c.myLevel;
        f.myFacts.myRetryLevel = c.myRetry;
        f.myFacts.myDifficulty = c.myDifficulty;
        f.myFacts.myUnlocked = c.myUnlocked;
        f.Set(ROUND_OVER);
        EXPECT_EQ(f.Lines(5, 7), c.myLines) << "type " << c.myType << " d" << c.myDifficulty;
    }
}

TEST(InGameDisplay, RoundEndJinglesPlayOnceWhenTheStateArrives)
{
    const struct {
        int32_t myType;
        bool myRetry;
        std::vector<std::string> myCalls;
    } cases[] = {
        { 0, false, { "stop", "SFX_JINGLE_LEVEL_COMPLETE_Gubbina" } },
        { 3, false, { "stop", "SFX_JINGLE_WORLD_COMPLETE" } },
        { 3, true, { "stop", "SFX_JINGLE_LEVEL_COMPLETE_Gubbina" } },
    };
    for (const auto& c : cases) {
        DisplayFixture f;
        // Players 0 and 1 swap places so that the list still names every player once. Player 1 is
        // now first, and the level jingle takes the name Gubbina from there.
        f.myFacts.myFinishOrder[0] = 1;
        f.myFacts.myFinishOrder[1] = 0;
        f.myFacts.myLevelType = c.myType;
        // For type 3 the world jingle replaces the winner's jingle, but a failed level, marked for
        // retry, goes back to the winner's.
        f.myFacts.myRetryLevel = c.myRetry;
        f.Set(ROUND_OVER);
        // The same state is set again, as happens when it is refreshed, and must add neither a
        // stop nor a jingle.
        f.Set(ROUND_OVER);
        EXPECT_EQ(f.mySounds.myCalls, c.myCalls) << "type " << c.myType;
    }
}

TEST(InGameDisplay, HeadToHeadShowsRoundTotalsAndTheWinnerAtTheLastRound)
{
    DisplayFixture f;
    f.myFacts.myPlayMode = 1;
    f.myFacts.myHeadToHead = 1;
    f.myFacts.myRoundCount = 3;
    // Rounds count from 0, so round 2 of 3 is the last and brings the congratulations.
    f.myFacts.myRound = 2;
    // The winner is player 2 counting from 0, shown as "3" in the text. The totals below stay in
    // player order, whatever the finish order is.
    f.myFacts.myFinishOrder[0] = 2;
    f.myFacts.myFinishOrder[2] = 0;
    const int32_t won[4] = { 1, 0, 2, 0 };
    for (int32_t p = 0; p < 4; ++p)
        f.myResults.myRoundsWon[p] = won[p];
    f.Set(ROUND_OVER);
    f.Set(ROUND_OVER);
    EXPECT_EQ(f.Lines(4, 9),
        (Lines { "Congratulations Player\t3", "Round Totals", "Player 1 - Rounds Won : 1", "Player 2 - Rounds Won : 0",
            "Player 3 - Rounds Won : 2", "Player 4 - Rounds Won : 0" }));
    // The finish jingle comes before the winner's own, and the second Set adds nothing to the
    // list.
    EXPECT_EQ(f.mySounds.myCalls,
        (std::vector<std::string> { "stop", "SFX_JINGLE_MULTIPLAYER_FINISH", "SFX_JINGLE_LEVEL_COMPLETE_Gub_Jnr" }));
    // Slots 4 and 9 carry on the 30-unit spacing of the lines between them: 60 - 8 = 52 for slot 4
    // and -90 - 8 = -98 for slot 9.
    EXPECT_FLOAT_EQ(f.mySlots.mySlots[9].myY, -98.0f);
    EXPECT_FLOAT_EQ(f.mySlots.mySlots[4].myY, 52.0f);

    f.myFacts.myRound = 1; // not the last round: no congratulations, no finish jingle
    // Another state has to come between, because the jingles play when ROUND_OVER arrives and not
    // while it lasts. The list is cleared after it so that just the second arrival is compared.
    f.Set(ROUND_LIFE_LOST);
    f.mySounds.myCalls.clear();
    f.Set(ROUND_OVER);
    EXPECT_EQ(f.mySlots.Shown(4), "");
    EXPECT_EQ(f.mySounds.myCalls, (std::vector<std::string> { "stop", "SFX_JINGLE_LEVEL_COMPLETE_Gub_Jnr" }));
}

TEST(InGameDisplay, AdventurePointsFollowTheSharedPlaces)
{
    // Points go by place: 5000, 2500, 0 and -2500, with 20000 for first on level 23. Players who
    // share a place get the same points and the next place is skipped: places 1, 2, 2, 4 give 2500
    // twice and then -2500.
    const struct {
        int32_t myLevel;
        int32_t myPlaces[4];
        Lines myLines; // slots 4 to 9
    } cases[] = {
        { 5, { 1, 2, 3, 4 }, { "", "Points Awarded", "1st. Player 1 : 5000", "2nd. Player 2 : 2500",
                                 "3rd. Player 3 : 0", "4th. Player 4 : -2500" } },
        { 5, { 1, 2, 2, 4 }, { "", "Points Awarded", "1st. Player 1 : 5000", "2nd. Player 2 : 2500",
                                 "2nd. Player 3 : 2500", "4th. Player 4 : -2500" } },
        { 23, { 1, 1, 3, 4 }, { "Adventure Complete - The Fairies Honor Player 2", "Points Awarded",
                                  "1st. Player 1 : 20000", "1st. Player 2 : 20000", "3rd. Player 3 : 0",
                                  "4th. Player 4 : -2500" } },
    };
    for (const auto& c : cases) {
        DisplayFixture f;
        f.myFacts.myPlayMode = 1;
        f.myFacts.myHeadToHead = 0;
        f.myFacts.myLevel = c.myLevel;
        // The name in the honour line comes from myWinner, not from the finish order, which still
        // has player 0 first here. On level 5 the line stays empty even though the winner is set.
        f.myFacts.myWinner = 1;
        for (int32_t p = 0; p < 4; ++p)
            f.myResults.myPlaces[p] = c.myPlaces[p];
        f.Set(ROUND_OVER);
        EXPECT_EQ(f.Lines(4, 9), c.myLines) << "level " << c.myLevel;
    }
}

TEST(InGameDisplay, FinishOrderEntriesOutsideTheRoundSkipTheirLineAndJingle)
{
    // A client's finish order comes from messages; a bad entry names nobody.
    DisplayFixture f;
    // The values 7 and -1 lie beyond both ends of the player range. Their lines stay empty, and
    // the valid entries keep slots 8 and 9 instead of moving up.
    f.myFacts.myPlayMode = 1;
    f.myFacts.myHeadToHead = 0;
    f.myFacts.myFinishOrder[0] = 7;
    f.myFacts.myFinishOrder[1] = -1;
    f.Set(ROUND_OVER);
    EXPECT_EQ(f.Lines(6, 9), (Lines { "", "", "3rd. Player 3 : 0", "4th. Player 4 : -2500" }));
    // The winner's jingle needs a name, and entry 0 names nobody, so the music is stopped and
    // nothing follows.
    EXPECT_EQ(f.mySounds.myCalls, (std::vector<std::string> { "stop" }));

    DisplayFixture h;
    h.myFacts.myPlayMode = 1;
    h.myFacts.myHeadToHead = 1;
    h.myFacts.myRoundCount = 1;
    // The value 4 is the first one past the last player, so this checks the exact edge of the
    // range.
    h.myFacts.myFinishOrder[0] = 4;
    h.Set(ROUND_OVER);
    EXPECT_EQ(h.mySlots.Shown(4), "");
    // The finish jingle depends on the round being the last and not on who won, so it plays even
    // without a valid winner.
    EXPECT_EQ(h.mySounds.myCalls, (std::vector<std::string> { "stop", "SFX_JINGLE_MULTIPLAYER_FINISH" }));
}

TEST(InGameDisplay, AbsentPlayersLeaveTheirLinesEmpty)
{
    DisplayFixture h;
    // With two players the totals for players 3 and 4 are left out, though the results still hold
    // numbers for them.
    h.myResults.myPlayers = 2;
    h.myFacts.myPlayMode = 1;
    h.myFacts.myHeadToHead = 1;
    h.myFacts.myRoundCount = 5;
    h.Set(ROUND_OVER);
    EXPECT_EQ(h.Lines(6, 9), (Lines { "Player 1 - Rounds Won : 0", "Player 2 - Rounds Won : 0", "", "" }));

    DisplayFixture a;
    a.myResults.myPlayers = 3;
    a.myFacts.myPlayMode = 1;
    a.myFacts.myHeadToHead = 0;
    a.myFacts.myFinishOrder[0] = 2;
    a.myFacts.myFinishOrder[1] = 0;
    a.myFacts.myFinishOrder[2] = 1;
    a.myFacts.myFinishOrder[3] = 3; // no fourth player
    // Places are stored by player and must agree with the finish order: player 2 finished first,
    // then 0, then 1. The line takes its player from the order and its place and points from here.
    a.myResults.myPlaces[2] = 1;
    a.myResults.myPlaces[0] = 2;
    a.myResults.myPlaces[1] = 3;
    a.Set(ROUND_OVER);
    EXPECT_EQ(a.Lines(6, 9), (Lines { "1st. Player 3 : 5000", "2nd. Player 1 : 2500", "3rd. Player 2 : 0", "" }));
}

TEST(InGameDisplay, SoftwareRenderingMarksHiddenAndNumberSlotsDirty)
{
    DisplayFixture f;
    // Set reads this fact to decide whether to mark the slots it hides, while Init is told of
    // software rendering by its own argument.
    f.myFacts.mySoftware = true;
    f.Set(ROUND_CONTINUE_OFFER);
    EXPECT_TRUE(f.mySlots.myDirty.empty());
    // Nothing until the slots have their visuals.
    f.myDisplay.AddDirtyRects();
    EXPECT_TRUE(f.mySlots.myDirty.empty());
    f.myDisplay.Init(true, 0);
    f.myDisplay.AddDirtyRects();
    // The number slots 0 and 1 are marked although this state has put no text in them; the four
    // lines of the continue offer follow.
    EXPECT_EQ(f.mySlots.myDirty, (std::vector<int32_t> { 0, 1, 5, 6, 7, 8 }));
    f.mySlots.myDirty.clear();
    f.Set(ROUND_LOST_HOST); // slots 7 and 8 were shown and are hidden now; 5 and 6 too, then shown again
    EXPECT_EQ(f.mySlots.myDirty, (std::vector<int32_t> { 5, 6, 7, 8 }));
    f.mySlots.myDirty.clear();
    f.myDisplay.AddDirtyRects();
    // Slots 5 and 6 are still shown, but Set has marked them already, so a further call gives just
    // the number slots.
    EXPECT_EQ(f.mySlots.myDirty, (std::vector<int32_t> { 0, 1 }));
    f.mySlots.myDirty.clear();
    // Once the texts are released there is nothing to redraw, and even the number slots are no
    // longer marked.
    f.myDisplay.ReleaseTexts();
    f.myDisplay.AddDirtyRects();
    EXPECT_TRUE(f.mySlots.myDirty.empty());

    DisplayFixture hw;
    // Without software rendering, neither hiding lines nor AddDirtyRects marks anything.
    hw.myDisplay.Init(false, 0);
    hw.Set(ROUND_CONTINUE_OFFER);
    hw.Set(ROUND_LOST_HOST);
    hw.myDisplay.AddDirtyRects();
    EXPECT_TRUE(hw.mySlots.myDirty.empty());
}

TEST(InGameDisplay, InitPicksTheFontAndColourByRenderingAndLevel)
{
    const Vandrel::Colour white { 1.0f, 1.0f, 1.0f, 1.0f };
    const Vandrel::Colour green { 0.2582f, 0.7891f, 0.0078f, 1.0f };
    // Hardware rendering picks the font by level, blue up to level 3 and the other from level 4,
    // and keeps the colour white. Software rendering has one font and picks the colour instead:
    // green for levels 8 to 11, which are world 2 (8 / 4 and 11 / 4 both give 2), and white at 7
    // and 12 on either side.
    const struct {
        bool mySoftware;
        int32_t myLevel;
        const char* myFont;
        Vandrel::Colour myColour;
    } cases[] = {
        { false, 0, "assets/textures/font_score_blue.png", white },
        { false, 3, "assets/textures/font_score_blue.png", white },
        { false, 4, "assets/textures/font_score.png", white },
        { false, 9, "assets/textures/font_score.png", white },
        { true, 0, "assets/textures/font_score_soft.png", white },
        { true, 7, "assets/textures/font_score_soft.png", white },
        { true, 8, "assets/textures/font_score_soft.png", green },
        { true, 11, "assets/textures/font_score_soft.png", green },
        { true, 12, "assets/textures/font_score_soft.png", white },
    };
    for (const auto& c : cases) {
        DisplayFixture f;
        f.myDisplay.Init(c.mySoftware, c.myLevel);
        // Comparing the whole list also checks that Init builds the slots once.
        EXPECT_EQ(f.mySlots.myBuilds, (std::vector<std::string> { c.myFont })) << c.mySoftware << " " << c.myLevel;
        EXPECT_EQ(f.mySlots.myColour, c.myColour) << c.mySoftware << " " << c.myLevel;
    }
}

TEST(InGameDisplay, ReleasedTextsAreNoLongerShown)
{
    DisplayFixture f;
    f.myDisplay.Init(false, 0);
    f.Set(ROUND_GAME_OVER);
    // Slot 5 is seen as shown first, so that the checks after the release test a real change.
    EXPECT_TRUE(f.myDisplay.IsShown(5));
    f.myDisplay.ReleaseTexts();
    EXPECT_EQ(f.mySlots.myReleases, 1);
    // Every slot is asked, not just those this state filled, since the release must leave none
    // marked as shown.
    for (int32_t slot = 0; slot < InGameDisplay::SLOTS; ++slot)
        EXPECT_FALSE(f.myDisplay.IsShown(slot)) << slot;
}

} // namespace
