// Things over a recording device: loading sprites and shadows with their passes, the pose and its
// re-application, visibility, the shadow on the land, the collision model and the state record.
#include "Code/Preferences/SetupInfo.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Code/World/GameMaths.h"
#include "Code/World/SceneBuilder.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Code/World/Thing.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/StdioFile.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Code/World/WorldFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace WorldTests;

// Fills x, y and z of a thing's position, and of its shadow's ground point, until something places
// them. Loading does not count as placing, so tests compare with (NP, NP, NP) to see that nothing
// moved.
constexpr float NP = Thing::NOT_PLACED;
const char* const SPRITE = "assets/samples/sprite.png";

// Copies everything the message has gathered so far. The writer is not emptied between calls to
// Simulate, so two records written to one message come back as 56 bytes.
std::vector<uint8_t> Written(GameMessage& message)
{
    const NetMemoryPack& pack = message.GetWriter();
    return std::vector<uint8_t>(pack.GetData(), pack.GetData() + pack.GetLength());
}

// Packs through the same writer class that a message exposes, so hand-made records share the byte
// layout of those Simulate writes. The bytes are copied out because the pack dies with this call.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    NetMemoryPack pack;
    for (const float v : values)
        pack.WriteFloat(v);
    return std::vector<uint8_t>(pack.GetData(), pack.GetData() + pack.GetLength());
}

// Returns by value, so the result does not depend on the local that GetPosition is given to fill.
// The value is in scene space, not the game space of Thing::GetPosition.
Vector PositionOf(Entity& entity)
{
    Vector out;
    return entity.GetPosition(out, 0);
}

Quaternion RotationOf(Entity& entity)
{
    Quaternion out;
    return entity.GetOrientation(out, 0);
}

// Gives each test one unloaded thing, an arena and a land. Tests set options, flags and offsets
// first and then call Sprite, because Load is where the models, passes and shadow are decided.
class ThingTest : public RecordedThingFixture {
protected:
    void SetUp() override
    {
        RecordedThingFixture::SetUp();
        // Set after the base SetUp and before anything is placed; the base TearDown puts the old
        // size back. With 900 by 900, game (450, 450, 0) is the scene's origin, 20 game units make
        // one scene unit and height runs to negative scene z: (470, 430, 20) becomes (1, -1, -1).
        LevelSize = Vector(900, 900, 100);
        myArena.myLand = &myLand;
    }
    // Things go before the display they were made on.
    void TearDown() override
    {
        // From here on myThing refers to a destroyed object, so nothing later in a TearDown may
        // use it.
        myOwned.reset();
        RecordedThingFixture::TearDown();
    }
    // A loaded sprite of the arena, networked or not.
    Thing& Sprite(const bool networked = false)
    {
        // Only these four fields are overwritten. A flag or offset set on myThing beforehand
        // survives into Load, while myIsNetworked falls back to false unless the argument says
        // otherwise.
        myThing.myModelPath = SPRITE;
        myThing.myIsSprite = true;
        myThing.myIsNetworked = networked;
        myThing.myArena = &myArena;
        myThing.Load();
        return myThing;
    }
    // Goes from the visual's first material to what the device recorded under that material's
    // handle. The at() throws if the material never reached the device, which fails the test.
    const Support::RecordingDevice::Material& MaterialOf(Vandrel::Visual* visual)
    {
        Vandrel::RefPtr<Vandrel::Material> material;
        visual->GetMaterial(material, 0);
        EXPECT_TRUE(material);
        return Device().myMaterials.at(material->GetHandle().Id());
    }

    FakeLand myLand;
    FakeArena myArena;
    // Held by pointer so that TearDown can destroy the thing early. It is declared after the arena
    // and land, which therefore outlive it, and before myThing, whose initialiser dereferences it.
    std::unique_ptr<Thing> myOwned = std::make_unique<Thing>();
    Thing& myThing = *myOwned;
};

