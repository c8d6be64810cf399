// Player characters: construction and reset, the choice of character, the controls and their
// quantising, the state and input records, the ghost contacts and the per-frame model.
#include "Code/Actors/Gub.h"

#include "Code/Actors/LevelKeys.h"
#include "Code/Actors/PlayerArena.h"
#include "Code/Actors/PlayerHost.h"
#include "Code/Actors/PowerUp.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/DirtyRects.h"
#include "Code/Preferences/Preferences.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/RoundState.h"
#include "Code/World/WorldClock.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"

#include <algorithm>
#include <cmath>

namespace {

// Our characters reach past the sphere of the sizes: the arms swing out and up, and the camera
// sees their height leaning away from the screen's centre. The model's rectangle is a sphere
// grown this much about a point this far (scene units) above the feet.
constexpr float MODEL_RECT_GROWTH = 2.25f;
// Scene z grows downwards, so the negative value lifts the point above the feet.
const Vector MODEL_RECT_LIFT(0.0f, 0.0f, -1.5f);

// Must stay above thePreferences: objects in one file are initialised in order of definition, and
// the block has to be open before its options are registered.
[[maybe_unused]] const int theGubBlock = GetPreferences().RegisterBlock(__FILE__, "Gub");
// The values have no names here, only positions. A braced list is evaluated from left to right, so
// one order serves both the registration and the struct's members; a new option must go in at the
// same place in both.
const GubPreferences thePreferences {
    RegisterInt(0), RegisterFloat(0.0f), RegisterBool(false), RegisterInt(0), RegisterInt(0),
    RegisterBool(false), RegisterInt(0), RegisterFloat(0.0f), RegisterFloat(0.0f), RegisterBool(false),
    RegisterFloat(0.0f), RegisterFloat(0.0f), RegisterBool(false), RegisterBool(false), RegisterBool(false),
    RegisterInt(0), RegisterInt(0), RegisterInt(0), RegisterInt(0), RegisterBool(false),
    RegisterFloat(0.0f), RegisterFloat(0.0f), RegisterBool(false), RegisterFloat(0.0f), RegisterBool(false),
    RegisterFloat(0.0f), RegisterFloat(0.0f), RegisterFloat(0.0f), RegisterFloat(0.0f), RegisterBool(false),
};

constexpr double PI = 3.14159265358979323846;
// Players 0 to 3 start their steering and replanning clocks at 0, 0.25, 0.5 and 0.75, so the
// clocks do not run in step.
constexpr float CLOCK_STEP_PER_PLAYER = 0.25f;
// The stick is read as on or off: 0.89 counts as centred, and a diagonal needs both axes past the
// threshold.
constexpr float STICK_THRESHOLD = 0.9f;
constexpr float DEBUG_TARGET_SCALE = 0.02f;
constexpr float BILLBOARD_SCALE = 0.7f;
// Scene units above the model that the shown billboard floats.
constexpr float BILLBOARD_LIFT = 3.0f;
constexpr int32_t KEYBOARD = -1;
constexpr int32_t SLOTS = 4;
// The same number as Ghost::POWER_PILL, with which the ghosts compare a player's myPowerUp; the
// two must change together.
constexpr int32_t POWER_PELLET = 6;
// The same number as LIFE_LOST in the wizard's code, the state on which he starts to gloat.
constexpr int32_t LOST_LIFE_STATE = 11;
constexpr int32_t ANIM_FORCED_POSE = 3;
constexpr int32_t ANIM_WON = 7;
constexpr int32_t ANIM_LOST = 8;
// A sound id travels as a single byte, and WriteSound drops any id outside 1 to 254.
constexpr int32_t FIRST_SOUND_ID = 1;
constexpr int32_t LAST_SOUND_ID = 254;

// Indexed by character number from 0, whereas the host's CharacterFolder counts from 1.
const char* const CHARACTER_NAMES[Gub::CHARACTERS] = { "Gubbo", "Gubbina", "Gub_Jnr", "ProfessorGub", "BabyGub" };
// Names that stand for a choice still to be made; ChooseCharacter replaces them with a real
// character's name.
const char* const DRAWN_NAMES[] = { "CPU", "RANDOM", "EMPTY" };

bool CarriesInputRecord(const int32_t messageId)
{
    return messageId == MSG_INPUT || messageId == MSG_INPUT_SINGLE;
}

// The multiplier billboards that exist: a count read from the preference files stays within
// the textures the installation has.
int32_t HighestBillboard()
{
    return std::clamp(*thePreferences.myHighestMultiplier, 0, Gub::MAX_BILLBOARD);
}

// A key code the table has, held down.
bool IsKeyDown(const IPlayerHost& host, const int32_t key)
{
    return key >= 0 && key <= 255 && host.GetKeyState(static_cast<uint8_t>(key)) == IPlayerHost::KEY_DOWN;
}

bool IsDrawnName(const std::string& name)
{
    return std::find(std::begin(DRAWN_NAMES), std::end(DRAWN_NAMES), name) != std::end(DRAWN_NAMES);
}

// The three floats of an input record.
bool ReadInputVector(NetMemoryReader& source, Vector& input)
{
    return source.ReadFloat(input.x) && source.ReadFloat(input.y) && source.ReadFloat(input.z);
}

// Limits each axis by itself, not the length: (1, 1, 0) passes unchanged although it is longer
// than 1.
Vector ClampedToUnit(const Vector& v)
{
    return Vector(std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f), std::clamp(v.z, -1.0f, 1.0f));
}

} // namespace

