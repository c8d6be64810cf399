// The in-game texts laid out by round state, and the block "InGameDisplay".
#include "Code/Game/InGameDisplay.h"

#include "Code/Game/Game.h"
#include "Code/Preferences/Preferences.h"

#include <utility>

namespace {

// Turns a round state and a copy of the round's facts into texts on ten slots. SetState stores
// both and picks a layout, which hides its range of slots and then writes lines through SetText
// and SetPosition to the slot interface. Slots 0 and 1 carry the running goal and are rewritten
// only when myChanged is set; slots 4 to 9 carry messages. Init builds the visuals, ReleaseTexts
// drops them, and myShown records which slots show text. Music stops and jingles start only on the
// call that enters the round-over state.
const InGameDisplayPreferences& Block()
{
    static const InGameDisplayPreferences theBlock = [] {
        GetPreferences().RegisterBlock(__FILE__, "InGameDisplay");
        InGameDisplayPreferences block{};
        block.myTextsDrawn = RegisterBool(false);
        return block;
    }();
    return theBlock;
}

// Forces the registration during static initialisation, without waiting for the first reader of
// the preferences.
[[maybe_unused]] const bool theRegistered = (Block(), true);

// The standard height of each slot's line; slots 0 and 1 are placed by the playing state.
constexpr float LINE_Y[InGameDisplay::SLOTS] = { 0.0f, 0.0f, 0.0f, 0.0f, 60.0f, 30.0f, 0.0f, -30.0f, -60.0f, -90.0f };

struct IntroLines {
    const char* myTitle;
    std::string myRule;
    const char* myWarning;
};

// The points matter to type 1 alone: 5000 gives "1st Player to reach 5000 Points wins!". An
// unknown type gives three empty lines.
IntroLines IntroOf(int32_t type, int32_t points)
{
    switch (type) {
    case 0: return { "Timed Level", "Player with highest score when time runs out wins!", "" };
    case 1: return { "Points Total Level", "1st Player to reach " + std::to_string(points) + " Points wins!", "" };
    case 2: return { "Pellet Wave Level", "Player with highest score when pellet waves run out wins!", "" };
    case 3: return { "Oh No! The Ghost Gang Have Arrived", "Clear the Maze of Pellets before you run out of time!", "" };
    case 4:
        return { "Oh No! Here comes Zanwick",
            "Clear the Maze of Pellets and defeat Zanwick before you run out of time!",
            "Don't go near him, he's deadly if he touches you!" };
    case 5: return { "Grab a Hat", "Player who hangs onto Zanwick's Hat the longest wins!", "" };
    case 6: return { "Paint a Pellet", "Player who has the most painted pellets at the end wins!", "" };
    default: return { "", "", "" };
    }
}

struct LabelHeights {
    float myLabel;
    float myNumber;
};

// Heights are in the 480-high reference screen and match exact screen heights only; 1024, for
// example, takes the last pair. SetPosition scales the gap between label and number but SetText
// keeps glyphs at a fixed pixel size, so the gap shrinks from 20 units to 8 at 960.
LabelHeights LabelHeightsFor(float height)
{
    if (height == 600.0f)
        return { 235.0f, 222.0f };
    if (height == 768.0f)
        return { 238.0f, 229.0f };
    if (height == 960.0f)
        return { 240.0f, 232.0f };
    return { 232.0f, 212.0f };
}

// Indexed from 0. The arena's finishing places run from 1 to 4 and need one subtracted; the story
// layout's own place is already 0 to 3.
const char* const PLACE_NAMES[4] = { "1st", "2nd", "3rd", "4th" };
const char* const PLACE_POINTS[4] = { " : 5000", " : 2500", " : 0", " : -2500" };
const char* const UNLOCK_LINES[3] = { "You Can Now Play The Game With Baby Gub!",
    "You Have Unlocked The Head to Head Paint-A-Pellet Mode!", "You Have Unlocked The Head to Head Grab-A-Hat Mode!" };
const char* const TRY_AGAIN = "You Lost A Life - Try Again!";
constexpr int32_t LAST_LEVEL = 23;

} // namespace

const InGameDisplayPreferences& GetInGameDisplayPreferences() { return Block(); }

InGameDisplay::InGameDisplay(IInGameSlots& slots, IRoundSounds& sounds, const IRoundResults& results)
    : mySlots(slots), mySounds(sounds), myResults(results)
{
}

// The owning pointers are declared before the references in the class, so they are initialised
// first and can be dereferenced here. Both must be non-null; the results stay the caller's.
InGameDisplay::InGameDisplay(std::unique_ptr<IInGameSlots> slots, std::unique_ptr<IRoundSounds> sounds,
    const IRoundResults& results)
    : myOwnedSlots(std::move(slots)), myOwnedSounds(std::move(sounds)), mySlots(*myOwnedSlots),
      mySounds(*myOwnedSounds), myResults(results)
{
}

