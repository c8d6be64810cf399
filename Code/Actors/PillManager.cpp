// The pellet waves: finding the layouts, building a pellet per white pixel, starting a wave,
// the ring that shows it and the flower stages while it is eaten.
#include "Code/Actors/PillManager.h"

#include "Code/Actors/LevelKeys.h"
#include "Code/Actors/PillArena.h"
#include "Code/Effects/EffectManager.h"
#include "Code/Preferences/SetupInfo.h"
#include "Code/World/DirtyRects.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/RoundState.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Base/Os/ShowError.h"

#include <algorithm>
#include <set>

namespace {

// Turns layout images into waves of pellets, reveals a started wave by a growing ring and brings
// out flowers as that wave is eaten. LoadLayout must come before BuildWaves, which creates hidden
// pellets for each wave, and StartWave then marks one wave's pellets as waiting. During play
// Update shows those the ring has reached and compares myRemaining, lowered by EatPellet, with the
// flower stages. Tick applies size changes and moves thrown pellets. A pellet's visibility and its
// myDone flag together tell whether it is waiting, shown or eaten.
constexpr const char* FALLBACK_FOLDER = "assets/textures";
constexpr const char* FALLBACK_WORD = "defaultpillwave";
constexpr float WAVE_RADIUS_MARGIN = 1.5f;
// The current wave's share of pellets left at which each flower stage shows.
constexpr float STAGE_SHARES[3] = { 0.6f, 0.4f, 0.2f };

std::string LayoutWord(const int i)
{
    if (LevelType::IsClearTheMaze())
        return "ghost_gang_layout";
    if (LevelType::Get() == LevelType::PAINT_A_PELLET)
        return "paint_a_pill_layout";
    return "pills_" + std::to_string(i);
}

// The first file of folder whose name holds word, as an image; null when there is none or it
// does not load, which is reported once per file.
std::unique_ptr<BitmapSampler> FindAndLoadImage(const std::string& folder, const std::string& word,
    std::set<std::string>& reported)
{
    std::string path;
    try {
        FindFileContaining(path, folder, word);
    } catch (const Exception&) {
        // A folder that does not exist holds no layout.
        return nullptr;
    }
    // A file that failed once is skipped for the rest of this LoadLayout call, so one broken image
    // matched by several waves raises a single error.
    if (path.empty() || reported.count(path) != 0)
        return nullptr;
    try {
        return LoadBitmapSampler(path);
    } catch (const Exception& e) {
        reported.insert(path);
        ShowError("Pellet layout", path + ": " + e.GetMessage());
        return nullptr;
    }
}

} // namespace

PillManager::PillManager() = default;

PillManager::~PillManager() { Clear(); }

bool PillManager::Visuals() const { return myArena != nullptr && myArena->AreVisualsEnabled(); }

bool PillManager::Shadows() const
{
    return SetupInfo::Instance().IsHardware() && myArena != nullptr && myArena->EffectsOn();
}

// Without an arena the clock stands at 0, so no time elapses for rings or drops.
double PillManager::Now() const { return myArena != nullptr ? myArena->GetGameTime() : 0.0; }

// Adds to myWaveCount without resetting it, so Clear has to run before a second load. BuildWaves
// visits only the indices below that count, so layouts should be numbered from 0 without gaps.
void PillManager::LoadLayout(const std::string& folder)
{
    myLayoutFolder = folder;
    std::set<std::string> reported;
    for (int i = 0; i < MAX_WAVES; ++i) {
        myLayouts[i] = FindAndLoadImage(folder, LayoutWord(i), reported);
        if (myLayouts[i])
            ++myWaveCount;
        // The fallback is tried only while no wave at all has been found; once wave 0 has an
        // image, a missing later layout stays null.
        if (myWaveCount == 0) {
            myLayouts[i] = FindAndLoadImage(FALLBACK_FOLDER, FALLBACK_WORD, reported);
            if (myLayouts[i])
                ++myWaveCount;
        }
        if (LevelType::IsClearTheMaze())
            break;
    }
    // The callback reads the pellets when it is called, so it also sees those that BuildWaves adds
    // later. It captures this, and Clear destroys the flower manager along with the pellets.
    myFlowerManager = std::make_unique<FlowerManager>(myWaveCount, myArena, [this](int32_t wave) {
        return WavePelletPositions(wave);
    });
}

