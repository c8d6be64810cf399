// Loading a level folder into the land: the level's keys, its scenery objects and their
// surfaces, the link checks, destinations, the surrounding box, the level box and the octree.
#include "Code/World/Land.h"

#include "Code/World/LandOptions.h"
#include "Code/World/LandTypes.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/LevelLoadHost.h"
#include "Code/World/Object.h"
#include "Code/World/PhysicsConsts.h"
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Base/Os/ShowError.h"

#include <algorithm>
#include <cctype>
#include <list>

namespace {

// Turns a level folder into a playable land in one fixed sequence, driven by LoadLevel. The folder
// is chosen and its keys loaded through the host, then one Object is created per visual file, and
// its surface records are keyed and passed to AddSurfaces with its collision model. Each object
// also widens the shared LevelBounds and LevelTop. Links and destinations are resolved only when
// all objects are in, because a record may refer to any other. Last, the bounds are turned into
// game heights, enclosed by a surrounding box, replaced by the fixed level box in x and y, and the
// octree is built.
const char* const LEVELS_FOLDER = "assets/Levels/";
const char* const NO_VISUALS = "Couldn't open visual files";
const char* const TOO_MANY_OBJECTS = "More than 255 scenery objects; these were left out: ";
const char* const BAD_LINK = "A link names no surface of a loaded object and is ignored: object ";
const char* const BAD_DIVISOR = "Land option 14 (goal divisor) is below 1; 1 is used.";
const char* const BAD_ROAM = "Land option 25 (roam factor) is not above 0; 1 is used.";
const char* const MARKER_MODEL = "assets/items/fruit/apple.extracted.visual";
constexpr float DEBUG_COLOUR_STEP = 0.33333334f;

// A configuration mistake is reported once per level load.
int DivisorInForce()
{
    // DivideGoals divides by this value, so zero must not get through. The fallback of 1 leaves
    // the goals as they are.
    const int divisor = LandOptions::GoalDivisor();
    if (divisor >= 1)
        return divisor;
    ShowError("Land", BAD_DIVISOR);
    return 1;
}

float RoamFactorInForce()
{
    // SetLevelBox uses both the factor and its reciprocal, so it has to be above 0. The comparison
    // also sends a NaN to the fallback.
    const float factor = LandOptions::RoamFactor();
    if (factor > 0.0f)
        return factor;
    ShowError("Land", BAD_ROAM);
    return 1.0f;
}

int RandomBelowOrZero(const int n)
{
    // The range comes from an option and may be zero or negative; such a range gives 0 without
    // drawing a random number.
    return n > 0 ? RandomBelow(n) : 0;
}

// The codes whose link object and link index ApplyPretendRegions checks. Only PRETEND_TO_BE_REGION
// changes a record there.
bool IsLinkCode(const int32_t code)
{
    return code == LINK || code == NO_LINK || code == TWO_WAY_LINK || code == NO_TWO_WAY_LINK
        || code == PRETEND_TO_BE_REGION;
}

} // namespace

std::string LaunchLevelWord()
{
    std::string word = CommandLine::GetWord(0);
    // The cast is needed because isalnum is undefined for negative char values. Only one character
    // is dropped: "*Hill" gives "Hill", "Hill" stays whole and "**Hill" gives "*Hill".
    if (!word.empty() && !std::isalnum(static_cast<unsigned char>(word[0])))
        word.erase(0, 1);
    return word;
}

std::string LaunchLevelFolder() { return LEVELS_FOLDER + LaunchLevelWord(); }

std::list<std::string> ListLevelVisuals(const std::string& folder)
{
    std::list<std::string> names;
    try {
        FileServices::Instance().ListDirectoryTo(names, folder, "*.visual");
    } catch (const Exception&) {
        // A folder that cannot be listed holds no visual file either.
        names.clear();
    }
    // The position in this list becomes the object's index, which links in other objects refer to,
    // so it must not depend on the order the file system reports. The sort compares characters, so
    // "10.visual" comes before "2.visual".
    names.sort();
    return names;
}

std::string FindLevelFolder(ILevelLoadHost& host)
{
    if (!CommandLine::HasLaunchArguments())
        return LEVELS_FOLDER + host.GetLevelPath();
    const std::string word = CommandLine::GetWord(0);
    // The mark is taken from the untouched word, since LaunchLevelFolder below drops it. It also
    // has to be applied before LoadLevel reads the pellet layouts, which depend on the level type.
    if (!word.empty())
        host.ApplyLaunchMark(word[0]);
    return LaunchLevelFolder();
}

void DivideGoals(int& points, int& waves, float& time, const int divisor)
{
    // Whole-number division cuts the fraction: 10 points with divisor 4 give 2 + 3 = 5, while a
    // time of 10 gives 2.5 + 3 = 5.5. A goal of 0 becomes divisor - 1, and divisor 1 changes
    // nothing.
    points = points / divisor + divisor - 1;
    waves = waves / divisor + divisor - 1;
    time = time / static_cast<float>(divisor) + static_cast<float>(divisor) - 1.0f;
}

