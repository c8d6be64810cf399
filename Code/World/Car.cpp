// Cars: the start corners, the physics step on the server side, the state record and the pickups.
#include "Code/World/Car.h"

#include "Code/Preferences/Preferences.h"
#include "Code/Preferences/SetupInfo.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/CarPickups.h"
#include "Code/World/GameMaths.h"
#include "Code/World/LandTriangle.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/RoundState.h"
#include "Code/World/WorldClock.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Common/Network/Pure/GameOpcodes.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs a car's tick and mirrors its result from messages. On a state message Simulate steps the
// body, lets Thing write its part, appends the state record and any springboard or sound item, and
// during play tests the pickups. ApplyMessage goes the other way: Thing reads first, then the
// record is taken field by field, so the writer and the reader of the record must keep the same
// order. The PhysicsBody is the state they share: the step and the record fill it, while the pose,
// the pickup tests and the model's scale read it.
[[maybe_unused]] const int theCarBlock = GetPreferences().RegisterBlock(__FILE__, "Car");
float* const theModelScale = RegisterFloat(0.0f);
float* const theModelOffsetZ = RegisterFloat(0.0f);
bool* const thePhysicsOn = RegisterBool(false);
float* const theStartHeight = RegisterFloat(0.0f);
float* const theShrunkOffsetZ = RegisterFloat(0.0f);
float* const theShrunkScale = RegisterFloat(0.0f);

[[maybe_unused]] const int theStartBlock = GetPreferences().RegisterBlock(__FILE__, "START_POS_DIST_FROM_EDGE");
float* const theStartDistance = RegisterFloat(0.0f);

constexpr float HALF_PI = 1.5707964f;
// The model's units against the item size.
constexpr float MODEL_UNITS = 0.0625f;
constexpr float MODEL_FIT = 0.9f;
constexpr float FLATTENED_HEIGHT = 0.3f;
constexpr int32_t SHRINKING_SPELL = 2;
constexpr int32_t MAGNETIC_POWER_UP = 2;
constexpr int32_t PAINT_A_PELLET = 6;
constexpr int32_t WIZARD_LEVEL = 4;
// Sound ids that travel: 0 means none and 255 a tag the sound list lacks.
constexpr int32_t FIRST_SOUND_ID = 1;
constexpr int32_t LAST_SOUND_ID = 254;

// Both ends count as running, so the test leans on the numeric order of the states: a new state
// numbered between LOBBY and ROUND_OVER would get physics too.
bool IsRoundRunning(const int32_t state)
{
    return state >= RoundStateValue::LOBBY && state <= RoundStateValue::ROUND_OVER;
}

// None, or a surface of the land's objects.
bool IsKnownRegion(const RegionKey& key, const ILand* land)
{
    if (key.IsNone())
        return true;
    // Indices start at zero, so a land with 3 objects accepts 0 to 2. Without a land no region but
    // none can be confirmed.
    if (!land || key.myObject >= land->GetObjectCount())
        return false;
    const std::vector<SurfaceProperties>* const surfaces = land->GetObjectSurfaces(key.myObject);
    return surfaces && key.mySurface < surfaces->size();
}

// (0.05 x item size x 0.0625 x 0.9), single precision in that order.
float BaseScale()
{
    float scale = SCENE_SCALE * PhysicsSizes::ItemSize();
    scale *= MODEL_UNITS;
    // With an item size of 1 this gives 0.05 x 0.0625 x 0.9 = 0.0028125.
    return scale * MODEL_FIT;
}

void WriteItem(GameMessage& message, const uint8_t opcode)
{
    message.WriteOpcode(opcode);
}

} // namespace

// The car owns its body, which has to exist before StandAsTheBodyFaces reads the orientation from
// it.
Car::Car() : myBody(new PhysicsBody)
{
    myIsNetworked = true;
    myModelOffset = Vector(0.0f, 0.0f, *theModelOffsetZ);
    // Standing from the start: until the first physics step or state record a player would
    // otherwise lie on its side.
    StandAsTheBodyFaces();
}