void PillManager::BuildWaves(Land& land)
{
    myWavePellets.fill(0);
    const Vector levelCentre = (LevelBounds.myMin + LevelBounds.myMax) * 0.5f;
    for (int w = 0; w < myWaveCount && w < MAX_WAVES; ++w) {
        Vector sceneSum(0.0f, 0.0f, 0.0f);
        if (const BitmapSampler* layout = myLayouts[w].get()) {
            const int width = static_cast<int>(layout->GetWidth());
            const int height = static_cast<int>(layout->GetHeight());
            // Scans column by column, which fixes the pellets' indices. Only pure white counts,
            // and the added 0.5 puts the pellet at the pixel's centre: pixel 3 gives 3.5.
            for (int px = 0; px < width; ++px)
                for (int py = 0; py < height; ++py)
                    if (layout->GetColour(px, py) == Vector(1.0f, 1.0f, 1.0f))
                        AddPellet(w, static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f, width, height, land,
                            sceneSum);
        }
        // An empty wave has no centre to divide out.
        if (myWavePellets[w] > 0)
            myWaveCentres[w] = sceneSum * (1.0f / static_cast<float>(myWavePellets[w]));
        // Needs the finished centre, since the radius is measured from it.
        MeasureWave(w);
        if (myFlowerManager) {
            myFlowerManager->CreateFlower(w, land);
            myFlowerManager->PlaceFlower(w, levelCentre.x, levelCentre.y, land);
        }
    }
}

void PillManager::AddPellet(const int wave, const float x, const float y, const int width, const int height, Land& land,
    Vector& sceneSum)
{
    auto pill = std::make_unique<Pill>(Shadows());
    pill->myArena = land.myArena;
    pill->myWave = wave;
    if (Visuals())
        pill->Load();
    pill->SetPosition(LayoutToGame(x, y, width, height));
    pill->PlaceOnGround(Land::DEFAULT_LIMIT);
    // Region and home are taken after the pellet has been set on the ground, so both describe its
    // resting place, not the raw layout position.
    pill->myRegion = land.RegionBelow(pill->GetPosition());
    pill->myHomePosition = pill->GetPosition();
    // Hidden with myDone still true: the ring passes over the pellet until its wave is started.
    pill->ForceVisible(false);
    if (pill->GetModelEntity() != nullptr)
        sceneSum = sceneSum + GameToScene(pill->GetPosition());
    myPellets.push_back(std::move(pill));
    ++myWavePellets[wave];
}

// Works in scene units around the centre from BuildWaves. A wave with no pellets to measure gets
// just the margin of 1.5. AddWaveDirtyRect uses the result.
void PillManager::MeasureWave(const int wave)
{
    float largest = 0.0f;
    for (const std::unique_ptr<Pill>& pill : myPellets)
        if (pill->myWave == wave && pill->GetModelEntity() != nullptr)
            largest = std::max(largest, Distance(GameToScene(pill->GetPosition()), myWaveCentres[wave]));
    myWaveRadii[wave] = largest + WAVE_RADIUS_MARGIN;
}

// A wave number out of range changes nothing, so the current wave goes on.
void PillManager::StartWave(const int wave)
{
    if (wave < 0 || wave >= myWaveCount)
        return;
    myWaveStart = Now();
    for (const std::unique_ptr<Pill>& pill : myPellets) {
        if (pill->myWave != wave)
            continue;
        // A pellet still showing from an earlier start stays in view and only returns to size 1. A
        // hidden one is made to wait for the ring.
        if (pill->IsShowAllowed()) {
            pill->mySize = 1;
            pill->UpdateVisual();
        } else {
            pill->myDone = false;
        }
    }
    myCurrentWave = wave;
    // Takes the full count, as pellets already in view still have to be eaten.
    myRemaining = myWavePellets[wave];
    ResetFlowerStages(wave);
}

void PillManager::ResetFlowerStages(const int wave)
{
    myFlowerStages.fill(false);
    if (myFlowerManager)
        myFlowerManager->WiltOthers(wave);
}

