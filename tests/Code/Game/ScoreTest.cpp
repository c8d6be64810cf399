// The score panel's lines by player side and mode, the dirty flag and the line places.
#include "Code/Game/Score.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class RecordingLines : public IScoreLines {
public:
    void SetLine(int32_t line, const std::string& text, int32_t alignment) override
    {
        myTexts[line] = text;
        myAlignments[line] = alignment;
        ++myCalls;
    }
    void Place(int32_t line, float x, float y) override { myPlaces[line] = { x, y }; }
    std::map<int32_t, std::string> myTexts;
    std::map<int32_t, int32_t> myAlignments;
    std::map<int32_t, std::pair<float, float>> myPlaces;
    int myCalls = 0;
};

ScoreFacts Mode(int16_t playMode, int16_t headToHead, int32_t joined)
{
    ScoreFacts facts;
    facts.myPlayMode = playMode;
    facts.myHeadToHead = headToHead;
    facts.myJoinedPlayers = joined;
    return facts;
}

TEST(Score, LinesFollowTheSideAndTheMode)
{
    const struct {
        int32_t myPlayer;
        ScoreFacts myFacts;
        const char* myLines[3];
        int32_t myAlignment;
    } cases[] = {
        { 1, Mode(0, 0, 1), { "P1: 120", "Total: 900", "Lives: 3" }, 0 },
        { 2, Mode(0, 0, 2), { "120 :P2", "900 :Total", "3 :Lives" }, 2 },
        // A computer player of the story mode has no lives line.
        { 2, Mode(0, 0, 1), { "120 :P2", "900 :Total", "" }, 2 },
        { 3, Mode(1, 1, 4), { "120 :P3", "4 :Rounds Won", "" }, 2 },
        { 4, Mode(1, 1, 4), { "P4: 120", "Rounds Won: 4", "" }, 0 },
        { 4, Mode(1, 0, 4), { "P4: 120", "Total: 900", "" }, 0 },
    };
    for (const auto& c : cases) {
        RecordingLines lines;
        Score score(c.myPlayer, &lines);
        score.myScore = 120;
        score.myTotal = 900;
        score.myRoundsWon = 4;
        score.UpdatePanel(3, c.myFacts);
        for (int32_t line = 0; line < 3; ++line) {
            EXPECT_EQ(lines.myTexts[line], c.myLines[line]) << "player " << c.myPlayer << " line " << line;
            EXPECT_EQ(lines.myAlignments[line], c.myAlignment);
        }
        EXPECT_EQ(score.myDirty, 0);
    }
}

TEST(Score, APanelThatIsNotDirtyIsNotRebuilt)
{
    RecordingLines lines;
    Score score(1, &lines);
    score.UpdatePanel(3, Mode(0, 0, 1));
    const int calls = lines.myCalls;
    score.myScore = 50;
    score.UpdatePanel(2, Mode(0, 0, 1));
    EXPECT_EQ(lines.myCalls, calls);
    EXPECT_EQ(lines.myTexts[2], "Lives: 3");
    score.myDirty = 1;
    score.UpdatePanel(2, Mode(0, 0, 1));
    EXPECT_EQ(lines.myTexts[0], "P1: 50");
    EXPECT_EQ(lines.myTexts[2], "Lives: 2");

    Score withoutLines(1, nullptr);
    withoutLines.UpdatePanel(1, Mode(0, 0, 1));
    EXPECT_EQ(withoutLines.myDirty, 1);
}

TEST(Score, LinesSitInThePlayersCorner)
{
    // 640 x 480, half the line width 112, the line height 16.
    const struct {
        int32_t myPlayer;
        float myX01;
        float myX2;
        float myY[3];
    } cases[] = {
        { 1, -158.0f, -198.0f, { 223.0f, 204.0f, 184.0f } },
        { 2, 158.0f, 198.0f, { 223.0f, 204.0f, 184.0f } },
        { 3, 158.0f, 198.0f, { -206.0f, -225.0f, -184.0f } },
        { 4, -158.0f, -198.0f, { -206.0f, -225.0f, -184.0f } },
    };
    for (const auto& c : cases) {
        RecordingLines lines;
        Score score(c.myPlayer, &lines);
        score.UpdatePanel(3, Mode(0, 0, 4));
        EXPECT_FLOAT_EQ(lines.myPlaces[0].first, c.myX01);
        EXPECT_FLOAT_EQ(lines.myPlaces[1].first, c.myX01);
        EXPECT_FLOAT_EQ(lines.myPlaces[2].first, c.myX2);
        for (int32_t line = 0; line < 3; ++line)
            EXPECT_FLOAT_EQ(lines.myPlaces[line].second, c.myY[line]) << "player " << c.myPlayer << " line " << line;
    }
}

TEST(Score, CornersAndShownLinesByPlayerAndMode)
{
    const struct {
        int32_t myPlayer;
        float myX;
        float myY;
    } corners[] = { { 1, 10.0f, 10.0f }, { 2, 982.0f, 10.0f }, { 3, 982.0f, 726.0f }, { 4, 10.0f, 726.0f } };
    for (const auto& c : corners) {
        const Score::Corner corner = Score::CornerOf(c.myPlayer, 1024.0f, 768.0f);
        EXPECT_FLOAT_EQ(corner.myX, c.myX);
        EXPECT_FLOAT_EQ(corner.myY, c.myY);
    }
    EXPECT_EQ(Score::ShownLines(Mode(0, 0, 1)), 3);
    EXPECT_EQ(Score::ShownLines(Mode(1, 1, 4)), 1);
    EXPECT_EQ(Score::ShownLines(Mode(1, 0, 4)), 2);
}

} // namespace