TEST_F(ThingTest, WithModelsOffLoadMakesNothing)
{
    // Must come before Sprite, since Load consults the option. With it off, the world list keeps
    // its length and both entity pointers stay null.
    myOptions.SetBool("Thing", 3, false);
    const uint32_t listed = WorldEnv().GetCount();
    Sprite();
    EXPECT_EQ(myThing.GetModelEntity(), nullptr);
    EXPECT_EQ(myThing.GetShadowEntity(), nullptr);
    EXPECT_EQ(WorldEnv().GetCount(), listed);
    EXPECT_EQ(myThing.GetPosition(), Vector(NP, NP, NP));
}

TEST_F(ThingTest, ASpriteAndItsShadowLoadWithTheirPasses)
{
    const uint32_t listed = WorldEnv().GetCount();
    Sprite();
    ASSERT_NE(myThing.GetModelEntity(), nullptr);
    ASSERT_NE(myThing.GetShadowEntity(), nullptr);
    // One entry for the model and one for the shadow: each is listed in its own right.
    EXPECT_EQ(WorldEnv().GetCount(), listed + 2);
    EXPECT_EQ(myThing.GetModelEntity()->GetName(), SPRITE);
    EXPECT_EQ(myThing.GetShadowEntity()->GetName(), std::string(SPRITE) + " shadow");
    EXPECT_EQ(myThing.GetPosition(), Vector(NP, NP, NP));
    EXPECT_FALSE(myThing.IsTransparent());

    const auto& sprite = MaterialOf(myThing.GetModelVisual());
    EXPECT_TRUE(sprite.myDesc.myBillboard.myEnabled);
    // One pass is expected, and its fields are pinned one by one because later tests state only
    // what differs: the alpha test under the sprite flag, filtering and the shadow's blending in
    // software.
    ASSERT_EQ(sprite.myPasses.size(), 1u);
    const Vandrel::DevicePass& pass = sprite.myPasses[0];
    EXPECT_EQ(pass.myPassType, 0);
    EXPECT_EQ(pass.mySrcBlend, 1);
    EXPECT_EQ(pass.myDestBlend, 0);
    EXPECT_TRUE(pass.myDepthWrite);
    EXPECT_EQ(pass.myColourBlend, 1);
    EXPECT_FALSE(pass.myAlphaTestEnabled);
    EXPECT_EQ(pass.myAlphaFunc, 6);
    EXPECT_EQ(pass.myAlphaRef, 0.5f);
    EXPECT_EQ(pass.myFillMode, 2);
    EXPECT_EQ(pass.myShadeMode, 1);
    EXPECT_EQ(pass.myCullMode, 0);
    EXPECT_EQ(pass.myLightMode, 0);
    EXPECT_EQ(pass.myDepthTest, 3);
    EXPECT_EQ(pass.myZBias, 0.0f);
    // The installation's set-up renders in hardware: linear filtering.
    EXPECT_EQ(pass.myMagFilter, 2);
    EXPECT_EQ(pass.myMinFilter, 2);
    EXPECT_EQ(pass.myMipmapFilter, 1);
    EXPECT_EQ(pass.myTextureAddressingU, 0);
    EXPECT_EQ(pass.myTextureAddressingV, 0);
    EXPECT_TRUE(static_cast<bool>(pass.myTexture));

    // The square's two triangles were uploaded for drawing.
    Vandrel::RefPtr<Vandrel::Mesh> mesh;
    int32_t surface = -1;
    myThing.GetModelVisual()->GetMesh(mesh, 0, surface);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(surface, 0);
    size_t uploaded = 0;
    // Two triangles give 2 x 3 = 6 indices. The check is a lower bound, so other six-index meshes
    // on the same device do not upset it.
    for (const auto& [id, recorded] : Device().myMeshes)
        uploaded += recorded.myIndices.size() == 6 ? 1 : 0;
    EXPECT_GE(uploaded, 1u);

    const auto& shadow = MaterialOf(myThing.GetShadowVisual());
    EXPECT_FALSE(shadow.myDesc.myBillboard.myEnabled);
    ASSERT_EQ(shadow.myPasses.size(), 1u);
    // The hardware shadow blends with the frame and leaves depth alone, unlike the sprite's 1 and
    // 0 with depth writing on.
    EXPECT_EQ(shadow.myPasses[0].mySrcBlend, 4);
    EXPECT_EQ(shadow.myPasses[0].myDestBlend, 5);
    EXPECT_FALSE(shadow.myPasses[0].myDepthWrite);
    EXPECT_FALSE(shadow.myPasses[0].myAlphaTestEnabled);
    EXPECT_TRUE(static_cast<bool>(shadow.myPasses[0].myTexture));
}

