// The fairy's delivery and release flights, the queen's descent and wave, and their cages.
#include "Code/Actors/Fairy.h"

#include "Code/Actors/ArenaHost.h"
#include "Code/Actors/PowerUp.h"
#include "Code/Actors/PowerUpManager.h"
#include "Code/Effects/EffectManager.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/Camera.h"
#include "Code/World/DirtyRects.h"
#include "Code/World/Entity.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/WorldClock.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"

#include <cmath>

namespace {

constexpr float PI = 3.1415927f;
constexpr float EDGE = 15.0f;
constexpr float ABOVE_ALL = 1000000.0f;
constexpr float BOB_HEIGHT = 20.0f;
constexpr float CAGE_SCALE = 0.05f;
constexpr float QUEEN_CAGE_GROWTH = 1.95f;
// The fairies' redraw spheres sit this far from their model's origin (scene units).
const Vector FAIRY_RECT_OFFSET(0.0f, 0.0f, 3.5f);
// Our fairies' beating wings reach past the sphere of their size, and they fly near the camera:
// the model's sphere is grown this much.
constexpr float FAIRY_RECT_GROWTH = 2.0f;
constexpr double CAGE_DESCENT_SECONDS = 2.0;
constexpr double BREAK_OUT_SECONDS = 0.3;
constexpr double FLY_AWAY_SECONDS = 2.0;
constexpr double CAGE_GONE_SECONDS = 0.7;
constexpr double QUEEN_CAGE_GONE_SECONDS = 0.8;
constexpr float QUEEN_BOB = 2.0f;

Fairy* theClientFairy = nullptr;

Quaternion AxisRotation(const Vector& axis, const float angle)
{
    Quaternion q;
    q.FromAxisAngle(axis, angle);
    return q;
}

const Vector X_AXIS(1.0f, 0.0f, 0.0f);
const Vector Z_AXIS(0.0f, 0.0f, 1.0f);

// The turn about z that faces from towards to, in radians; false when they meet.
bool FacingTurn(const Vector& from, const Vector& to, float& turn)
{
    // The length is taken in all three axes, so a target straight above or below still counts as
    // apart. On false, turn is left untouched and both Face methods keep the last orientation.
    Vector d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length <= 0.0f)
        return false;
    d = d * (1.0f / length);
    turn = -HeadingDegrees(d.x, d.y, d.z) * PI / 180.0f;
    return true;
}

// The corner a delivery starts from, and the opposite one it leaves by.
Vector Corner(const bool east, const bool north)
{
    // The corner lies EDGE outside the bounds on both axes: with x bounds of 0 to 1000, east gives
    // 1015 and west -15.
    return Vector(east ? LevelBounds.myMax.x + EDGE : LevelBounds.myMin.x - EDGE,
        north ? LevelBounds.myMax.y + EDGE : LevelBounds.myMin.y - EDGE, Fairy::FLIGHT_HEIGHT);
}

} // namespace

FairyCage::FairyCage()
{
    myModelPath = "assets/items/cage";
    myIsAnimatedMesh = true;
}

void FairyCage::Load()
{
    myHasShadow = false;
    Thing::Load();
    SetScale(Vector(0.9f * CAGE_SCALE, 0.9f * CAGE_SCALE, 1.3f * CAGE_SCALE));
    Quaternion turn;
    turn.Multiply(AxisRotation(X_AXIS, -PI / 2.0f), AxisRotation(Z_AXIS, PI / 2.0f));
    SetOrientation(turn);
}

void FairyCage::SetAnim(const int32_t animation)
{
    // The outgoing clip is dealt with before the new one, since both can be the same number, as
    // when SetAnim(0) is called on an already closed cage. The fields below are set even without a
    // controller, because AddDirtyRects picks its rectangles by myCurrentAnim.
    if (AnimSystem::ListController* controller = GetListController(); controller != nullptr && AnimationsOn()) {
        controller->Play(myCurrentAnim, false, 1.0f, 0.0f, 0.0f);
        controller->Play(animation, true, 0.5f, 1.0f, 0.75f);
    }
    myCurrentAnim = animation;
    myAnimId = static_cast<int16_t>(animation);
    myAnimStart = GetWorldGameTime();
}

