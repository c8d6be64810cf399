// The score panel's lines by player side and mode, the dirty flag and the line places.
#include "Code/Game/Score.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Stands in for the panel's drawing side and keeps what Score sends it, so the tests compare
// values without a device. The maps hold the last value sent for a line, and the vectors hold the
// calls in order. Each test case makes a new recorder and a new Score on it, so nothing carries
// over from one case to the next.
class RecordingLines : public IScoreLines {
public:
    void SetLine(int32_t line, const std::string& text, int32_t alignment) override
    {
        myTexts[line] = text;
        myAlignments[line] = alignment;
        ++myCalls;
    }
    void Place(int32_t line, float x, float y) override { myPlaces[line] = { x, y }; }
    void Build(const PanelLook& look) override { myLooks.push_back(look); }
    void ShowLine(int32_t line, bool shown) override { myShown[line] = shown; }
    void ShowIcon(bool shown) override { myShown[ICON] = shown; }
    void ShowLead(bool shown) override { myShown[LEAD] = shown; }
    void AddLineDirtyRect(int32_t line) override { myDirtyLines.push_back(line); }
    void AddDirtyRect(const DirtyRect& rect) override { myRects.push_back(rect); }

    static constexpr int32_t ICON = 10;
    static constexpr int32_t LEAD = 11;
    // Reading a line that was not set through [] gives an empty text, and alignment 0 from the map
    // below.
    std::map<int32_t, std::string> myTexts;
    std::map<int32_t, int32_t> myAlignments;
    std::map<int32_t, std::pair<float, float>> myPlaces;
    // Counts SetLine calls over all lines, which shows a rewrite even when the new text equals the
    // old.
    int myCalls = 0;
    std::vector<PanelLook> myLooks;
    // Lines by number, then the icon and the lead indicator.
    std::map<int32_t, bool> myShown;
    std::vector<int32_t> myDirtyLines;
    std::vector<DirtyRect> myRects;
};

// mySoftware keeps its default here; the tests of dirty rectangles set it themselves afterwards.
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
    // Players 1 and 4 read label first with alignment 0. Players 2 and 3 are mirrored, value first
    // with alignment 2. With head to head set, the second line shows rounds won in place of the
    // total.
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
        // Score, total, rounds won and lives are all different numbers, so a value on the wrong
        // line fails the comparison.
        score.myScore = 120;
        score.myTotal = 900;
        score.myRoundsWon = 4;
        // A new Score starts dirty, so this first update writes the lines without the flag being
        // set here.
        score.UpdatePanel(3, c.myFacts);
        for (int32_t line = 0; line < 3; ++line) {
            EXPECT_EQ(lines.myTexts[line], c.myLines[line]) << "player " << c.myPlayer << " line " << line;
            // Checked for empty lines too: for players 2 and 3 the expected 2 differs from the
            // map's default 0, so their empty lives line must really have been sent.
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
    // Both the score and the lives differ now, but the flag is 0, so the call leaves the old
    // texts. Whoever changes a shown value has to set myDirty as well.
    score.UpdatePanel(2, Mode(0, 0, 1));
    EXPECT_EQ(lines.myCalls, calls);
    EXPECT_EQ(lines.myTexts[2], "Lives: 3");
    score.myDirty = 1;
    score.UpdatePanel(2, Mode(0, 0, 1));
    EXPECT_EQ(lines.myTexts[0], "P1: 50");
    EXPECT_EQ(lines.myTexts[2], "Lives: 2");

    // Without a line sink the update must neither crash nor clear the flag, so the panel still
    // counts as unwritten.
    Score withoutLines(1, nullptr);
    withoutLines.UpdatePanel(1, Mode(0, 0, 1));
    EXPECT_EQ(withoutLines.myDirty, 1);
}

TEST(Score, LinesSitInThePlayersCorner)
{
    // 640 x 480, half the line width 112, the line height 16.
    const struct {
        // Places are measured from the screen's centre with y upwards: player 1, top left, has
        // negative x and positive y.
        int32_t myPlayer;
        float myX01;
        // The third line lies 40 further out than the first two, 198 against 158.
        float myX2;
        // In the top corners the third line is the lowest, at 184; in the bottom corners it is the
        // highest, at -184. Either way it is the line nearest the screen's middle.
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
        // Corners count from the top left with y downwards, unlike the line places. The right and
        // bottom ones lie 42 in from the edge: 1024 - 42 = 982 and 768 - 42 = 726.
        const Score::Corner corner = Score::CornerOf(c.myPlayer, 1024.0f, 768.0f);
        EXPECT_FLOAT_EQ(corner.myX, c.myX);
        EXPECT_FLOAT_EQ(corner.myY, c.myY);
    }
    EXPECT_EQ(Score::ShownLines(Mode(0, 0, 1)), 3);
    // Play mode 1 shows two lines whether or not head to head is set.
    EXPECT_EQ(Score::ShownLines(Mode(1, 1, 4)), 2);
    EXPECT_EQ(Score::ShownLines(Mode(1, 0, 4)), 2);
}