void Land::LoadLevel(ILevelLoadHost& host)
{
    myFolder = FindLevelFolder(host);
    LevelSize.x = LEVEL_SIZE_UNSET;
    LevelSize.y = LEVEL_SIZE_UNSET;
    host.LoadPelletLayouts(myFolder);
    host.LoadLevelKeys(myFolder, LevelGoals { LandOptions::HatPointsGoal(), LandOptions::PelletTimeLimit(), DivisorInForce() });
    // Without this reset a folder with no visual files would keep the previous level's bounds, as
    // AddObject would never run.
    LevelBounds = Geometry::AABox();
    LevelTop = 0.0f;
    CreateObjects();
    for (size_t i = 0; i < myObjects.size(); ++i)
        AddObject(static_cast<int>(i));
    // A link may name an object that comes later in the list, so this waits until every object's
    // records are loaded and keyed.
    ApplyPretendRegions();
    FillDestinations();
    // The union box holds collision-model heights, which run the other way.
    const float lowest = -LevelBounds.myMax.z;
    // The old maximum was saved as lowest before being overwritten here. Collision heights from
    // -30 to 2 become game heights from -2 to 30.
    LevelBounds.myMax.z = -LevelBounds.myMin.z;
    LevelBounds.myMin.z = lowest;
    // Has to run before SetLevelBox, which overwrites the measured x and y extents this box is
    // built from. The octree follows once the box's surfaces have been added too.
    AddSurroundingBox();
    SetLevelBox();
    BuildOctree();
    if (LandOptions::RouteFinding() && host.WantsRouteGraph())
        BuildRouteGraph();
}

void Land::CreateObjects()
{
    const std::list<std::string> names = ListLevelVisuals(myFolder);
    if (names.empty()) {
        // Loading goes on after this message with no objects and the default bounds.
        ShowError(NO_VISUALS, myFolder);
        return;
    }
    std::string leftOut;
    for (const std::string& name : names) {
        // An object's index is stored as a byte in its region keys, which is why the count is
        // capped. The names left over are gathered so that one message lists them all.
        if (myObjects.size() >= MAX_OBJECTS) {
            leftOut += (leftOut.empty() ? "" : ", ") + name;
            continue;
        }
        // The size is read before the new element is added, so each object's index equals its
        // position in myObjects.
        myObjects.push_back(std::make_unique<Object>(myFolder + "/" + name, myArena, static_cast<int32_t>(myObjects.size())));
    }
    if (!leftOut.empty())
        ShowError(myFolder, TOO_MANY_OBJECTS + leftOut);
}

void Land::AddObject(const int i)
{
    Object& object = *myObjects[i];
    // The first call reads the property file and may hide the object, so the visibility options
    // below come after it and can override that.
    std::vector<SurfaceProperties>& records = object.GetMutableSurfaces();
    // Surface numbers are bytes with 255 meaning none: records past 254 stay unkeyed.
    for (size_t j = 0; j < records.size() && j < RegionKey::NONE; ++j) {
        records[j].myKey = RegionKey { static_cast<uint8_t>(i), static_cast<uint8_t>(j) };
        // Each surface starts as its own region; ApplyPretendRegions may later point it at
        // another.
        records[j].myRegionKey = records[j].myKey;
    }
    AddSurfaces(object.myModelPath, object.LoadCollisionModel(), i, records);
    // An empty record list also counts as all invisible.
    const bool allInvisible = std::all_of(records.begin(), records.end(), [](const SurfaceProperties& r) { return r.Holds(INVISIBLE); });
    if ((LandOptions::HideUntraversable() || LandOptions::HideWater()) && allInvisible)
        object.ForceVisible(false);
    // The first number becomes the digit in the texture name that Object::DrawDebug builds; the
    // other two are multiples of a third.
    if (LandOptions::RandomColours())
        for (size_t j = 0; j < records.size(); ++j)
            object.myDebugRegions.push_back({ static_cast<float>(RandomBelowOrZero(LandOptions::RandomColourRange())),
                static_cast<float>(RandomBelow(4)) * DEBUG_COLOUR_STEP, static_cast<float>(RandomBelow(4)) * DEBUG_COLOUR_STEP });
    // Comes last so that it overrides the hiding above: the chosen object is shown and all others
    // are hidden. A negative option switches this off.
    if (LandOptions::OnlyObject() >= 0)
        object.ForceVisible(i == LandOptions::OnlyObject());
    const Geometry::AABox& box = object.GetCollisionBox();
    // The first object replaces the bounds instead of being merged, so that the default box's own
    // corners don't count as part of the level.
    if (i == 0) {
        LevelBounds = box;
    } else {
        LevelBounds.myMin = Vector(std::min(LevelBounds.myMin.x, box.myMin.x), std::min(LevelBounds.myMin.y, box.myMin.y),
            std::min(LevelBounds.myMin.z, box.myMin.z));
        LevelBounds.myMax = Vector(std::max(LevelBounds.myMax.x, box.myMax.x), std::max(LevelBounds.myMax.y, box.myMax.y),
            std::max(LevelBounds.myMax.z, box.myMax.z));
    }
    // Up is negative in the collision model, so the minimum z is the highest point. With a height
    // scale of 1, a minimum of -12 gives a top of 12 and a no-ground height of 240. Lower objects
    // change neither value.
    const float height = -(box.myMin.z * LandOptions::HeightScale());
    if (height > LevelTop) {
        LevelTop = height;
        PhysicsSizes::SetNoGroundHeight(height * 20.0f);
    }
}

