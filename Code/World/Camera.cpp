// The camera's option block, its modes and its hand-over to the display.
#include "Code/World/Camera.h"

#include "Code/Preferences/Preferences.h"
#include "Code/Preferences/SetupInfo.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/Entity.h"
#include "Code/World/GameMaths.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/PhysicsConsts.h"
#include "Technology/Code/Vandrel/Display.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Works out each update where the view stands and how it is turned, and hands it to the display.
// The settings are preference values reached through registered pointers, and the current pose and
// field of view are written back into them. Update captures the base pose once, lets keys fly the
// camera or pick a mode, moves the position as the mode asks and copies the pose into the entity.
// Framing boxes the targets on a unit view plane and turns that box into an offset from the base
// position. Apply then sends the field of view and clipping planes.
[[maybe_unused]] const int theCameraBlock = GetPreferences().RegisterBlock(__FILE__, "Camera");
// Values are matched by their position in the block, so inserting or reordering a registration
// shifts the ones after it.
Vector* const thePosition = RegisterVector();
Vector* const theOrientationXyz = RegisterVector();
float* const theOrientationW = RegisterFloat(0.0f);
float* const theFieldOfView = RegisterFloat(0.0f);
bool* const theFlight = RegisterBool(false);
float* const theFarPlane = RegisterFloat(0.0f);
float* const theNearPlane = RegisterFloat(0.0f);
// Registered and not read: they keep the positions of the values that follow in the file.
[[maybe_unused]] int* const theUnused1 = RegisterInt(0);
[[maybe_unused]] int* const theUnused2 = RegisterInt(0);
[[maybe_unused]] int* const theUnused3 = RegisterInt(0);
[[maybe_unused]] int* const theUnused4 = RegisterInt(0);
Vector* const theDefaultOffset = RegisterVector();
int* const theMode = RegisterInt(0);
float* const theFixedFarPlane = RegisterFloat(0.0f);
float* const theFixedNearPlane = RegisterFloat(0.0f);
float* const theHeightWeight = RegisterFloat(0.0f);
float* const theMargin = RegisterFloat(0.0f);
float* const theDepthScale = RegisterFloat(0.0f);
float* const theNearHeight = RegisterFloat(0.0f);
float* const theFarHeight = RegisterFloat(0.0f);
float* const theSmoothing = RegisterFloat(0.0f);
float* const theFollowBox = RegisterFloat(0.0f);
float* const theGroundX = RegisterFloat(0.0f);
float* const theGroundPerspective = RegisterFloat(0.0f);
float* const theViewPerspective = RegisterFloat(0.0f);
float* const theViewOffset = RegisterFloat(0.0f);

// These are Windows virtual-key codes.
constexpr uint8_t KEY_CONTROL = 17;
constexpr uint8_t KEY_PAD_1 = 97;
constexpr uint8_t KEY_PAD_2 = 98;
constexpr uint8_t KEY_PAD_3 = 99;
constexpr uint8_t KEY_PAD_5 = 101;
constexpr uint8_t KEY_PAD_7 = 103;
constexpr uint8_t KEY_PAD_8 = 104;
constexpr uint8_t KEY_PAD_9 = 105;
constexpr uint8_t KEY_PAD_DIVIDE = 111;
constexpr uint8_t KEY_F1 = 112;
constexpr uint8_t KEY_F2 = 113;
constexpr uint8_t KEY_F3 = 114;

constexpr float PI = std::numbers::pi_v<float>;
// The flight turns by this fraction of pi per step.
constexpr float TURN_PER_STEP = 0.004166667f;
constexpr float CHASE_KEEP = 0.99f;
const Vector SHAKE_OFFSET { 0.15f, 0.0f, 0.0f };
const Vector X_AXIS { 1.0f, 0.0f, 0.0f };
const Vector Y_AXIS { 0.0f, 1.0f, 0.0f };
const Vector Z_AXIS { 0.0f, 0.0f, 1.0f };
constexpr int32_t LAST_SLOT = 3;
constexpr int32_t LAST_FRAMING_MODE = 9;

