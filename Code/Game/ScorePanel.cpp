// A score panel's lines, icon and lead indicator over overlay texts and sprites.
#include "Code/Game/ScorePanel.h"

// Puts one player's score panel on the overlay by passing each call on to three text lines and two
// sprites. Build comes first and gives them their textures and positions; the text, place and
// visibility calls then act on the results. Visibility is also remembered per line, because
// setting a text would otherwise bring a hidden line back. Redraw areas go to the dirty rectangles
// when there are any.
ScorePanel::ScorePanel(Vandrel::Display& display, Utility::Factory& factory, Env& env, IDirtyRects* const dirtyRects,
    const bool software, const int32_t width, const int32_t height)
    : myFactory(factory), myDirtyRects(dirtyRects), mySoftware(software), myWidth(width), myHeight(height),
      myLines(display, env, "score", LINES), myIcon(display, env), myLead(display, env)
{
}

void ScorePanel::Build(const PanelLook& look)
{
    // The options are read through their pointers at this moment, so a later change takes effect
    // at the next Build.
    const ScorePreferences& options = GetScorePreferences();
    myLines.Build(MakeTextLook(myFactory, look.myFontTexture, mySoftware), *options.myTextsDrawn, -1, look.myColour);
    const bool icons = *options.myIconsDrawn;
    myLead.Build(myFactory, Score::LEAD_INDICATOR, "scorelead", look.myLeadLeft, look.myLeadTop,
        static_cast<int32_t>(Score::LEAD_SIZE), icons, mySoftware, false);
    myIcon.Build(myFactory, look.myIcon, "scoreicon", look.myIconLeft, look.myIconTop,
        static_cast<int32_t>(Score::ICON_SIZE), icons, mySoftware, true);
}

void ScorePanel::SetLine(const int32_t line, const std::string& text, const int32_t alignment)
{
    myLines.SetText(line, text, Score::LINE_WIDTH, Score::LINE_HEIGHT, alignment);
    // The range test comes first because it guards the array index.
    if (line >= 0 && line < LINES && !myShownLines[static_cast<size_t>(line)])
        myLines.SetShown(line, false);
}

void ScorePanel::Place(const int32_t line, const float x, const float y) { myLines.Place(line, x, y); }

void ScorePanel::ShowLine(const int32_t line, const bool shown)
{
    if (line >= 0 && line < LINES)
        myShownLines[static_cast<size_t>(line)] = shown;
    myLines.SetShown(line, shown);
}

void ScorePanel::AddLineDirtyRect(const int32_t line)
{
    if (myDirtyRects != nullptr && myLines.HasVisual(line))
        myDirtyRects->AddRect(myLines.Area(line, myWidth, myHeight), 1);
}

void ScorePanel::AddDirtyRect(const DirtyRect& rect)
{
    if (myDirtyRects != nullptr)
        myDirtyRects->AddRect(rect, 1);
}
