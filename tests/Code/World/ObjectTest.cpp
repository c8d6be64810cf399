// Scenery objects from the installation's sample: placement, scenery materials, surfaces from
// the property file, INVISIBLE, and the springboard pulse by the game clock.
#include "Code/World/Entity.h"
#include "Code/World/GameMaths.h"
#include "Code/World/LandTypes.h"
#include "Code/World/Object.h"
#include "Code/World/WorldClock.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Code/World/WorldFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace WorldTests;

const char* const BLOCK = "assets/samples/scenery/Block.extracted.visual";
constexpr float PI = 3.1415927f;

// The game time the code under test reads through GameTime(). It is a global and outlives a test,
// so SetUp puts it back to 0.
double theGameTime = 0.0;
double GameTime()
{
    return theGameTime;
}

// A fake land and arena stand in for the level, and the object under test gets a pointer to that
// arena. A test sets its options first, then calls Load(), then moves theGameTime and calls
// UpdateVisual() to see the effect of time.
class ObjectTest : public RecordedThingFixture {
protected:
    void SetUp() override
    {
        RecordedThingFixture::SetUp();
        // The level's size decides where the object stands in the scene: half of 900 times the
        // scale 0.05 gives the 22.5 of the placement test.
        LevelSize = Vector(900, 900, 100);
        myArena.myLand = &myLand;
        myLand.myHeightFactor = 2.0f;
        theGameTime = 0.0;
        SetGameTimeSource(&GameTime);
    }
    void TearDown() override
    {
        // The object goes before the clock source and the base fixture are taken down, so it never
        // outlives what it was built on.
        myObject.reset();
        SetGameTimeSource(nullptr);
        RecordedThingFixture::TearDown();
    }
    // Builds the object afresh and loads it. The reference holds until the next Load() or
    // TearDown(), because both destroy the object behind it.
    Object& Load(const std::string& path = BLOCK)
    {
        // Index 3 is also the first number in the link keys of the debug drawing test, so the two
        // must change together.
        myObject = std::make_unique<Object>(path, &myArena, 3);
        myObject->Load();
        return *myObject;
    }

    FakeLand myLand;
    FakeArena myArena;
    std::unique_ptr<Object> myObject;
};

TEST_F(ObjectTest, ASceneryObjectStandsAtTheLevelsOriginTurnedHalfAboutX)
{
    Object& object = Load();
    EXPECT_EQ(object.GetIndex(), 3);
    ASSERT_NE(object.GetModelEntity(), nullptr);
    EXPECT_EQ(object.GetShadowEntity(), nullptr);
    EXPECT_EQ(object.GetObjectScale(), Vector(0.05f, 0.05f, 0.1f));
    EXPECT_EQ(object.GetModelEntity()->GetChannels()[0].myScale, Vector(0.05f, 0.05f, 0.1f));
    // The scene point (-22.5, -22.5, 0) is the game point (0, 0, 0).
    ExpectNear(object.GetBasePosition(), Vector(0, 0, 0), 1e-3f);
    Vector position;
    ExpectNear(object.GetModelEntity()->GetPosition(position, 0), Vector(-22.5f, -22.5f, 0), 1e-4f);
    Quaternion rotation;
    object.GetModelEntity()->GetOrientation(rotation, 0);
    // A half turn about x is the quaternion (cos 90, sin 90, 0, 0) in degrees, hence w = 0 and x =
    // 1.
    EXPECT_EQ(rotation.w, 0.0f);
    EXPECT_EQ(rotation.x, 1.0f);
}

