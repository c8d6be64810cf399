// The light's shadow pass on the recording device: caster records, volume storage, submissions and the shadow quad.
#include "Technology/Code/Vandrel/Light.h"

#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Geometry/VertexFormat.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/ResourceManager.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Vandrel;

// A visual that offers one mesh, surface 0, count times.
class Caster : public IVisual {
public:
    void Render(const RenderInfo&) override { }
    // The number of entries, not of different meshes: the index passed to the next two methods is
    // ignored, so each entry gives the same mesh and surface.
    int32_t GetShadowMeshCount() override { return myCount; }
    RefPtr<Mesh>& GetShadowMesh(RefPtr<Mesh>& out, int32_t) override { return out = myMesh; }
    int32_t GetShadowSurface(int32_t) override { return mySurface; }
    // Notes each request, so a test sees both how often a pass asks for the pose and for what
    // time.
    void GetPose(Vector& position, Quaternion& orientation, uint32_t time) override
    {
        myAskedTimes.push_back(time);
        position = myPosition;
        orientation = myOrientation;
    }

    RefPtr<Mesh> myMesh;
    int32_t myCount = 1;
    int32_t mySurface = 0;
    Vector myPosition{ 1.0f, 2.0f, 3.0f };
    Quaternion myOrientation;
    std::vector<uint32_t> myAskedTimes;
};

// Holds a light shining along -z and one caster, which a test attaches itself after giving it a
// mesh. The light keeps the default kind of LightDesc, which builds volumes; the point and spot
// kinds do not.
class ShadowPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        LightDesc desc;
        desc.myDirection.Set(0.0f, 0.0f, -1.0f);
        // Runs before anything else is created, so the light's quad takes mesh 1 and draw object
        // 1. A first caster then gets draw objects 2 and 3, and with one source mesh made as mesh
        // 2 the volume becomes mesh 3. Expected calls spell out these ids.
        myLight.Init(&myDevice, nullptr, desc);
    }

    // count separate triangles in the plane z = 0 whose face normals point along +z (so each faces
    // the light travelling along -z with dF < 0) and whose vertex normals point along -z (so every
    // corner is away): each emits itself and three walls.
    RefPtr<Mesh> AwayTriangles(const uint32_t count)
    {
        std::vector<float> vertices;
        std::vector<uint16_t> indices;
        for (uint32_t t = 0; t < count; ++t) {
            // Triangles stand one unit apart along x, so two neighbours meet in a point but share
            // no edge. Every edge stays open and gets its own wall.
            const float x = static_cast<float>(t);
            for (const Vector& p : { Vector(x, 0, 0), Vector(x + 1, 0, 0), Vector(x, 1, 0) }) {
                // Six floats make a vertex, so the size before the insert gives the new vertex's
                // number: the second triangle starts at 18 / 6 = 3. No vertex is shared between
                // triangles.
                indices.push_back(static_cast<uint16_t>(vertices.size() / 6));
                vertices.insert(vertices.end(), { p.x, p.y, p.z, 0.0f, 0.0f, -1.0f });
            }
        }
        Model model;
        Model::Surface* const surface = model.AddSurface();
        surface->Set(VERTEX_NORMAL, 3 * count);
        surface->AddFrame();
        surface->SetFrameVertices(0, 3 * count, vertices.data());
        surface->SetIndices(static_cast<uint32_t>(indices.size()), indices.data());
        // The last argument asks for the triangle data from which a volume is built; the last test
        // passes false to get a mesh without it.
        return myManager.GetMeshFromModel(&myDevice, model, MESH_USAGE_STATIC, MESH_USAGE_STATIC, "", true);
    }

    // Renders one pass and returns the calls it made.
    std::vector<std::string> Render(const RenderInfo& info = RenderInfo())
    {
        // Both logs start empty, so creating meshes or adding casters beforehand does not show up.
        // They stay filled afterwards for Named and for the submission checks.
        myDevice.myCalls.clear();
        myDevice.mySubmissions.clear();
        myLight.RenderShadows(info);
        return myDevice.myCalls;
    }

    std::vector<std::string> Named(const std::string& name) const { return myDevice.CallsNamed(name); }

    Support::RecordingDevice myDevice;
    ResourceManager myManager;
    Light myLight;
    Caster myCaster;
};