TEST_F(ThingTest, InSoftwareRenderingTheShadowIsAlphaTestedAndFilteringIsPoint)
{
    // Only the set-up changes; the recording device is still of the hardware kind. The choice of
    // filter and shadow pass thus follows SetupInfo, which has to be read before Sprite loads. The
    // scope's end restores the defaults.
    const WorldTests::SetupScope software("{\n\tHardware false\n}\n");
    Sprite();
    const Vandrel::DevicePass& sprite = MaterialOf(myThing.GetModelVisual()).myPasses.at(0);
    EXPECT_EQ(sprite.myMagFilter, 1);
    EXPECT_EQ(sprite.myMinFilter, 1);
    const Vandrel::DevicePass& shadow = MaterialOf(myThing.GetShadowVisual()).myPasses.at(0);
    // The same blend pair and depth writing as the sprite's own pass: without blending, the alpha
    // test alone cuts out the shadow's shape.
    EXPECT_EQ(shadow.mySrcBlend, 1);
    EXPECT_EQ(shadow.myDestBlend, 0);
    EXPECT_TRUE(shadow.myDepthWrite);
    EXPECT_TRUE(shadow.myAlphaTestEnabled);
    // The shadow must carry a texture of its own rather than share the sprite's.
    EXPECT_NE(shadow.myTexture, MaterialOf(myThing.GetModelVisual()).myPasses.at(0).myTexture);
}

// Covers two separate ways to have no shadow: the thing's own myHasShadow, and option 2 of the
// Thing block, which suppresses it even where the thing's flag is left at its default.
TEST_F(ThingTest, TheSpriteFlagAlphaTestsAndNoShadowIsMadeWithoutOne)
{
    myThing.mySpriteFlag = true;
    myThing.myHasShadow = false;
    Sprite();
    EXPECT_TRUE(MaterialOf(myThing.GetModelVisual()).myPasses[0].myAlphaTestEnabled);
    EXPECT_EQ(myThing.GetShadowEntity(), nullptr);

    Thing unshadowed;
    myOptions.SetBool("Thing", 2, false);
    unshadowed.myModelPath = SPRITE;
    unshadowed.myIsSprite = true;
    unshadowed.Load();
    EXPECT_NE(unshadowed.GetModelEntity(), nullptr);
    EXPECT_EQ(unshadowed.GetShadowEntity(), nullptr);
}

// The inner scope runs the destructor while the world list still exists, so the count shows that
// both entries go with the thing.
TEST_F(ThingTest, AThingLeavesTheWorldListWithItsEntities)
{
    const uint32_t listed = WorldEnv().GetCount();
    {
        Thing thing;
        thing.myModelPath = SPRITE;
        thing.myIsSprite = true;
        thing.Load();
        EXPECT_EQ(WorldEnv().GetCount(), listed + 2);
    }
    EXPECT_EQ(WorldEnv().GetCount(), listed);
}

// Thing remembers its last scale and skips equal ones, so Load has to write the channel itself;
// otherwise a scale of one would never reach a fresh entity.
TEST_F(ThingTest, LoadReappliesTheScaleEvenWhenItIsOne)
{
    Sprite();
    Entity& model = *myThing.GetModelEntity();
    ASSERT_GE(model.GetUsedChannelCount(), 1u);
    EXPECT_EQ(model.GetChannels()[0].myScale, Vector(1, 1, 1));
    // A scale equal to the stored one writes nothing.
    model.SetScaleChannel(Vector(3, 3, 3), 0, 1.0f);
    myThing.SetScale(Vector(1, 1, 1));
    EXPECT_EQ(model.GetChannels()[0].myScale, Vector(3, 3, 3));
    myThing.SetScale(Vector(2, 2, 2));
    EXPECT_EQ(model.GetChannels()[0].myScale, Vector(2, 2, 2));
}