// The display's camera as the camera hands it over: the pose comes from the entity.
constexpr float START_FIELD_OF_VIEW_X = 1.0f;
constexpr float START_FIELD_OF_VIEW_Y = 0.75f;
constexpr float START_NEAR_PLANE = 0.1f;
constexpr float START_FAR_PLANE = 1000.0f;

Quaternion Rotation(const Vector& axis, const float angle)
{
    return Quaternion().FromAxisAngle(axis, angle);
}

// The Hamilton product a b: the rotation by b, then by a.
Quaternion Product(const Quaternion& a, const Quaternion& b)
{
    return Quaternion().Multiply(b, a);
}

Quaternion Normalised(const Quaternion& q)
{
    // A quaternion of length zero is returned unchanged, which avoids dividing by zero.
    const float length = FastSqrt(q.Dot(q));
    return length > 0.0f ? Quaternion(q.w / length, q.x / length, q.y / length, q.z / length) : q;
}

Vector Rotated(Vector v, const Quaternion& q)
{
    return v.RotateByQuaternion(q);
}

// A target's place on the view plane, in level sizes.
Vector ViewPlanePoint(const Vector& p, const float sx, const float sy)
{
    const float depth = p.x / sx;
    // At full depth the depth scale drops out: with z at 0, u is 1 plus the view offset.
    const float u = 1.0f - (1.0f - depth) * *theDepthScale - (p.z / sx) * *theHeightWeight + *theViewOffset;
    // Sideways distance from the middle shrinks toward depth 0. With a view perspective of 0.8, a
    // point at y = sy lands at 0.8 * 0.5 + 0.5 = 0.9 there and at 1.0 at full depth; the middle
    // stays at 0.5.
    const float v = (depth + (1.0f - depth) * *theViewPerspective) * (p.y / sy - 0.5f) + 0.5f;
    return Vector(u, v, 0.0f);
}

// The factor that stretches a width to another; a width of 0 (body radius 0) is left as it is.
float Stretch(const float to, const float from)
{
    return from > 0.0f ? to / from : 1.0f;
}

} // namespace

void ViewPlaneBox::Scale(const Vector& factors)
{
    // Taken before either corner moves, as scaling the first corner would shift the centre used
    // for the second.
    const Vector centre = Centre();
    ScalePointAbout(myMin, centre, factors);
    ScalePointAbout(myMax, centre, factors);
}

void ViewPlaneBox::Shift(const float u, const float v)
{
    myMin += Vector(u, v, 0.0f);
    myMax += Vector(u, v, 0.0f);
}

// Moves the box back inside the unit square without resizing it: 0.8 to 1.2 becomes 0.6 to 1.0. A
// box wider than 1 cannot fit and would end with its upper edge at 1, so the caller first rules
// that size out.
void ViewPlaneBox::Clamp()
{
    if (myMin.x < 0.0f)
        Shift(-myMin.x, 0.0f);
    if (myMin.y < 0.0f)
        Shift(0.0f, -myMin.y);
    if (myMax.x > 1.0f)
        Shift(1.0f - myMax.x, 0.0f);
    if (myMax.y > 1.0f)
        Shift(0.0f, 1.0f - myMax.y);
}

int32_t GetCameraMode()
{
    return *theMode;
}

// Holds only until the next Update, which may replace it by a held key or force FIXED.
void SetCameraMode(const int32_t mode)
{
    *theMode = mode;
}

Vector GetCameraPosition()
{
    return *thePosition;
}

Quaternion GetCameraOrientation()
{
    return Quaternion(*theOrientationW, theOrientationXyz->x, theOrientationXyz->y, theOrientationXyz->z);
}

bool IsFollowMode(const int32_t mode)
{
    return mode == CameraMode::FOLLOW;
}

Camera::Camera(ICameraHost* const host) : myHost(host), myEntity(new Entity())
{
    myEntity->SetName("camera");
    // Without a display the camera still keeps its entity and works out its pose.
    if (!theDisplay)
        return;
    Vandrel::ViewDesc view;
    view.myFovX = START_FIELD_OF_VIEW_X;
    view.myFovY = START_FIELD_OF_VIEW_Y;
    view.myNearDistance = START_NEAR_PLANE;
    view.myFarDistance = START_FAR_PLANE;
    theDisplay->SetView(myEntity, view);
    theDisplay->SetAmbientColour(Vandrel::Colour { 0.0f, 0.0f, 0.0f, 0.0f });
}