TEST_F(ShadowPass, ALightWithoutCastersSubmitsNothing)
{
    // Without a caster even the shadow quad is left out, unlike the case of a caster that offers
    // no meshes.
    EXPECT_TRUE(Render().empty());
}

TEST_F(ShadowPass, CastersAreAddedOnceWithTwoDrawObjectsAndReleasedWhenRemoved)
{
    myDevice.myCalls.clear();
    EXPECT_FALSE(myLight.AddShadowCaster(nullptr));
    EXPECT_TRUE(myLight.AddShadowCaster(&myCaster));
    EXPECT_FALSE(myLight.AddShadowCaster(&myCaster));
    EXPECT_FALSE(Light().AddShadowCaster(&myCaster)) << "before Init";
    ASSERT_EQ(myLight.GetShadowCasterCount(), 1u);
    // One pair of draw objects for four attempts: the null, repeated and uninitialised cases are
    // refused before they create anything.
    EXPECT_EQ(myDevice.myCalls, (std::vector<std::string> { "CreateDrawObject 2 0", "CreateDrawObject 3 0" }));
    const ShadowCasterRecord& record = myLight.GetShadowRecord(0);
    EXPECT_EQ(record.myVolumeDrawObject->Id(), 2u);
    EXPECT_EQ(record.mySecondDrawObject.Id(), 3u);
    // Storage waits for the first pass, when the triangle total is known; until then the capacity
    // is 0 and the mesh handle is empty.
    EXPECT_EQ(record.myVertexCapacity, 0u);
    EXPECT_FALSE(record.myMesh);

    myCaster.myMesh = AwayTriangles(1);
    // This pass creates volume mesh 3, so that the removal has a mesh to release. The mesh goes
    // before the two draw objects.
    Render();
    myDevice.myCalls.clear();
    myLight.RemoveShadowCaster(&myCaster);
    EXPECT_EQ(myLight.GetShadowCasterCount(), 0u);
    EXPECT_EQ(myDevice.myCalls,
        (std::vector<std::string> { "ReleaseMesh 3", "ReleaseDrawObject 2", "ReleaseDrawObject 3" }));
}

