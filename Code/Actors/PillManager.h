// The level's pellets, pellet waves and flowers, as the arena drives them; the pellets
// themselves are built by a later step, so each operation has no effect yet.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

#include <string>
#include <vector>

class Land;

class PillManager {
public:
    static constexpr int MAX_WAVES = 6;

    void SetHasLocalPlayer(bool hasLocalPlayer) { myHasLocalPlayer = hasLocalPlayer; }
    bool HasLocalPlayer() const { return myHasLocalPlayer; }
    // Finds the level folder's layout images.
    void LoadLayout(const std::string& folder);
    // The pellets and flowers of the layouts found.
    void BuildWaves(Land& land);
    void StartWave(int wave);
    void HideAll();
    void Clear();
    void Update();
    void SetAnimationsPaused(bool paused);
    void AddDirtyRects();
    void AddWaveDirtyRect(int wave);
    std::vector<Vector> VisibleFlowerPositions() const;
    std::vector<Vector> VisiblePelletPositions() const;
    // Readable by tests: the last folder given.
    const std::string& GetLayoutFolder() const { return myLayoutFolder; }

private:
    bool myHasLocalPlayer = false;
    std::string myLayoutFolder;
};