const GubPreferences& GetGubPreferences()
{
    return thePreferences;
}

Gub::Gub()
{
    ResetState();
    ForceVisible(true);
    // Lives are set here and not in ResetState, so a reset during a game does not give them back.
    myLives = *thePreferences.myLives;
    CreateBillboards();
    myDebugTarget.SetScale(Vector(DEBUG_TARGET_SCALE, DEBUG_TARGET_SCALE, DEBUG_TARGET_SCALE));
    myDebugTarget.myIsSprite = true;
    myDebugTarget.myModelPath = DEBUG_TARGET_TEXTURE;
    myDebugTarget.Load();
    myDebugTarget.ForceVisible(false);
    myOwner = NO_OWNER;
}

// The billboards go first, then the goal marker, then the car.
Gub::~Gub()
{
    // Members are destroyed only after this body has run, so clearing the list here makes the
    // billboards go before them.
    myMultiplierBillboards.clear();
    myMultiplierBillboards.shrink_to_fit();
}

std::string Gub::BillboardTexture(const int32_t value)
{
    // Adding to '0' gives a single digit only, so 7 becomes x7.tga, while 10 and above share the
    // x10 texture.
    if (value < 10)
        return std::string("assets/Billboards/x") + static_cast<char>('0' + value) + ".tga";
    return "assets/Billboards/x10.tga";
}

void Gub::CreateBillboards()
{
    const int32_t highest = HighestBillboard();
    // The list is indexed by the multiplier itself. With a highest of 5 it has six entries: 0 and
    // 1 stay null, since a multiplier of 1 shows nothing, and 2 to 5 hold billboards.
    myMultiplierBillboards.resize(static_cast<size_t>(highest + 1));
    for (int32_t i = 2; i <= highest; ++i) {
        auto billboard = std::make_unique<Thing>();
        billboard->myIsSprite = true;
        billboard->myModelPath = BillboardTexture(i);
        billboard->Load();
        billboard->ForceVisible(false);
        myMultiplierBillboards[static_cast<size_t>(i)] = std::move(billboard);
    }
}

// Returns null for a value out of range as well as for the empty entries 0 and 1, so callers must
// test the result.
Thing* Gub::GetMultiplierBillboard(const int32_t value) const
{
    if (value < 0 || static_cast<size_t>(value) >= myMultiplierBillboards.size())
        return nullptr;
    return myMultiplierBillboards[static_cast<size_t>(value)].get();
}