TEST_F(ShadowPass, ADirectionalLightBuildsTheVolumeThenSubmitsItAndTheQuad)
{
    myCaster.myMesh = AwayTriangles(1);
    // The scalar part comes first, then x, y and z: the cosine and sine of half the turn, 45
    // degrees, are both sqrt(0.5).
    myCaster.myOrientation = Quaternion(std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f)); // a quarter turn about z
    myLight.AddShadowCaster(&myCaster);
    RenderInfo info;
    info.myTime = 77;
    info.myCamera.myPosition.Set(0, 0, 10);
    info.myCamera.myForward.Set(0, 0, -1);
    info.myCamera.myFovX = 0.5f;
    info.myCamera.myFovY = 0.25f;
    info.myCamera.myNearDistance = 1.5f;
    // Lights and fog are set here so that their absence from the volume's submission below means
    // something; the camera values, in contrast, must come through.
    info.myLightSet.myLightCount = 3;
    info.myFog.myEnabled = true;
    const std::vector<std::string> calls = Render(info);

    // One triangle: need 8 vertices, capacity 10, in a mesh of format 0x10000 (65536).
    const std::vector<std::string> expected = {
        "CreateMesh 3 0 65536 10 1 0 0 0",
        "SetDrawObjectMesh 2 3",
        "SetDrawObjectMaterial 2 1",
        "SetDrawObjectMesh 3 3",
        "SetDrawObjectMaterial 3 3",
        "SetMeshVertices 3 6 0",
        "SetMeshIndices 3 21",
        "SubmitDrawObject 2 77 0",
        "SetMeshVertices 1 4 0",
        "SubmitDrawObject 1 77 0",
    };
    // Three corners and their extruded copies make 6 vertices; the face and three walls of two
    // triangles make 3 + 3 * 6 = 21 indices. Uploads come before the submission that draws them.
    // Draw object 3 is given the same mesh but is not submitted.
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(myCaster.myAskedTimes, (std::vector<uint32_t> { 77, 77 }));

    // The light along -z is along -z in the caster's frame too: corners extruded 100 down (to the
    // precision of the table square root that normalises the turned direction).
    const std::vector<uint8_t>& volume = myDevice.myMeshes.at(3).myFrames.at(0);
    // Six vertices of 20 bytes. The position fills the first 12 and is the one part compared.
    ASSERT_EQ(volume.size(), 6u * 20);
    // Positions are in the caster's own frame, corner and extruded copy in turn. The caster's
    // place (1, 2, 3) and its turn do not appear here, as they travel in the submission's
    // transform.
    const float expectedPositions[6][3] = { { 0, 0, 0 }, { 0, 0, -100 }, { 1, 0, 0 }, { 1, 0, -100 }, { 0, 1, 0 },
        { 0, 1, -100 } };
    for (int v = 0; v < 6; ++v) {
        float p[3];
        std::memcpy(p, volume.data() + v * 20, sizeof(p));
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(p[axis], expectedPositions[v][axis], 1e-3f) << v << " " << axis;
    }

    ASSERT_EQ(myDevice.mySubmissions.size(), 2u);
    const RenderInfo& volumeInfo = myDevice.mySubmissions[0].myInfo;
    EXPECT_EQ(volumeInfo.myLightSet.myLightCount, 0) << "the default light set";
    EXPECT_FALSE(volumeInfo.myFog.myEnabled);
    EXPECT_EQ(volumeInfo.myCamera.myNearDistance, 1.5f);
    // Drawn a hundredth towards the viewer, axes turned a quarter about z.
    EXPECT_NEAR(volumeInfo.myTransform.myPosition.z, 3.01f, 1e-6f);
    // The turn takes x to +y and y to -x and leaves z alone.
    EXPECT_NEAR(volumeInfo.myTransform.myAxisX.y, 1.0f, 1e-6f);
    EXPECT_NEAR(volumeInfo.myTransform.myAxisY.x, -1.0f, 1e-6f);
    EXPECT_NEAR(volumeInfo.myTransform.myAxisZ.z, 1.0f, 1e-6f);

    const DrawModifiers& quad = myDevice.mySubmissions[1].myInfo.myTransform;
    EXPECT_EQ(quad.myPosition, Vector(0, 0, 10));
    EXPECT_EQ(quad.myAxisZ, Vector(0, 0, -1));
    // The test gives the camera a forward but no right vector. The expected axis is y cross
    // forward: (0, 1, 0) x (0, 0, -1) = (-1, 0, 0).
    EXPECT_EQ(quad.myAxisX, Vector(-1, 0, 0));
    EXPECT_EQ(quad.myAxisY, Vector(0, 1, 0));
    EXPECT_EQ(quad.myScale, Vector(1, 1, 1));
    const std::vector<uint8_t>& corners = myDevice.myMeshes.at(1).myFrames.at(0);
    ASSERT_EQ(corners.size(), 4u * 20);
    // Given in the quad's frame, which the transform above places at the camera. For this camera
    // they lie at twice the near distance, 2 * 1.5 = 3, with half sizes 2 * 0.5 = 1 and 2 * 0.25 =
    // 0.5. The numbers are exact in floats, so no tolerance is needed.
    const float expectedCorners[4][3] = { { -1, 0.5f, 3 }, { -1, -0.5f, 3 }, { 1, -0.5f, 3 }, { 1, 0.5f, 3 } };
    for (int v = 0; v < 4; ++v) {
        float p[3];
        std::memcpy(p, corners.data() + v * 20, sizeof(p));
        EXPECT_EQ(p[0], expectedCorners[v][0]) << v;
        EXPECT_EQ(p[1], expectedCorners[v][1]) << v;
        EXPECT_EQ(p[2], expectedCorners[v][2]) << v;
    }
}