void FairyCage::AddDirtyRects(const bool wide) const
{
    // A hidden cage adds nothing, so the fairy and the queen can call this without first checking
    // whether their cage has been put away.
    if (GetModelEntity() == nullptr || !GetModelEntity()->IsVisible())
        return;
    const float size = PhysicsSizes::CagePickupDistance() * 2.0f * SCENE_SCALE;
    if (myCurrentAnim == 1) {
        // The breaking cage throws its bars wide and low.
        AddEntityDirtyRect(GetModelEntity(), size + 2.0f, Vector(0.0f, 0.0f, -10.0f));
        AddEntityDirtyRect(GetModelEntity(), size + (wide ? 20.0f : 10.0f));
    } else {
        AddEntityDirtyRect(GetModelEntity(), size + 2.0f);
    }
}

// The cage is loaded here and starts hidden, while the character's own Load is left to the caller.
// Release and the queen's Start show the cage; a delivery flies without it.
FairyBase::FairyBase(Land* land, const char* modelPath)
    : myLand(land)
    , myCage(std::make_unique<FairyCage>())
{
    myModelPath = modelPath;
    myIsAnimatedMesh = true;
    myCage->myArena = myArena;
    myCage->Load();
    myCage->ForceVisible(false);
}

FairyBase::~FairyBase() = default;

void FairyBase::SetAnim(const int32_t animation)
{
    if (AnimSystem::ListController* controller = GetListController(); controller != nullptr && AnimationsOn()) {
        controller->Play(myCurrentAnim, false, 1.0f, 0.0f, 1.0f);
        controller->Play(animation, true, 1.0f, 1.0f, 1.0f);
    }
    myCurrentAnim = animation;
}

void FairyBase::EnterState(const int16_t state)
{
    myState = state;
    myStateStart = GetWorldGameTime();
    // The bob's phase is set only here. Later steps of a flight write myState and myStateStart
    // directly, so the bob runs on through them instead of jumping back to zero in mid-air.
    myPhaseStart = myStateStart;
}

double FairyBase::Bob(const double now) const
{
    const double phase = now - myPhaseStart;
    // Only the fraction of the phase goes into the sine, so 0.25 and 7.25 seconds both give 1 and
    // the argument stays below one full turn however long the flight lasts.
    return std::sin(2.0 * 3.14159265358979 * (phase - std::floor(phase)));
}

Vector FairyBase::MiddleOfLevel(const float z)
{
    return Vector((LevelBounds.myMax.x - LevelBounds.myMin.x) * 0.5f, (LevelBounds.myMax.y - LevelBounds.myMin.y) * 0.5f, z);
}

float FairyBase::GroundBelow(const Vector& position) const
{
    // Without a land the ground counts as height 0, so the route heights built on this become
    // plain offsets, such as 130 for the end of the release descent.
    return myLand != nullptr ? myLand->GroundHeight(position, ABOVE_ALL) : 0.0f;
}

bool FairyBase::EffectsOff()
{
    const IArenaHost* host = GetArenaHost();
    // Effects count as on unless the host supplies the setting and it equals 1; a missing host or
    // a null field does not turn them off.
    return host != nullptr && host->Fields().myEffectsOff != nullptr && *host->Fields().myEffectsOff == 1;
}

void FairyBase::PlaySound(const char* tag)
{
    if (IArenaHost* host = GetArenaHost())
        host->PlaySound(tag);
}

void FairyBase::SendDust(const int32_t event) const
{
    // Update calls this after its state step, which may just have run Finish. The INACTIVE test
    // keeps that last frame from leaving dust at a fairy who is already hidden.
    if (EffectsOff() || myState == INACTIVE)
        return;
    const Vector position = GameToScene(GetPosition()) + myModelOffset;
    GetEffectManager().SendEvent(event, &position);
}

Fairy::Fairy(Land* land)
    : FairyBase(land, "assets/Characters/Fairy")
{
}

Fairy::~Fairy()
{
    // Clears the shared pointer only if it still names this fairy; another one may have taken the
    // place in its own Reset and must stay registered.
    if (theClientFairy == this)
        theClientFairy = nullptr;
}

