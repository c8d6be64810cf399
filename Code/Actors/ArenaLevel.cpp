// The arena's level life: construction, creating a level and its ghosts and effects, preparing
// and starting a round, destroying the level, the teardown, and the land's level-load steps.
#include "Code/Actors/Arena.h"

#include "Code/Actors/ArenaMaker.h"
#include "Code/Actors/ArenaOptions.h"
#include "Code/Actors/Fairy.h"
#include "Code/Actors/Fruit.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Effects/EffectManager.h"
#include "Code/World/ArenaLand.h"
#include "Code/World/DirtyRects.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Code/World/Land.h"
#include "Code/World/Object.h"
#include "Technology/Code/Base/Geometry/CRand.h"

#include <algorithm>
#include <ctime>

namespace {

// CreateLevel loads the land first, because the pills, spells, fruit, fairies and ghosts are built
// from it. LoadLevel readies a round on the land that stands, and StartLevel shows the players,
// sets the clock and begins the first wave. DestroyLevel and Teardown take the level down,
// dropping what refers to the land before the land itself. Sounds and world effects depend on a
// local player, and model loading on the visuals flag, so a server-side arena can run the same
// steps unseen.
const char* const WORLD_EFFECTS[] = { "PillAdded", "PillWave", "FlowerAdded", "LeaderGlow", "Fairy", "FairyQueen",
    "PillMultiplier", "ZanwickHat" };

// The word may stand anywhere in the level's folder path, but its case must match.
struct Weather {
    const char* myFolderWord;
    const char* myEffect;
};
const Weather WEATHER[] = { { "SnowyMountain", "Snow" }, { "Graveyard", "Rain" } };

constexpr int32_t WIZARD_LEVEL = 23;
constexpr int32_t GHOST_GANG_GHOSTS = 4;

// entity, then each of its entity children with its own, depth first.
void ListTree(Entity* entity, std::vector<Entity*>& tree)
{
    tree.push_back(entity);
    // A child that is not an entity is passed over together with everything below it.
    for (Vandrel::BaseElement* const child : entity->myChildren)
        if (Entity* const childEntity = dynamic_cast<Entity*>(child))
            ListTree(childEntity, tree);
}

// A competitive level has one ghost per drone path and one more when a star ghost is set: 3 paths
// and a star make 4. Without a land it has none, while the wizard and ghost gang counts need no
// land.
int32_t GhostCount(const Land* land)
{
    const int type = LevelType::Get();
    if (type == LevelType::WIZARD)
        return 1;
    if (type == LevelType::GHOST_GANG)
        return GHOST_GANG_GHOSTS;
    if (!LevelType::IsCompetitive() || land == nullptr)
        return 0;
    return static_cast<int32_t>(land->GetDronePaths().size()) + (*GetLevelKeys().WHICH_STAR_GHOST > 0 ? 1 : 0);
}

// The gang's ghosts take kinds 1 to 4 by index. In the remaining levels the star ghost, if set, is
// the last of count: with 4 ghosts it is index 3 and the others are drones.
int32_t GhostKind(const int32_t index, const int32_t count)
{
    const int type = LevelType::Get();
    if (type == LevelType::WIZARD)
        return Ghost::WIZARD;
    if (type == LevelType::GHOST_GANG)
        return index + 1;
    return index == count - 1 && *GetLevelKeys().WHICH_STAR_GHOST > 0 ? *GetLevelKeys().WHICH_STAR_GHOST : Ghost::DRONE;
}

} // namespace

Arena::Arena(IArenaHost& host)
    : myHost(host)
{
    myArena = this;
    myPills.SetArena(this);
    // A new arena counts as server side until it is given a player's identifier.
    SetLocalPlayer(SERVER_SIDE);
    myDisplay = myHost.MakeRoundDisplay();
}

Arena::~Arena()
{
    // Goes before the players, so that their bodies let go of the land while both still exist.
    DeleteLevelObjects();
    DeletePlayers();
}

const ILand* Arena::GetLand() const { return myLand.get(); }

// The pills keep their own copy of whether there is a local player, so the identifier must change
// through here or the two would disagree.
void Arena::SetLocalPlayer(const uint8_t id)
{
    myLocalId = id;
    myPills.SetHasLocalPlayer(HasLocalPlayer());
}

