// Meshes from models on the recording device: device meshes per surface, uploads, triangle data, release.
#include "Technology/Code/Vandrel/Mesh.h"

#include "Technology/Code/Base/Geometry/VertexFormat.h"
#include "Technology/Code/Vandrel/ResourceManager.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Vandrel;

// A holder that writes nothing, to be attached to a surface.
class NullHolder : public MeshCallbackHolder {
public:
    void OnDrawMesh(void*, uint32_t, uint32_t, uint32_t) override { }
    void OnDrawIndices(uint16_t*, uint32_t, uint32_t) override { }
};

// Members are destroyed in reverse order, so the manager goes before the device. The tests hold
// meshes in locals, which are dropped before either, so a mesh's release still reaches a live
// device.
class MeshTest : public ::testing::Test {
protected:
    Support::RecordingDevice myDevice;
    ResourceManager myManager;
};

// The box has 6 faces of 4 vertices and 2 triangles each, hence 6 x 4 = 24 vertices and 6 x 2 x 3
// = 36 indices. The last argument asks for no triangle data, so the mesh returns null for it.
TEST_F(MeshTest, EachSurfaceBecomesADeviceMeshWithItsVerticesAndIndices)
{
    Model box;
    box.MakeBox(1, 1, 1, 1);
    const RefPtr<Mesh> mesh = myManager.GetMeshFromModel(&myDevice, box, MESH_USAGE_STATIC, MESH_USAGE_STATIC, "", false);
    ASSERT_EQ(mesh->GetSurfaceCount(), 1u);
    EXPECT_EQ(mesh->GetTriangleData(0), nullptr);
    // Format 0x20010 is 131088: 24 vertices in one frame, 36 indices.
    const std::vector<std::string> expected = {
        "CreateMesh 1 0 131088 24 1 0 36 0",
        "SetMeshVertices 1 24 0",
        "SetMeshIndices 1 36",
    };
    EXPECT_EQ(myDevice.myCalls, expected);
    const auto& uploaded = myDevice.myMeshes.at(mesh->GetSurfaceMesh(0).Id());
    const Model::Surface& surface = *box.GetSurface(0);
    // The size has to be asserted first, because the memcmp below reads that many bytes from the
    // surface's own frame.
    ASSERT_EQ(uploaded.myFrames[0].size(), 24u * surface.GetStride());
    EXPECT_EQ(std::memcmp(uploaded.myFrames[0].data(), surface.GetFrameData(0), uploaded.myFrames[0].size()), 0);
    EXPECT_EQ(uploaded.myIndices, std::vector<uint16_t>(surface.GetIndexData(), surface.GetIndexData() + 36));
}

