// The world map page's walks, its choice of world and its end in the start of the level.
#include "Code/FrontEnd/MapScreenFrame.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Code/Game/LevelTable.h"
#include "Code/Shell/Simulation.h"
#include "Code/Sound/SoundManager.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"

#include <algorithm>
#include <array>

namespace {

// Moves an icon between points on the world map and then either starts the level or waits for the
// player's keys. Init posts three messages to the page: InitialFocus sets the walk's ends and
// start time, SecondStep writes the choosing texts, and FillRows moves the icon one step and posts
// itself again until the time is up. IsWalkingOn, read from theGame, selects the mode: walking on
// ends in StartLevel, choosing ends in myReady, which lets OnKey start another walk or the level.
// StartWalk has to run before StepWalk, which measures from the time it stores.
const MapScreenFrame::Type theMapScreenType;

// The start, then the six worlds in level order.
constexpr std::array<Vector, 7> MAP_POINTS = { {
    { -280.0f, -200.0f, 0.0f },
    { -241.0f, -80.0f, 0.0f },
    { 105.0f, -118.0f, 0.0f },
    { -69.0f, 28.0f, 0.0f },
    { 38.0f, 82.0f, 0.0f },
    { 272.0f, 69.0f, 0.0f },
    { 98.0f, 182.0f, 0.0f },
} };
// The first level of the sixth world: with four levels to a world, 20 / 4 + 1 = 6, the last index
// of MAP_POINTS.
constexpr int32_t LAST_WORLD_START = 20;
// The jingle is music: kind 2, once, in the middle, at the middle priority.
constexpr int JINGLE_KIND = 2;
constexpr float JINGLE_PRIORITY = 0.5f;

// The path of one of the map's widgets.
std::string Object(const std::string& name) { return std::string(MapScreenFrame::OBJECTS) + name; }

} // namespace

MapScreenFrame::Type::Type() : RtType("MapScreenFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> MapScreenFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<MapScreenFrame>(manager);
}

MapScreenFrame::MapScreenFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& MapScreenFrame::GetType() const { return theMapScreenType; }

Vector MapScreenFrame::MapPoint(const int32_t point)
{
    // Numbers outside the table take the nearest end: -1 gives the start, 7 gives the sixth world.
    return MAP_POINTS[static_cast<size_t>(std::clamp(point, 0, static_cast<int32_t>(MAP_POINTS.size()) - 1))];
}

bool MapScreenFrame::IsWalkingOn() { return theGame != nullptr && theGame->myMapEnabled != 0; }

void MapScreenFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    myReady = false;
    myWalkingBack = false;
    myLeaving = false;
    // Choosing begins at the first world whatever level was set before. IsWalkingOn is also false
    // without a game, so the null test is needed as well.
    if (theGame != nullptr && !IsWalkingOn())
        theGame->myLevel = 0;
    Screens::PostSetUp(*this,
        { { Ui::MsgType::InitialFocus }, { Ui::MsgType::SecondStep }, { Ui::MsgType::FillRows } });
}

bool MapScreenFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    switch (msg->GetType()) {
    case Ui::MsgType::InitialFocus:
        Screens::Focus(*GetManager(), Object("myFamilyIcon"));
        // Once Return has started a level, messages still in the queue must not begin or continue
        // a walk.
        if (!myLeaving)
            StartWalk();
        break;
    case Ui::MsgType::SecondStep:
        if (!IsWalkingOn())
            ShowChoosingTexts();
        break;
    case Ui::MsgType::FillRows:
        if (!myLeaving)
            StepWalk();
        break;
    case Ui::MsgType::KeyDown:
        if (!IsWalkingOn() && myReady)
            OnKey(msg->GetArg1().myInt);
        break;
    default: break;
    }
    return Frame::OnMsg(origin, msg);
}

void MapScreenFrame::StartWalk()
{
    if (theGame == nullptr)
        return;
    theGame->myMenuContext = MENU_CONTEXT;
    // A walk on to a world's first level comes from the world before (the start for the first);
    // a walk back comes from the world after.
    const int32_t level = theGame->myLevel;
    // Level 8 is world 3: walking on goes from point 2 to point 3. Stepping back from there makes
    // the level 4, world 2, so the walk goes from point 3 to point 2. For a level that does not
    // begin a world both ends keep their earlier values.
    if (level % Game::LEVELS_PER_WORLD == 0 && level >= 0 && level <= LAST_WORLD_START) {
        const int32_t world = level / Game::LEVELS_PER_WORLD + 1;
        if (myWalkingBack) {
            myWalkFrom = MapPoint(world + 1);
            myWalkTo = MapPoint(world);
        } else {
            myWalkFrom = MapPoint(world - 1);
            myWalkTo = MapPoint(world);
        }
    }
    myWalkStart = TheSimulation().GetFrameTime();
    // Only the automatic walk has the jingle, which replaces the music and plays at the music
    // volume. Its handle is kept so that StepWalk can stop it when the walk ends.
    if (IsWalkingOn() && theSoundManager != nullptr) {
        theSoundManager->StopMusic();
        myJingle = theSoundManager->PlaySfx(JINGLE_KIND, JINGLE, theGame->myMusicVolume, false, 1, 0.0f,
            JINGLE_PRIORITY);
    }
}