Fairy* Fairy::ClientFairy() { return theClientFairy; }

void Fairy::Load()
{
    myHasShadow = false;
    Thing::Load();
    SetScale(Vector(0.1f, 0.1f, 0.1f));
}

// Puts the fairy at rest: registered if its arena is on the client side, placed at corner 0, then
// hidden and INACTIVE through Finish until Start or Release. The latest client-side fairy to be
// reset is the one ClientFairy returns.
void Fairy::Reset()
{
    // The items of every arena on this machine ride the fairy that the client side moves.
    if (myArena != nullptr && !myArena->IsServerSide())
        theClientFairy = this;
    SetRoute(0);
    SetOrientation(AxisRotation(X_AXIS, -PI / 2.0f));
    UpdateVisual();
    myCurrentAnim = 0;
    SetAnim(0);
    myCage->SetAnim(0);
    Finish();
}

void Fairy::Start(const int32_t corner)
{
    // The route is set before the fairy is shown, because SetRoute also moves her to its first
    // point; shown earlier, she would still stand where the last flight ended.
    SetRoute(corner);
    ForceVisible(true);
    EnterState(0);
}

// Starts the release in state 3, which Update sends to UpdateRelease rather than UpdateDelivery.
// The cage begins at the fairy's own start point and is hung below her from the next update on.
void Fairy::Release(PowerUpManager& drop)
{
    drop.HideItems();
    SetRoute(4);
    myCage->SetPosition(myRouteStart);
    ForceVisible(true);
    myCage->ForceVisible(true);
    myCage->SetAnim(0);
    EnterState(3);
}

void Fairy::Finish()
{
    // UpdateDelivery and UpdateRelease skip their write to myStateTime once the state is INACTIVE,
    // so this value stays readable after the flight.
    myStateTime = 3.0;
    myState = INACTIVE;
    myCage->SetAnim(0);
    ForceVisible(false);
}

// Fills in both ends of a route and puts the fairy at its start. Routes 0 to 3 cross the level
// from a corner to the opposite one, 4 is the caged descent over the middle and 5 the flight away.
// Any other number leaves route and position as they were.
void Fairy::SetRoute(const int32_t route)
{
    switch (route) {
    case 0:
        myRouteStart = Corner(false, false);
        myRouteEnd = Corner(true, true);
        break;
    case 1:
        myRouteStart = Corner(true, false);
        myRouteEnd = Corner(false, true);
        break;
    case 2:
        myRouteStart = Corner(true, true);
        myRouteEnd = Corner(false, false);
        break;
    case 3:
        myRouteStart = Corner(false, true);
        myRouteEnd = Corner(true, false);
        break;
    case 4: {
        myRouteStart = MiddleOfLevel(600.0f);
        // The end is first set at height 0 so that GroundBelow has its x and y to sample, and is
        // then lifted: ground at 40 gives an end height of 170.
        myRouteEnd = MiddleOfLevel(0.0f);
        myRouteEnd.z = GroundBelow(myRouteEnd) + 130.0f;
        break;
    }
    case 5: {
        // The ground is sampled under myRouteEnd as route 4 left it, over the middle, so route 5
        // must follow route 4. This has to come before the end is overwritten with a corner below.
        myRouteStart = MiddleOfLevel(GroundBelow(myRouteEnd) + 120.0f);
        // The winner's corner: first place's slot names it.
        const IArenaHost* host = GetArenaHost();
        const int32_t* order = host != nullptr ? host->Fields().myFinishOrder : nullptr;
        // With no finish order, or a first entry outside 0 to 3, myRouteEnd keeps route 4's end,
        // so the fairy hovers over the middle for the whole flight instead of leaving by a corner.
        const int32_t first = order != nullptr ? order[0] : -1;
        if (first == 0)
            myRouteEnd = Corner(true, false);
        else if (first == 1)
            myRouteEnd = Corner(false, false);
        else if (first == 2)
            myRouteEnd = Corner(false, true);
        else if (first == 3)
            myRouteEnd = Corner(true, true);
        break;
    }
    default:
        return;
    }
    SetPosition(myRouteStart);
}

