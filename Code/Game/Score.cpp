// The score panel's lines by mode and side, their places, and the block "Score".
#include "Code/Game/Score.h"

#include "Code/Preferences/Preferences.h"

#include <utility>

namespace {

// Registers the block on the first call and hands out the same pointers afterwards. The preference
// loader binds file lines to options by position, so swapping the two RegisterBool calls would
// swap what their lines control.
const ScorePreferences& Block()
{
    static const ScorePreferences theBlock = [] {
        GetPreferences().RegisterBlock(__FILE__, "Score");
        ScorePreferences block{};
        block.myTextsDrawn = RegisterBool(false);
        block.myIconsDrawn = RegisterBool(false);
        return block;
    }();
    return theBlock;
}

// Runs the registration during static initialisation, so that the block need not wait for the
// first panel.
[[maybe_unused]] const bool theRegistered = (Block(), true);

bool IsStory(const ScoreFacts& facts) { return facts.myPlayMode == 0; }

// Mode 0 is never head-to-head, even with the flag set; a non-zero mode without the flag is the
// third case, which shows a total.
bool IsHeadToHead(const ScoreFacts& facts) { return facts.myPlayMode != 0 && facts.myHeadToHead != 0; }

} // namespace

const ScorePreferences& GetScorePreferences() { return Block(); }

Score::Score(int32_t player, IScoreLines* lines) : myPlayer(player), myLines(lines) {}

// myOwnedLines is declared before myLines and so initialised first; in the other order get() would
// read a pointer not yet constructed.
Score::Score(int32_t player, std::unique_ptr<IScoreLines> lines)
    : myPlayer(player), myOwnedLines(std::move(lines)), myLines(myOwnedLines.get())
{
}

PanelLook Score::LookOf(const bool software, const std::string& character, const float width, const float height) const
{
    // Both devices draw the lines untinted, so that a panel looks the same on either and reads
    // over dark ground (a deep blue tint would not read even over black); the icon, in the
    // character's colours, tells the players apart.
    PanelLook look;
    look.myFontTexture = software ? SOFTWARE_FONT : FONT;
    look.myIcon = std::string(ICON_FOLDER) + character + "_Icon.tga";
    // On a 640 x 480 screen player 3 has the icon at 598, 438 and the lead indicator at 582, 422.
    // Player 1 has them at 10, 10 and -6, -6, so that indicator starts off the screen.
    const Corner corner = CornerOf(myPlayer, width, height);
    look.myIconLeft = static_cast<int32_t>(corner.myX);
    look.myIconTop = static_cast<int32_t>(corner.myY);
    look.myLeadLeft = static_cast<int32_t>(corner.myX - LEAD_MARGIN);
    look.myLeadTop = static_cast<int32_t>(corner.myY - LEAD_MARGIN);
    return look;
}

void Score::BuildVisuals(const bool software, const std::string& character, const float width, const float height)
{
    if (myLines != nullptr)
        myLines->Build(LookOf(software, character, width, height));
}

void Score::SetVisible(const bool visible, const ScoreFacts& facts)
{
    if (myLines == nullptr)
        return;
    myLines->ShowIcon(visible);
    myLines->ShowLine(0, visible);
    myLines->ShowLine(1, visible);
    if (IsStory(facts))
        myLines->ShowLine(2, visible);
    // Hidden even when the panel appears, so ShowLead has to follow for the leading player.
    myLines->ShowLead(false);
}

void Score::ShowLead(const bool shown)
{
    if (myLines != nullptr)
        myLines->ShowLead(shown);
}

void Score::AddCornerDirtyRect(const ScoreFacts& facts)
{
    if (!facts.mySoftware || myLines == nullptr)
        return;
    const int32_t width = static_cast<int32_t>(facts.myWidth);
    const int32_t height = static_cast<int32_t>(facts.myHeight);
    // Player 2 on a screen 640 wide gets the square from 582, 0 to 640, 58.
    const int32_t left = IsRightSide() ? width - CORNER_RECT : 0;
    const int32_t top = myPlayer == 3 || myPlayer == 4 ? height - CORNER_RECT : 0;
    myLines->AddDirtyRect({ left, top, left + CORNER_RECT, top + CORNER_RECT });
}

void Score::AddDirtyRects(const ScoreFacts& facts)
{
    if (!facts.mySoftware || myLines == nullptr)
        return;
    for (int32_t line = 0; line < ShownLines(facts); ++line)
        myLines->AddLineDirtyRect(line);
}

// The players go clockwise from the top left: 1 top left, 2 top right, 3 bottom right, 4 bottom
// left.
Score::Corner Score::CornerOf(int32_t player, float width, float height)
{
    const bool right = player == 2 || player == 3;
    const bool bottom = player == 3 || player == 4;
    return { right ? width - ICON_SIZE - CORNER_MARGIN : CORNER_MARGIN,
        bottom ? height - ICON_SIZE - CORNER_MARGIN : CORNER_MARGIN };
}

int32_t Score::ShownLines(const ScoreFacts& facts)
{
    // A head-to-head panel shows its rounds won on line 1, drawn every frame like the score.
    return IsStory(facts) ? 3 : 2;
}

std::string Score::Labelled(const char* label, int32_t value) const
{
    const std::string number = std::to_string(value);
    // Mirrored so that the number is on the inner or outer side alike: "Total: 120" on the left,
    // "120 :Total" on the right.
    return IsRightSide() ? number + " :" + label : std::string(label) + ": " + number;
}

// Whoever changes a score, the rounds won or the lives must set myDirty, or the old text stays.
// Without lines the flag is left set.
void Score::UpdatePanel(int32_t lives, const ScoreFacts& facts)
{
    if (myDirty == 0 || myLines == nullptr)
        return;
    const int32_t alignment = IsRightSide() ? 2 : 0;
    myLines->SetLine(0, Labelled(("P" + std::to_string(myPlayer)).c_str(), myScore), alignment);
    if (!IsHeadToHead(facts))
        myLines->SetLine(1, Labelled("Total", myTotal), alignment);
    else
        myLines->SetLine(1, Labelled("Rounds Won", myRoundsWon), alignment);
    const bool human = myPlayer <= facts.myJoinedPlayers;
    myLines->SetLine(2, IsStory(facts) && human ? Labelled("Lives", lives) : std::string(), alignment);
    PlaceLines(facts);
    myDirty = 0;
}

// Measures from the screen centre with y up. At 640 x 480 player 1's score is at x = 112 - 320 +
// 50 = -158, y = 223, with the total at 204 and the lives at 184. In a bottom corner the lives are
// highest at -184, then the score at -206 and the total at -225.
void Score::PlaceLines(const ScoreFacts& facts) const
{
    const float a = LINE_WIDTH / 2.0f;
    const float b = LINE_HEIGHT;
    const float w = facts.myWidth;
    const float h = facts.myHeight;
    const bool right = IsRightSide();
    const bool bottom = myPlayer == 3 || myPlayer == 4;
    const float x01 = right ? w / 2.0f - a - 50.0f : a - w / 2.0f + 50.0f;
    const float x2 = right ? w / 2.0f - a - 10.0f : a - w / 2.0f + 10.0f;
    myLines->Place(0, x01, bottom ? b / 2.0f - h / 2.0f + 26.0f : h / 2.0f - b - 1.0f);
    myLines->Place(1, x01, bottom ? b / 2.0f - h / 2.0f + 7.0f : h / 2.0f - b - 20.0f);
    myLines->Place(2, x2, bottom ? b / 2.0f - h / 2.0f + 48.0f : h / 2.0f - b - 40.0f);
}