// The entities show only when both switches are on, while IsVisible answers for SetVisible alone.
// After ForceVisible(false) and SetVisible(true) the thing reports visible, yet model and shadow
// stay hidden until the force is lifted.
TEST_F(ThingTest, ForceVisibleMastersSetVisible)
{
    Sprite();
    Entity& model = *myThing.GetModelEntity();
    Entity& shadow = *myThing.GetShadowEntity();
    myThing.ForceVisible(false);
    EXPECT_FALSE(model.IsVisible());
    myThing.SetVisible(true);
    EXPECT_TRUE(myThing.IsVisible());
    EXPECT_FALSE(model.IsVisible());
    EXPECT_FALSE(shadow.IsVisible());
    myThing.ForceVisible(true);
    EXPECT_TRUE(model.IsVisible());
    EXPECT_TRUE(shadow.IsVisible());
    myThing.SetVisible(false);
    EXPECT_FALSE(model.IsVisible());
    EXPECT_FALSE(shadow.IsVisible());
}

TEST_F(ThingTest, TheModelStandsInSceneSpaceWithItsOffset)
{
    // The offset is in scene units and is added after conversion: (470, 430, 20) gives (1, -1,
    // -1), and adding (0, 0, 1) gives (1, -1, 0).
    myThing.myModelOffset = Vector(0, 0, 1);
    Sprite();
    myThing.SetPosition(Vector(470, 430, 20));
    ExpectNear(PositionOf(*myThing.GetModelEntity()), Vector(1, -1, 0));
    const Quaternion turn = Quaternion().FromAxisAngle(Vector(0, 0, 1), 1.0f);
    myThing.SetOrientation(turn);
    EXPECT_EQ(RotationOf(*myThing.GetModelEntity()).w, turn.w);
}

// The ground point keeps the thing's x and y and takes the land's height, so z goes from 15 to 5.
TEST_F(ThingTest, OnFlatGroundTheShadowLiesFlatAtTheGroundsHeight)
{
    myLand.myGroundHeight = 5.0f;
    Sprite();
    myThing.SetPosition(Vector(450, 450, 15));
    EXPECT_EQ(myThing.GetShadowGround(), Vector(450, 450, 5));
    Entity& shadow = *myThing.GetShadowEntity();
    // Scene z falls as height rises, so subtracting 0.1 lifts the shadow clear of the ground:
    // height 5 is scene z -0.25 and the shadow lies at -0.35.
    ExpectNear(PositionOf(shadow), GameToScene(Vector(450, 450, 5)) - Vector(0, 0, 0.1f));
    const Quaternion rotation = RotationOf(shadow);
    EXPECT_EQ(rotation.w, 1.0f);
    // 10 above its shadow, shrinking by 0.1 a unit, with a zero body radius: half the scale.
    ExpectNear(shadow.GetChannels()[0].myScale, Vector(0.5f, 0.5f, 0.5f));
}

