// The ghost's construction, start places, phases and state record.
#include "Code/Actors/Ghost.h"

#include "Code/Actors/Arena.h"
#include "Code/Actors/Fireball.h"
#include "Code/Actors/GhostOptions.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/World/DirtyRects.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"
#include "Technology/Code/Vandrel/Material.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Our ghosts' hems, arms and heads reach past the sphere of their radius, and the camera sees
// their height leaning away from the screen's centre: the model's rectangle is a sphere grown
// this much about a point this far (scene units) above the ground.
constexpr float MODEL_RECT_GROWTH = 2.5f;
const Vector MODEL_RECT_LIFT(0.0f, 0.0f, -1.5f);
constexpr float HALF_PI = std::numbers::pi_v<float> / 2.0f;
// Indexed by model kind: the empty name fills place 0, so Skarvo is 1 and Zanwick 11. The order
// must match the kind constants.
const char* const MODEL_NAMES[] = { "", "Skarvo", "Melbo", "Tazzo", "Grumo", "Drone_Ghosts/Castle_Drone_ghost",
    "Drone_Ghosts/Forest_Drone_ghost", "Drone_Ghosts/Graveyard_Drone_ghost", "Drone_Ghosts/Mine_Drone_ghost",
    "Drone_Ghosts/Snowy_Drone_ghost", "Drone_Ghosts/ZanwicksLab_Drone_ghost", "Zanwick" };

// One session shared by all ghosts and not owned here; whoever sets it must replace it before it
// is destroyed.
IWizardSession* theWizardSession = nullptr;

// The models are built standing on y: a quarter turn back about x stands them on the game's z.
Quaternion StandUp()
{
    return Quaternion().FromAxisAngle(Vector(1.0f, 0.0f, 0.0f), -HALF_PI);
}

// The exact inverse of StandUp; Simulate uses it to get the bare heading back out of the
// orientation.
Quaternion LieDown()
{
    return Quaternion().FromAxisAngle(Vector(1.0f, 0.0f, 0.0f), HALF_PI);
}

// Close headings blend linearly, a little short of unit length, which would scale the model; by
// the exact root, since the table root's error would do the same.
Quaternion UnitLength(const Quaternion& q)
{
    const float length = std::sqrt(q.Dot(q));
    return length > 0.0f ? Quaternion(q.w / length, q.x / length, q.y / length, q.z / length) : Quaternion::IDENTITY;
}

} // namespace

Ghost::Ghost(const IArena* arena, const int32_t index, const int32_t kind)
    : myKind(kind)
    , myIndex(index)
    , myModelKind(kind)
{
    const GhostOptions& options = GetGhostOptions();
    myArena = arena;
    myIsNetworked = true;
    const float factor = RadiusFactor(LevelType::Get());
    myRadius = factor * PhysicsSizes::GhostRadius();
    myHasShadow = true;
    myEyes = std::make_unique<Thing>();
    myEyes->myModelPath = EYES_VISUAL;
    myEyes->myArena = arena;
    myEyes->myModelOffset = Vector(0.0f, 0.0f, *options.myEyesHeight);
    myEyes->ForceVisible(false);
    // Needs myArena, set above: without an owner Now gives 0.
    myPhaseStart = Now();
    ForceVisible(false);
    // For a drone this also takes the model kind from its path, so it must run before ModelName is
    // asked below, and before myHome is read.
    PlaceAtStart();
    myHome = GetPosition();
    const bool temporary = *options.myTemporaryModels;
    myModelPath = temporary ? TEMPORARY_VISUAL : std::string(Gub::CHARACTER_FOLDER) + ModelName(myModelKind);
    myIsAnimatedMesh = !temporary;
    const float scale = 0.05f * *options.myModelScale * factor;
    SetScale(Vector(scale, scale, scale));
    myEyes->SetScale(Vector(scale, scale, scale));
    SetOrientation(StandUp());
    // The height follows only a part of the radius factor: height 10, growth 0.5 and factor 3 give
    // 10 * (1 + 0.5 * 2) = 20. At factor 1 the height is unchanged.
    const float height = myKind == DRONE ? 0.0f : *options.myModelHeight * (1.0f + *options.myHeightGrowth * (factor - 1.0f));
    myModelOffset = Vector(0.0f, 0.0f, height);
    SetSpellPending(false);
}

Ghost::~Ghost() = default;

