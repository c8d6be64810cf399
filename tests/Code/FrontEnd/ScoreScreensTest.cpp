// The high-score pages on the installed pages: the tables' order and titles, the name entry's
// grid moves, typing and its limits, and the heading.
#include "Code/FrontEnd/HighScoreFrames.h"
#include "Common/UI/PC/Msg.h"
#include "tests/Code/FrontEnd/ScreenFixture.h"

#include <cstring>

namespace {

class ScoreScreenTest : public ScreenTest {
protected:
    // A key-down code as the keyboard driver delivers it: to the focused widget.
    void Key(const int32_t code)
    {
        Ui::Widget* const focus = myGame->GetUi()->GetFocus();
        ASSERT_NE(focus, nullptr);
        focus->SendMsg(Ui::MakeMsg(Ui::MsgType::KeyDown, nullptr, code));
        Step();
    }
    std::string Name() const
    {
        std::string shown;
        for (int i = 1; i <= 9; ++i)
            shown += TextOf(std::string(HighScoreNameFrame::OPTIONS) + "name" + std::to_string(i));
        return shown;
    }
    // The table's seven places, named and scored, best first.
    void FillTable(const int32_t table, const std::string& name, const int32_t best)
    {
        for (int32_t i = 0; i < HighScoreTable::PLACES; ++i) {
            const std::string place = name + std::to_string(i + 1);
            std::strncpy(myGame->myHighScores[table].myNames[i], place.c_str(), HighScoreTable::NAME_BYTES - 1);
            myGame->myHighScores[table].myScores[i] = best - i * 100;
        }
    }
};

TEST_F(ScoreScreenTest, EachScreenIsRegisteredUnderItsClassNameWithItsId)
{
    EXPECT_EQ(Ui::RtType::Find("HighScoreFrame").GetId(), 35);
    EXPECT_EQ(Ui::RtType::Find("HighScoreNameFrame").GetId(), 36);
}

TEST_F(ScoreScreenTest, TheTablesPageOpensOnTheLastTableWrittenAndTurnsRoundBothWays)
{
    for (int32_t table = 0; table < 6; ++table)
        FillTable(table, "T" + std::to_string(table) + "-", 1000 * (table + 1));
    // A nine-character name shows whole.
    std::strcpy(myGame->myHighScores[4].myNames[0], "ABCDEFGHI");
    myGame->myPreviousCursor = 4;
    myGame->myMenuContext = 6;
    Open("highscore.ui");
    const std::string options = HighScoreFrame::OPTIONS;
    EXPECT_EQ(myGame->GetUi()->GetFocus(), myGame->GetUi()->FindWidget(options + "btnExit"));
    EXPECT_EQ(myGame->myMenuContext, -1);
    EXPECT_EQ(TextOf(options + "titleMsg2"), "Hall of Fame - Adventure Medium");
    EXPECT_EQ(TextOf(options + "nameTxt1"), "ABCDEFGHI");
    EXPECT_EQ(TextOf(options + "scoreTxt1"), "5000");
    EXPECT_EQ(TextOf(options + "nameTxt7"), "T4-7");
    EXPECT_EQ(TextOf(options + "scoreTxt7"), "4400");
    const struct {
        int32_t myCode;
        const char* myTitle;
    } steps[] = {
        {205, "Hall of Fame - Adventure Hard"}, {205, "Hall of Fame - Story Easy"}, {203, "Hall of Fame - Adventure Hard"},
        {203, "Hall of Fame - Adventure Medium"}, {203, "Hall of Fame - Adventure Easy"},
        {203, "Hall of Fame - Story Hard"}, {203, "Hall of Fame - Story Medium"},
    };
    for (const auto& step : steps) {
        Key(step.myCode);
        EXPECT_EQ(TextOf(options + "titleMsg2"), step.myTitle);
    }
    EXPECT_EQ(TextOf(options + "scoreTxt1"), "2000");
}

TEST_F(ScoreScreenTest, WithoutALastTableWrittenThePageOpensOnTheStorysEasyTable)
{
    for (const int32_t previous : {0, -1, 6, 41}) {
        myGame->myPreviousCursor = previous;
        Open("highscore.ui");
        EXPECT_EQ(myGame->myCursor, 0) << previous;
        EXPECT_EQ(TextOf(std::string(HighScoreFrame::OPTIONS) + "titleMsg2"), "Hall of Fame - Story Easy");
    }
}

TEST_F(ScoreScreenTest, TheGridsUpAndDownStepByLinesWithTheirSpecialCases)
{
    const struct {
        int32_t myFrom;
        int32_t myUp;
        int32_t myDown;
    } cases[] = {
        {0, 41, 7}, {6, 41, 13}, {7, 0, 14}, {41, 38, 3}, {40, 34, 41}, {34, 27, 41}, {35, 28, 41}, {27, 20, 34},
        {33, 26, 40}, {34, 27, 41}, {20, 13, 27},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HighScoreNameFrame::Up(c.myFrom), c.myUp) << c.myFrom;
        EXPECT_EQ(HighScoreNameFrame::Down(c.myFrom), c.myDown) << c.myFrom;
    }
}