TEST_F(ObjectTest, SceneryMaterialsTakeTheTextureUnlitAndPointMipmaps)
{
    Object& object = Load();
    Vandrel::Visual* const visual = object.GetModelVisual();
    ASSERT_NE(visual, nullptr);
    ASSERT_EQ(visual->GetMeshCount(), 1);
    Vandrel::RefPtr<Vandrel::Material> material;
    visual->GetMaterial(material, 0);
    ASSERT_TRUE(material);
    ASSERT_EQ(material->GetPassCount(), 1);
    EXPECT_EQ(material->GetPass(0).myMipmapFilter, 1);
    EXPECT_EQ(material->GetPass(0).myColourBlend, 1);
    EXPECT_EQ(material->GetPass(0).myLightMode, 0);
    // The same values are looked up by handle on the recording device, which shows that they
    // reached it and were not just kept in the material.
    const auto& recorded = Device().myMaterials.at(material->GetHandle().Id());
    ASSERT_EQ(recorded.myPasses.size(), 1u);
    EXPECT_EQ(recorded.myPasses[0].myColourBlend, 1);
    EXPECT_EQ(recorded.myPasses[0].myLightMode, 0);
    EXPECT_FALSE(object.IsTransparent());
}

TEST_F(ObjectTest, WithObjectsOffLoadDoesNothing)
{
    // The option has to be off before Load() runs, since the load is what it suppresses.
    myOptions.SetBool("Object", 1, false);
    Object& object = Load();
    EXPECT_EQ(object.GetModelEntity(), nullptr);
}

TEST_F(ObjectTest, SurfacesComeFromTheGeneratedPropertyFileOnce)
{
    Object& object = Load();
    const std::vector<SurfaceProperties>& surfaces = object.GetSurfaces();
    ASSERT_EQ(surfaces.size(), 1u);
    ASSERT_EQ(surfaces[0].myProperties.size(), 2u);
    EXPECT_EQ(surfaces[0].myProperties[0].myCode, AI_TRAVERSABLE);
    EXPECT_EQ(surfaces[0].myProperties[1].myCode, SPRINGBOARD);
    EXPECT_EQ(surfaces[0].myProperties[1].myA, 2.5f);
    // Equal addresses show that a second call hands back the same list and does not build a new
    // one.
    EXPECT_EQ(&object.GetSurfaces(), &surfaces);
    EXPECT_TRUE(object.GetModelEntity()->IsVisible());
    const Geometry::AABox& box = object.GetCollisionBox();
    ExpectNear(box.myMax, Vector(10, 10, 10));
}