void Fairy::Face(const Vector& target)
{
    float turn = 0.0f;
    if (!FacingTurn(GetPosition(), target, turn))
        return;
    Quaternion orientation;
    // The orientation is built afresh from the heading and the fixed quarter turn about x, so
    // repeated calls do not add up.
    orientation.Multiply(AxisRotation(Z_AXIS, turn), AxisRotation(X_AXIS, -PI / 2.0f));
    SetOrientation(orientation);
}

// One step of whichever flight is running: states 0 to 2 are a delivery, 3 to 5 a release, and
// only a delivery uses the drop. The visual and the dust come after the move so that both use this
// frame's position.
void Fairy::Update(PowerUpManager& drop)
{
    if (myState == INACTIVE)
        return;
    const double now = GetWorldGameTime();
    const double t = now - myStateStart;
    if (myState <= 2)
        UpdateDelivery(drop, now, t);
    else
        UpdateRelease(now, t);
    UpdateVisual();
    SendDust(EFFECT_FAIRY_DUST);
}

// State 0 flies from the corner to the drop point, state 1 hovers there while the drop still has a
// shown item, and state 2 flies on to the opposite corner. The height is the flight height plus
// the bob in all three, so x and y alone follow the route.
void Fairy::UpdateDelivery(PowerUpManager& drop, const double now, double t)
{
    const float z = FLIGHT_HEIGHT + BOB_HEIGHT * static_cast<float>(Bob(now));
    const Vector& dropPoint = drop.GetDropPoint();
    const int16_t state = myState;
    if (state == 0) {
        if (t > FLIGHT_SECONDS) {
            // Clamping makes the arrival exact: a frame at 3.05 seconds gives k = 1 and lands on
            // the drop point instead of beyond it.
            t = FLIGHT_SECONDS;
            myState = 1;
            myStateStart = now;
            SetAnim(1);
        }
        const float k = static_cast<float>(t / FLIGHT_SECONDS);
        SetPosition(Vector(myRouteStart.x + (dropPoint.x - myRouteStart.x) * k, myRouteStart.y + (dropPoint.y - myRouteStart.y) * k, z));
        Face(dropPoint);
    } else if (state == 1) {
        SetPosition(Vector(GetPosition().x, GetPosition().y, z));
        const bool shown = drop.FindShown() != nullptr;
        // While an item is shown, the clock restarts about every 0.7 seconds and the state stays
        // 1, with the sound and drop times repeated on each round. Once FindShown returns null the
        // fairy leaves in that same update, without waiting for the interval.
        if (t > DROP_SECONDS || !shown) {
            t = DROP_SECONDS;
            if (!shown)
                myState = 2;
            PlaySound("SFX_POWER_UP_DROP");
            myStateStart = now;
            SetAnim(0);
            drop.SetDropTimes(now);
        }
        Face(myRouteEnd);
    } else {
        // Finish hides the fairy but the code below still runs with t unclamped: at 3.06 seconds k
        // is 1.02, a little past the corner, which no longer shows.
        if (t > FLIGHT_SECONDS)
            Finish();
        const float k = static_cast<float>(t / FLIGHT_SECONDS);
        SetPosition(Vector(dropPoint.x + (myRouteEnd.x - dropPoint.x) * k, dropPoint.y + (myRouteEnd.y - dropPoint.y) * k, z));
        Face(myRouteEnd);
    }
    if (myState != INACTIVE)
        myStateTime = t;
}

