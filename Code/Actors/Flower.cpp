// The wave flowers' animations, placing, popping up and closing, and the block "Flower".
#include "Code/Actors/Flower.h"

#include "Code/Actors/PillArena.h"
#include "Code/Effects/EffectManager.h"
#include "Code/Preferences/Preferences.h"
#include "Code/World/DirtyRects.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/PhysicsConsts.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"

#include <numbers>

// Runs the wave flowers from creation to closing. CreateFlower fills a wave's slot with a hidden
// flower and keeps the land; until that has happened ShowNextFlower shows nothing. ShowNextFlower
// picks a slot, moves its flower to one of that wave's pellet positions and starts the opening
// animation. Update drives each flower's timed state machine, through which the closing begun by
// WiltOthers ends in hiding. The flowers time themselves by the arena's game time, and the manager
// carries its stage markers and spot cursor from call to call.
const FlowerOptions& GetFlowerOptions()
{
    // A local static, so the block is registered once, on the first call, in whatever order the
    // files' globals are built.
    static const FlowerOptions theOptions = [] {
        GetPreferences().RegisterBlock(__FILE__, "Flower");
        FlowerOptions options {};
        options.myScale = RegisterVector();
        return options;
    }();
    return theOptions;
}

namespace {

// Registers the block at start-up, even if no flower is ever loaded.
[[maybe_unused]] const bool theRegistered = (GetFlowerOptions(), true);

void SendFlowerEvent(const IPillArena* arena, const int32_t event, const Thing& flower)
{
    // Without an arena the event is still sent; only an arena with its effects off holds it back.
    if (arena != nullptr && !arena->EffectsOn())
        return;
    const FlowerEventRecord record { GameToScene(flower.GetPosition()) + flower.myModelOffset };
    GetEffectManager().SendEvent(event, &record);
}

} // namespace

Cage::Cage(std::function<double()> clock)
    : myClock(std::move(clock))
{
    myModelPath = "assets/items/flower";
    myIsAnimatedMesh = true;
    myShadowSize = 0.5f;
}

void Cage::Load()
{
    myHasShadow = true;
    Thing::Load();
    SetScale(*GetFlowerOptions().myScale * SCENE_SCALE);
}

void Cage::PlayAnim(const int32_t n, const bool reversed)
{
    AnimSystem::ListController* controller = GetListController();
    // Returning here leaves the state and its start time alone, so without a list controller
    // PlayAnim cannot bring a flower out of HIDDEN.
    if (controller == nullptr || n < 0 || n >= ANIMATION_COUNT)
        return;
    if (AnimationsOn()) {
        // The old animation fades first: when n is the one already playing, the fade-in must come
        // last.
        controller->Play(myAnimation, false, BLEND, 0.0f, 0.0f);
        controller->Play(n, true, BLEND, 1.0f, reversed ? -SPEEDS[n] : SPEEDS[n]);
    }
    myAnimation = n;
    myState = static_cast<int16_t>(n);
    myStateStart = myClock();
}

// Moves on by at most one state a call, as PlayAnim restarts the timing. BURSTING runs through
// CLOSING and WILTING to HIDDEN in 0.9 + 0.2 + 0.1 = 1.2 at the earliest.
void Cage::Step()
{
    // IDLE lasts until another call changes it, and HIDDEN, being -1, must not index DURATIONS.
    if (myState < APPEARING || myState == IDLE)
        return;
    if (myClock() - myStateStart < DURATIONS[myState])
        return;
    switch (myState) {
    case APPEARING:
        PlayAnim(IDLE, false);
        break;
    case BURSTING:
        PlayAnim(CLOSING, true);
        break;
    case CLOSING:
        PlayAnim(WILTING, true);
        break;
    default:
        myState = HIDDEN;
        ForceVisible(false);
        break;
    }
}

// A negative count becomes 0 before the cast, which would turn -1 into a huge size.
FlowerManager::FlowerManager(const int32_t count, IPillArena* arena, std::function<std::vector<Vector>(int32_t)> wavePellets)
    : myFlowers(static_cast<size_t>(count < 0 ? 0 : count))
    , myCount(count < 0 ? 0 : count)
    , myArena(arena)
    , myWavePellets(std::move(wavePellets))
{
}

FlowerManager::~FlowerManager() = default;

Cage* FlowerManager::GetFlower(const int32_t wave) const
{
    return wave >= 0 && wave < myCount ? myFlowers[static_cast<size_t>(wave)].get() : nullptr;
}