void PillManager::Update()
{
    // This test also guards RevealRing and ShowFlowerStages, which use myArena without checking
    // it. Outside play the flowers are still updated.
    if (myArena != nullptr && myArena->GetRoundState() == RoundStateValue::PLAYING) {
        if (LevelType::HasPellets())
            RevealRing();
        ShowFlowerStages();
    }
    if (myFlowerManager)
        myFlowerManager->Update();
}

void PillManager::RevealRing()
{
    const Cage* flower = myFlowerManager ? myFlowerManager->GetFlower(myCurrentWave) : nullptr;
    if (flower == nullptr)
        return;
    const Vector centre = flower->GetPosition();
    // The radius comes from the clock, not from a step per frame: at speed 100 it is 200 after two
    // seconds, so a pellet 150 away has been reached and one 250 away has not.
    const float radius = static_cast<float>(Now() - myWaveStart) * *GetPillsOptions().myRingSpeed;
    const bool effects = myArena->EffectsOn();
    bool anyAhead = false;
    for (const std::unique_ptr<Pill>& pill : myPellets) {
        // Uses the home position, so moving a pellet does not change when the ring reaches it.
        // Pellets of all waves count towards anyAhead.
        if (Distance(pill->myHomePosition, centre) >= radius) {
            anyAhead = true;
            continue;
        }
        // Covers pellets already revealed, eaten or belonging to a wave not yet started.
        if (pill->myDone)
            continue;
        if (!pill->IsShowAllowed()) {
            pill->SetPosition(pill->myHomePosition);
            pill->ForceVisible(true);
            if (effects && myHasLocalPlayer) {
                const PillPlacedRecord record { GameToScene(pill->GetPosition()) + pill->myModelOffset };
                GetEffectManager().SendEvent(EFFECT_PILL_PLACED, &record);
            }
        }
        // Marks the reveal as finished, so the next call skips this pellet and does not send its
        // effect again.
        pill->myDone = true;
        pill->mySize = 1;
        pill->UpdateVisual();
    }
    if (effects) {
        // The last value becomes true once the ring has passed the home of every pellet.
        const WaveRingRecord record { GameToScene(centre), radius * SCENE_SCALE, !anyAhead };
        GetEffectManager().SendEvent(EFFECT_WAVE_PROGRESS, &record);
    }
}

void PillManager::ShowFlowerStages()
{
    if (!LevelType::IsCompetitive() || !myFlowerManager)
        return;
    // In pellet-waves levels the last wave brings no flowers, as none is left to start.
    if (LevelType::Get() == LevelType::PELLET_WAVES && myArena->GetWavesToGo() <= 0)
        return;
    // A wave without pellets (or no wave at all) has no share left to stage flowers by.
    const int total = GetWavePellets(myCurrentWave);
    if (total <= 0 || myFlowerManager->GetCount() <= 0)
        return;
    // With 50 pellets the three stages come at 30, 20 and 10 left; reaching a share exactly is
    // enough.
    const float share = static_cast<float>(myRemaining) / static_cast<float>(total);
    for (int stage = 0; stage < 3; ++stage) {
        if (share > STAGE_SHARES[stage] || myFlowerStages[stage])
            continue;
        myFlowerManager->ShowNextFlower(stage + 1, myCurrentWave);
        myFlowerStages[stage] = true;
        if (myHasLocalPlayer)
            myArena->PlaySound("SFX_NEW_FLOWER");
        // The larger size shows when Tick next runs UpdateVisual, and FillPickups passes it on as
        // the pellet's points.
        if (*GetPillsOptions().myGrowWithFlowers)
            for (const std::unique_ptr<Pill>& pill : myPellets)
                if (pill->myWave == myCurrentWave)
                    ++pill->mySize;
        // At most one stage per call: if the share falls past two at once, the second follows on
        // the next Update.
        return;
    }
}

int PillManager::GetWavePellets(const int wave) const
{
    return wave >= 0 && wave < MAX_WAVES ? myWavePellets[wave] : 0;
}

Pill* PillManager::GetPellet(const int index) const
{
    return index >= 0 && index < PelletCount() ? myPellets[static_cast<size_t>(index)].get() : nullptr;
}