// Goes by the level's type, not the ghost's kind, so every ghost in a wizard level gets the
// wizard's factor.
float Ghost::RadiusFactor(const int levelType)
{
    const GhostOptions& options = GetGhostOptions();
    if (levelType == LevelType::GHOST_GANG)
        return *options.myGangRadiusFactor;
    if (levelType == LevelType::WIZARD)
        return *options.myWizardRadiusFactor;
    return 1.0f;
}

std::string Ghost::ModelName(const int32_t modelKind)
{
    if (modelKind < SKARVO || modelKind > WIZARD)
        return {};
    return MODEL_NAMES[modelKind];
}

// Spreads ghosts over four places around the middle: index 0 gives (0.4, 0.4), 1 (0.6, 0.4), 2
// (0.4, 0.6) and 3 (0.6, 0.6); index 4 starts over.
void Ghost::StartFractions(const int32_t index, float& x, float& y)
{
    x = index % 2 == 0 ? 0.4f : 0.6f;
    y = (index / 2) % 2 == 0 ? 0.4f : 0.6f;
}

int32_t Ghost::DroneStartPoint(const DronePath& path)
{
    if (path.myPoints.empty())
        return 0;
    // A start outside the path would index past its points.
    const float fraction = std::clamp(path.myProperty.myC, 0.0f, 1.0f);
    // Cuts the fraction down to a whole index: with 11 points, 0.25 gives 2.5 and so 2, and 1
    // gives the last point, 10.
    return static_cast<int32_t>(fraction * static_cast<float>(path.myPoints.size() - 1));
}

// Wraps at both ends: with 5 points, forward from 4 gives 0 and backward from 0 gives 4.
int32_t Ghost::NextPathPoint(const int32_t point, const int32_t count, const bool backward)
{
    if (count <= 0)
        return 0;
    if (backward)
        return point <= 0 ? count - 1 : point - 1;
    return point + 1 >= count ? 0 : point + 1;
}

void Ghost::SetWizardSession(IWizardSession* session)
{
    theWizardSession = session;
}

IWizardSession* Ghost::GetWizardSession()
{
    return theWizardSession;
}

void Ghost::PlaceAtStart()
{
    const ILand* land = myArena ? myArena->GetLand() : nullptr;
    if (myKind != DRONE) {
        float fx = 0.0f;
        float fy = 0.0f;
        StartFractions(myIndex, fx, fy);
        const Vector size = LevelBounds.myMax - LevelBounds.myMin;
        SetPosition(Vector(LevelBounds.myMin.x + size.x * fx, LevelBounds.myMin.y + size.y * fy, 0.0f));
        PlaceOnGround(*GetGhostOptions().myGroundSearchHeight * PhysicsSizes::GhostRadius() * 3.0f);
        return;
    }
    const Land* level = dynamic_cast<const Land*>(land);
    // Without paths a drone keeps the position, index and model kind it had.
    if (!level || level->GetDronePaths().empty())
        return;
    const std::vector<DronePath>& paths = level->GetDronePaths();
    // An index past the last path is held to that path, so several drones can share it.
    myIndex = std::clamp(myIndex, 0, static_cast<int32_t>(paths.size()) - 1);
    const DronePath& path = paths[myIndex];
    myModelKind = static_cast<int32_t>(path.myProperty.myB);
    myPathPoint = DroneStartPoint(path);
    if (!path.myPoints.empty())
        SetPosition(path.myPoints[myPathPoint]);
}

void Ghost::Load()
{
    Thing::Load();
    myEyes->Load();
    // Made once and kept over later loads; only a wizard level needs it.
    if (LevelType::Get() == LevelType::WIZARD && theFactory && !myFireballMaterial)
        myFireballMaterial = theFactory->CreateMaterial(FIREBALL_MATERIAL, { { FIREBALL_TEXTURE, 0 } }, true);
    Quaternion turn;
    turn.FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), HALF_PI);
    myEyes->SetOrientation(turn);
    if (AnimSystem::ListController* controller = GetListController())
        controller->Play(0, false, 1.0f, 1.0f, 1.0f);
    // PlayAnimation fades out whatever myAnimation names, so it must match the animation started
    // here.
    myAnimation = 0;
}

void Ghost::PlayAnimation(const int16_t animation)
{
    AnimSystem::ListController* controller = GetListController();
    if (controller && AnimationsOn()) {
        controller->Play(myAnimation, false, 1.0f, 0.0f, 1.0f);
        controller->Play(animation, true, 1.0f, 1.0f, 1.0f);
    }
    // Recorded even when nothing was played, so the next change starts from the right number.
    myAnimation = animation;
}

