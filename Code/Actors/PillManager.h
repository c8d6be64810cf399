// The level's pellets and pellet waves: the layouts they come from, the ring that shows a
// starting wave, the flower stages, eating, painting and moving pellets, each player's chain
// multiplier and the pellets thrown out of players.
#pragma once
#include "Code/Actors/Flower.h"
#include "Code/Actors/Pill.h"
#include "Code/Effects/EffectEventRecords.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/ImageHandler/BitmapSampler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Gub;
class IPillArena;
class Land;
struct CarPickups;

class PillManager {
public:
    static constexpr int MAX_WAVES = 6;
    static constexpr int DROP_RECORDS = 12;
    static constexpr int CHAIN_LENGTH = 9;
    static constexpr double CHAIN_SECONDS = 0.5;
    // The pellets a quick chain needs to reach multipliers 1 to 9.
    static constexpr std::array<int, CHAIN_LENGTH> CHAIN_STEPS { 1, 2, 5, 9, 14, 20, 27, 35, 44 };
    // Drop kinds.
    static constexpr int32_t STUNNED = 0;
    static constexpr int32_t SQUASHED = 1;
    static constexpr int32_t ROBBED = 2;

    // Pellets thrown out of one player.
    struct DropRecord {
        bool myActive = false;
        double myStart = -1.0;
        int32_t myKind = STUNNED;
        std::vector<std::unique_ptr<Pill>> myPellets;
        Vector myOrigin;
        // The thief's slot for a robbery; looked up each tick, so a thief gone leaves the pellet.
        int32_t myTarget = -1;
    };

    PillManager();
    ~PillManager();
    PillManager(const PillManager&) = delete;
    PillManager& operator=(const PillManager&) = delete;

    // Not owned; the arena gives itself before any level.
    void SetArena(IPillArena* arena) { myArena = arena; }
    void SetHasLocalPlayer(bool hasLocalPlayer) { myHasLocalPlayer = hasLocalPlayer; }
    bool HasLocalPlayer() const { return myHasLocalPlayer; }

    // Finds the level folder's layout images, one per wave, and makes the flower manager.
    void LoadLayout(const std::string& folder);
    // The pellets and flowers of the layouts found; the caller has cleared the pellets.
    void BuildWaves(Land& land);
    void StartWave(int wave);
    // Per frame: in play, the starting wave's ring and the flower stages; always the flowers.
    void Update();
    // Per tick: every pellet's looks and the thrown-out pellets' flight.
    void Tick();
    void HideAll();
    void Clear();
    void SetAnimationsPaused(bool paused);
    void AddDirtyRects();
    void AddWaveDirtyRect(int wave);
    // The scene radius about a drop's origin that its pellets stay within: 48 game units and a margin.
    static constexpr float DROP_RECT_RADIUS = 0.05f * 48.0f + 2.0f;
    // Around each dropped pellet in flight: its largest quad's half diagonal, and a margin.
    static constexpr float DROP_PELLET_RECT_RADIUS = 1.5f;

    // Pellets shown or armed (not done).
    int CountRemaining() const;
    // Indices outside the pellet list (or slots outside 0 to 3) change nothing.
    void EatPellet(int index);
    void PaintPellet(int index, int slot);
    void MovePellet(int index, const Vector& position);
    // The eating player's chain on one more pellet under the wizard's active spell.
    void StepMultiplier(int slot, int spell);
    static void StepMultiplier(Gub& player, int spell, double now, int highest);
    // Pellets thrown out of the victim (STUNNED, SQUASHED or ROBBED towards thief): the points
    // the victim loses.
    int DropPellets(int victim, int thief, Land* land, int kind);
    void AnimateDrops();

    // The pellets, flowers and their state as the cars' pickup checks see them.
    void FillPickups(CarPickups& pickups) const;
    std::vector<Vector> VisibleFlowerPositions() const;
    std::vector<Vector> VisiblePelletPositions() const;

    int PelletCount() const { return static_cast<int>(myPellets.size()); }
    int WaveCount() const { return myWaveCount; }
    int GetCurrentWave() const { return myCurrentWave; }
    int GetRemaining() const { return myRemaining; }
    int GetWavePellets(int wave) const;
    Pill* GetPellet(int index) const;
    FlowerManager* GetFlowers() const { return myFlowerManager.get(); }
    const DropRecord& GetDrop(int index) const { return myDrops[static_cast<size_t>(index)]; }
    const std::array<bool, 3>& GetFlowerStages() const { return myFlowerStages; }
    const Vector& GetWaveCentre(int wave) const { return myWaveCentres[static_cast<size_t>(wave)]; }
    // The folder the layouts were last looked for in.
    const std::string& GetLayoutFolder() const { return myLayoutFolder; }
    // The game positions of wave w's pellets in list order.
    std::vector<Vector> WavePelletPositions(int wave) const;


private:
    void RevealRing();
    void ShowFlowerStages();
    void ResetFlowerStages(int wave);
    void AddPellet(int wave, float x, float y, int width, int height, Land& land, Vector& sceneSum);
    void MeasureWave(int wave);
    void DeleteDrop(DropRecord& drop);
    bool Visuals() const;
    // Pellets cast shadows only with effects on a hardware device.
    bool Shadows() const;
    double Now() const;

    IPillArena* myArena = nullptr;
    std::unique_ptr<FlowerManager> myFlowerManager;
    std::vector<std::unique_ptr<Pill>> myPellets;
    int myRemaining = 0;
    int myCurrentWave = 0;
    int myWaveCount = 0;
    std::array<int, MAX_WAVES> myWavePellets {};
    std::array<DropRecord, DROP_RECORDS> myDrops;
    bool myHasLocalPlayer = false;
    double myWaveStart = 0.0;
    std::array<bool, 3> myFlowerStages {};
    std::array<Vector, MAX_WAVES> myWaveCentres {};
    std::array<float, MAX_WAVES> myWaveRadii {};
    std::array<std::unique_ptr<BitmapSampler>, MAX_WAVES> myLayouts;
    std::string myLayoutFolder;
};