Camera::~Camera()
{
    // The display stops viewing through the entity before the camera gives it up.
    if (theDisplay)
        theDisplay->SetView(nullptr, Vandrel::ViewDesc());
    myEntity->Release();
}

bool Camera::IsHeld(const uint8_t key) const
{
    return myHost && myHost->IsKeyHeld(key);
}

void Camera::Update()
{
    // Must come before any mode runs, because the modes write to the same values the base is read
    // from.
    if (!myCaptured)
        CaptureBase();
    if (*theFlight && (*theMode == CameraMode::FIXED || *theMode == CameraMode::CHASE))
        Fly();
    ChooseModeByKeys();
    const bool software = !SetupInfo::Instance().IsHardware();
    // Comes after the keys so that it overrides them; the mode saved with the host stays as the
    // player chose it.
    if (software || (myHost && myHost->IsHeadToHeadSpecial()))
        *theMode = CameraMode::FIXED;
    // Switched off on each update and on again by Frame, so leaving a framing mode that needs it
    // also ends it.
    PhysicsSizes::SetRotationalSteering(false);
    const int32_t mode = *theMode;
    if (mode == CameraMode::CHASE)
        Chase();
    else if (mode == CameraMode::SHAKE)
        Shake();
    else if (mode >= CameraMode::FOLLOW && mode <= LAST_FRAMING_MODE)
        Frame(mode);
    // Goes back to the base pose. Flight survives this because Fly moves the base as well.
    if (mode == CameraMode::FIXED) {
        myOrientation = myBaseOrientation;
        *thePosition = myBasePosition;
    }
    *theFieldOfView = myBaseFieldOfView;
    *theOrientationXyz = Vector(myOrientation.x, myOrientation.y, myOrientation.z);
    *theOrientationW = myOrientation.w;
    myEntity->SetPosition(*thePosition);
    myEntity->SetRotation(myOrientation);
    myPosition = *thePosition;
    myAppliedOrientation = myOrientation;
}

void Camera::CaptureBase()
{
    myCaptured = true;
    myBaseFieldOfView = *theFieldOfView;
    myBaseOrientation = Quaternion(*theOrientationW, theOrientationXyz->x, theOrientationXyz->y, theOrientationXyz->z);
    myOrientation = myBaseOrientation;
    myBasePosition = *thePosition;
}

void Camera::Fly()
{
    // Steps are per update and not scaled by time. Control cuts them to a tenth: the turn is 0.75
    // degrees without it and 0.075 with it.
    const float step = IsHeld(KEY_CONTROL) ? 0.1f : 1.0f;
    const float move = 2.0f * step;
    const float turn = step * PI * TURN_PER_STEP;
    // Movement is along the camera's own axes, so the steps are rotated into its orientation.
    const Vector forward = Rotated(Vector(0.0f, 0.0f, move), myOrientation);
    const Vector side = Rotated(Vector(move, 0.0f, 0.0f), myOrientation);
    if (IsHeld(KEY_PAD_5))
        *thePosition += forward;
    if (IsHeld(KEY_PAD_2))
        *thePosition -= forward;
    if (IsHeld(KEY_PAD_1))
        *thePosition += side;
    if (IsHeld(KEY_PAD_3))
        *thePosition -= side;
    // Here the turn is applied after the orientation, so it is about the fixed x axis; the z turns
    // below are applied before it and so are about the camera's own axis.
    if (IsHeld(KEY_PAD_DIVIDE))
        myOrientation = Product(Rotation(X_AXIS, turn), myOrientation);
    if (IsHeld(KEY_PAD_8))
        myOrientation = Product(Rotation(X_AXIS, -turn), myOrientation);
    if (IsHeld(KEY_PAD_7))
        myOrientation = Product(myOrientation, Rotation(Z_AXIS, -turn));
    if (IsHeld(KEY_PAD_9))
        myOrientation = Product(myOrientation, Rotation(Z_AXIS, turn));
    // Repeated products gather rounding error, which would slowly change the quaternion's length.
    myOrientation = Normalised(myOrientation);
    myBaseOrientation = myOrientation;
    myBasePosition = *thePosition;
}