void Ghost::SetPhase(const int32_t phase)
{
    // Simulate calls this every step, mostly with the same phase. Restarting the time then would
    // keep StepPhase from seeing a timed phase end.
    if (phase == myPhase)
        return;
    myPhaseStart = Now();
    myPhase = phase;
}

// The index is not checked, so it must lie within the host's flags. Without an owner or flags the
// answer is false.
bool Ghost::GhostFlag(const int32_t which) const
{
    const Arena* owner = Owner();
    const uint8_t* flags = owner ? owner->GetHost().Fields().myGhostFlags : nullptr;
    return flags && flags[which] != 0;
}

void Ghost::SetGhostFlag(const int32_t which, const bool value)
{
    const Arena* owner = Owner();
    if (uint8_t* flags = owner ? owner->GetHost().Fields().myGhostFlags : nullptr)
        flags[which] = value ? 1 : 0;
}

// Null when the arena is missing or is another kind of IArena, so callers check the result.
Arena* Ghost::Owner() const
{
    // The arena hands itself over as its interface; the ghost needs its players and spells.
    return dynamic_cast<Arena*>(const_cast<IArena*>(myArena));
}

double Ghost::Now() const
{
    const Arena* owner = Owner();
    return owner ? owner->GetHost().GetGameTime() : 0.0;
}

void Ghost::Simulate(const int32_t messageId, GameMessage& message)
{
    const Arena* owner = Owner();
    if (!Thing::CarriesStateRecord(messageId) || !owner) {
        Thing::Simulate(messageId, message);
        return;
    }
    const int16_t state = *owner->GetHost().Fields().myState;
    // In other states the phase is not stepped, but it is still written to the message below.
    if (state == 10 || state == 11) {
        const bool scared = owner->AnyPlayerHasPowerPill();
        Step step;
        step.myPosition = GetPosition();
        // The orientation stands the model up, then heads it: undoing the stand-up comes first.
        step.myHeading.Multiply(LieDown(), GetOrientation());
        // Kept as the start of the blend, since StepPhase and Turn change step.myHeading.
        const Quaternion heading = step.myHeading;
        const Vector previous = GetPosition();
        SetPhase(StepPhase(step, scared));
        SetPosition(step.myPosition);
        // Tests the phase just set. Emerging and eaten ghosts pass through the ground, and
        // following it would undo their rise or sinking.
        if (myKind != DRONE && (myPhase == ACTIVE || myPhase == DEFEATED || myPhase == SUMMONING || myPhase == GLOATING))
            FollowGround(previous, step.myPosition);
        if (myKind != GRUMO)
            Turn(step);
        Quaternion blended;
        // Turns only part of the way each step: at a fraction of 0.25, a turn of 40 degrees covers
        // 10 now, and the next step starts from there.
        blended.Slerp(heading, step.myHeading, *GetGhostOptions().myTurnFraction);
        blended = UnitLength(blended);
        SetOrientation(Quaternion().Multiply(StandUp(), blended));
    }
    // The phase goes ahead of Thing's part, and ApplyMessage reads it in that order, so both must
    // change together. It has to fit in one byte.
    message.GetWriter().WriteUInt8(static_cast<uint8_t>(myPhase));
    Thing::Simulate(messageId, message);
}

// Changes the step and returns the next phase; Simulate then stores both, and SetPhase notes the
// time if the phase is new.
int32_t Ghost::StepPhase(Step& step, const bool scared)
{
    const GhostOptions& options = GetGhostOptions();
    const float rate = GetFrameRate();
    const float spin = std::numbers::pi_v<float> * *options.mySpinRate / rate;
    // Height per frame: 60 units in 2 seconds at 30 frames a second is 60 / 2 / 30 = 1. No rise
    // time means no movement instead of a division by zero.
    const float rise = *options.myRiseSeconds > 0.0f ? *options.myRiseHeight / *options.myRiseSeconds / rate : 0.0f;
    const bool phaseOver = Now() > myPhaseStart + *options.myRiseSeconds;
    switch (myPhase) {
    case WAITING:
        // Set from myHome each step, so wherever the ghost was eaten, it waits a full rise height
        // below home and comes up there.
        step.myPosition = myHome - Vector(0.0f, 0.0f, *options.myRiseHeight);
        return myReleased ? EMERGING : WAITING;
    case EMERGING:
        // Uses up the release, so after being eaten the ghost waits for a new one.
        myReleased = false;
        step.myHeading.Multiply(step.myHeading, Quaternion().FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), spin));
        step.myPosition.z += rise;
        return phaseOver ? ACTIVE : EMERGING;
    case ACTIVE:
        Move(step, scared);
        return ACTIVE;
    case EATEN:
        step.myHeading.Multiply(step.myHeading, Quaternion().FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), spin));
        step.myPosition.z -= rise;
        return phaseOver ? WAITING : EATEN;
    case DEFEATED:
    case SUMMONING:
    case GLOATING: {
        const Vector look(LevelBounds.myMax.x - LevelBounds.myMin.x,
            (LevelBounds.myMax.y - LevelBounds.myMin.y) / 2.0f, 0.0f);
        step.myFacing = look - step.myPosition;
        step.myFacing.Normalise();
        return myPhase;
    }
    default:
        return myPhase;
    }
}