// GetMeshFromModel uploads static streams and leaves dynamic ones out, but sends draw records
// either way. The selective variant, GetMesh with keep flags, uploads vertices and indices even
// when both are dynamic, and sends no draw records.
TEST_F(MeshTest, UsagesDrawRecordsAndTheSelectiveVariant)
{
    Model model;
    model.MakeBox(1, 1, 1, 1);
    const Model::DrawRecord record;
    model.GetSurface(0)->SetDrawRecords(1, &record);
    struct Case {
        const char* name;
        bool selective;
        int32_t vertexUsage;
        int32_t indexUsage;
        std::vector<std::string> uploads;
    };
    const Case cases[] = {
        { "dynamic vertices", false, MESH_USAGE_DYNAMIC, MESH_USAGE_STATIC, { "SetMeshIndices", "SetMeshDrawRecords" } },
        { "dynamic indices", false, MESH_USAGE_STATIC, MESH_USAGE_DYNAMIC, { "SetMeshVertices", "SetMeshDrawRecords" } },
        { "selective, dynamic both", true, MESH_USAGE_DYNAMIC, MESH_USAGE_DYNAMIC, { "SetMeshVertices", "SetMeshIndices" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh device and manager for each case start the mesh ids at 1 again, which the
        // expected CreateMesh line relies on.
        Support::RecordingDevice device;
        ResourceManager manager;
        const RefPtr<Mesh> mesh = c.selective
            ? manager.GetMesh(&device, model, c.vertexUsage, c.indexUsage, nullptr, "")
            : manager.GetMeshFromModel(&device, model, c.vertexUsage, c.indexUsage, "", false);
        ASSERT_FALSE(device.myCalls.empty());
        // The second number follows the draw records: 1 here, 0 for the box without any in the
        // test above. It is passed at creation even in the selective case, where the records
        // themselves are not uploaded.
        EXPECT_EQ(device.myCalls[0], "CreateMesh 1 1 131088 24 1 " + std::to_string(c.vertexUsage) + " 36 "
                + std::to_string(c.indexUsage));
        std::vector<std::string> uploads;
        // Call 0 is the creation checked above. Cutting at the first space leaves the name, so
        // "SetMeshIndices 1 36" becomes "SetMeshIndices".
        for (size_t i = 1; i < device.myCalls.size(); ++i)
            uploads.push_back(device.myCalls[i].substr(0, device.myCalls[i].find(' ')));
        EXPECT_EQ(uploads, c.uploads);
    }
}

TEST_F(MeshTest, AModelWithoutSurfacesMakesAnEmptyMesh)
{
    Mesh mesh;
    // A model without surfaces counts as success, not failure: the mesh is simply left with
    // nothing to create on the device.
    EXPECT_TRUE(mesh.InitFromModel(&myManager, &myDevice, Model(), 0, 0, true));
    EXPECT_EQ(mesh.GetSurfaceCount(), 0u);
    EXPECT_TRUE(myDevice.myCalls.empty());
}

TEST_F(MeshTest, KeptTrianglesOfAClosedSphereAreAllJoined)
{
    // A closed surface of 32 triangles has 32 x 3 / 2 = 48 edges, and 18 - 48 + 32 = 2, as a
    // sphere must give. The 18 vertices are therefore shared, with no duplicates along a seam,
    // which matters because edges are matched by their corners and a duplicate would leave them
    // open.
    Model sphere;
    sphere.MakeSphere(2.0f, 1, 1);
    const RefPtr<Mesh> mesh = myManager.GetMeshFromModel(&myDevice, sphere, 0, 0, "", true);
    Mesh::TriangleData* const data = mesh->GetTriangleData(0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetVertexCount(), 18u);
    ASSERT_EQ(data->GetTriangleCount(), 32u);
    const MeshTriangleData::Triangle* const triangles = data->GetTriangles();
    for (uint32_t k = 0; k < 32; ++k) {
        for (int edge = 0; edge < 3; ++edge) {
            SCOPED_TRACE(testing::Message() << "triangle " << k << " edge " << edge);
            // Slot edge lies opposite corner edge: slot 0 runs from corner 1 to corner 2, slot 1
            // from 2 to 0 and slot 2 from 0 to 1.
            const int32_t l = triangles[k].myNeighbours[edge];
            // Both bounds must hold before l is used as an index into triangles below.
            ASSERT_GE(l, 0);
            ASSERT_LT(l, 32);
            // The neighbour holds the same edge the other way round, and points back across it.
            const uint32_t start = triangles[k].myCorners[(edge + 1) % 3];
            const uint32_t end = triangles[k].myCorners[(edge + 2) % 3];
            // The neighbour may hold the shared edge in any of its three slots, so all are tried
            // and one match is enough.
            bool pointsBack = false;
            for (int other = 0; other < 3; ++other)
                pointsBack |= triangles[l].myCorners[(other + 1) % 3] == end
                    && triangles[l].myCorners[(other + 2) % 3] == start && triangles[l].myNeighbours[other] == int32_t(k);
            EXPECT_TRUE(pointsBack);
        }
    }
}

TEST_F(MeshTest, KeepFlagsChooseTheSurfacesWithTriangleData)
{
    Model model(2);
    for (uint32_t i = 0; i < 2; ++i) {
        Model single;
        // The quad is built in a model of its own and its data set on each surface in turn. Both
        // surfaces end up alike, so a difference in triangle data can come from the keep flags
        // alone.
        single.MakeQuad(1, 1);
        const Model::Surface& quad = *single.GetSurface(0);
        Model::Surface& surface = *model.GetSurface(i);
        surface.Set(quad.GetVertexFormat(), quad.GetVertexCount());
        surface.AddFrame();
        surface.SetFrameVertices(0, quad.GetVertexCount(), quad.GetFrameData(0));
        surface.SetIndices(quad.GetIndexCount(), quad.GetIndexData());
    }
    // One byte for each surface, nonzero to keep its triangles. A null array, as in the second
    // mesh below, keeps none.
    const uint8_t keep[2] = { 0, 1 };
    const RefPtr<Mesh> some = myManager.GetMesh(&myDevice, model, 0, 0, keep, "");
    EXPECT_EQ(some->GetTriangleData(0), nullptr);
    ASSERT_NE(some->GetTriangleData(1), nullptr);
    EXPECT_EQ(some->GetTriangleData(1)->GetTriangleCount(), 2u);
    const RefPtr<Mesh> none = myManager.GetMesh(&myDevice, model, 0, 0, nullptr, "");
    EXPECT_EQ(none->GetTriangleData(1), nullptr);
}

TEST_F(MeshTest, SurfaceSettersForwardAndReleaseFreesEveryDeviceMesh)
{
    Model model(2);
    // Surfaces without vertices are enough here, since each still gets a device mesh to forward
    // to.
    model.GetSurface(0)->Set(VERTEX_NORMAL, 0);
    model.GetSurface(1)->Set(VERTEX_NORMAL, 0);
    NullHolder holder;
    {
        // The inner scope drops the last reference before the calls are compared, so the two
        // releases are recorded too. The holder is declared outside it and outlives the mesh that
        // points to it.
        const RefPtr<Mesh> mesh = myManager.GetMeshFromModel(&myDevice, model, MESH_USAGE_DYNAMIC,
            MESH_USAGE_DYNAMIC, "dynamic", false);
        myDevice.myCalls.clear();
        mesh->SetSurfaceIndexCount(1, 9);
        mesh->SetSurfaceVertexCount(0, 4);
        mesh->SetSurfaceCallback(1, &holder);
        EXPECT_EQ(mesh->GetSurfaceCallback(1), &holder);
        EXPECT_EQ(mesh->GetSurfaceCallback(0), nullptr);
    }
    // Device ids start at 1, so surface 0 is mesh 1 and surface 1 is mesh 2.
    const std::vector<std::string> expected = {
        "SetMeshIndexCount 2 9",
        "SetMeshVertexCount 1 4",
        "SetMeshCallback 2 1",
        "ReleaseMesh 1",
        "ReleaseMesh 2",
    };
    EXPECT_EQ(myDevice.myCalls, expected);
    // The name does not keep a mesh alive: once the last reference has gone, the lookup finds
    // nothing.
    EXPECT_FALSE(myManager.FindMesh("dynamic"));
}

} // namespace