// Every case places the thing at the same spot, so the shadow has to be worked out again even when
// the position has not changed.
TEST_F(ThingTest, OnTheTrianglesBelowTheShadowTiltsWithASlope)
{
    myOptions.SetFloat("Thing", 4, 1.0f);
    myLand.myGroundHeight = 2.0f;
    const struct {
        Vector normal;
        bool tilted;
        Vector axis;
    } cases[] = {
        { Vector(0, 0, 1), false, Vector() },
        { Vector(0.005f, 0.005f, 0.99995f), false, Vector() },
        { Vector(0.6f, 0, 0.8f), true, Vector(0, -1, 0) },
        { Vector(0, 0.6f, 0.8f), true, Vector(1, 0, 0) },
    };
    Sprite();
    for (const auto& c : cases) {
        myLand.myNormal = c.normal;
        myThing.SetPosition(Vector(100, 100, 30));
        EXPECT_EQ(myThing.GetShadowGround().z, 2.0f);
        const Quaternion r = RotationOf(*myThing.GetShadowEntity());
        if (!c.tilted) {
            EXPECT_EQ(r.w, 1.0f);
            continue;
        }
        // The tilt is pi times 1 - 0.8, or 36 degrees, and a quaternion holds half of it: cos 18 =
        // 0.951, sin 18 = 0.309. The true angle of the normal, acos 0.8 = 36.87 degrees, would
        // give 0.949 and miss the 1e-3 tolerance.
        const float half = 3.1415927f * 0.2f / 2.0f;
        EXPECT_NEAR(r.w, std::cos(half), 1e-3f);
        ExpectNear(Vector(r.x, r.y, r.z), c.axis * std::sin(half), 1e-3f);
    }
    // No triangle below: the shadow keeps the thing's height, untilted.
    myLand.myHasTriangle = false;
    myThing.SetPosition(Vector(100, 100, 30));
    EXPECT_EQ(myThing.GetShadowGround().z, 30.0f);
    EXPECT_EQ(RotationOf(*myThing.GetShadowEntity()).w, 1.0f);
}

// The shadow's ground point stays unplaced when there is no land to ask, but the model must still
// follow: the middle of the level lands on the scene's origin.
TEST_F(ThingTest, WithoutALandOnlyTheModelMoves)
{
    myArena.myLand = nullptr;
    Sprite();
    myThing.SetPosition(Vector(450, 450, 0));
    EXPECT_EQ(myThing.GetShadowGround(), Vector(NP, NP, NP));
    ExpectNear(PositionOf(*myThing.GetModelEntity()), Vector(0, 0, 0));
}

// PlaceOnGround adds the size option times the thing's factor to the ground: 7 + 8 x 0.5 = 11.
// SetHeightAboveGround takes its argument as the whole gap, 7 + 3 = 10. Both keep x and y.
TEST_F(ThingTest, PlacingOnTheGroundFloatsByTheItemHeight)
{
    myLand.myGroundHeight = 7.0f;
    myOptions.SetFloat("PhysicsConsts_Sizes", 1, 8.0f);
    myOptions.SetFloat("Thing", 1, 0.5f);
    Sprite();
    myThing.SetPosition(Vector(10, 20, 100));
    myThing.PlaceOnGround(999999.0f);
    EXPECT_EQ(myThing.GetPosition(), Vector(10, 20, 11));
    myThing.SetHeightAboveGround(3.0f);
    EXPECT_EQ(myThing.GetPosition(), Vector(10, 20, 10));
}

// Pins the wire format: seven little-endian floats of 4 bytes. The quaternion is deliberately not
// of unit length, so any normalising on the way out would change the bytes.
TEST_F(ThingTest, TheStateRecordIsTwentyEightBytesPositionThenWXYZ)
{
    Sprite(true);
    myThing.SetPosition(Vector(1.5f, -2.0f, 3.0f));
    myThing.SetOrientation(Quaternion(1.0f, 0.0f, -0.5f, 0.25f));
    GameMessage message;
    myThing.Simulate(126, message);
    const std::vector<uint8_t> golden = {
        0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x40, 0x40, // 1.5, -2, 3
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBF, // w 1, x 0, y -0.5
        0x00, 0x00, 0x80, 0x3E, // z 0.25
    };
    EXPECT_EQ(Written(message), golden);
    // Message 16 carries the record as well, appended behind the first: 2 x 28 = 56.
    myThing.Simulate(16, message);
    EXPECT_EQ(Written(message).size(), 56u);
}

