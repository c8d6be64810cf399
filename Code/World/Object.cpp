// Scenery objects: placement, the pulse and the reading of their property files.
#include "Code/World/Object.h"

#include "Code/Preferences/Preferences.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/Entity.h"
#include "Code/World/GameMaths.h"
#include "Code/World/LandTypes.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/PropertyFile.h"
#include "Code/World/WorldClock.h"
#include "Technology/Code/Base/Os/FileServices.h"

#include <cmath>

namespace {

[[maybe_unused]] const int theObjectBlock = GetPreferences().RegisterBlock(__FILE__, "Object");
bool* const theObjectsOn = RegisterBool(false);
// The route-finding debug drawing, which the land's route graph feeds.
[[maybe_unused]] bool* const theDebugRegions = RegisterBool(false);
float* const thePulseDuration = RegisterFloat(0.0f);
float* const thePulseAmplitude = RegisterFloat(0.0f);
[[maybe_unused]] bool* const theDebugLinkPoints = RegisterBool(false);
bool* const theShowInvisible = RegisterBool(false);

constexpr float PI = 3.1415927f;
constexpr Quaternion HALF_TURN_ABOUT_X { 0.0f, 1.0f, 0.0f, 0.0f };

} // namespace

Object::Object(const std::string& modelPath, const IArena* const arena, const int32_t index)
    : myIndex(index)
{
    myModelPath = modelPath;
    myArena = arena;
    myHasShadow = false;
    myIsSceneryVisual = true;
}

void Object::Load()
{
    if (!*theObjectsOn)
        return;
    Thing::Load();
    const ILand* const land = myArena ? myArena->GetLand() : nullptr;
    const float heightFactor = land ? land->GetHeightFactor() : 1.0f;
    myObjectScale = Vector(SCENE_SCALE, SCENE_SCALE, SCENE_SCALE * heightFactor);
    SetScale(myObjectScale);
    myBasePosition = SceneToGame(Vector(-LevelSize.x * SCENE_SCALE * 0.5f, -LevelSize.y * SCENE_SCALE * 0.5f, 0.0f));
    SetPosition(myBasePosition);
    if (Entity* const entity = GetModelEntity())
        entity->SetRotation(HALF_TURN_ABOUT_X);
}

void Object::UpdateVisual()
{
    const float duration = *thePulseDuration;
    const float t = static_cast<float>(GetWorldGameTime() - myPulseStart);
    if (!(t < duration))
        return;
    const float k = 1.0f + (1.0f - std::cos(2.0f * PI * t / duration)) * *thePulseAmplitude * 0.5f;
    SetScale(myObjectScale * k);
    for (const SurfaceProperties& surface : mySurfaces)
        if (surface.Holds(SPRINGBOARD))
            SetPosition(myBasePosition - surface.myCentre * (k - 1.0f));
}

void Object::StartPulse()
{
    myPulseStart = GetWorldGameTime();
}

const std::vector<SurfaceProperties>& Object::GetSurfaces()
{
    return GetMutableSurfaces();
}

std::vector<SurfaceProperties>& Object::GetMutableSurfaces()
{
    if (!mySurfacesLoaded)
        LoadProperties();
    return mySurfaces;
}

void Object::LoadProperties()
{
    mySurfacesLoaded = true;
    const std::string path = PropertyFile::PathFor(myModelPath);
    const FileServices& files = FileServices::Instance();
    if (!files.Exists(path))
        return;
    const std::unique_ptr<Os::StdioFile> file = files.OpenFile(path);
    PropertyFile::Contents contents = PropertyFile::Read(*file, path, myArena ? myArena->GetLand() : nullptr);
    mySurfaces = std::move(contents.mySurfaces);
    if (contents.myHasInvisible && !*theShowInvisible)
        ForceVisible(false);
}
