// Scenery objects: placement, the pulse and the reading of their property files.
#include "Code/World/Object.h"

#include "Code/Preferences/Preferences.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/DirtyRects.h"
#include "Code/World/Entity.h"
#include "Code/World/GameMaths.h"
#include "Code/World/LandTypes.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/PropertyFile.h"
#include "Code/World/WorldClock.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Vandrel/Display.h"

#include <cmath>

namespace {

// Places a scenery visual in the scene, reads its surface records on demand and animates it each
// frame. Load computes the scale and base position that Pulse later varies, so it has to run
// before a pulse can look right. The records are read once, by whichever getter is called first;
// Pulse and DrawDebug use the list directly and find it empty until then. StartPulse only stores a
// time, from which UpdateVisual's call to Pulse derives the current size.
[[maybe_unused]] const int theObjectBlock = GetPreferences().RegisterBlock(__FILE__, "Object");
bool* const theObjectsOn = RegisterBool(false);
bool* const theDebugRegions = RegisterBool(false);
float* const thePulseDuration = RegisterFloat(0.0f);
float* const thePulseAmplitude = RegisterFloat(0.0f);
bool* const theDebugLinkPoints = RegisterBool(false);
bool* const theShowInvisible = RegisterBool(false);

constexpr float PI = 3.1415927f;
constexpr Quaternion HALF_TURN_ABOUT_X { 0.0f, 1.0f, 0.0f, 0.0f };
// The debug labels' screen, whatever the display's size.
constexpr float LABEL_WIDTH = 640.0f;
constexpr float LABEL_HEIGHT = 480.0f;
const Vandrel::Colour WHITE { 1.0f, 1.0f, 1.0f, 1.0f };
const Vandrel::Colour GREY { 0.5f, 0.5f, 0.5f, 0.5f };
const Vandrel::Colour DARK_GREY { 0.1f, 0.1f, 0.1f, 0.1f };
// Links start at a greater offset than they end, so the lines for A to B and B to A don't coincide
// and both directions can be seen.
const Vector FROM_LIFT { 0.0f, 0.0f, -3.0f };
const Vector VIA_LIFT { 0.0f, 0.0f, -2.0f };
const Vector TO_LIFT { 0.0f, 0.0f, -1.0f };

// The part of a model path between its last '/' and the first '.' after it.
std::string ObjectName(const std::string& modelPath)
{
    const size_t slash = modelPath.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // The search starts after the slash, so dots in folder names don't matter:
    // "a.b/rock.extracted.visual" gives "rock". Without a dot the rest of the path is used.
    const size_t dot = modelPath.find('.', start);
    return modelPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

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
    // Only z takes the land's height factor, which is 1 when there is no arena or land.
    myObjectScale = Vector(SCENE_SCALE, SCENE_SCALE, SCENE_SCALE * heightFactor);
    SetScale(myObjectScale);
    // Shifts the visual back by half the level's size, so that the middle of the level lies on the
    // origin. A level 900 wide is moved by -450 times SCENE_SCALE.
    myBasePosition = SceneToGame(Vector(-LevelSize.x * SCENE_SCALE * 0.5f, -LevelSize.y * SCENE_SCALE * 0.5f, 0.0f));
    SetPosition(myBasePosition);
    if (Entity* const entity = GetModelEntity())
        entity->SetRotation(HALF_TURN_ABOUT_X);
}

void Object::UpdateVisual()
{
    Pulse();
    if (*theDebugRegions)
        DrawDebug();
}

void Object::Pulse()
{
    // Software rendering draws the scenery once into its captured background and shows that
    // from then on: it keeps its size, and the level start's pulse is not drawn.
    if (GetDirtyRects() != nullptr)
        return;
    const float duration = *thePulseDuration;
    const float t = static_cast<float>(GetWorldGameTime() - myPulseStart);
    // A duration of 0 means no pulse, and this test also keeps the division below from seeing it.
    // As myPulseStart begins at 0, an object pulses once at the start of the game clock without
    // StartPulse.
    if (!(t < duration))
        return;
    // Rises smoothly from 1 to 1 + amplitude at half time and back again. With amplitude 0.2, k is
    // 1.1 after a quarter of the duration, 1.2 at half and 1.1 at three quarters.
    const float k = 1.0f + (1.0f - std::cos(2.0f * PI * t / duration)) * *thePulseAmplitude * 0.5f;
    SetScale(myObjectScale * k);
    for (const SurfaceProperties& surface : mySurfaces)
        if (surface.Holds(SPRINGBOARD))
            SetPosition(myBasePosition - surface.myCentre * (k - 1.0f));
}

void Object::DrawDebug()
{
    const ILand* const land = myArena ? myArena->GetLand() : nullptr;
    const std::string name = ObjectName(myModelPath);
    for (size_t i = 0; i < mySurfaces.size(); ++i) {
        const SurfaceProperties& surface = mySurfaces[i];
        if (!surface.Holds(AI_TRAVERSABLE))
            continue;
        const int index = static_cast<int>(i);
        // The land fills the colours only when its option is on, so the list may be empty.
        if (GetModelVisual() && i < myDebugRegions.size()) {
            // The colour is put in the name as one character, which needs a number from 0 to 9:
            // 3.0 selects "debugColour3.tga".
            const char digit = static_cast<char>('0' + static_cast<int>(myDebugRegions[i][0]));
            SetTexture(std::string("assets/Billboards/debugColour") + digit + ".tga", index);
        }
        float x = 0.0f;
        float y = 0.0f;
        float depth = 0.0f;
        float radius = 0.0f;
        theDisplay->ProjectToScreen(surface.myCentre, 0.0f, x, y, depth, radius, false);
        // Projected coordinates have 0 at the centre and y pointing up, so (0, 0) lands at 320,
        // 240. Surfaces are numbered from 1 in the label.
        theDisplay->QueueText((x + 0.5f) * LABEL_WIDTH, (0.5f - y) * LABEL_HEIGHT, name + "." + std::to_string(index + 1));
        if (land)
            DrawSurfaceLinks(*land, index, surface.myCentre);
    }
}

void Object::DrawSurfaceLinks(const ILand& land, const int surface, const Vector& centre)
{
    for (int j = 0; j < land.GetObjectCount(); ++j) {
        const std::vector<SurfaceProperties>* const others = land.GetObjectSurfaces(j);
        if (!others)
            continue;
        for (size_t k = 0; k < others->size(); ++k) {
            const SurfaceProperties& other = (*others)[k];
            // A fresh view for each pair, so nothing carries over from the last one. myConnected
            // is read only when FindRegionLink has succeeded.
            RegionLinkView link;
            if (!other.Holds(AI_TRAVERSABLE) || !land.FindRegionLink(myIndex, surface, j, static_cast<int>(k), link)
                || !link.myConnected)
                continue;
            // Shows the path through the two link points instead of a straight line. Both forms
            // fade from white at the source to dark grey at the target, which shows the direction.
            if (*theDebugLinkPoints) {
                theDisplay->AddLine(centre + FROM_LIFT, link.myFirstPoint + VIA_LIFT, WHITE, GREY);
                theDisplay->AddLine(link.myFirstPoint + VIA_LIFT, link.mySecondPoint + VIA_LIFT, GREY, GREY);
                theDisplay->AddLine(link.mySecondPoint + VIA_LIFT, other.myCentre + TO_LIFT, GREY, DARK_GREY);
            } else {
                theDisplay->AddLine(centre + FROM_LIFT, other.myCentre + TO_LIFT, WHITE, DARK_GREY);
            }
        }
    }
}

void Object::StartPulse()
{
    // Calling this during a pulse starts it over from normal size.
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
    // Set before anything is read, so an object without a property file isn't looked up on disk at
    // every call. It simply keeps an empty list.
    mySurfacesLoaded = true;
    const std::string path = PropertyFile::PathFor(myModelPath);
    const FileServices& files = FileServices::Instance();
    if (!files.Exists(path))
        return;
    const std::unique_ptr<Os::StdioFile> file = files.OpenFile(path);
    PropertyFile::Contents contents = PropertyFile::Read(*file, path, myArena ? myArena->GetLand() : nullptr);
    mySurfaces = std::move(contents.mySurfaces);
    // The debug switch keeps invisible objects on show. Land::AddObject may still change the
    // visibility afterwards.
    if (contents.myHasInvisible && !*theShowInvisible)
        ForceVisible(false);
}