Car::~Car()
{
    delete myBody;
    // Car.h only declares Score, so the panel goes through the deleter that came with it; a panel
    // given without one is left alone.
    if (myScorePanel && myScorePanelDeleter)
        myScorePanelDeleter(myScorePanel);
}

void Car::SetScorePanel(Score* const panel, const ScorePanelDeleter deleter)
{
    // Giving the same panel again must not destroy it; then just the deleter is replaced.
    if (myScorePanel && myScorePanelDeleter && myScorePanel != panel)
        myScorePanelDeleter(myScorePanel);
    myScorePanel = panel;
    myScorePanelDeleter = deleter;
}

uint8_t Car::GetPlayerIndex() const
{
    // Only the low byte counts: 259 gives 3, and -1 gives 255.
    return static_cast<uint8_t>(myBody->myPlayerIndex & 0xFF);
}

void Car::PlaceAtStart(const int32_t playerIndex)
{
    myBody->myPlayerIndex = playerIndex & 0xFF;
    MoveToStartCorner(playerIndex);
}

void Car::MoveToStartCorner(const int32_t playerIndex)
{
    const uint8_t slot = static_cast<uint8_t>(playerIndex & 0xFF);
    const float d = *theStartDistance;
    // With d = 0.1 and a box from 0 to 100 both ways, slot 0 starts at (10, 90), slot 1 at (10,
    // 10), slot 2 at (90, 10), and slot 3 or higher at (90, 90).
    const float alongX = slot <= 1 ? d : 1.0f - d;
    const float alongY = (slot == 1 || slot == 2) ? d : 1.0f - d;
    const Vector start(LevelBounds.myMin.x + LevelSize.x * alongX, LevelBounds.myMin.y + LevelSize.y * alongY,
        *theStartHeight * PhysicsSizes::BodyRadius() + LevelTop);
    myBody->myPosition = start;
    SetPosition(start);
    // The previous position moves along, so the jump to the corner does not look like distance
    // travelled. Velocity and orientation stay as they were.
    myBody->myPreviousPosition = start;
}

// With physics switched off the step is skipped and sound keeps the caller's value, but floor
// region and pose are still copied from the body.
void Car::RunPhysics(uint8_t& sound)
{
    if (*thePhysicsOn)
        Physics::Step(*myBody, sound);
    const LandTriangle* const floor = myBody->myFloorTriangle;
    myFloorRegion = floor && floor->mySurface ? floor->mySurface->myRegionKey : RegionKey {};
    SetPosition(myBody->myPosition);
    StandAsTheBodyFaces();
}

void Car::StandAsTheBodyFaces()
{
    Quaternion upright;
    upright.FromAxisAngle(Vector(1.0f, 0.0f, 0.0f), -HALF_PI);
    Quaternion orientation;
    // Quaternion products depend on their order, so swapping the two factors would turn the model
    // about other axes.
    orientation.Multiply(upright, myBody->myOrientation);
    SetOrientation(orientation);
}

