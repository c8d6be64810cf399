// The projected mesh: back faces dropped, triangles clipped to the projector and textured across it.
#include "Technology/Code/Vandrel/Mesh.h"

#include "Technology/Code/Base/Geometry/VertexFormat.h"
#include "Technology/Code/Vandrel/ResourceManager.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace Vandrel;

// Half a turn about y: the projector looks down -z with its x axis along -x.
const Quaternion LOOK_DOWN(0.0f, 0.0f, 1.0f, 0.0f);

struct Emitted {
    float x, y, z, nx, ny, nz, u, v;
};

class MeshProjectedTest : public ::testing::Test {
protected:
    // Projects onto model (at the origin, unrotated) from above (0, 0, 5) unless told otherwise.
    std::vector<Emitted> Project(const Model& model, const float size, const Vector& position = Vector(0, 0, 5),
        const Quaternion& orientation = LOOK_DOWN)
    {
        myMesh = myManager.CreateMesh(&myDevice, position, orientation, size, size, model, 0, Vector(), Quaternion());
        const auto& uploaded = myDevice.myMeshes.at(myMesh->GetSurfaceMesh(0).Id());
        std::vector<Emitted> vertices(uploaded.myFrames.at(0).size() / sizeof(Emitted));
        if (!vertices.empty())
            std::memcpy(vertices.data(), uploaded.myFrames[0].data(), uploaded.myFrames[0].size());
        return vertices;
    }

    Support::RecordingDevice myDevice;
    ResourceManager myManager;
    RefPtr<Mesh> myMesh;
};

// A square of side size in the plane z = 0, facing +z.
struct Quad : Model {
    explicit Quad(const float size) { MakeQuad(size, 1); }
};

// The z of (B - A) x (C - A) for each emitted triangle, summed as areas.
float Area(const std::vector<Emitted>& vertices)
{
    float area = 0.0f;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const Emitted& a = vertices[i];
        const Emitted& b = vertices[i + 1];
        const Emitted& c = vertices[i + 2];
        const float z = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Corners on a clip plane may leave slivers of no area; none turns round.
        EXPECT_GE(z, 0.0f) << "triangle " << i / 3 << " keeps its winding";
        area += z / 2.0f;
    }
    return area;
}

TEST_F(MeshProjectedTest, TrianglesAreClippedToTheRectangleAndTexturedAcrossIt)
{
    // A 4 x 4 quad under a 2 x 2 projector: the emitted part is the 2 x 2 square in the middle.
    const std::vector<Emitted> vertices = Project(Quad(4.0f), 2.0f);
    ASSERT_GE(vertices.size(), 6u);
    EXPECT_EQ(vertices.size() % 3, 0u);
    EXPECT_NEAR(Area(vertices), 4.0f, 1e-4f);
    for (const Emitted& vertex : vertices) {
        EXPECT_LE(std::fabs(vertex.x), 1.0f + 1e-5f);
        EXPECT_LE(std::fabs(vertex.y), 1.0f + 1e-5f);
        EXPECT_EQ(vertex.z, 0.0f);
        // Projector-local x is -x (its x axis is turned round), y is y.
        EXPECT_NEAR(vertex.u, (1.0f - vertex.x) / 2.0f, 1e-5f);
        EXPECT_NEAR(vertex.v, (vertex.y + 1.0f) / 2.0f, 1e-5f);
    }
    const uint32_t n = static_cast<uint32_t>(vertices.size());
    EXPECT_EQ(myDevice.myCalls.at(0), "CreateMesh 1 0 65552 " + std::to_string(n) + " 1 0 " + std::to_string(n) + " 0");
    std::vector<uint16_t> indices(n);
    for (uint32_t i = 0; i < n; ++i)
        indices[i] = static_cast<uint16_t>(i);
    EXPECT_EQ(myDevice.myMeshes.at(1).myIndices, indices);
    EXPECT_EQ(myMesh->GetSurfaceCount(), 1u);
    EXPECT_EQ(myMesh->GetTriangleData(0), nullptr);
}