void Gub::AddDirtyRects() const
{
    if (GetModelEntity() == nullptr || !*thePreferences.myModelsDrawn || GetDirtyRects() == nullptr)
        return;
    const float size = PhysicsSizes::ItemSize() * SCENE_SCALE;
    // The magnetic power-up needs a wider area: with a size of 1 the radius is 5.4 instead of 4,
    // before the growth factor.
    const float radius = 2.0f * size + (myPowerUp == PowerUpKind::MAGNETIC ? 3.4f : 2.0f);
    AddEntityDirtyRect(GetModelEntity(), radius * MODEL_RECT_GROWTH, MODEL_RECT_LIFT);
    if (myPowerUp == PowerUpKind::NONE && myMultiplier >= 2)
        if (const Thing* const billboard = GetMultiplierBillboard(myMultiplier))
            if (billboard->IsVisible())
                AddEntityDirtyRect(billboard->GetModelEntity(), 1.0f);
    AddEntityDirtyRect(GetShadowEntity(), size + 1.0f);
}

void Gub::HideBillboards()
{
    for (const std::unique_ptr<Thing>& billboard : myMultiplierBillboards)
        if (billboard)
            billboard->ForceVisible(false);
}

// Returns the player to its state at the start of a round: AI memory, multiplier, power-up,
// round-end pose and the body's flags. Lives, position and character are left alone; PlaceAtStart
// and ChooseCharacter deal with the last two. The constructor calls it before the billboards
// exist, so it has to cope with an empty list.
void Gub::ResetState()
{
    PhysicsBody& body = GetBody();
    const float clock = static_cast<float>(body.myPlayerIndex) * CLOCK_STEP_PER_PLAYER;
    myAiSteerClock = clock;
    myAiReplanClock = clock;
    myInputDir = Vector::ZERO;
    myAiNearWaypoint = 0;
    myAiOnRoute = 1;
    // The regions of a level gone name nothing in the next one.
    myAiTargetRegion = RegionKey();
    myAiLastRegion = RegionKey();
    myMultiplier = 1;
    HideBillboards();
    myLastPelletTime = -1.0;
    myPelletCount = 0;
    // The power-up is stored twice, on the player and on the physics body; both must be cleared
    // together or the two would disagree.
    myPowerUp = -1;
    body.myPowerUpKind = -1;
    myPowerUpStart = -1.0;
    myAiStuckPos = Vector::ZERO;
    myRoundEndPose = 0;
    myRoundEndWon = 0;
    myDebugTarget.ForceVisible(false);
    body.myFaceFront = 0;
    body.myVelocity = Vector::ZERO;
    body.myHasHat = 0;
    body.myCaught = 0;
    // Otherwise a body could be squashed only once a session; the physics clears the announcement
    // with the next squash.
    body.mySquashed = 0;
    body.myFallSoundPlayed = 1;
    myAiStuckSince = -999.0;
    myPlace = 1;
    if (myPlayerArena)
        myPlayerArena->HideScorePanel(GetBody().myPlayerIndex);
    // This also makes the player visible again, as recovering may have left it hidden by the
    // flicker.
    SetRecovering(false);
}

// Decides for both sides whether ghosts may touch this player: the ghosts choose targets by it,
// and Simulate checks contacts only when it holds. A stunned or recovering player is left alone.
bool Gub::CanBeCaught() const
{
    const PhysicsBody& body = GetBody();
    return IsShowAllowed() && !body.myStunned && !body.myRecovering;
}

void Gub::SetRecovering(const bool on)
{
    PhysicsBody& body = GetBody();
    body.myRecovering = on ? 1 : 0;
    body.myRecoverStart = on ? GetWorldGameTime() : -1.0;
    // Recovery begins hidden; from then on UpdateVisual decides the visibility frame by frame.
    SetVisible(!on);
}

void Gub::Load()
{
    if (!*thePreferences.myModelsDrawn)
        return;
    Thing::Load();
    // Fetched only after Thing::Load, and still tested, as there may be no controller to play the
    // animation on.
    if (AnimSystem::ListController* const controller = GetListController())
        controller->Play(myAnimation, false, 1.0f, 1.0f, 1.0f);
}