void Car::Simulate(const int32_t messageId, GameMessage& message)
{
    uint8_t sound = 0;
    const bool stateMessage = CarriesStateRecord(messageId);
    const int32_t round = GetWorldRoundState();
    // The step comes before Thing::Simulate so that the base works with the pose of this tick, not
    // the last one.
    if (stateMessage && IsRoundRunning(round))
        RunPhysics(sound);
    Thing::Simulate(messageId, message);
    if (!stateMessage)
        return;
    // Written even when no round is running, because ApplyMessage expects a record in each state
    // message and has no mark for a missing one.
    WriteStateRecord(message);
    // Object 0 is a valid springboard, and -1 means nothing is waiting; resetting it after writing
    // sends a hit once.
    if (SetupInfo::Instance().IsHardware() && myBody->mySpringboardObject >= 0) {
        WriteItem(message, MSG_OBJECT_HIT);
        message.GetWriter().WriteUInt8(static_cast<uint8_t>(myBody->mySpringboardObject & 0xFF));
        myBody->mySpringboardObject = -1;
    }
    if (sound >= FIRST_SOUND_ID && sound <= LAST_SOUND_ID) {
        WriteItem(message, MSG_SOUND);
        message.GetWriter().WriteUInt8(static_cast<uint8_t>(sound));
    }
    // Physics also runs in the other running states, but things are picked up in PLAYING alone.
    if (round != RoundStateValue::PLAYING)
        return;
    const double now = GetWorldGameTime();
    const double dt = now - myLastPickupTime;
    myLastPickupTime = now;
    CarPickups pickups;
    // Swapping lends last tick's buffer to the list, and clear empties it but keeps its capacity,
    // so a full level need not allocate again each tick. The swap at the end hands the buffer
    // back.
    pickups.myPellets.swap(myPelletRoom);
    pickups.myPellets.clear();
    // Without an arena the pickups keep their defaults, with empty lists and nothing shown, so the
    // checks find nothing.
    if (myArena)
        myArena->GetCarPickups(pickups);
    CheckPickups(message, pickups, dt);
    myPelletRoom.swap(pickups.myPellets);
}

// The layout is fixed and has no opcode in front: 12 bytes of velocity, 1 of state, 4 of speed, 1
// of updraft and 2 of region, 20 in all. A change here needs the same change in ReadStateRecord
// and STATE_RECORD_SIZE.
void Car::WriteStateRecord(GameMessage& message) const
{
    NetMemoryPack& pack = message.GetWriter();
    pack.WriteFloat(myBody->myVelocity.x);
    pack.WriteFloat(myBody->myVelocity.y);
    pack.WriteFloat(myBody->myVelocity.z);
    pack.WriteUInt8(static_cast<uint8_t>(myBody->myAnimState & 0xFF));
    pack.WriteFloat(myBody->myAnimSpeed);
    pack.WriteUInt8(myBody->myInUpdraft);
    pack.WriteUInt8(myFloorRegion.myObject);
    pack.WriteUInt8(myFloorRegion.mySurface);
}