bool Land::IsValidLink(const PropertyRecord& property) const
{
    const std::vector<SurfaceProperties>* surfaces = GetObjectSurfaces(property.myLinkObject);
    return surfaces && property.myLinkIndex < surfaces->size();
}

void Land::ApplyPretendRegions()
{
    for (const auto& object : myObjects) {
        for (SurfaceProperties& record : object->GetMutableSurfaces()) {
            for (const PropertyRecord& property : record.myProperties) {
                if (!IsLinkCode(property.myCode))
                    continue;
                if (!IsValidLink(property)) {
                    ShowError(object->myModelPath, BAD_LINK + std::to_string(property.myLinkObject) + " surface "
                            + std::to_string(property.myLinkIndex));
                    continue;
                }
                // Takes the target's own key, not the region it may itself pretend to be, so
                // chains are not followed and object order doesn't matter. If a record has several
                // such properties, the last valid one wins.
                if (property.myCode == PRETEND_TO_BE_REGION)
                    record.myRegionKey = RegionKey { property.myLinkObject, property.myLinkIndex };
            }
        }
    }
}

void Land::FillDestinations()
{
    for (int list = 0; list < DEAD_ZONE_LIST + 1; ++list) {
        // Dead zones get the centres of the respawn zones; the records of the other lists get
        // those of their own list. Three records in such a list receive two points each, and a
        // single one receives none.
        const std::vector<SurfaceProperties*>& partners = myTypeLists[list == DEAD_ZONE_LIST ? RESPAWN_ZONE_LIST : list];
        for (SurfaceProperties* from : myTypeLists[list])
            for (const SurfaceProperties* to : partners)
                if (to != from)
                    from->myPoints.push_back(to->myCentre);
    }
}

void Land::AddSurroundingBox()
{
    // Only the surrounding box is raised by the top factor; LevelBounds keeps its measured height.
    const float top = LevelBounds.myMax.z * LandOptions::TopFactor();
    const Vector size = LevelBounds.myMax - LevelBounds.myMin;
    const Vector centre = LevelBounds.Centre();
    Vandrel::Model box;
    box.MakeBox(size.x, size.y, top - LevelBounds.myMin.z, SURROUNDING_BOX_FACING);
    // The height is negated because AddSurfaces takes models in collision heights. Bounds from -2
    // to 30 with factor 2 give a top of 60, a box 62 high and a middle at -29, so it spans -60 to
    // 2.
    box.Translate(Vector(centre.x, centre.y, -((LevelBounds.myMin.z + top) / 2.0f)));
    myOwnRecords.emplace_back();
    AddSurfaces(SURROUNDING_BOX_NAME, box, SURROUNDING_BOX, myOwnRecords);
    if (!LandOptions::CentreMarker())
        return;
    myCentreMarker = std::make_unique<Thing>();
    myCentreMarker->myModelPath = MARKER_MODEL;
    myCentreMarker->myArena = myArena;
    myCentreMarker->Load();
    myCentreMarker->ForceVisible(true);
    myCentreMarker->SetPosition(Vector(centre.x, centre.y, 0.0f));
}

void Land::SetLevelBox()
{
    // Only x and y are fixed; z keeps the range measured from the objects.
    LevelBounds.myMin.x = 0.0f;
    LevelBounds.myMin.y = 0.0f;
    LevelBounds.myMax.x = 900.0f;
    LevelBounds.myMax.y = 900.0f;
    const float s = RoamFactorInForce();
    RoamBounds = LevelBounds;
    const Vector centre = LevelBounds.Centre();
    // Roaming room grows sideways as it shrinks in height. Factor 2 turns 0 to 900 into -450 to
    // 1350 and halves the z range about its middle. The centre comes from LevelBounds, so moving
    // the first corner doesn't shift the second.
    ScalePointAbout(RoamBounds.myMin, centre, Vector(s, s, 1.0f / s));
    ScalePointAbout(RoamBounds.myMax, centre, Vector(s, s, 1.0f / s));
    // Object::Load offsets its visual by half this size, so it needs this value to be set first.
    LevelSize = LevelBounds.myMax - LevelBounds.myMin;
}