void Camera::ChooseModeByKeys()
{
    if (!myHost)
        return;
    bool held = false;
    // Each held key overwrites the mode, so with several held the last call below wins.
    const auto choose = [this, &held](const uint8_t key, const int32_t mode) {
        if (!IsHeld(key))
            return;
        held = true;
        *theMode = mode;
        myHost->SetSavedCameraMode(mode);
    };
    choose(KEY_F1, CameraMode::FIXED);
    // With two or more local humans F2 does not choose following, but it still counts as held, so
    // it can renew the target when the mode is already FOLLOW.
    if (myHost->GetLocalHumans() < 2)
        choose(KEY_F2, CameraMode::FOLLOW);
    else
        held = held || IsHeld(KEY_F2);
    choose(KEY_F3, CameraMode::FRAME_ALL);
    if (!held || *theMode != CameraMode::FOLLOW)
        return;
    const IArena* arena = myHost->GetClientArena();
    // Follows this machine's own player; -1 means no target, and FramingOffset then frames the
    // whole plane.
    myHost->SetCameraTargets(arena ? arena->GetLocalPlayerSlot() : -1);
}

// Turns to face the point of interest at once but trails it in position: each update closes 1% of
// the gap, so 100 units become 99. Without a host both points are the origin.
void Camera::Chase()
{
    const Vector target = myHost ? myHost->GetPointOfInterest() : Vector::ZERO;
    const Vector offset = myHost ? myHost->GetPointOfInterest2() : Vector::ZERO;
    // Measured from the position before this update's move.
    const Vector toward = target - *thePosition;
    const float heading = DegToRad(HeadingDegreesXZ(toward.x, toward.y, toward.z));
    myOrientation = Product(Rotation(Z_AXIS, PI / 2.0f), Rotation(Y_AXIS, heading));
    *thePosition = *thePosition * CHASE_KEEP + (target - offset) * (1.0f - CHASE_KEEP);
}

// Jumps between two points 0.15 either side of the base, swapping on each update. Both are
// reckoned from the base, so the shaking does not drift.
void Camera::Shake()
{
    myOrientation = myBaseOrientation;
    const Vector q = Rotated(SHAKE_OFFSET, myOrientation);
    *thePosition = myShakeSide ? myBasePosition + q : myBasePosition - q;
    myShakeSide = !myShakeSide;
}

void Camera::Frame(const int32_t mode)
{
    // Follow and frame-all ease toward the target; the other modes jump there. With a smoothing of
    // 0.1, a position of 10 and a target of 20 give 11.
    const float s = mode == CameraMode::FOLLOW || mode == CameraMode::FRAME_ALL ? *theSmoothing : 1.0f;
    if (mode == 3 || mode >= 5)
        PhysicsSizes::SetRotationalSteering(true);
    const Vector target = myBasePosition + Rotated(FramingOffset(mode), myOrientation);
    *thePosition = *thePosition * (1.0f - s) + target * s;
}