const char* InGameDisplay::FontTextureFor(const bool software, const int32_t level)
{
    if (software)
        return SOFTWARE_FONT;
    return level >= 0 && level < Game::LEVELS_PER_WORLD ? EARLY_FONT : LATER_FONT;
}

Vandrel::Colour InGameDisplay::ColourFor(const bool software, const int32_t level)
{
    // The software font is white, and tinted green on the third world's levels.
    if (software && level >= 2 * Game::LEVELS_PER_WORLD && level < 3 * Game::LEVELS_PER_WORLD)
        return { 0.2582f, 0.7891f, 0.0078f, 1.0f };
    return { 1.0f, 1.0f, 1.0f, 1.0f };
}

// Build fills only slots that have no visual yet, so ReleaseTexts must come first when a new level
// needs another font or colour.
void InGameDisplay::Init(const bool software, const int32_t level)
{
    mySlots.Build(FontTextureFor(software, level), ColourFor(software, level));
    myBuilt = true;
}

void InGameDisplay::ReleaseTexts()
{
    mySlots.Release();
    // The marks go with the visuals; otherwise a later Hide would act on a slot that has been
    // released.
    for (uint8_t& shown : myShown)
        shown = 0;
    myBuilt = false;
}

// Width is the character count times the glyph size: "Time" in slot 0 is 4 x 16 = 64 pixels, "120"
// in slot 1 is 3 x 32 = 96. The slot is not checked and must be 0 to 9.
void InGameDisplay::SetText(int32_t slot, const std::string& text)
{
    const float size = slot == 1 ? LARGE : SMALL;
    mySlots.SetText(slot, text, static_cast<float>(text.size()) * size, size);
    myShown[slot] = 1;
}

void InGameDisplay::SetPosition(int32_t slot, float x, float y)
{
    const float h = slot == 1 ? LARGE : SMALL;
    // Half the glyph height comes off before scaling: a small line at y 60 on a 768-high screen
    // lands at (60 - 8) x 1.6 = 83.2 pixels above the centre.
    mySlots.Place(slot, x * (myWidth / 640.0f), (y - h / 2.0f) * (myHeight / 480.0f));
}

void InGameDisplay::Hide(int32_t slot)
{
    if (myShown[slot] == 0)
        return;
    mySlots.Hide(slot);
    myShown[slot] = 0;
    // Software rendering redraws only marked areas, so the hidden text would stay on screen
    // without this.
    if (myFacts.mySoftware)
        mySlots.AddDirtyRect(slot);
}

// Unlike Hide, this reaches every slot whatever its mark says, and adds no dirty rectangles.
void InGameDisplay::HideTexts()
{
    for (int32_t slot = 0; slot < SLOTS; ++slot) {
        mySlots.Hide(slot);
        myShown[slot] = 0;
    }
}

void InGameDisplay::AddDirtyRects()
{
    if (!myFacts.mySoftware || !myBuilt)
        return;
    mySlots.AddDirtyRect(0);
    mySlots.AddDirtyRect(1);
    if (myShownState == ROUND_CONTINUE_OFFER)
        for (int32_t slot = 5; slot <= 8; ++slot)
            mySlots.AddDirtyRect(slot);
}

void InGameDisplay::SetLine(int32_t slot, const std::string& text)
{
    SetText(slot, text);
    SetPosition(slot, 0.0f, LINE_Y[slot]);
}

void InGameDisplay::HideRange(int32_t first, int32_t last)
{
    for (int32_t slot = first; slot <= last; ++slot)
        Hide(slot);
}

std::string InGameDisplay::Yes() const { return myFacts.myCursor == 0 ? "> Yes <" : "Yes"; }

std::string InGameDisplay::No() const { return myFacts.myCursor == 0 ? "No" : "> No <"; }

// k must be 0 to 3. In a two-player round an entry of 2 gives -1, so callers skip it.
int32_t InGameDisplay::FinishPlayer(int32_t k) const
{
    // A client's finish order comes from messages: it indexes names and players only when it
    // names one of the round.
    const int32_t p = myFacts.myFinishOrder[k];
    return p >= 0 && p < 4 && p < myResults.GetPlayerCount() ? p : -1;
}