std::string Gub::DrawCharacter(const int32_t slot) const
{
    const IPlayerHost& host = GetPlayerHost();
    // Until the last character is unlocked the draw covers one fewer, and that character is never
    // drawn.
    const int32_t n = host.IsLastCharacterUnlocked() ? CHARACTERS : CHARACTERS - 1;
    int32_t r = RandomBelow(n);
    std::string name;
    // Each slot below this one holds one name, so n tries always find a free one.
    for (int32_t tries = 0; tries < n; ++tries) {
        name = host.CharacterFolder(r + 1);
        bool taken = false;
        for (int32_t below = 0; below < slot && !taken; ++below)
            taken = host.GetCharacterName(below) == name;
        if (!taken)
            break;
        // Steps on to the next character and wraps round instead of drawing again, so the search
        // ends. With five characters, a start at index 4 whose name is taken goes on to index 0.
        r = (r + 1) % n;
    }
    return name;
}

void Gub::ChooseCharacter(const int32_t playerIndex, const bool loadVisuals)
{
    PlaceAtStart(playerIndex);
    // Set again from the index passed in, because the clocks set by ResetState came from the index
    // the body held at that time.
    const float clock = static_cast<float>(playerIndex) * CLOCK_STEP_PER_PLAYER;
    myAiSteerClock = clock;
    myAiReplanClock = clock;
    IPlayerHost& host = GetPlayerHost();
    const bool hasSlot = playerIndex >= 0 && playerIndex < SLOTS;
    // Launch arguments bypass the names chosen in the game. A negative option gives each player
    // the character of its own index, and a number outside the table leaves only the bare folder
    // as the path.
    if (host.HasLaunchArguments()) {
        const int32_t option = *thePreferences.myLaunchCharacter;
        const int32_t character = option < 0 ? playerIndex : option;
        const bool known = character >= 0 && character < CHARACTERS;
        myModelPath = std::string(CHARACTER_FOLDER) + (known ? CHARACTER_NAMES[character] : "");
        myIsAnimatedMesh = true;
        if (hasSlot)
            host.SetCharacterName(playerIndex, host.CharacterFolder(playerIndex + 1));
        return;
    }
    if (!hasSlot)
        return;
    std::string name = host.GetCharacterName(playerIndex);
    if (loadVisuals && IsDrawnName(name)) {
        name = DrawCharacter(playerIndex);
        // The drawn name is stored at once, so the draws for higher slots see it as taken and a
        // later call keeps it instead of drawing again.
        host.SetCharacterName(playerIndex, name);
    }
    if (loadVisuals) {
        myModelPath = CHARACTER_FOLDER + name;
        myIsAnimatedMesh = true;
    }
}

Vector Gub::QuantiseDirection(const float x, const float y)
{
    // Without this, atan2 of two zeros would give angle 0, and a released control would read as a
    // push along +y.
    if (x == 0.0f && y == 0.0f)
        return Vector::ZERO;
    double a = std::atan2(static_cast<double>(x), static_cast<double>(y));
    if (a < 0.0)
        a += 2.0 * PI;
    // The angle runs from +y towards +x, and half a sector is added so that each of the eight
    // directions lies in the middle of its sector. For (1, 1) the angle is 45 degrees, (45 + 22.5)
    // / 45 is 1.5, and sector 1 gives (0.707, 0.707).
    int32_t sector = static_cast<int32_t>(std::floor((a + PI / 8.0) * 8.0 / (2.0 * PI)));
    // The half sector added above carries angles just under a full turn into sector 8: 350 degrees
    // gives 8.28. That is the +y direction again, so it becomes 0.
    if (sector > 7)
        sector = 0;
    const double angle = sector * PI / 4.0;
    return Vector(static_cast<float>(std::sin(angle)), static_cast<float>(std::cos(angle)), 0.0f);
}

