// The fruit's kinds, looks, placing and spin.
#include "Code/Actors/Fruit.h"

#include "Code/Actors/LevelKeys.h"
#include "Code/World/DirtyRects.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/WorldClock.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"

#include <numbers>

namespace {

// Gives a fruit its model and points from a fixed table and spins it by the clock. Load sets the
// scale, Place puts it at the level's fruit position, and Update reads that position again and
// turns the fruit by the time since the last step. An unknown kind gets no points and an empty
// model path.
struct Kind {
    const char* myModelPath;
    int32_t myPoints;
};

// Indexed by kind, so a row's place is its kind's number.
constexpr Kind KINDS[Fruit::KIND_COUNT] = {
    { "assets/items/fruit/apple.extracted.visual", 100 },
    { "assets/items/fruit/peach.extracted.visual", 200 },
    { "assets/items/fruit/pear.extracted.visual", 300 },
    { "assets/items/fruit/strawberry.extracted.visual", 350 },
    { "assets/items/fruit/cherries.extracted.visual", 400 },
    { "assets/items/fruit/banana.extracted.visual", 450 },
    { "assets/items/fruit/pineapple.extracted.visual", 500 },
};

bool Known(const int32_t kind) { return kind >= 0 && kind < Fruit::KIND_COUNT; }

} // namespace

const char* Fruit::ModelPathOf(const int32_t kind) { return Known(kind) ? KINDS[kind].myModelPath : ""; }

int32_t Fruit::PointsOf(const int32_t kind) { return Known(kind) ? KINDS[kind].myPoints : 0; }

// An empty clock is replaced by the world's game time, so Update can call myClock unchecked.
Fruit::Fruit(const int32_t kind, Land* land, std::function<double()> clock)
    : myKind(kind)
    , myPoints(PointsOf(kind))
    , myClock(clock ? std::move(clock) : std::function<double()>(GetWorldGameTime))
{
    myModelPath = ModelPathOf(kind);
    if (land != nullptr)
        myArena = land->myArena;
}

void Fruit::Load()
{
    Thing::Load();
    SetScale(Vector(SCALE, SCALE, SCALE));
}

void Fruit::Place()
{
    SetPosition(*GetLevelKeys().FRUIT_POSITION);
    UpdateVisual();
}

void Fruit::Update()
{
    const double now = myClock();
    // mySpinTime starts at 0, so a first step with the clock at 12 adds about 15.1 radians, which
    // the check below sets back to 0.
    mySpinAngle += static_cast<float>(now - mySpinTime) * SPIN_SPEED;
    // Back to 0 rather than the remainder: a jump of under one degree.
    if (mySpinAngle >= FULL_TURN)
        mySpinAngle = 0.0f;
    mySpinTime = now;
    SetPosition(*GetLevelKeys().FRUIT_POSITION);
    Quaternion spin;
    spin.FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), mySpinAngle);
    Quaternion turn;
    turn.FromAxisAngle(Vector(0.0f, 1.0f, 0.0f), std::numbers::pi_v<float>);
    Quaternion orientation;
    orientation.Multiply(spin, turn);
    SetOrientation(orientation);
    UpdateVisual();
}

void Fruit::AddDirtyRects() const
{
    // Twice the pickup distance, brought to scene units, with a margin of 1.5.
    const float radius = PhysicsSizes::FruitPickupDistance() * 2.0f * SCENE_SCALE + 1.5f;
    AddEntityDirtyRect(GetModelEntity(), radius, Vector(0.0f, 0.0f, -1.0f));
}