TEST_F(ThingTest, OnlyNetworkedThingsAndStateMessagesCarryTheRecord)
{
    Sprite(false);
    GameMessage message;
    myThing.Simulate(126, message);
    EXPECT_TRUE(Written(message).empty());
    myThing.myIsNetworked = true;
    // Includes both neighbours of 126, so a range test in place of an exact match would be caught.
    for (const int32_t id : { 111, 13, 0, 125, 127 })
        myThing.Simulate(id, message);
    EXPECT_TRUE(Written(message).empty());
    // Nor do they read one.
    const std::vector<uint8_t> bytes = FloatBytes({ 1, 2, 3, 1, 0, 0, 0 });
    NetMemoryReader reader(bytes.data(), static_cast<int32_t>(bytes.size()));
    GameMessage received(&reader);
    myThing.ApplyMessage(111, received);
    // The offset stays at 0: a message of another kind must keep its payload unread for whoever it
    // is meant for.
    EXPECT_EQ(reader.GetOffset(), 0);
}

// The sender is never loaded, so writing a record needs no entities. It writes two, one for each
// ApplyMessage below.
TEST_F(ThingTest, AClientSideThingMovesToItsRecordAndTheServerSideDropsIt)
{
    Thing sender;
    sender.myIsNetworked = true;
    sender.SetPosition(Vector(400, 410, 20));
    sender.SetOrientation(Quaternion(0.0f, 1.0f, 0.0f, 0.0f));
    GameMessage sent;
    sender.Simulate(126, sent);
    sender.Simulate(126, sent);
    const std::vector<uint8_t> bytes = Written(sent);
    NetMemoryReader reader(bytes.data(), static_cast<int32_t>(bytes.size()));
    GameMessage message(&reader);

    Sprite(true);
    myThing.SetPosition(Vector(1, 2, 3));
    myArena.myServerSide = true;
    myThing.ApplyMessage(126, message);
    // The server side drops the values but still consumes all 28 bytes; otherwise the next read
    // would start inside this record.
    EXPECT_EQ(reader.GetOffset(), 28);
    EXPECT_EQ(myThing.GetPosition(), Vector(1, 2, 3));

    myArena.myServerSide = false;
    myThing.ApplyMessage(126, message);
    EXPECT_EQ(reader.GetOffset(), 56);
    EXPECT_EQ(myThing.GetPosition(), Vector(400, 410, 20));
    EXPECT_EQ(myThing.GetOrientation().x, 1.0f);
    ExpectNear(PositionOf(*myThing.GetModelEntity()), GameToScene(Vector(400, 410, 20)));
}

TEST_F(ThingTest, AShortRecordIsNotAppliedAndTheMessageIsSkipped)
{
    Sprite(true);
    myThing.SetPosition(Vector(1, 2, 3));
    // Twelve bytes hold a complete position and 27 lack one byte of the whole, yet neither is
    // applied in part. The filler 0x41414141 is a finite float of about 12.08, so a value that
    // slipped through would show.
    for (const size_t length : { 0u, 4u, 12u, 27u }) {
        const std::vector<uint8_t> bytes(length, 0x41);
        NetMemoryReader reader(bytes.data(), static_cast<int32_t>(bytes.size()));
        GameMessage message(&reader);
        myThing.ApplyMessage(126, message);
        EXPECT_EQ(myThing.GetPosition(), Vector(1, 2, 3)) << length;
        EXPECT_EQ(myThing.GetOrientation().w, 1.0f) << length;
        // What remains of a short message is consumed too, leaving the reader at its end.
        EXPECT_TRUE(reader.AtEnd()) << length;
    }
    // A message with nothing to read applies nothing.
    GameMessage unsourced;
    myThing.ApplyMessage(126, unsourced);
    EXPECT_EQ(myThing.GetPosition(), Vector(1, 2, 3));
}