TEST_F(MeshProjectedTest, ATriangleWhollyInsideIsEmittedWhole)
{
    const Quad quad(1.0f);
    const std::vector<Emitted> vertices = Project(quad, 10.0f);
    ASSERT_EQ(vertices.size(), 6u);
    const Model::Surface& surface = *quad.GetSurface(0);
    for (size_t triangle = 0; triangle < 2; ++triangle) {
        // The same corners in the same turning order, perhaps starting at another corner.
        const float* const first = surface.GetVertex(0, surface.GetIndexData()[triangle * 3]);
        size_t shift = 0;
        while (shift < 3 && !(vertices[triangle * 3 + shift].x == first[0] && vertices[triangle * 3 + shift].y == first[1]))
            ++shift;
        ASSERT_LT(shift, 3u);
        for (size_t corner = 0; corner < 3; ++corner) {
            const float* const source = surface.GetVertex(0, surface.GetIndexData()[triangle * 3 + corner]);
            const Emitted& emitted = vertices[triangle * 3 + (corner + shift) % 3];
            EXPECT_EQ(emitted.x, source[0]);
            EXPECT_EQ(emitted.y, source[1]);
            EXPECT_EQ(emitted.nx, source[3]);
            EXPECT_GE(emitted.u, 0.0f);
            EXPECT_LE(emitted.u, 1.0f);
            EXPECT_GE(emitted.v, 0.0f);
            EXPECT_LE(emitted.v, 1.0f);
        }
    }
}

TEST_F(MeshProjectedTest, NothingUnderTheProjectorGivesAnEmptySurface)
{
    // A triangle in the plane x = 0 facing +x: its normal is exactly perpendicular to the
    // projector's axis when the projector looks down.
    const float corners[] = { 0, -1, -1, 1, 0, 0, 0, 1, -1, 1, 0, 0, 0, 0, 1, 1, 0, 0 };
    const uint16_t indices[] = { 0, 1, 2 };
    Model edgeOn(1);
    Model::Surface& surface = *edgeOn.GetSurface(0);
    surface.Set(VERTEX_NORMAL, 3);
    surface.AddFrame();
    surface.SetFrameVertices(0, 3, corners);
    surface.SetIndices(3, indices);
    const Quad quad(4.0f);
    struct Case {
        const char* name;
        const Model& model;
        Vector position;
        Quaternion orientation;
    };
    const Case cases[] = {
        { "beside the model", quad, Vector(100, 0, 5), LOOK_DOWN },
        { "edge on", edgeOn, Vector(0, 0, 5), LOOK_DOWN },
        { "from behind", quad, Vector(0, 0, -5), Quaternion() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        myMesh.Reset();
        myDevice.myCalls.clear();
        EXPECT_TRUE(Project(c.model, 100.0f, c.position, c.orientation).empty());
        const std::string id = std::to_string(myMesh->GetSurfaceMesh(0).Id());
        const std::vector<std::string> expected = {
            "CreateMesh " + id + " 0 65552 0 1 0 0 0",
            "SetMeshVertices " + id + " 0 0",
            "SetMeshIndices " + id + " 0",
        };
        EXPECT_EQ(myDevice.myCalls, expected);
    }
}

TEST_F(MeshProjectedTest, OutputStopsBeforeTheSixteenBitIndicesRunOut)
{
    // One small triangle, listed 22,000 times: only whole triangles up to 65,536 vertices go out.
    const float corners[] = { 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1 };
    Model model(1);
    Model::Surface& surface = *model.GetSurface(0);
    surface.Set(VERTEX_NORMAL, 3);
    surface.AddFrame();
    surface.SetFrameVertices(0, 3, corners);
    std::vector<uint16_t> indices;
    for (int i = 0; i < 22000; ++i)
        indices.insert(indices.end(), { 0, 1, 2 });
    surface.SetIndices(static_cast<uint32_t>(indices.size()), indices.data());
    EXPECT_EQ(Project(model, 10.0f).size(), 65535u);
}

} // namespace