TEST_F(ScoreScreenTest, TheKeysCodesTypeTheirLettersDigitsAndSpace)
{
    const struct {
        int32_t myCode;
        const char* myKey;
    } cases[] = {
        {16, "Q"}, {25, "P"}, {30, "A"}, {38, "L"}, {44, "Z"}, {50, "M"}, {2, "num1"}, {10, "num9"}, {11, "num0"},
        {57, "spc"}, {26, ""}, {39, ""}, {51, ""}, {1, ""}, {12, ""}, {28, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HighScoreNameFrame::KeyOfCode(c.myCode), c.myKey) << c.myCode;
}

TEST_F(ScoreScreenTest, TheHeadingTellsTheDifficultyTheScoreAndThePlayer)
{
    EXPECT_EQ(HighScoreNameFrame::Heading(1, 12500, false, 2), "MEDIUM - 12500 - PLAYER 2");
    EXPECT_EQ(HighScoreNameFrame::Heading(0, 700, false, 1), "EASY - 700 - PLAYER 1");
    EXPECT_EQ(HighScoreNameFrame::Heading(2, 0, true, 3), "HARD - 0");
}

TEST_F(ScoreScreenTest, TheNamePageTypesAtTheCursorAndByKeysAndMovesOnToEndAfterNine)
{
    myGame->myPlayMode = 1;
    myGame->myHeadToHead = 0;
    myGame->myDifficulty = 1;
    myGame->myNewScore = 12500;
    myGame->myScoreEntryPlayer = 2;
    std::strcpy(myGame->myEnteredName, "OLD");
    Open("highscorename.ui");
    const std::string options = HighScoreNameFrame::OPTIONS;
    EXPECT_EQ(myGame->myMenuContext, 4);
    EXPECT_EQ(myGame->myCursor, 0);
    EXPECT_STREQ(myGame->myEnteredName, "");
    EXPECT_EQ(TextOf(options + "titleMsg1"), "Adventure");
    EXPECT_EQ(TextOf(options + "titleHeading"), "MEDIUM - 12500 - PLAYER 2");
    // Left on "A" stays; right, then Return types "B"; the key "Q" moves there and types it.
    Key(203);
    EXPECT_EQ(myGame->myCursor, 0);
    Key(205);
    Key(28);
    Key(16);
    EXPECT_EQ(Name(), "BQ");
    EXPECT_EQ(myGame->myCursor, 16);
    // Backspace takes the last back and puts the cursor on "del".
    Key(14);
    EXPECT_EQ(Name(), "B");
    EXPECT_STREQ(myGame->myEnteredName, "B");
    EXPECT_EQ(myGame->myCursor, 40);
    // Return on "del" deletes too; on an empty name nothing.
    Key(28);
    Key(28);
    EXPECT_EQ(Name(), "");
    EXPECT_EQ(myGame->myCursor, 40);
    // Space types a blank; nine characters move the cursor to "end", and a tenth is not typed.
    for (const int32_t code : {57, 2, 3, 4, 5, 6, 7, 8, 9})
        Key(code);
    EXPECT_STREQ(myGame->myEnteredName, " 12345678");
    EXPECT_EQ(myGame->myCursor, 41);
    Key(30);
    EXPECT_STREQ(myGame->myEnteredName, " 12345678");
    EXPECT_EQ(myGame->myCursor, 41);
    // Right on "end" stays there.
    Key(205);
    EXPECT_EQ(myGame->myCursor, 41);
}

TEST_F(ScoreScreenTest, ReturnOnEndEntersTheNameIntoTheTableAndShowsIt)
{
    myGame->myPlayMode = 0;
    myGame->myDifficulty = 2;
    myGame->myNewScore = 650;
    FillTable(2, "P", 1000);
    Open("highscorename.ui");
    for (const int32_t code : {35, 30, 50})
        Key(code);
    EXPECT_EQ(TextOf(std::string(HighScoreNameFrame::OPTIONS) + "titleMsg1"), "Story");
    // What the key handler does on Return at "end": the name goes in below the equal and
    // better scores, and the tables page opens on its table.
    myGame->InsertHighScore();
    EXPECT_STREQ(myGame->myHighScores[2].myNames[4], "HAM");
    EXPECT_EQ(myGame->myHighScores[2].myScores[4], 650);
    EXPECT_EQ(myGame->myHighScores[2].myScores[5], 600);
    EXPECT_STREQ(myGame->myHighScores[2].myNames[6], "P6");
    EXPECT_EQ(myGame->myPreviousCursor, 2);
    Open("highscore.ui");
    EXPECT_EQ(TextOf(std::string(HighScoreFrame::OPTIONS) + "titleMsg2"), "Hall of Fame - Story Hard");
    EXPECT_EQ(TextOf(std::string(HighScoreFrame::OPTIONS) + "nameTxt5"), "HAM");
}

} // namespace