Vector Gub::ReadControls(const bool rotational) const
{
    IPlayerHost& host = GetPlayerHost();
    int32_t slot = GetBody().myPlayerIndex;
    // On a network client, player numbers run across the whole session while controls count from
    // this machine's first player: with a first local player of 2, player 2 uses controls 0.
    if (host.GetPlayMode() == IPlayerHost::PLAY_MODE_NETWORK && !host.HasServerArena())
        slot -= host.GetFirstLocalPlayer();
    // A slot this machine has no controls for gives no input.
    if (slot < 0 || slot >= SLOTS)
        return Vector::ZERO;
    const PlayerControls controls = host.GetControls(slot);
    float x = 0.0f;
    float y = 0.0f;
    if (controls.myController == KEYBOARD) {
        // Opposite keys held together cancel out to 0.
        x += (IsKeyDown(host, controls.myRight) ? 1.0f : 0.0f) - (IsKeyDown(host, controls.myLeft) ? 1.0f : 0.0f);
        y += (IsKeyDown(host, controls.myDown) ? 1.0f : 0.0f) - (IsKeyDown(host, controls.myUp) ? 1.0f : 0.0f);
    } else if (controls.myController >= 0) {
        float stickX = 0.0f;
        float stickY = 0.0f;
        // A controller that names no device reads as a centred stick.
        if (!host.ReadStick(controls.myController, stickX, stickY))
            stickX = stickY = 0.0f;
        x += (stickX >= STICK_THRESHOLD ? 1.0f : 0.0f) - (stickX <= -STICK_THRESHOLD ? 1.0f : 0.0f);
        // The stick's y is positive upwards, but the pair's y is positive downwards as with the
        // keys, so the signs are swapped: pushing up gives -1.
        y += (stickY <= -STICK_THRESHOLD ? 1.0f : 0.0f) - (stickY >= STICK_THRESHOLD ? 1.0f : 0.0f);
    }
    // In direct steering the pair turns a quarter, so that up drives along -x.
    if (!rotational)
        return Vector(y, -x, 0.0f);
    return Vector(x, y, 0.0f);
}

// Chooses this tick's direction, from the controls for a human or from the AI for a computer
// player, applies it to the local body and writes it as an input record. Outside play it writes
// nothing at all.
void Gub::SimulateInput(GameMessage& message)
{
    if (GetWorldRoundState() != RoundStateValue::PLAYING)
        return;
    const GubPreferences& options = thePreferences;
    PhysicsBody& body = GetBody();
    const bool computer = *options.myAllComputer || body.myHuman == 0;
    const bool human = !computer;
    const uint8_t mode = human && PhysicsSizes::RotationalSteering() ? 1 : 0;
    body.mySteeringMode = mode;
    Vector direction = Vector::ZERO;
    bool coasting = false;
    const bool decides = (*options.myComputerForHumans || computer) && *options.myComputerControl && !body.myInUpdraft;
    if (decides) {
        // With myComputerForHumans on, the decision is also made for a human player, but its
        // result is dropped and the controls below are used.
        const Vector decided = DecideComputerDirection(coasting);
        if (computer)
            direction = decided;
    }
    if (human) {
        direction = ReadControls(mode != 0);
        coasting = false;
    }
    direction = QuantiseDirection(direction.x, direction.y);
    // While a computer player coasts, myInputDir keeps the last steered direction, although the
    // body gets the new one.
    if (!coasting)
        myInputDir = direction;
    body.myInput = direction;
    NetMemoryPack& pack = message.GetWriter();
    // One byte for the mode, then three floats: ApplyMessage reads them in exactly this order, so
    // both must change together.
    pack.WriteUInt8(mode != 0 ? 1 : 0);
    pack.WriteFloat(direction.x);
    pack.WriteFloat(direction.y);
    pack.WriteFloat(direction.z);
}

void Gub::Simulate(const int32_t messageId, GameMessage& message)
{
    if (CarriesInputRecord(messageId)) {
        SimulateInput(message);
        return;
    }
    if (!CarriesStateRecord(messageId))
        return;
    if (myRoundEndPose)
        GetBody().myFaceFront = 1;
    // The multiplier goes ahead of the car's own record, and ApplyMessage takes it off before it
    // calls Car::ApplyMessage.
    message.GetWriter().WriteUInt8(static_cast<uint8_t>(myMultiplier & 0xFF));
    Car::Simulate(messageId, message);
    // Contacts append messages with opcodes of their own, so they must come after the car's record
    // is complete; written earlier, they would land inside it.
    if (CanBeCaught() && GetWorldRoundState() == RoundStateValue::PLAYING)
        CheckGhostContacts(message);
}