// Position and orientation are judged separately, each as a whole. The first record loses its
// position to one infinity but still turns the thing; the second moves it while its NaN leaves the
// earlier orientation standing.
TEST_F(ThingTest, ValuesThatAreNotFiniteAreDropped)
{
    Sprite(true);
    myThing.SetPosition(Vector(1, 2, 3));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<uint8_t> bytes =
        FloatBytes({ 5.0f, inf, 6.0f, 0.0f, 1.0f, 0.0f, 0.0f, 7.0f, 8.0f, 9.0f, nan, 1.0f, 0.0f, 0.0f });
    NetMemoryReader reader(bytes.data(), static_cast<int32_t>(bytes.size()));
    GameMessage message(&reader);
    myThing.ApplyMessage(126, message);
    EXPECT_EQ(myThing.GetPosition(), Vector(1, 2, 3));
    EXPECT_EQ(myThing.GetOrientation().x, 1.0f);
    myThing.ApplyMessage(126, message);
    EXPECT_EQ(myThing.GetPosition(), Vector(7, 8, 9));
    EXPECT_EQ(myThing.GetOrientation().x, 1.0f);
    EXPECT_EQ(reader.GetOffset(), 56);
}

// The scene builder's stand-in: one entity for the whole scene, named after its file.
std::string theBuiltFile;
// Matches the SceneBuilder signature so it can replace the real one. It never opens the mesh file,
// and it adds the root to the world list itself.
Entity* BuildScene(const std::string& meshFile, AnimMeshMemory&)
{
    theBuiltFile = meshFile;
    Entity* const root = new Entity;
    root->SetName(meshFile);
    WorldEnv().Add(root);
    return root;
}

// Every animation source is a controller that moves nothing.
AnimSystem::Controller* LoadStill(const std::string&)
{
    return new AnimSystem::Controller;
}

// A model folder with a mesh file beside its animation list of one still anim, and the builder
// and a source loader installed.
class AnimatedThingTest : public ThingTest {
protected:
    void SetUp() override
    {
        ThingTest::SetUp();
        myFolder.Write("GubMesh.x", "xof 0303txt 0032\n");
        myFolder.Write("animlist.animlist", "anim { id 1 name stand source { filename stand.x repeat loop } }\n");
        myBuilder = GetSceneBuilder();
        SetSceneBuilder(&BuildScene);
        mySourceLoader = AnimSystem::ListController::GetSourceLoader();
        AnimSystem::ListController::SetSourceLoader(&LoadStill);
        myThing.myModelPath = myFolder.Path().string();
        myThing.myIsAnimatedMesh = true;
        myThing.myHasShadow = false;
    }
    void TearDown() override
    {
        myOwned.reset();
        AnimSystem::ListController::SetSourceLoader(mySourceLoader);
        SetSceneBuilder(myBuilder);
        ThingTest::TearDown();
    }
    Support::TempDir myFolder;
    AnimSystem::ListController::SourceLoader mySourceLoader = nullptr;
    SceneBuilder myBuilder = nullptr;
};

TEST_F(AnimatedThingTest, TheMeshIsBuiltAndItsListControllerRegisteredPausedWhileAnimationIsOff)
{
    // Set before Load, which reads it to decide whether the controller starts paused. Paused or
    // not, the controller is registered, and exactly once.
    myOptions.SetBool("Debug", 6, false);
    myThing.Load();
    EXPECT_EQ(theBuiltFile, myFolder.Path().string() + "/GubMesh.x");
    ASSERT_NE(myThing.GetModelEntity(), nullptr);
    ASSERT_NE(myThing.GetListController(), nullptr);
    EXPECT_TRUE(myThing.GetListController()->IsPaused());
    const auto& registered = AnimRegistry::Instance().GetListControllers();
    EXPECT_EQ(std::count(registered.begin(), registered.end(), myThing.GetListController()), 1);
    myThing.SetAnimationPaused(false);
    EXPECT_FALSE(myThing.GetListController()->IsPaused());
    EXPECT_FALSE(myThing.IsAnimationPaused());
    // Scaled into the mesh's units, in that order in single precision.
    const float unit = 1.0f / 0.05f * 1.1111112f * 6.0f;
    ExpectNear(myThing.GetModelEntity()->GetChannels()[0].myScale, Vector(unit, unit, unit), 1e-3f);
    myThing.SetScale(Vector(0.5f, 2.0f, 1.0f));
    EXPECT_EQ(myThing.GetModelEntity()->GetChannels()[0].myScale.x, 0.5f / 0.05f * 1.1111112f * 6.0f);
}