void MapScreenFrame::ShowChoosingTexts()
{
    if (theGame != nullptr) {
        // Starting values for level 0, where Init has put the choice; StartLevel writes both again
        // for the world finally chosen.
        theGame->myLevelPath = LevelTable::FindPath(LevelTable::GetLevelName(0));
        theGame->myRoundCount = Game::LEVELS - theGame->myLevel;
    }
    Screens::SetText(*GetManager(), Object("infoMsg1"), "Press Left/Right to Select World");
    Screens::SetText(*GetManager(), Object("infoMsg2"), "Press Enter to Begin");
}

void MapScreenFrame::StepWalk()
{
    const double duration = IsWalkingOn() ? WALK_ON_SECONDS : CHOOSING_WALK_SECONDS;
    const double now = TheSimulation().GetFrameTime();
    const double elapsed = now - myWalkStart;
    if (elapsed > duration) {
        myWalkStart = now;
        // Returning without posting FillRows ends the chain of steps. When choosing, myReady now
        // lets key presses through to OnKey.
        if (!IsWalkingOn()) {
            myReady = true;
            return;
        }
        StartLevel();
        if (theGame != nullptr)
            theGame->myMapShown = 1;
        if (theSoundManager != nullptr)
            theSoundManager->StopSfx(myJingle);
        return;
    }
    // The elapsed time is at most the duration here, so f stays within 0 to 1. From world 1 to
    // world 2, 0.2 s of 0.8 s gives f = 0.25: x = -241 + 0.25 * 346 = -154.5 and y = -80 - 9.5 +
    // 0.5 = -89.
    const float f = static_cast<float>(elapsed / duration);
    const Vector at { myWalkFrom.x + f * (myWalkTo.x - myWalkFrom.x),
        myWalkFrom.y + f * (myWalkTo.y - myWalkFrom.y) + ICON_LIFT, 0.0f };
    if (Ui::Widget* const icon = GetManager()->FindWidget(Object(MovingIcon())))
        icon->SetPosition(at, false);
    // Each step asks for the next one; without this message the icon would stop after a single
    // move.
    Screens::PostSetUp(*this, { { Ui::MsgType::FillRows } });
}

void MapScreenFrame::OnKey(const int32_t code)
{
    Game& game = *theGame;
    switch (code) {
    case KEY_LEFT:
        // In the first world the key has no walk to make, and returning early leaves myReady set
        // for the next key.
        if (game.myLevel - Game::LEVELS_PER_WORLD < 0) {
            game.myLevel = 0;
            return;
        }
        game.myLevel -= Game::LEVELS_PER_WORLD;
        Walk(true);
        break;
    case KEY_RIGHT: {
        // From level 4 the next start is 8, which progress 7 refuses and progress 8 allows; from
        // level 20 it would be 24, past the last start. myLevel is written only after the test, so
        // a refused key changes nothing.
        const int32_t next = game.myLevel + Game::LEVELS_PER_WORLD;
        const int32_t difficulty = std::clamp<int32_t>(game.myDifficulty, 0, SavedGame::DIFFICULTIES - 1);
        // Past the castle, or a world the story has not reached yet: the move is undone.
        if (next > LAST_WORLD_START || next > game.myProgress[difficulty])
            return;
        game.myLevel = next;
        Walk(false);
        break;
    }
    case KEY_RETURN:
        StartLevel();
        // myLeaving holds back further walk messages, and clearing myReady makes a second Return
        // do nothing. Init resets both for the next visit.
        myLeaving = true;
        myReady = false;
        break;
    default: break;
    }
}

void MapScreenFrame::Walk(const bool back)
{
    // The caller changes myLevel first, since StartWalk works out both ends from the new level and
    // this direction. Keys are ignored until the walk's last step sets myReady again.
    myWalkingBack = back;
    myReady = false;
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus }, { Ui::MsgType::FillRows } });
}

void MapScreenFrame::StartLevel()
{
    Screens::SetText(*GetManager(), Object("infoLoading"), LOADING_TEXT);
    if (theGame == nullptr)
        return;
    theGame->myLevelPath = LevelTable::FindPath(LevelTable::GetLevelName(theGame->myLevel));
    // Counts the rounds from this level to the last, so starting at level 4 gives four fewer than
    // starting at level 0.
    theGame->myRoundCount = Game::LEVELS - theGame->myLevel;
    theGame->myState = ROUND_LEVEL_START;
}

std::string MapScreenFrame::MovingIcon() const
{
    return theGame != nullptr && theGame->myUnlocks[0] != 0 ? "myFamilyIconWithBaby" : "myFamilyIcon";
}