TEST(Score, VisualsAreBuiltInThePlayersCornerWithItsIconAndColour)
{
    const Vandrel::Colour white { 1.0f, 1.0f, 1.0f, 1.0f };
    // 640 x 480: the icon 10 pixels in from the corner's sides, the lead indicator 16 further out;
    // the lines untinted on both devices.
    const struct {
        int32_t myPlayer;
        bool mySoftware;
        const char* myFont;
        Vandrel::Colour myColour;
        int32_t myIcon[2];
        // Both coordinates are the icon's less 16 in every corner: 10 - 16 = -6 for player 1,
        // partly off the screen, and 598 - 16 = 582 for player 2.
        int32_t myLead[2];
    } cases[] = {
        { 1, false, "assets/textures/font_score.png", white, { 10, 10 }, { -6, -6 } },
        { 2, false, "assets/textures/font_score.png", white, { 598, 10 }, { 582, -6 } },
        { 1, true, "assets/textures/font_score_soft.png", white, { 10, 10 }, { -6, -6 } },
        { 2, true, "assets/textures/font_score_soft.png", white, { 598, 10 }, { 582, -6 } },
        { 3, true, "assets/textures/font_score_soft.png", white, { 598, 438 }, { 582, 422 } },
        { 4, true, "assets/textures/font_score_soft.png", white, { 10, 438 }, { -6, 422 } },
    };
    for (const auto& c : cases) {
        RecordingLines lines;
        Score score(c.myPlayer, &lines);
        score.BuildVisuals(c.mySoftware, "Gub_Jnr", 640.0f, 480.0f);
        // Stops the test here if no look was built, since the next line reads the first element.
        ASSERT_EQ(lines.myLooks.size(), 1u);
        const PanelLook& look = lines.myLooks[0];
        EXPECT_EQ(look.myFontTexture, c.myFont);
        EXPECT_EQ(look.myColour, c.myColour) << "player " << c.myPlayer;
        EXPECT_EQ(look.myIcon, "assets/items/playericons/Gub_Jnr_Icon.tga");
        EXPECT_EQ(look.myIconLeft, c.myIcon[0]) << "player " << c.myPlayer;
        EXPECT_EQ(look.myIconTop, c.myIcon[1]) << "player " << c.myPlayer;
        EXPECT_EQ(look.myLeadLeft, c.myLead[0]) << "player " << c.myPlayer;
        EXPECT_EQ(look.myLeadTop, c.myLead[1]) << "player " << c.myPlayer;
    }
}

TEST(Score, SetVisibleTouchesTheLivesLineOnlyInTheStoryAndAlwaysHidesTheLead)
{
    using Shown = std::map<int32_t, bool>;
    const int32_t icon = RecordingLines::ICON;
    const int32_t lead = RecordingLines::LEAD;
    const struct {
        ScoreFacts myFacts;
        bool myVisible;
        Shown myShown;
    } cases[] = {
        { Mode(0, 0, 1), true, { { 0, true }, { 1, true }, { 2, true }, { icon, true }, { lead, false } } },
        { Mode(0, 0, 1), false, { { 0, false }, { 1, false }, { 2, false }, { icon, false }, { lead, false } } },
        { Mode(1, 1, 4), true, { { 0, true }, { 1, true }, { icon, true }, { lead, false } } },
        { Mode(1, 0, 4), false, { { 0, false }, { 1, false }, { icon, false }, { lead, false } } },
    };
    for (const auto& c : cases) {
        RecordingLines lines;
        Score score(1, &lines);
        // Shown first, so the expected false can only come from SetVisible hiding it again.
        score.ShowLead(true);
        score.SetVisible(c.myVisible, c.myFacts);
        // Whole maps are compared, so a missing key 2 proves that the lives line was not touched
        // in play mode 1, neither shown nor hidden.
        EXPECT_EQ(lines.myShown, c.myShown) << c.myFacts.myPlayMode << " " << c.myVisible;
    }
}

TEST(Score, SoftwareRenderingRedrawsTheCornerAndTheLinesTheModeShows)
{
    const struct {
        int32_t myPlayer;
        // Left, top, right and bottom of a square of 58 against the screen's edges. For players 2
        // and 3 it starts where the lead indicator does, at 582; on the left it starts at 0 rather
        // than the indicator's -6.
        DirtyRect myCorner;
    } corners[] = { { 1, { 0, 0, 58, 58 } }, { 2, { 582, 0, 640, 58 } }, { 3, { 582, 422, 640, 480 } },
        { 4, { 0, 422, 58, 480 } } };
    for (const auto& c : corners) {
        RecordingLines lines;
        Score score(c.myPlayer, &lines);
        ScoreFacts facts = Mode(0, 0, 1);
        score.AddCornerDirtyRect(facts);
        // On the hardware device the call adds nothing; the same call adds the corner once
        // mySoftware is set.
        EXPECT_TRUE(lines.myRects.empty());
        facts.mySoftware = true;
        score.AddCornerDirtyRect(facts);
        EXPECT_EQ(lines.myRects, (std::vector<DirtyRect> { c.myCorner })) << "player " << c.myPlayer;
    }
    const struct {
        ScoreFacts myFacts;
        std::vector<int32_t> myLines;
    } modes[] = { { Mode(0, 0, 1), { 0, 1, 2 } }, { Mode(1, 1, 4), { 0, 1 } }, { Mode(1, 0, 4), { 0, 1 } } };
    for (const auto& m : modes) {
        RecordingLines lines;
        Score score(2, &lines);
        ScoreFacts facts = m.myFacts;
        score.AddDirtyRects(facts);
        EXPECT_TRUE(lines.myDirtyLines.empty());
        facts.mySoftware = true;
        score.AddDirtyRects(facts);
        EXPECT_EQ(lines.myDirtyLines, m.myLines) << facts.myPlayMode << " " << facts.myHeadToHead;
    }
}

} // namespace