void Arena::CreateLevel()
{
    Maths::CSRand(static_cast<unsigned>(std::time(nullptr)));
    DeleteLevelObjects();
    myLand = std::make_unique<Land>(this);
    // The load calls back into this arena for the path, launch mark, pellet layouts and level
    // keys. The level type and keys read further down are therefore settled only after it.
    myLand->LoadLevel(*this);
    // Only the server side's land is registered for shared use; DeleteLevelObjects withdraws it.
    if (IsServerSide())
        SetArenaLand(myLand.get());
    if (myVisualsEnabled)
        myLand->Load();
    myPills.BuildWaves(*myLand);
    myPowerUps.SetLand(myLand.get(), this);
    // The server side draws 1 to 6, and only when no pick is set; one already made is kept.
    if (LevelType::Get() == LevelType::WIZARD && IsServerSide() && *Game().myWizardPick == -1)
        *Game().myWizardPick = 1 + RandomBelow(6);
    mySpells.Create(myLand.get());
    if (myVisualsEnabled && myDisplay)
        myDisplay->Init();
    myFruit = std::make_unique<Fruit>(*GetLevelKeys().FRUIT_TYPE, myLand.get());
    myFruit->myArena = this;
    if (*GetArenaOptions().myFruitModel && myVisualsEnabled)
        myFruit->Load();
    myFruit->Place();
    // The fruit is placed but stays out of sight until something shows it.
    myFruit->ForceVisible(false);
    myFairy = std::make_unique<Fairy>(myLand.get());
    myFairy->myArena = this;
    if (*GetArenaOptions().myFairyModel && myVisualsEnabled)
        myFairy->Load();
    myFairy->Reset();
    myFairyQueen = std::make_unique<FairyQueen>(myLand.get());
    myFairyQueen->myArena = this;
    if (myVisualsEnabled)
        myFairyQueen->Load();
    myFairyQueen->Reset();
    CreateGhosts();
    CreateWorldEffects();
    if (HasLocalPlayer()) {
        if (myHost.IsSoftwareRendering())
            *Game().myRedrawAll = 1;
        *Game().myCameraTarget = *Game().myCameraTarget2;
    }
}

void Arena::CreateGhosts()
{
    myGhosts.clear();
    // The smallest limit wins: 6 drone paths and a star ghost make 7, but an option of 5 leaves 5.
    const int32_t count = std::min({ GhostCount(myLand.get()), *GetArenaOptions().myMaxGhosts, MAX_GHOSTS });
    for (int32_t i = 0; i < count; ++i) {
        // The kind is worked out from the uncapped count. If 3 paths and a star are capped to 3,
        // the ghosts made are all drones and the star ghost is the one left out.
        auto ghost = std::make_unique<Ghost>(this, i, GhostKind(i, GhostCount(myLand.get())));
        ghost->PlaceOnGround(GROUND_LIMIT);
        if (myVisualsEnabled)
            ghost->Load();
        myGhosts.push_back(std::move(ghost));
    }
}

void Arena::CreateWorldEffects()
{
    if (!HasLocalPlayer())
        return;
    if (!myHost.IsSoftwareRendering() && EffectsOn()) {
        EffectManager& effects = GetEffectManager();
        // Cleared first, so that making the effects again does not double them.
        effects.Clear();
        for (const char* name : WORLD_EFFECTS)
            effects.Create(name, {});
        const std::string folder = myLand ? myLand->GetFolder() : std::string();
        for (const Weather& weather : WEATHER)
            if (folder.find(weather.myFolderWord) != std::string::npos)
                effects.Create(weather.myEffect, { EffectParam { 1, 0.0f, std::string() } });
    }
    ReaddEntities();
}

// Each step moves its entities to the end of the world list, which leaves players, ghosts, level
// objects and then effects in that order.
void Arena::ReaddEntities()
{
    if (!HasLocalPlayer())
        return;
    ReaddPlayerEntities();
    for (const std::unique_ptr<Ghost>& ghost : myGhosts)
        Readd(ghost->GetModelEntity());
    if (myLand)
        for (int i = 0; i < myLand->GetObjectCount(); ++i)
            Readd(myLand->GetObject(i)->GetModelEntity());
    GetEffectManager().ReaddAll();
}