// State 3 lowers fairy and cage together, state 4 holds still while the cage breaks, and state 5
// flies to the corner chosen by route 5. Each change restarts myStateStart, so t counts from the
// start of the current state.
void Fairy::UpdateRelease(const double now, double t)
{
    const int16_t state = myState;
    if (state == 3) {
        if (t > CAGE_DESCENT_SECONDS) {
            PlaySound("SFX_CAGE_BREAKING");
            PlaySound("SFX_FAIRY_RELEASED");
            myState = 4;
            t = CAGE_DESCENT_SECONDS;
            myStateStart = now;
            myCage->SetAnim(1);
        } else {
            Vector position = GetPosition();
            // Each update closes t/2 of the gap that remains, not of the whole way: at 0.5 seconds
            // a gap of 400 shrinks by 100. As t is at most 2 in this branch, the share never
            // exceeds 1 and she cannot sink below the route's end.
            position.z -= (position.z - myRouteEnd.z) * static_cast<float>(t * 0.5);
            SetPosition(position);
            myCage->SetPosition(position - Vector(0.0f, 0.0f, 50.0f));
        }
    } else if (state == 4) {
        if (t > BREAK_OUT_SECONDS) {
            myState = 5;
            t = BREAK_OUT_SECONDS;
            myStateStart = now;
            // Besides choosing the corner, this moves the fairy to route 5's start at once; the
            // flight itself begins with the next update.
            SetRoute(5);
        }
    } else {
        if (t > FLY_AWAY_SECONDS)
            Finish();
        // Tested after Finish and apart from it, so the cage is hidden even when one long frame
        // jumps from before 0.7 seconds to past the end of the flight.
        if (t > CAGE_GONE_SECONDS)
            myCage->ForceVisible(false);
        // The factor 0.5 is one over FLY_AWAY_SECONDS, so u reaches 1 just as the flight ends; the
        // two must change together.
        const float u = static_cast<float>(t * 0.5);
        const float bob = BOB_HEIGHT * static_cast<float>(Bob(now));
        SetPosition(Vector(myRouteStart.x + (myRouteEnd.x - myRouteStart.x) * u, myRouteStart.y + (myRouteEnd.y - myRouteStart.y) * u,
            myRouteStart.z + bob + (myRouteEnd.z - myRouteStart.z) * u));
        Face(myRouteEnd);
    }
    if (myState != INACTIVE)
        myStateTime = t;
}

void Fairy::AddDirtyRects() const
{
    if (GetModelEntity() == nullptr)
        return;
    const float size = PhysicsSizes::FairySize() * 2.0f * SCENE_SCALE;
    // In state 3 the cage adds no rectangle of its own, and the fairy's gets the larger margin:
    // 5.8 before the growth, so 11.6 after it. From state 4 the cage adds its own below.
    AddEntityDirtyRect(GetModelEntity(), (size + (myState == 3 ? 5.8f : 1.2f)) * FAIRY_RECT_GROWTH, FAIRY_RECT_OFFSET);
    if (myState == 4 || myState == 5)
        GetCageConst().AddDirtyRects(false);
}

FairyQueen::FairyQueen(Land* land)
    : FairyBase(land, "assets/Characters/Fairy_Queen")
{
}

void FairyQueen::Load()
{
    myHasShadow = false;
    Thing::Load();
    const float scale = 3.5f * 0.05f;
    SetScale(Vector(scale, scale, scale));
}

void FairyQueen::Reset()
{
    SetOrientation(AxisRotation(X_AXIS, -PI / 2.0f));
    UpdateVisual();
    SetAnim(0);
    myCage->SetAnim(0);
    Finish();
}

void FairyQueen::Start()
{
    SetRoute(0);
    myCage->SetPosition(myRouteStart);
    ForceVisible(true);
    SetAnim(0);
    myCage->SetScale(myCage->GetScale() * QUEEN_CAGE_GROWTH);
    myCage->ForceVisible(true);
    myCage->SetAnim(0);
    EnterState(0);
}

// Update does not call this: once waving, the queen carries on until a caller ends the sequence
// here or through Reset.
void FairyQueen::Finish()
{
    myStateTime = 2.0;
    myState = INACTIVE;
    SetAnim(0);
    myCage->SetAnim(0);
    ForceVisible(false);
}

// Route 0 descends at 0.6 of the level's width and half its depth, so 1000 by 800 gives x 600 and
// y 400. Route 1 starts where route 0 ends and samples the ground under that end, so it must come
// second. Its own end is only something to look at, since Update never moves her towards it.
void FairyQueen::SetRoute(const int32_t route)
{
    const float x = (LevelBounds.myMax.x - LevelBounds.myMin.x) * 0.6f;
    const float y = (LevelBounds.myMax.y - LevelBounds.myMin.y) * 0.5f;
    if (route == 0) {
        myRouteStart = Vector(x, y, 600.0f);
        myRouteEnd = Vector(x, y, GroundBelow(Vector(x, y, 0.0f)) + 170.0f);
    } else if (route == 1) {
        myRouteStart = Vector(x, y, GroundBelow(myRouteEnd) + 170.0f);
        myRouteEnd = Vector(LevelBounds.myMax.x - LevelBounds.myMin.x, y, 0.0f);
    } else {
        return;
    }
    SetPosition(myRouteStart);
}

