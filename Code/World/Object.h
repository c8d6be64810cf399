// Scenery objects: a level's visual files, placed at the level's origin with its scale, whose
// surfaces carry the properties of their property files, and which swell when bounced on.
#pragma once
#include "Code/World/SurfaceProperties.h"
#include "Code/World/Thing.h"

#include <array>
#include <cstdint>
#include <vector>

class ILand;

class Object : public Thing {
public:
    // No shadow; the materials adjusted for scenery.
    Object(const std::string& modelPath, const IArena* arena, int32_t index);

    // The visual at the level's origin, scaled into the scene and turned half about x to match
    // the collision model. Nothing while objects are switched off.
    void Load() override;
    // The springboard pulse, each frame, and the route-finding debug drawing when it is on.
    void UpdateVisual() override;
    // Read from the property file on the first call; an object marked INVISIBLE is hidden then.
    const std::vector<SurfaceProperties>& GetSurfaces();
    std::vector<SurfaceProperties>& GetMutableSurfaces();
    // The pulse starts now, by the game clock.
    void StartPulse();

    int32_t GetIndex() const { return myIndex; }
    const Vector& GetObjectScale() const { return myObjectScale; }
    const Vector& GetBasePosition() const { return myBasePosition; }

    // Filled by the land for debug colours: one record per surface.
    std::vector<std::array<float, 3>> myDebugRegions;

private:
    void LoadProperties();
    void Pulse();
    void DrawDebug();
    void DrawSurfaceLinks(const ILand& land, int surface, const Vector& centre);

    int32_t myIndex;
    double myPulseStart = 0.0;
    Vector myObjectScale;
    Vector myBasePosition;
    std::vector<SurfaceProperties> mySurfaces;
    bool mySurfacesLoaded = false;
};