TEST_F(ObjectTest, AnObjectWithoutAPropertyFileHasNoSurfaces)
{
    // Captures message boxes, so that the last check can prove the absent property file is passed
    // over silently.
    const Support::BoxCapture boxes;
    Object object("assets/samples/scenery/Nothing.extracted.visual", &myArena, 0);
    EXPECT_TRUE(object.GetSurfaces().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ObjectTest, InvisibleHidesTheObjectUnlessInvisibleObjectsAreShown)
{
    Support::TempDir folder;
    folder.Write("Hidden.extracted.properties.txt", "AI_TRAVERSABLE\n\nINVISIBLE\n");
    const std::string path = (folder.Path() / "Hidden.extracted.visual").string();
    {
        Object hidden(path, &myArena, 0);
        // Called for its side effect: reading the properties is what applies INVISIBLE, and the
        // returned list is not needed.
        hidden.GetSurfaces();
        EXPECT_FALSE(hidden.IsVisible());
        // INVISIBLE sets the starting state and does not lock it; a later SetVisible(true) still
        // shows the object.
        hidden.SetVisible(true);
        EXPECT_TRUE(hidden.IsVisible());
        Object shown(path, &myArena, 1);
        shown.ForceVisible(false);
        shown.ForceVisible(true);
        EXPECT_TRUE(shown.IsVisible());
    }
    // The same file is read again by a new object, this time with the option on, so INVISIBLE no
    // longer hides it.
    myOptions.SetBool("Object", 6, true);
    Object shown(path, &myArena, 0);
    shown.GetSurfaces();
    EXPECT_TRUE(shown.IsVisible());
}

TEST_F(ObjectTest, ThePulseSwellsAboutTheSpringboardAndStopsAtItsEnd)
{
    Object& object = Load();
    // A centre far from the origin makes the swelling shift the object by an amount that can be
    // measured.
    object.GetMutableSurfaces()[0].myCentre = Vector(100, 200, 10);
    const Vector base = object.GetBasePosition();
    const Vector scale = object.GetObjectScale();
    // Before any bounce the pulse runs from game time 0, as at a level's start.
    const struct {
        double time;
        float k;
    } cases[] = {
        { 0.075, 1.0f + (1.0f - std::cos(2.0f * PI * 0.25f)) * 0.1f * 0.5f },
        { 0.15, 1.1f },
        { 0.225, 1.0f + (1.0f - std::cos(2.0f * PI * 0.75f)) * 0.1f * 0.5f },
    };
    for (const auto& c : cases) {
        theGameTime = c.time;
        object.UpdateVisual();
        ExpectNear(object.GetScale(), scale * c.k, 1e-5f);
        // The shift holds the springboard's centre still while the object grows. At k = 1.1 the
        // object moves by (-10, -20, -1), and the centre's x stays at 100 x 1.1 - 10 = 100.
        ExpectNear(object.GetPosition(), base - Vector(100, 200, 10) * (c.k - 1.0f), 1e-3f);
    }
    const Vector lastScale = object.GetScale();
    theGameTime = 0.3;
    object.UpdateVisual();
    // At 0.3 the pulse is over and nothing is written any more, so the scale keeps the 1.05 times
    // of time 0.225 and does not return to 1.
    EXPECT_EQ(object.GetScale(), lastScale);

    theGameTime = 10.0;
    // The pulse is timed from this call: 0.15 later it is half way through and at its peak of 1.1.
    object.StartPulse();
    theGameTime = 10.15;
    object.UpdateVisual();
    ExpectNear(object.GetScale(), scale * 1.1f, 1e-5f);
}

TEST_F(ObjectTest, TheDebugDrawingLabelsTraversableSurfacesAndDrawsTheirConnectedLinks)
{
    myOptions.SetBool("Object", 2, true);
    Object& object = Load();
    std::vector<SurfaceProperties>& surfaces = object.GetMutableSurfaces();
    surfaces.resize(2);
    // The second surface is not traversable, so it must add no label.
    surfaces[1].myProperties = { PropertyRecord { ICE } };
    std::vector<SurfaceProperties> other(3);
    other[1].myProperties = { PropertyRecord { AI_TRAVERSABLE } };
    other[2].myProperties = { PropertyRecord { AI_TRAVERSABLE } };
    myLand.mySurfaces = { &other };
    // The key runs from object 3, surface 0 to object 0, surface 1, where object 0 is the list put
    // into mySurfaces above. The next link, to surface 2, is not connected and must draw nothing.
    myLand.myLinks[{ 3, 0, 0, 1 }] = RegionLinkView { true, Vector(1, 2, 3), Vector(4, 5, 6) };
    myLand.myLinks[{ 3, 0, 0, 2 }] = RegionLinkView { false, Vector(), Vector() };
    // Long after the first pulse, which ends at 0.3, so no swelling mixes with the drawing.
    theGameTime = 100.0;

    const struct {
        bool linkPoints;
        int lines;
    } cases[] = { { false, 1 }, { true, 3 } };
    for (const auto& c : cases) {
        myOptions.SetBool("Object", 5, c.linkPoints);
        // The device adds up what is drawn, so both records are emptied to count one case at a
        // time.
        Device().myTexts.clear();
        Device().myLineCount = 0;
        object.UpdateVisual();
        // The single label belongs to surface 0, the object's one traversable surface. The
        // connected link is one line, and the link points add two more.
        EXPECT_EQ(Device().myTexts, std::vector<std::string> { "Block.1" });
        EXPECT_EQ(Device().myLineCount, c.lines);
    }
}

} // namespace