void InGameDisplay::SetState(int16_t state, const RoundFacts& facts, float width, float height)
{
    // Compared before myShownState is overwritten. Repeated calls in one state lay the texts out
    // again, for a moved cursor say, without restarting a jingle.
    const bool changed = state != myShownState;
    myShownState = state;
    // Stored before the switch because the layouts, and Hide within them, read the facts and the
    // screen size from the members.
    myFacts = facts;
    myWidth = width;
    myHeight = height;
    switch (state) {
    case ROUND_LOBBY: LayOutLobby(); break;
    case ROUND_LEVEL_INTRO: LayOutIntro(); break;
    case ROUND_PLAYING: LayOutPlaying(); break;
    case ROUND_LIFE_LOST: LayOutLifeLost(); break;
    case ROUND_OVER: LayOutRoundOver(changed); break;
    case ROUND_GAME_OVER:
        HideRange(5, 8);
        SetLine(5, "No More Lives Left - Game Over!");
        SetLine(6, "Better Luck Next Time!");
        SetLine(7, "You Could Have Continued With 5,000 Points");
        break;
    case ROUND_CONTINUE_OFFER:
        HideRange(5, 8);
        SetLine(5, "No More Lives Left - Continue?");
        SetLine(6, "Cost - 5,000 Points");
        SetLine(7, Yes());
        SetLine(8, No());
        break;
    case ROUND_QUIT_QUESTION:
        LayOutQuestion(myResults.IsServerHere() ? "Do You Wish To Quit?" : "Host In Control - Deciding to Quit . . .");
        break;
    case ROUND_LEAVE_QUESTION: LayOutQuestion("Do You Wish To Leave Network Game?"); break;
    case ROUND_LOST_HOST:
        HideRange(5, 9);
        SetLine(5, "Lost Connection With Host!");
        SetLine(6, "Press Enter To Exit");
        break;
    // Other states leave the slots as they were.
    default: break;
    }
}

void InGameDisplay::LayOutLobby()
{
    HideRange(5, 7);
    // Head-to-head games count their start by round, the others by level.
    const bool first = myFacts.myHeadToHead == 1 ? myFacts.myRound == 0 : myFacts.myLevel == 0;
    if (!myFacts.myIsHost) {
        SetLine(6, first ? "Waiting for Host to Start Game" : "Waiting for Host...");
        return;
    }
    if (first) {
        SetLine(5, "Waiting for Players");
        SetLine(6, "Press Enter to Start Game");
    } else {
        SetLine(6, "Waiting for Players");
    }
}

void InGameDisplay::LayOutIntro()
{
    Hide(0);
    Hide(1);
    HideRange(5, 9);
    const IntroLines lines = IntroOf(myFacts.myLevelType, myFacts.myLevelPoints);
    SetLine(5, lines.myTitle);
    SetLine(6, lines.myRule);
    // Only type 4 has a warning. For the others slot 7 gets an empty text of width 0 and still
    // counts as shown.
    SetLine(7, lines.myWarning);
}

void InGameDisplay::LayOutPlaying()
{
    HideRange(5, 8);
    // Whoever changes myTime or the wave count must set myChanged, or the old number stays. The
    // same holds on returning from the intro, which hides slots 0 and 1.
    if (myChanged == 0)
        return;
    const LabelHeights y = LabelHeightsFor(myHeight);
    auto show = [&](const char* label, int32_t number) {
        SetText(0, label);
        SetPosition(0, 0.0f, y.myLabel);
        SetText(1, std::to_string(number));
        SetPosition(1, 0.0f, y.myNumber);
    };
    // These tests do not exclude each other and all write slots 0 and 1, so the last match wins: a
    // type 2 level with a time limit shows its waves.
    if (myFacts.myHasTimeLimit)
        show("Time", myTime);
    if (myFacts.myHasPointsGoal)
        show("Points Goal", myFacts.myLevelPoints);
    if (myFacts.myLevelType == 2)
        show("Waves To Go", myFacts.myWavesToGo < 0 ? 0 : myFacts.myWavesToGo);
    myChanged = 0;
}

void InGameDisplay::LayOutLifeLost()
{
    HideRange(5, 7);
    // In this state the cursor field carries the cause of the loss, not a menu choice.
    SetLine(5, myFacts.myCursor != 0 ? "Zanwick got you with his Magic!" : "Zanwick Touched You!");
    SetLine(6, "You Lose a Life");
}

void InGameDisplay::LayOutQuestion(const std::string& question)
{
    HideRange(5, 9);
    SetLine(5, question);
    SetLine(6, Yes());
    SetLine(7, No());
}

void InGameDisplay::LayOutRoundOver(bool changed)
{
    HideRange(4, 9);
    if (changed)
        mySounds.StopMusic();
    bool worldComplete = false;
    if (myFacts.myPlayMode != 0 && myFacts.myHeadToHead == 1)
        LayOutHeadToHeadTotals(changed);
    else if (myFacts.myPlayMode != 0)
        LayOutAdventurePoints();
    else
        worldComplete = LayOutStory(changed);
    const int32_t winner = FinishPlayer(0);
    // The tag ends in the first finisher's character name. The world-complete jingle replaces this
    // one, and an invalid winner plays none.
    if (changed && !worldComplete && winner >= 0)
        mySounds.PlayJingle("SFX_JINGLE_LEVEL_COMPLETE_" + myFacts.myCharacterNames[winner]);
}