// Ends with the ghost's position set from the ground below the wanted place, in one of two ways
// chosen by an option.
void Ghost::FollowGround(const Vector& previous, const Vector& wanted)
{
    const GhostOptions& options = GetGhostOptions();
    // Moves the ghost itself, which is why the ground point is read back from GetPosition.
    PlaceOnGround(*options.myGroundSearchHeight * myRadius + wanted.z);
    const Vector grounded = GetPosition();
    if (*options.myKeepStepOnSlopes) {
        const float length = (wanted - previous).Length();
        Vector along = grounded - previous;
        along.Normalise();
        // Keeps the step's length on a slope: a level step of 3 onto ground 4 higher would be 5
        // long, and is cut to 3 in the same direction, 2.4 of it in height.
        SetPosition(previous + along * length);
    } else {
        // Takes a tenth of the height difference each step, smoothing bumps: wanted 10 over ground
        // 20 gives 11.
        SetPosition(Vector(wanted.x, wanted.y, 0.9f * wanted.z + 0.1f * grounded.z));
    }
}

void Ghost::Turn(Step& step) const
{
    const float degrees = HeadingDegrees(step.myFacing.x, step.myFacing.y, step.myFacing.z);
    step.myHeading.FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), -DegToRad(degrees));
}

void Ghost::ShowPhase()
{
    switch (myPhase) {
    case WAITING:
        ForceVisible(false);
        myEyes->ForceVisible(false);
        break;
    case EMERGING:
        if (myKind == WIZARD) {
            // Set again at each record that says EMERGING, so the wizard's IDLE time counts from
            // the last of them.
            myWizardTime = Now();
            myWizardState = IDLE;
        }
        [[fallthrough]];
    case ACTIVE:
        myEyes->ForceVisible(false);
        ForceVisible(true);
        break;
    case EATEN:
        if (myKind != WIZARD) {
            // Done at every record in this phase, so the eyes go along as the eaten ghost sinks. A
            // wizard leaves no eyes.
            myEyes->SetPosition(GetPosition());
            myEyes->ForceVisible(true);
        }
        ForceVisible(false);
        break;
    default:
        break;
    }
}

void Ghost::ApplyMessage(const int32_t messageId, GameMessage& message)
{
    if (!Thing::CarriesStateRecord(messageId)) {
        Thing::ApplyMessage(messageId, message);
        return;
    }
    NetMemoryReader* source = message.GetSource();
    uint8_t phase = 0;
    if (source == nullptr || !source->ReadUInt8(phase)) {
        // Without its phase byte the rest cannot be read in step, so it is skipped and the ghost
        // keeps its last phase and place.
        message.SkipToEnd();
        return;
    }
    // Set directly, not through SetPhase: a received phase leaves myPhaseStart alone.
    myPhase = phase;
    Thing::ApplyMessage(messageId, message);
    // Follows Thing's part, so that the eyes are placed at the position just received.
    ShowPhase();
    // Relies on the order of the phase constants: the wizard runs from ACTIVE upwards.
    if (myKind == WIZARD && myPhase >= ACTIVE)
        RunWizard();
}

void Ghost::AddDirtyRects()
{
    if (GetDirtyRects() == nullptr)
        return;
    const float model = (0.1f * myRadius + 1.3f) * 0.6f;
    // With a radius of 10, model is (1 + 1.3) * 0.6 = 1.38 and the sphere 3.45, or 6.9 for the
    // wizard.
    AddEntityDirtyRect(GetModelEntity(), (myKind == WIZARD ? model * 2.0f : model) * MODEL_RECT_GROWTH, MODEL_RECT_LIFT);
    AddEntityDirtyRect(GetShadowEntity(), SCENE_SCALE * myRadius + 1.0f);
    if (myEyes->IsVisible())
        AddEntityDirtyRect(myEyes->GetModelEntity(), 1.0f);
    if (myFireball)
        myFireball->AddDirtyRect();
}