TEST_F(ShadowPass, TheLightIsTurnedIntoTheCastersFrame)
{
    // A half turn about x: the light along -z reaches the caster along +z, where the triangle's
    // face (normal +z) is away (dF > 0) and its corners (normal -z) lit: nothing is emitted.
    myCaster.myMesh = AwayTriangles(1);
    myCaster.myOrientation = Quaternion(0.0f, 1.0f, 0.0f, 0.0f);
    myLight.AddShadowCaster(&myCaster);
    Render();
    // The mesh was sized from the triangle total, so it exists even though nothing was emitted.
    // The uploads still run, with counts of 0.
    EXPECT_EQ(Named("SetMeshVertices 3"), (std::vector<std::string> { "SetMeshVertices 3 0 0" }));
    EXPECT_EQ(Named("SetMeshIndices 3"), (std::vector<std::string> { "SetMeshIndices 3 0" }));
}

TEST_F(ShadowPass, TheDeviceMeshIsKeptOrMadeAgainAsTheTriangleTotalChanges)
{
    const RefPtr<Mesh> hundred = AwayTriangles(100);
    struct Case {
        uint32_t triangles;
        uint32_t capacity; // 0: the mesh of capacity 1,000 is kept
    } const cases[] = { { 120, 0 }, { 130, 1300 }, { 60, 600 } };
    for (const Case& c : cases) {
        // A new light for each case, so that the first pass starts from capacity 0 and 100
        // triangles give 800 needed vertices and a capacity of 1,000.
        Light light;
        light.Init(&myDevice, nullptr, myLight.GetDesc());
        Caster caster;
        caster.myMesh = hundred;
        light.AddShadowCaster(&caster);
        light.RenderShadows(RenderInfo());
        // A copy, to be compared after the second pass, which may replace the handle in the
        // record.
        const MeshHandle first = light.GetShadowRecord(0).myMesh;
        EXPECT_EQ(myDevice.myMeshes.at(first.Id()).myDesc.myVertexCount, 1000u);

        caster.myMesh = AwayTriangles(c.triangles);
        myDevice.myCalls.clear();
        light.RenderShadows(RenderInfo());
        const ShadowCasterRecord& record = light.GetShadowRecord(0);
        EXPECT_EQ(Named("ReleaseMesh").size(), c.capacity ? 1u : 0u) << c.triangles;
        EXPECT_EQ(Named("CreateMesh").size(), c.capacity ? 1u : 0u) << c.triangles;
        // At eight vertices a triangle, 120 need 960 and fit. 130 need 1,040, too many, and get
        // 1,300. 60 need 480, so little that the mesh is made again with 600.
        EXPECT_EQ(record.myVertexCapacity, c.capacity ? c.capacity : 1000u) << c.triangles;
        EXPECT_EQ(record.myMesh == first, c.capacity == 0) << c.triangles;
        EXPECT_EQ(myDevice.myMeshes.at(record.myMesh.Id()).myDesc.myVertexCount, record.myVertexCapacity);
        // The index array has room for the largest output, 24 a triangle, while these triangles
        // emit 21, and just those are sent to the device.
        EXPECT_EQ(record.myIndices.size(), 24u * c.triangles) << c.triangles;
        EXPECT_EQ(Named("SetMeshIndices"), (std::vector<std::string> {
            "SetMeshIndices " + std::to_string(record.myMesh.Id()) + " " + std::to_string(21 * c.triangles) }));
    }
}