void InGameDisplay::LayOutHeadToHeadTotals(bool changed)
{
    // Rounds count from 0, so the last of three is round 2.
    if (myFacts.myRound == myFacts.myRoundCount - 1) {
        if (changed)
            mySounds.PlayJingle("SFX_JINGLE_MULTIPLAYER_FINISH");
        const int32_t winner = FinishPlayer(0);
        if (winner >= 0)
            SetLine(4, "Congratulations Player\t" + std::to_string(winner + 1));
    }
    SetLine(5, "Round Totals");
    // The limit of 4 keeps the lines within slots 6 to 9.
    for (int32_t p = 0; p < 4 && p < myResults.GetPlayerCount(); ++p)
        SetLine(6 + p,
            "Player " + std::to_string(p + 1) + " - Rounds Won : " + std::to_string(myResults.GetRoundsWon(p)));
}

void InGameDisplay::LayOutAdventurePoints()
{
    const bool last = myFacts.myLevel == LAST_LEVEL;
    if (last)
        SetLine(4, "Adventure Complete - The Fairies Honor Player " + std::to_string(myFacts.myWinner + 1));
    SetLine(5, "Points Awarded");
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t p = FinishPlayer(k);
        // The finish order picks the line, the arena's place picks the wording: two players tied
        // for first fill slots 6 and 7, both as "1st" with 5000, or 20000 on the last level. These
        // are texts only; no score changes here. A skipped entry leaves its line hidden.
        const int32_t place = p < 0 ? 0 : myResults.GetFinishPlace(p);
        if (place < 1 || place > 4)
            continue;
        const std::string points = last && place == 1 ? " : 20000" : PLACE_POINTS[place - 1];
        SetLine(6 + k, std::string(PLACE_NAMES[place - 1]) + ". Player " + std::to_string(p + 1) + points);
    }
}

bool InGameDisplay::LayOutStory(bool changed)
{
    const RoundFacts& f = myFacts;
    if (f.myLevelType == 4 && f.myLevel == LAST_LEVEL) {
        if (f.myRetryLevel) {
            SetLine(5, "You Failed To Defeat Zanwick");
            SetLine(6, TRY_AGAIN);
        } else {
            SetLine(5, "You Have Defeated Zanwick!");
            SetLine(6, "All of the Fairies are Freed...");
            // The array has one line for each difficulty from 0 to 2, and an unlock already held
            // is not announced again.
            if (!f.myUnlocked && f.myDifficulty >= 0 && f.myDifficulty < 3)
                SetLine(7, UNLOCK_LINES[f.myDifficulty]);
        }
        return false;
    }
    if (f.myLevelType == 3) {
        if (f.myRetryLevel) {
            SetLine(5, "You Failed To Defeat The Ghost Gang");
            SetLine(6, TRY_AGAIN);
            return false;
        }
        SetLine(5, "You Defeated The Ghost Gang");
        SetLine(6, "Proceeding to Next World!");
        if (changed)
            mySounds.PlayJingle("SFX_JINGLE_WORLD_COMPLETE");
        // True only on the entering call, which keeps the winner's jingle from playing over this
        // one.
        return changed;
    }
    // Finds player 0's place, counted from 0, searching from last place up. The order { 2, 0, 1, 3
    // } gives 1, shown as "2nd"; if 0 stands in several entries, the worst place counts.
    const int32_t place = f.myFinishOrder[3] == 0 ? 3 : f.myFinishOrder[2] == 0 ? 2 : f.myFinishOrder[1] == 0 ? 1 : 0;
    // Last place always loses, third passes only on difficulty 0, and second loses only on
    // difficulty 2.
    const bool lost = place == 3 || (place == 2 && f.myDifficulty != 0) || (place == 1 && f.myDifficulty == 2);
    if (place == 3) {
        SetLine(5, "You Lose - You Came In Last Place!");
        SetLine(6, TRY_AGAIN);
    } else if (lost) {
        SetLine(5, std::string("You Lose - You Came In ") + PLACE_NAMES[place] + " Place!");
        SetLine(6, TRY_AGAIN);
    } else {
        SetLine(5, std::string("Level Complete - You Came In ") + PLACE_NAMES[place] + " Place!");
        SetLine(6, f.myLevelInWorld == 3 && !f.myClearTheMaze ? "Proceeding To Ghost Gang Level!"
                                                              : "Proceeding To Next Level!");
    }
    // No world jingle was played, so the caller plays the first finisher's, also after a lost
    // level.
    return false;
}