void FlowerManager::CreateFlower(const int32_t wave, Land& land)
{
    if (wave < 0 || wave >= myCount)
        return;
    // The lambda captures this copy of the pointer, not the manager, so the arena must live as
    // long as the flower's clock is used.
    IPillArena* arena = myArena;
    auto flower = std::make_unique<Cage>([arena] { return arena != nullptr ? arena->GetGameTime() : 0.0; });
    flower->myArena = land.myArena;
    if (myArena != nullptr && myArena->AreVisualsEnabled())
        flower->Load();
    flower->PlayAnim(Cage::APPEARING, false);
    // Must follow PlayAnim, which sets APPEARING on a flower with a controller; Step would then
    // carry the hidden flower on to IDLE.
    flower->myState = Cage::HIDDEN;
    flower->ForceVisible(false);
    // Destroys any flower already in the slot, so pointers from GetFlower do not outlast a second
    // call.
    myFlowers[static_cast<size_t>(wave)] = std::move(flower);
    myLand = &land;
}

void FlowerManager::PlaceFlower(const int32_t wave, const float x, const float y, Land& land)
{
    Cage* flower = GetFlower(wave);
    if (flower == nullptr)
        return;
    const float z = land.GroundHeight(Vector(x, y, 0.0f), Land::DEFAULT_LIMIT) + PhysicsSizes::ItemSize() + STEM_HEIGHT;
    flower->SetPosition(Vector(x, y, z));
    Quaternion standUp;
    standUp.FromAxisAngle(Vector(1.0f, 0.0f, 0.0f), -std::numbers::pi_v<float> / 2.0f);
    flower->SetOrientation(standUp);
    // Looked up from the final position, so it comes after SetPosition.
    flower->myRegion = land.RegionBelow(flower->GetPosition());
}

// Starts at the wave after the current one and steps past the earlier stages' choices. With 4
// flowers and wave 3, stage 1 gives 0, stage 2 moves from 0 to 1, and stage 3 goes 0, 1, 2. The
// count must be above 0.
int32_t FlowerManager::ChooseFlower(const int32_t stage, const int32_t wave)
{
    const int32_t n = myCount;
    int32_t c = (wave + 1) % n;
    if (stage == 1) {
        myFirstShown = c;
    } else if (stage == 2) {
        if (c == myFirstShown)
            c = (c + 1) % n;
        mySecondShown = c;
    } else {
        if (c == myFirstShown)
            c = (c + 1) % n;
        if (c == mySecondShown)
            c = (c + 1) % n;
    }
    return c;
}

void FlowerManager::ShowNextFlower(const int32_t stage, const int32_t wave)
{
    // Without waves there is no flower to choose, and the choice would divide by zero.
    if (myCount <= 0 || wave < 0)
        return;
    const int32_t c = ChooseFlower(stage, wave);
    Cage* flower = GetFlower(c);
    if (flower == nullptr || myLand == nullptr)
        return;
    const Vector spot = PickPelletSpot(c);
    PlaceFlower(c, spot.x, spot.y, *myLand);
    flower->ForceVisible(true);
    flower->PlayAnim(Cage::APPEARING, false);
    flower->myShown = true;
    SendFlowerEvent(myArena, EFFECT_FLOWER_SHOWN, *flower);
}

Vector FlowerManager::PickPelletSpot(const int32_t wave)
{
    const std::vector<Vector> pellets = myWavePellets ? myWavePellets(wave) : std::vector<Vector> {};
    if (pellets.empty())
        return Vector(0.0f, 0.0f, 0.0f);
    // One cursor serves all waves and moves before it is used; the remainder keeps it inside the
    // current list. With 25 pellets it goes from 0 to 10, 20, 5, 15 and back to 0.
    mySpotCursor = (mySpotCursor + SPOT_STEP) % static_cast<int32_t>(pellets.size());
    return pellets[static_cast<size_t>(mySpotCursor)];
}

void FlowerManager::WiltOthers(const int32_t wave)
{
    for (int32_t i = 0; i < myCount; ++i) {
        Cage* flower = myFlowers[static_cast<size_t>(i)].get();
        if (flower == nullptr || !flower->IsShowAllowed())
            continue;
        if (i != wave) {
            flower->PlayAnim(Cage::WILTING, true);
            SendFlowerEvent(myArena, EFFECT_FLOWER_WILTS, *flower);
        }
        flower->myShown = false;
    }
}

void FlowerManager::Update()
{
    for (const std::unique_ptr<Cage>& flower : myFlowers)
        if (flower) {
            flower->Step();
            flower->UpdateVisual();
        }
}

void FlowerManager::AddDirtyRects() const
{
    const float radius = PhysicsSizes::CagePickupDistance() * 2.0f * SCENE_SCALE + 1.0f;
    for (const std::unique_ptr<Cage>& flower : myFlowers)
        if (flower && flower->IsVisible())
            AddEntityDirtyRect(flower->GetModelEntity(), radius);
}

void FlowerManager::DeleteFlowers()
{
    // The slots stay, so myCount still matches the list and CreateFlower can fill them again.
    for (std::unique_ptr<Cage>& flower : myFlowers)
        flower.reset();
}

void FlowerManager::SetAnimationsPaused(const bool paused)
{
    for (const std::unique_ptr<Cage>& flower : myFlowers)
        if (flower)
            flower->SetAnimationPaused(paused);
}