void Arena::ResetHat()
{
    // Must come before the holder is forgotten, since the slot tells whose flag to clear.
    SetHatFlag(myHatHolder, false);
    myHatHolder = -1;
    myHatTakenAt = 0.0;
    myNextHatAward = 0.0;
}

void Arena::LoadLevel()
{
    ResetHat();
    if (myFairy)
        myFairy->Finish();
    myPowerUps.HideAll();
    // A wizard level rebuilds its spells and fairy queen from scratch; elsewhere a reset of the
    // spells is enough.
    if (LevelType::Get() == LevelType::WIZARD) {
        mySpells.LevelReset();
        mySpells.Create(myLand.get());
        myFairyQueen = std::make_unique<FairyQueen>(myLand.get());
        myFairyQueen->myArena = this;
        if (myVisualsEnabled)
            myFairyQueen->Load();
        myFairyQueen->Reset();
        *Game().myQueenFlag = 0;
    } else {
        mySpells.Reset();
    }
    myPills.HideAll();
    if (myHost.IsSoftwareRendering()) {
        for (int wave = 0; wave < PillManager::MAX_WAVES; ++wave)
            myPills.AddWaveDirtyRect(wave);
        AddScreenDirtyRect(WholeScreenRect(), 1);
    }
    // Clear-the-maze levels get new ghosts, while the others keep theirs and return them to phase
    // 0.
    if (LevelType::IsClearTheMaze())
        CreateGhosts();
    else
        for (const std::unique_ptr<Ghost>& ghost : myGhosts)
            ghost->SetPhase(0);
    ResetPlayers();
    ClearRoundPoints();
    if (!myLand)
        return;
    LevelManager::ApplyDifficultyToLevelTime(*Game().myDifficulty);
    // The old pills go first, then the layout is read, then the waves are built from it on the
    // land. CreateLevel needs only the last step because the land's load has already asked for the
    // layout.
    myPills.Clear();
    myPills.LoadLayout(FindLevelFolder(*this));
    myPills.BuildWaves(*myLand);
}

void Arena::StartLevel()
{
    const ArenaGameFields& game = Game();
    const bool onlyOne = LevelType::IsClearTheMaze();
    // In a clear-the-maze level just the slot named by myShowPlayer appears. The loop must read
    // that field before it is set to -1 below.
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot)
        if (myPlayers[slot] != nullptr && (!onlyOne || slot == *game.myShowPlayer))
            ShowPlayer(slot, true);
    if (HasLocalPlayer())
        *game.myShowPlayer = -1;
    // The waves to go leave out the one started here: a level of 4 waves begins with 3 to go.
    const LevelKeys& keys = GetLevelKeys();
    *game.myWavesToGo = *keys.LEVEL_NUMBER_OF_WAVES - 1;
    myTimeLeft = *keys.LEVEL_TIME;
    // The display takes whole seconds, so 90.5 shows as 90 while the time left keeps its fraction.
    ShowTime(static_cast<int32_t>(*keys.LEVEL_TIME));
    myLastClock = static_cast<float>(myHost.GetGameTime());
    *game.myLevelFlagTime = myHost.GetGameTime();
    if (LevelType::HasPellets())
        myPills.StartWave(0);
    if (HasLocalPlayer()) {
        if (myDisplay)
            myDisplay->SetState(*game.myState);
        PlaySound("SFX_LEVEL_START");
    }
    ReaddEntities();
}

void Arena::DestroyLevel()
{
    ResetHat();
    ClearRoundPoints();
    ResetPlayers();
    DeleteLevelObjects();
    myPills.Clear();
    myPowerUps.Clear();
    mySpells.LevelReset();
    if (myDisplay)
        myDisplay->ReleaseTexts();
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot)
        ShowPlayer(slot, false);
    // The redraw flags and the effects belong to the side that is seen; a server-side arena must
    // not clear them under it.
    if (!HasLocalPlayer())
        return;
    if (myHost.IsSoftwareRendering()) {
        *Game().myRedrawAll = 1;
        *Game().myRecapture = 0;
    } else {
        GetEffectManager().Clear();
    }
}