std::vector<Vector> PillManager::WavePelletPositions(const int wave) const
{
    std::vector<Vector> positions;
    for (const std::unique_ptr<Pill>& pill : myPellets)
        if (pill->myWave == wave)
            positions.push_back(pill->GetPosition());
    return positions;
}

// Counts pellets in view or waiting for the ring, over all waves, unlike myRemaining, which
// follows the current wave alone.
int PillManager::CountRemaining() const
{
    return static_cast<int>(std::count_if(myPellets.begin(), myPellets.end(),
        [](const std::unique_ptr<Pill>& pill) { return pill->IsShowAllowed() || !pill->myDone; }));
}

void PillManager::Tick()
{
    for (const std::unique_ptr<Pill>& pill : myPellets)
        pill->UpdateVisual();
    // Comes before the loop over the drops, so a drop that ends now is already inactive there and
    // its pellets are gone.
    AnimateDrops();
    for (DropRecord& drop : myDrops)
        if (drop.myActive)
            for (const std::unique_ptr<Pill>& pill : drop.myPellets)
                pill->UpdateVisual();
}

// Leaves myDone as it is: pellets already revealed stay hidden until their wave starts again,
// while waiting ones can still be shown by the ring.
void PillManager::HideAll()
{
    for (const std::unique_ptr<Pill>& pill : myPellets)
        pill->ForceVisible(false);
}

// Also run by the destructor, so it must work when nothing was loaded. The flowers are deleted
// while their manager still exists, and the zeroed count lets LoadLayout start afresh.
void PillManager::Clear()
{
    myPellets.clear();
    for (DropRecord& drop : myDrops)
        if (drop.myActive)
            DeleteDrop(drop);
    for (std::unique_ptr<BitmapSampler>& layout : myLayouts)
        layout.reset();
    if (myFlowerManager)
        myFlowerManager->DeleteFlowers();
    myFlowerManager.reset();
    myWaveCount = 0;
}

void PillManager::SetAnimationsPaused(const bool paused)
{
    if (myFlowerManager)
        myFlowerManager->SetAnimationsPaused(paused);
}

void PillManager::AddDirtyRects()
{
    if (myFlowerManager)
        myFlowerManager->AddDirtyRects();
    // The flowers are handled before this test; without a rectangle collector the work for the
    // drops is skipped.
    if (GetDirtyRects() == nullptr)
        return;
    for (const DropRecord& drop : myDrops) {
        if (!drop.myActive)
            continue;
        AddSphereDirtyRect(GameToScene(drop.myOrigin), DROP_RECT_RADIUS, 1);
        // The pellets fly from there, bursting out or thrown high to the thief, and go far
        // beyond that sphere: each is drawn again where it is, with its shadow.
        for (const std::unique_ptr<Pill>& pill : drop.myPellets) {
            AddEntityDirtyRect(pill->GetModelEntity(), DROP_PELLET_RECT_RADIUS);
            AddEntityDirtyRect(pill->GetShadowEntity(), DROP_PELLET_RECT_RADIUS);
        }
    }
}

// The centre and radius are those measured in BuildWaves, so pellets moved since then do not
// change the area.
void PillManager::AddWaveDirtyRect(const int wave)
{
    if (wave >= 0 && wave < MAX_WAVES)
        AddSphereDirtyRect(myWaveCentres[static_cast<size_t>(wave)], myWaveRadii[static_cast<size_t>(wave)], 2);
}

std::vector<Vector> PillManager::VisibleFlowerPositions() const
{
    std::vector<Vector> positions;
    // The loop condition also covers a missing flower manager, which gives an empty list.
    for (int w = 0; myFlowerManager && w < myFlowerManager->GetCount(); ++w)
        if (const Cage* flower = myFlowerManager->GetFlower(w); flower != nullptr && flower->IsShowAllowed())
            positions.push_back(flower->GetPosition());
    return positions;
}

std::vector<Vector> PillManager::VisiblePelletPositions() const
{
    std::vector<Vector> positions;
    for (const std::unique_ptr<Pill>& pill : myPellets)
        if (pill->IsShowAllowed())
            positions.push_back(pill->GetPosition());
    return positions;
}