bool Car::CheckPellets(GameMessage& message, const CarPickups& pickups, const double dt)
{
    const Vector& position = myBody->myPosition;
    const uint8_t player = GetPlayerIndex();
    const bool paint = pickups.myLevelType == PAINT_A_PELLET;
    const float reach = PhysicsSizes::PelletPickupDistance() + PhysicsSizes::ItemSize();
    const bool magnetic = myBody->myPowerUpKind == MAGNETIC_POWER_UP;
    const float farthest = std::max(reach, magnetic ? pickups.myMagnetReach : 0.0f);
    // Beyond this (squared, with room for the table square root's error) a pellet is neither
    // reached nor pulled, so its distance need not be taken.
    const float size = std::fabs(position.x) + std::fabs(position.y) + std::fabs(position.z);
    // The margin grows with the coordinates, as float rounding does. With farthest 2 and the car
    // at (100, 50, 10), bound is 2.002 + 0.0016 + 0.01 = 2.0136.
    const float bound = farthest * 1.001f + size * 0.00001f + 0.01f;
    // Squared lengths are never negative, so -1 skips the whole list when there is no reach at
    // all.
    const float outOfReach = farthest > 0.0f ? bound * bound : -1.0f;
    NetMemoryPack& pack = message.GetWriter();
    for (size_t k = 0; k < pickups.myPellets.size(); ++k) {
        const CarPickups::Pellet& pellet = pickups.myPellets[k];
        if (!pellet.myShown || (pellet.myPosition - position).LengthSquared() > outOfReach)
            continue;
        const float distance = Distance(pellet.myPosition, position);
        if (magnetic && distance < pickups.myMagnetReach) {
            Vector pull = position - pellet.myPosition;
            pull.Normalise();
            // With a pull of 4 and dt of 0.05 the pellet moves 0.2 towards the car. The listed
            // position stays as it was, and the reach test below still uses the distance from
            // before the pull, so one pellet can be pulled and eaten in the same tick.
            const Vector moved = pellet.myPosition + pull * static_cast<float>(dt) * pickups.myMagnetPull;
            WriteItem(message, MSG_MAGNET);
            pack.WriteInt32(static_cast<int32_t>(k));
            pack.WriteFloat(moved.x);
            pack.WriteFloat(moved.y);
            pack.WriteFloat(moved.z);
        }
        if (distance >= reach)
            continue;
        // A player standing on its own colour paints nothing and picks up nothing else.
        if (paint && pellet.myOwner == player)
            return true;
        WriteItem(message, MSG_PELLET_EATEN);
        // The pellet travels as its index in the arena's list, which is why hidden pellets are
        // skipped and not removed.
        pack.WriteInt32(static_cast<int32_t>(k));
        pack.WriteUInt8(player);
        if (myArena)
            myArena->TakePellet(static_cast<int32_t>(k));
        WriteItem(message, MSG_AWARD_POINTS);
        pack.WriteUInt8(player);
        pack.WriteInt16(pellet.myPoints);
        // Painting over a rival's pellet takes from the rival what the player gains: for 10
        // points, +10 and -10. The player's own pellets have already returned above.
        if (paint && pellet.myOwner != CarPickups::NO_OWNER) {
            WriteItem(message, MSG_AWARD_POINTS);
            pack.WriteUInt8(static_cast<uint8_t>(pellet.myOwner & 0xFF));
            pack.WriteInt16(static_cast<int16_t>(-pellet.myPoints));
        }
        return true;
    }
    return false;
}

// The order is a priority, as the first touch ends the check: a car on both a pellet and the fruit
// takes the pellet now, and the fruit has to wait for a later tick.
bool Car::CheckPickups(GameMessage& message, const CarPickups& pickups, const double dt)
{
    if (CheckPellets(message, pickups, dt))
        return true;
    const Vector& position = myBody->myPosition;
    const uint8_t player = GetPlayerIndex();
    const float item = PhysicsSizes::ItemSize();
    // The limit itself does not count: with size 0.5 and item size 1, a distance of 1.4 touches
    // and 1.5 does not.
    const auto touches = [&](const Vector& at, const float size) { return Distance(at, position) < size + item; };
    NetMemoryPack& pack = message.GetWriter();
    for (size_t w = 0; w < pickups.myFlowers.size(); ++w) {
        if (pickups.myFlowers[w].myShown && touches(pickups.myFlowers[w].myPosition, PhysicsSizes::CagePickupDistance())) {
            WriteItem(message, MSG_NEW_WAVE);
            pack.WriteInt32(static_cast<int32_t>(w));
            return true;
        }
    }
    if (pickups.myFruit.myShown && touches(pickups.myFruit.myPosition, PhysicsSizes::FruitPickupDistance())) {
        WriteItem(message, MSG_FRUIT_EATEN);
        pack.WriteUInt8(player);
        return true;
    }
    if (pickups.myHat.myShown && touches(pickups.myHat.myPosition, PhysicsSizes::HatPickupDistance())) {
        WriteItem(message, MSG_GOT_HAT);
        pack.WriteUInt8(player);
        pack.WriteInt16(pickups.myHatType);
        return true;
    }
    for (const CarPickups::PowerUp& powerUp : pickups.myPowerUps) {
        if (powerUp.myShown && touches(powerUp.myPosition, PhysicsSizes::PowerUpPickupDistance())) {
            WriteItem(message, MSG_GOT_POWER_UP);
            pack.WriteUInt8(player);
            pack.WriteInt16(powerUp.myKind);
            return true;
        }
    }
    // A player already stunned is passed over, so the fireball stays in flight for others.
    if (pickups.myLevelType == WIZARD_LEVEL && pickups.myFireball.myShown && !myBody->myStunned
        && touches(pickups.myFireball.myPosition, PhysicsSizes::BodyRadius())) {
        if (myArena)
            myArena->HideFireball();
        WriteItem(message, MSG_STUNNED);
        pack.WriteUInt8(player);
        return true;
    }
    return false;
}