void Arena::DeleteLevelObjects()
{
    // Ghosts, fairies and fruit were made against the land, so they go before it.
    myGhosts.clear();
    myFairy.reset();
    myFairyQueen.reset();
    myFruit.reset();
    myPowerUps.SetLand(nullptr);
    ReleaseLandFromBodies();
    // Another arena's land may be the registered one, and that must stay.
    if (myLand && GetArenaLand() == myLand.get())
        SetArenaLand(nullptr);
    myLand.reset();
}

// DestroyLevel only resets and hides the players, so they are deleted here. The display goes last
// because DestroyLevel still has to release its texts.
void Arena::Teardown()
{
    DestroyLevel();
    DeletePlayers();
    myDisplay.reset();
}

std::string Arena::GetLevelPath() const { return *Game().myLevelPath; }

void Arena::ApplyLaunchMark(const char mark)
{
    const ArenaGameFields& game = Game();
    // The marks that set myShowPlayer to 0 are those of the ghost gang and the wizard; the
    // wizard's also forces story mode and its own level. An unknown mark changes nothing.
    switch (mark) {
    case '*':
        LevelType::Set(LevelType::GHOST_GANG);
        *game.myShowPlayer = 0;
        break;
    case '&':
        LevelType::Set(LevelType::PAINT_A_PELLET);
        break;
    case '^':
        LevelType::Set(LevelType::GRAB_A_HAT);
        break;
    case '%':
        LevelType::Set(LevelType::WIZARD);
        *game.myPlayMode = 0;
        *game.myLevel = WIZARD_LEVEL;
        *game.myShowPlayer = 0;
        break;
    default:
        break;
    }
}

void Arena::LoadPelletLayouts(const std::string& folder) { myPills.LoadLayout(folder); }

void Arena::LoadLevelKeys(const std::string& folder, const LevelGoals& goals)
{
    // Both are taken before the keys are loaded, so a type chosen earlier decides even if the load
    // changes it.
    const int typeBefore = LevelType::Get();
    const bool keepType = !LevelType::IsCompetitive();
    LevelManager::LoadLevelKeys(folder, *Game().myDifficulty);
    const LevelKeys& keys = GetLevelKeys();
    if (keepType && typeBefore == LevelType::GRAB_A_HAT)
        *keys.LEVEL_POINTS = goals.myHatPoints;
    if (keepType && typeBefore == LevelType::PAINT_A_PELLET)
        *keys.LEVEL_TIME = static_cast<float>(goals.myPelletTime);
    // Runs after the goals above have replaced the loaded values, so that it works on the final
    // ones.
    DivideGoals(*keys.LEVEL_POINTS, *keys.LEVEL_NUMBER_OF_WAVES, *keys.LEVEL_TIME, goals.myDivisor);
}

// True only for the arena with a local player on the machine that also rules the game.
bool Arena::WantsRouteGraph() const { return HasLocalPlayer() && myHost.HasServerArena(); }

// The server-side arena stays silent, so where both arenas share a machine a sound asked for by
// both is heard once.
void Arena::PlaySound(const std::string& tag) const
{
    if (HasLocalPlayer())
        myHost.PlaySound(tag);
}

void Arena::Readd(Entity* entity)
{
    if (entity == nullptr)
        return;
    // The list is flat: a model's child entities stand beside it, after it, and go to the end
    // with it in the same order, so that each is refreshed after its parent.
    std::vector<Entity*> tree;
    ListTree(entity, tree);
    // An entity that is not in the world list is not added to it. With A, P, P's child and B
    // listed, moving P gives A, B, P, child.
    if (!WorldEnv().RemoveWithChildren(entity, false))
        return;
    for (Entity* const listed : tree)
        WorldEnv().Add(listed);
}

// Only the value 1 turns effects off.
bool Arena::EffectsOn() const { return *Game().myEffectsOff != 1; }

std::unique_ptr<IArena> MakeHostedArena()
{
    // Looked up on every call, so the host may be installed long after the maker is registered.
    IArenaHost* host = GetArenaHost();
    if (host == nullptr)
        return nullptr;
    return std::make_unique<Arena>(*host);
}

namespace {

// The comma expression registers the maker during static initialisation and yields true merely to
// have a value to store.
[[maybe_unused]] const bool theMakerInstalled = (SetArenaMaker(MakeHostedArena), true);

} // namespace