void Gub::WriteSound(GameMessage& message, const char* const tag) const
{
    const int32_t id = GetPlayerHost().GetSoundId(tag);
    // An unusable id is refused before the opcode is written, so no message is left without its
    // byte.
    if (id < FIRST_SOUND_ID || id > LAST_SOUND_ID)
        return;
    message.WriteOpcode(MSG_SOUND);
    message.GetWriter().WriteUInt8(static_cast<uint8_t>(id));
}

// Looks for the first active ghost that touches the player and handles that one contact only. What
// follows depends on the power pellet and the ghost's kind: the ghost is eaten for points, the
// wizard costs a life, or another ghost stuns. When two ghosts touch at once, the one with the
// lower index counts.
void Gub::CheckGhostContacts(GameMessage& message)
{
    if (!myPlayerArena)
        return;
    PhysicsBody& body = GetBody();
    const uint8_t player = GetPlayerIndex();
    NetMemoryPack& pack = message.GetWriter();
    const int32_t count = myPlayerArena->GetGhostCount();
    for (int32_t i = 0; i < count; ++i) {
        GhostContact ghost;
        if (!myPlayerArena->GetGhost(i, ghost) || !ghost.myPresent || ghost.myPhase != IPlayerArena::GHOST_ACTIVE)
            continue;
        // Written as a negated "less than" so that a distance that is not a number counts as no
        // contact; a plain "greater or equal" would let it through.
        if (!(Distance(ghost.myPosition, body.myPosition) < ghost.myRadius + PhysicsSizes::ItemSize()))
            continue;
        if (myPowerUp == POWER_PELLET) {
            const bool wizardLevel = LevelType::Get() == LevelType::WIZARD;
            myPlayerArena->SetGhostPhase(i, wizardLevel ? IPlayerArena::GHOST_EATEN_BY_WIZARD_LEVEL : IPlayerArena::GHOST_EATEN);
            const int32_t points = ghost.myKind == IPlayerArena::KIND_DRONE ? *thePreferences.myDronePoints
                : ghost.myKind == IPlayerArena::KIND_WIZARD                 ? *thePreferences.myWizardPoints
                                                                            : *thePreferences.myGhostPoints;
            message.WriteOpcode(MSG_AWARD_POINTS);
            pack.WriteUInt8(player);
            // Points travel as a signed 16-bit number, so an option above 32767 would not arrive
            // intact.
            pack.WriteInt16(static_cast<int16_t>(points));
            WriteSound(message, "SFX_GUB_EATS_GHOST");
        } else if (ghost.myKind == IPlayerArena::KIND_WIZARD) {
            // The catch is recorded on the first player, whichever player touched the wizard, and
            // that player's velocity is reversed.
            if (Gub* const first = myPlayerArena->GetFirstPlayer()) {
                first->GetBody().myCaught = 1;
                first->GetBody().myVelocity = -first->GetBody().myVelocity;
            }
            WriteSound(message, "SFX_ZANWICK_GETS_GUB");
            WriteSound(message, "SFX_ZANWICK_LAUGHS");
            GetPlayerHost().SetGameState(LOST_LIFE_STATE);
        } else {
            if (!body.myStunned) {
                body.myVelocity = body.myVelocity * *thePreferences.myGhostHitVelocityFactor;
                // Only the speed changes here; the stun itself is sent as a message and is not set
                // on the body at this point.
                message.WriteOpcode(MSG_STUNNED);
                pack.WriteUInt8(player);
            }
            WriteSound(message, "SFX_GHOST_HIT");
        }
        return;
    }
}