// The registry is measured against its earlier size, and the inner scope destroys the thing so
// that its controller's removal can be seen.
TEST_F(AnimatedThingTest, WithAnimationOnTheControllerPlaysAndLeavesTheRegistryWithTheThing)
{
    myOptions.SetBool("Debug", 6, true);
    const size_t before = AnimRegistry::Instance().GetListControllers().size();
    {
        Thing thing;
        thing.myModelPath = myFolder.Path().string();
        thing.myIsAnimatedMesh = true;
        thing.myHasShadow = false;
        thing.Load();
        ASSERT_NE(thing.GetListController(), nullptr);
        EXPECT_FALSE(thing.GetListController()->IsPaused());
        EXPECT_EQ(AnimRegistry::Instance().GetListControllers().size(), before + 1);
    }
    EXPECT_EQ(AnimRegistry::Instance().GetListControllers().size(), before);
}

// Uses the plain fixture, so the builder and source loader in place are the program's own. The
// relative path resolves because the fixture makes the installation the current folder.
TEST_F(ThingTest, AnInstalledCharacterLoadsAsAnAnimatedMesh)
{
    myThing.myModelPath = "assets/Characters/Gubbina";
    myThing.myIsAnimatedMesh = true;
    myThing.myArena = &myArena;
    myThing.Load();
    ASSERT_NE(myThing.GetModelEntity(), nullptr);
    ASSERT_NE(myThing.GetListController(), nullptr);
    EXPECT_NE(myThing.GetShadowEntity(), nullptr);
    EXPECT_FALSE(myThing.GetModelEntity()->myChildren.empty());
    EXPECT_EQ(myThing.GetModelEntity()->GetName(), "xconstructloader root");
    EXPECT_EQ(myThing.GetPosition(), Vector(NP, NP, NP));
}

// No Load is needed: the collision box is fetched on demand from the model path. A box centred on
// the origin looks the same after a half turn, so the turn itself is proved by the next test.
TEST_F(ThingTest, TheCollisionModelIsTurnedHalfAboutX)
{
    myThing.myModelPath = "assets/samples/scenery/Block.extracted.visual";
    const Geometry::AABox& box = myThing.GetCollisionBox();
    ExpectNear(box.myMin, Vector(-10, -10, -10));
    ExpectNear(box.myMax, Vector(10, 10, 10));
    Vandrel::Model& model = myThing.LoadCollisionModel();
    ASSERT_EQ(model.GetSurfaceCount(), 1u);
}

TEST_F(ThingTest, TheTurnTakesYAndZToTheirNegatives)
{
    Support::TempDir folder;
    Vandrel::Model box;
    box.MakeBox(20.0f, 20.0f, 20.0f, 1);
    box.Translate(Vector(1, 2, 3));
    {
        // The model is saved beside the path the thing is given, with .model where that has
        // .visual. The scope ends the file object before the thing reads it back.
        Os::StdioFile file(folder / "Shifted.extracted.model", "wb");
        box.Save(file);
    }
    myThing.myModelPath = folder / "Shifted.extracted.visual";
    const Geometry::AABox& turned = myThing.GetCollisionBox();
    // Before the turn the box runs from (-9, -8, -7) to (11, 12, 13). Negating y and z also swaps
    // their ends: y from -8..12 to -12..8, z from -7..13 to -13..7. X is untouched.
    ExpectNear(turned.myMin, Vector(-9, -12, -13));
    ExpectNear(turned.myMax, Vector(11, 8, 7));
}

// The failed attempt is remembered: the second call does not try the file again but hands back an
// empty model, whose box is all zero.
TEST_F(ThingTest, AMissingCollisionModelThrowsOnceThenAnswersEmpty)
{
    myThing.myModelPath = "assets/nowhere/Missing.extracted.visual";
    EXPECT_THROW(myThing.LoadCollisionModel(), Exception);
    EXPECT_EQ(myThing.LoadCollisionModel().GetSurfaceCount(), 0u);
    ExpectNear(myThing.GetCollisionBox().myMax, Vector(0, 0, 0));
}

} // namespace