// Returns an offset in the camera's own axes, which Frame rotates and adds to the base position.
// Modes other than OFFSET, FOLLOW and FRAME_ALL get the default offset unchanged.
Vector Camera::FramingOffset(const int32_t mode) const
{
    const Vector& d = *theDefaultOffset;
    if (mode == CameraMode::OFFSET)
        return Vector(4.0f * d.x, 0.0f, 4.0f * d.z);
    if (mode != CameraMode::FOLLOW && mode != CameraMode::FRAME_ALL)
        return d;
    std::vector<Vector> targets;
    const IArena* arena = myHost ? myHost->GetClientArena() : nullptr;
    if (arena && mode == CameraMode::FRAME_ALL)
        targets = arena->GetCameraTargets();
    const int32_t slot = myHost ? myHost->GetCameraTarget() : -1;
    Vector followed;
    // An unset slot or one without a player leaves the list empty.
    if (arena && mode == CameraMode::FOLLOW && slot >= 0 && slot <= LAST_SLOT && arena->GetPlayerPosition(slot, followed))
        targets.push_back(followed);
    const float sx = LevelSize.x;
    const float sy = LevelSize.y;
    // With nothing to frame, the whole view plane is framed.
    ViewPlaneBox box { Vector::ZERO, Vector(1.0f, 1.0f, 0.0f) };
    float k = 1.0f;
    if (!targets.empty()) {
        const float r = PhysicsSizes::BodyRadius() / sy;
        const Vector reach(r, r, 0.0f);
        const Vector first = ViewPlanePoint(targets[0], sx, sy);
        // Starts from the first target, because growing the whole-plane box could never make it
        // smaller.
        box = ViewPlaneBox { first - reach, first + reach };
        for (const Vector& p : targets) {
            const Vector uv = ViewPlanePoint(p, sx, sy);
            box.myMin = Vector(std::min(box.myMin.x, uv.x - r), std::min(box.myMin.y, uv.y - r), 0.0f);
            box.myMax = Vector(std::max(box.myMax.x, uv.x + r), std::max(box.myMax.y, uv.y + r), 0.0f);
        }
        const float wu = box.WidthU();
        const float wv = box.WidthV();
        if (mode == CameraMode::FOLLOW) {
            // Following uses a box of constant size around the player, so the zoom does not change
            // with the place.
            box.Scale(Vector(Stretch(*theFollowBox, wu), Stretch(*theFollowBox, wv), 1.0f));
            k = *theFollowBox;
        } else if (wu <= wv) {
            // The shorter side is stretched to make a square: 0.2 by 0.4 becomes 0.4 by 0.4, and k
            // is 0.4.
            box.Scale(Vector(Stretch(wv, wu), 1.0f, 1.0f));
            k = wv;
        } else {
            box.Scale(Vector(1.0f, Stretch(wu, wv), 1.0f));
            k = wu;
        }
    }
    k *= *theMargin;
    // A box as large as the plane needs no closer view. Below 1 the box with its margin also fits
    // the plane, which Clamp relies on.
    if (k >= 1.0f)
        return d;
    box.Scale(Vector(*theMargin, *theMargin, 1.0f));
    box.Clamp();
    const Vector c = box.Centre();
    // Blends the near and far heights by the centre's u and lowers the result as the box grows:
    // heights of 10 and 20 with u at 0.5 and k at 0.5 give 15 * 0.5 = 7.5.
    const float h = ((1.0f - c.x) * *theNearHeight + c.x * *theFarHeight) * (1.0f - k);
    // Takes the centre back from the view plane to level units, with the sideways part again
    // narrowed toward u = 0.
    const Vector ground(c.x * (k + (1.0f - k) * *theGroundX) * sx,
        ((c.x + (1.0f - c.x) * *theGroundPerspective) * (c.y - 0.5f) + 0.5f) * sy, 0.0f);
    const Vector scene = GameToScene(ground);
    // Swaps the scene's axes into the camera's, with the height as z.
    return Vector(scene.y, -scene.x, h);
}

void Camera::Apply()
{
    if (!theDisplay)
        return;
    const bool fixed = *theMode == CameraMode::FIXED;
    Vandrel::ViewDesc view;
    view.myFovX = *theFieldOfView;
    // Derives the vertical angle for a 4:3 picture through the tangents, as angles do not scale in
    // proportion: 90 degrees across gives about 73.7 down.
    view.myFovY = 2.0f * std::atan(std::tan(*theFieldOfView / 2.0f) * 3.0f / 4.0f);
    // The fixed view has its own clipping planes. The mode is read after Update may have forced
    // it.
    view.myNearDistance = fixed ? *theFixedNearPlane : *theNearPlane;
    view.myFarDistance = fixed ? *theFixedFarPlane : *theFarPlane;
    theDisplay->SetView(myEntity, view);
}