TEST_F(ShadowPass, ACasterPastTheIndexLimitGetsAnEmptyVolume)
{
    // 8 entries of one 1,024-triangle mesh reach the limit of 8,192 exactly; one more triangle
    // each passes it.
    myCaster.myCount = 8;
    myCaster.myMesh = AwayTriangles(1024);
    myLight.AddShadowCaster(&myCaster);
    Render();
    // 8,192 triangles need 65,536 vertices, as many as a 16-bit index can number, and a quarter
    // more gives 81,920. Six vertices are emitted for each, which makes 49,152.
    EXPECT_EQ(myLight.GetShadowRecord(0).myVertexCapacity, 81920u);
    EXPECT_EQ(Named("SetMeshVertices 3"), (std::vector<std::string> { "SetMeshVertices 3 49152 0" }));

    myCaster.myMesh = AwayTriangles(1025);
    Render();
    // 8 * 1,025 = 8,200 is over the limit, so the total is not used for sizing and the mesh from
    // the pass before stays, now with nothing in it.
    EXPECT_TRUE(Named("CreateMesh").empty());
    EXPECT_EQ(Named("SetMeshVertices 3"), (std::vector<std::string> { "SetMeshVertices 3 0 0" }));
    EXPECT_EQ(Named("SetMeshIndices 3"), (std::vector<std::string> { "SetMeshIndices 3 0" }));
    EXPECT_TRUE(myLight.GetShadowRecord(0).myIndices.empty());
    EXPECT_EQ(Named("SubmitDrawObject").size(), 2u) << "the empty volume and the quad";
}

TEST_F(ShadowPass, OtherLightKindsBuildNothingButSubmitTheVolumesAndTheQuad)
{
    for (const int32_t kind : { LIGHT_KIND_POINT, LIGHT_KIND_SPOT }) {
        Light light;
        LightDesc desc;
        desc.myKind = kind;
        light.Init(&myDevice, nullptr, desc);
        Caster caster;
        caster.myMesh = AwayTriangles(1);
        light.AddShadowCaster(&caster);
        // Comes after the source mesh is made, whose own CreateMesh would otherwise be counted.
        // Ids grow from one light to the next, so the checks go by number of calls.
        myDevice.myCalls.clear();
        light.RenderShadows(RenderInfo());
        EXPECT_TRUE(Named("CreateMesh").empty()) << kind;
        EXPECT_TRUE(Named("SetMeshIndices").empty()) << kind;
        EXPECT_EQ(Named("SubmitDrawObject").size(), 2u) << kind;
        light.RemoveShadowCaster(&caster);
    }
}

TEST_F(ShadowPass, ACasterWithoutMeshesOrTriangleDataIsLeftAloneOrEmpty)
{
    myCaster.myCount = 0;
    myLight.AddShadowCaster(&myCaster);
    // The caster has no entries, so its volume is neither built nor submitted, but being
    // registered it still brings the quad.
    EXPECT_EQ(Render(), (std::vector<std::string> { "SetMeshVertices 1 4 0", "SubmitDrawObject 1 0 0" }));

    // A surface past the mesh's, and a mesh without triangle data: no triangles, no device mesh.
    myCaster.myCount = 1;
    myCaster.myMesh = AwayTriangles(1);
    myCaster.mySurface = 1;
    Render();
    Model box;
    box.MakeBox(1, 1, 1, 1);
    myCaster.mySurface = 0;
    myCaster.myMesh = myManager.GetMeshFromModel(&myDevice, box, MESH_USAGE_STATIC, MESH_USAGE_STATIC, "", false);
    Render();
    EXPECT_TRUE(Named("CreateMesh").empty());
    // With no triangles the need is 0 and fits capacity 0, so no mesh is created and the upload
    // goes out with the empty handle's id, 0.
    EXPECT_EQ(Named("SetMeshIndices"), (std::vector<std::string> { "SetMeshIndices 0 0" }));
}

} // namespace