void Gub::ApplyMessage(const int32_t messageId, GameMessage& message)
{
    NetMemoryReader* const source = message.GetSource();
    if (CarriesStateRecord(messageId)) {
        uint8_t multiplier = 0;
        if (!source || !source->ReadUInt8(multiplier)) {
            // After a short record the position in the message can no longer be trusted, so the
            // rest is skipped and the car never sees it.
            message.SkipToEnd();
            return;
        }
        // The byte is read on both sides to stay in step with the record, but the server side
        // keeps its own multiplier.
        if (!(myArena && myArena->IsServerSide()))
            myMultiplier = multiplier;
    }
    Car::ApplyMessage(messageId, message);
    if (!CarriesInputRecord(messageId))
        return;
    uint8_t mode = 0;
    Vector input;
    // The whole record is read before the body is touched, so one that is cut short changes
    // nothing.
    if (!source || !source->ReadUInt8(mode) || !ReadInputVector(*source, input)) {
        message.SkipToEnd();
        return;
    }
    PhysicsBody& body = GetBody();
    body.mySteeringMode = mode != 0 ? 1 : 0;
    // Saved before the new vector is checked: when that is refused, the body keeps its input and
    // the previous and current input end up equal.
    body.myPreviousInput = body.myInput;
    // A peer's vector reaches the physics only as a stick could give it.
    if (IsFiniteVector(input))
        body.myInput = ClampedToUnit(input);
}

// The order sets the priority: the debugging option, where a negative value means off, then a
// forced pose, then the round's result, and only then what the physics asks for.
int32_t Gub::ChooseAnimation() const
{
    if (*thePreferences.myForcedAnimation >= 0)
        return *thePreferences.myForcedAnimation;
    if (myForcedPose)
        return ANIM_FORCED_POSE;
    if (myRoundEndPose)
        return myRoundEndWon ? ANIM_WON : ANIM_LOST;
    return GetBody().myAnimState;
}

void Gub::PlayAnimation(const int32_t animation)
{
    AnimSystem::ListController* const controller = GetListController();
    if (!controller)
        return;
    const PhysicsBody& body = GetBody();
    const float rate = body.myAnimSpeed * *thePreferences.myBlendFactor;
    float level = 1.0f;
    // Animation 0 is scaled by ground speed: a velocity of (3, 4) and a factor of 0.1 give a level
    // of 0.5. The test looks at the animation played so far, not the new one.
    if (myAnimation == 0) {
        const float vx = body.myVelocity.x;
        const float vy = body.myVelocity.y;
        level = std::sqrt(vx * vx + vy * vy) * *thePreferences.myRunAnimationFactor;
    }
    if (!AnimationsOn())
        return;
    // The outgoing animation is sent with 0 where the new one gets 1. myAnimation must therefore
    // still hold the old number, and UpdateVisual assigns it only after this call.
    if (animation != myAnimation)
        controller->Play(myAnimation, false, rate, 0.0f, level);
    controller->Play(animation, false, rate, 1.0f, level);
}

void Gub::UpdateBillboards()
{
    const int32_t round = GetWorldRoundState();
    const bool inRound = round >= RoundStateValue::PLAYING && round <= RoundStateValue::ROUND_OVER;
    const int32_t highest = HighestBillboard();
    // Outside a round the billboards are left as they are, not hidden; hiding them is up to
    // ResetState.
    if (!GetModelEntity() || !inRound || highest < 2)
        return;
    const Vector scale = GetScale() * BILLBOARD_SCALE;
    for (int32_t i = 2; i <= highest; ++i) {
        Thing* const billboard = GetMultiplierBillboard(i);
        if (!billboard)
            continue;
        const bool shown = i == myMultiplier;
        billboard->ForceVisible(shown);
        billboard->SetScale(scale);
        if (!shown)
            continue;
        // The lift is in scene units, so the position is converted to scene space, raised and
        // converted back for SetPosition. Subtracting from z moves it up.
        Vector above = GameToScene(GetPosition()) + myModelOffset;
        above.z -= BILLBOARD_LIFT;
        billboard->SetPosition(SceneToGame(above));
    }
}

void Gub::UpdateVisual()
{
    // The car's update goes first, so the visibility set below is what remains.
    Car::UpdateVisual();
    if (!*thePreferences.myPlayersShown)
        SetVisible(false);
    const int32_t animation = ChooseAnimation();
    PlayAnimation(animation);
    myAnimation = animation;
    // A recovering player flickers, shown in about half of the frames at random. While animation
    // is paused it is shown steadily, so a pause cannot freeze it out of sight.
    if (GetBody().myRecovering)
        SetVisible(IsAnimationPaused() || RandomBelow(2) == 0);
    UpdateBillboards();
}