void FairyQueen::Face(const Vector& target)
{
    float turn = 0.0f;
    if (!FacingTurn(GetPosition(), target, turn))
        return;
    Quaternion orientation;
    // The factors stand the other way round from those in the fairy's Face. Quaternion products
    // depend on order, so the two methods cannot share one line.
    orientation.Multiply(AxisRotation(X_AXIS, -PI / 2.0f), AxisRotation(Z_AXIS, turn));
    SetOrientation(orientation);
}

// The queen goes straight from the descent, state 0, to the wave, state 2. The descent closes its
// gap as the fairy's does, with the cage hung 75 below her.
void FairyQueen::Update()
{
    if (myState == INACTIVE)
        return;
    const double now = GetWorldGameTime();
    double t = now - myStateStart;
    const float bob = static_cast<float>(Bob(now));
    IArenaHost* host = GetArenaHost();
    if (myState == 0) {
        if (t > CAGE_DESCENT_SECONDS) {
            PlaySound("SFX_CAGE_BREAKING");
            PlaySound("SFX_QUEEN_FAIRY_WAVES");
            myCage->SetAnim(1);
            // This must come before the camera is set up, because it moves her to the route's
            // start and the point of interest is taken from GetPosition.
            SetRoute(1);
            SetAnim(1);
            myState = 2;
            t = CAGE_DESCENT_SECONDS;
            myStateStart = now;
            // The chase camera only where the hardware renderer draws it.
            if (host != nullptr && !host->IsSoftwareRendering()) {
                const ArenaGameFields& fields = host->Fields();
                if (fields.myPointOfInterest != nullptr)
                    *fields.myPointOfInterest = GameToScene(GetPosition()) + myModelOffset;
                if (fields.myPointOfInterest2 != nullptr)
                    *fields.myPointOfInterest2 = Vector(-65.0f, 0.0f, 40.0f);
                SetCameraMode(CameraMode::CHASE);
            }
        } else {
            Vector position = GetPosition();
            position.z -= (position.z - myRouteEnd.z) * static_cast<float>(t * 0.5);
            SetPosition(position);
            myCage->SetPosition(position - Vector(0.0f, 0.0f, 75.0f));
        }
    } else {
        if (t > QUEEN_CAGE_GONE_SECONDS)
            myCage->ForceVisible(false);
        // The state does not change when the wave is over, so the flag is written again at every
        // update past WAVE_SECONDS until she is finished or reset.
        if (t > WAVE_SECONDS && host != nullptr && host->Fields().myQueenFlag != nullptr)
            *host->Fields().myQueenFlag = 1;
        // The bob is added to the present height, not to a fixed base, so the steps add up: she
        // rises through the positive half of each second and sinks through the other, and with
        // even frames the two cancel.
        SetPosition(GetPosition() + Vector(0.0f, 0.0f, QUEEN_BOB * bob));
        Face(myRouteEnd);
    }
    myStateTime = t;
    UpdateVisual();
    SendDust(EFFECT_QUEEN_DUST);
}

void FairyQueen::AddDirtyRects() const
{
    if (GetModelEntity() == nullptr)
        return;
    const float size = PhysicsSizes::FairySize() * 2.0f * SCENE_SCALE;
    if (myState == 0) {
        AddEntityDirtyRect(GetModelEntity(), (size + 6.8f) * FAIRY_RECT_GROWTH, FAIRY_RECT_OFFSET);
        return;
    }
    // After the descent the cage is asked for its rectangle in every state; it adds none once
    // hidden, and takes the wider margin of 20 while breaking.
    GetCageConst().AddDirtyRects(true);
    if (myState == 2)
        AddEntityDirtyRect(GetModelEntity(), (size + 2.8f) * FAIRY_RECT_GROWTH, FAIRY_RECT_OFFSET);
}