void Car::ApplyMessage(const int32_t messageId, GameMessage& message)
{
    // Taken before the base reads the message, since that may move the car and the displacement is
    // the difference.
    const Vector before = GetPosition();
    Thing::ApplyMessage(messageId, message);
    if (!CarriesStateRecord(messageId) || !ReadStateRecord(message))
        return;
    // Adding one first keeps the divisor from being zero after the reset below. If the count had
    // reached 2, a move of 3 is stored as 1.
    myBody->myDisplacementCount += 1;
    myBody->myDisplacement = (GetPosition() - before) / static_cast<float>(myBody->myDisplacementCount);
    myBody->myDisplacementCount = 0;
}

bool Car::ReadStateRecord(GameMessage& message)
{
    NetMemoryReader* const source = message.GetSource();
    Vector velocity;
    uint8_t animState = 0;
    float animSpeed = 0.0f;
    uint8_t inUpdraft = 0;
    RegionKey region;
    // Fields go into locals and reading stops at the first failure, so a short record changes
    // nothing in the body.
    const bool read = source && source->ReadFloat(velocity.x) && source->ReadFloat(velocity.y)
        && source->ReadFloat(velocity.z) && source->ReadUInt8(animState) && source->ReadFloat(animSpeed)
        && source->ReadUInt8(inUpdraft) && source->ReadUInt8(region.myObject) && source->ReadUInt8(region.mySurface);
    if (!read) {
        // After a failed read the start of the next item is unknown, so the rest is dropped.
        message.SkipToEnd();
        return false;
    }
    // Values that could not have been sent are dropped, each on its own.
    const bool serverSide = myArena && myArena->IsServerSide();
    // The server side keeps the velocity its own physics worked out.
    if (!serverSide && IsFiniteVector(velocity))
        myBody->myVelocity = velocity;
    if (PhysicsBody::IsAnimState(animState))
        myBody->myAnimState = animState;
    if (std::isfinite(animSpeed))
        myBody->myAnimSpeed = animSpeed;
    myBody->myInUpdraft = inUpdraft != 0 ? 1 : 0;
    // An unknown region leaves the last good one in place.
    if (IsKnownRegion(region, myArena ? myArena->GetLand() : nullptr))
        myFloorRegion = region;
    return true;
}

void Car::UpdateVisual()
{
    const float base = BaseScale();
    const float normal = base * *theModelScale;
    const int32_t spell = myArena ? myArena->GetActiveSpell() : -1;
    // Shrinking is tested first and returns, so it wins over flattening.
    if (spell == SHRINKING_SPELL) {
        const float shrunk = normal * *theShrunkScale;
        SetScale(Vector(shrunk, shrunk, shrunk));
        myModelOffset = Vector(0.0f, 0.0f, *theShrunkOffsetZ);
        return;
    }
    myModelOffset = Vector(0.0f, 0.0f, *theModelOffsetZ);
    if (myBody->myFlattened == 1) {
        float flat = FLATTENED_HEIGHT * SCENE_SCALE * PhysicsSizes::ItemSize();
        flat *= MODEL_UNITS;
        // The model's y is its height, since the quarter turn in StandAsTheBodyFaces lays it along
        // the game's z. The sides use the base scale without the model scale option.
        SetScale(Vector(base, flat * MODEL_FIT, base));
    } else {
        SetScale(Vector(normal, normal, normal));
    }
}
