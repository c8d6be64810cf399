// The software renderer's own choices on the recording software layer: its texture-operation
// and filter numbering, and dynamic meshes streamed through its vertex buffer and index array.
#include "Technology/Code/DisplayDevices/Software/SwRenderer.h"
#include <gtest/gtest.h>
#include <algorithm>
#include "Platform/DDraw7/RecordingDDraw7.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"
#include "Technology/Code/DisplayDevices/Software/SwMappings.h"

namespace {

using namespace Vandrel;
namespace DDraw7 = Platform::DDraw7;
namespace Win32 = Platform::Win32;

// One input number and what each of the four mappings must make of it. The same number is read as
// a texture operation and as a filter, two unrelated scales that merely share a row.
struct MappingCase {
    int32_t myValue;
    uint32_t myOperation;
    uint32_t myMagnification;
    uint32_t myMinification;
    uint32_t myMip;
};

TEST(SwMappingsTest, OperationsAndFiltersInTheSoftwareNumbering)
{
    // Modulate twice (4) is not available and disables the stage; the anisotropic filter (3)
    // is the layer's 5 when magnifying and 3 when minifying; mip filters 0 and 3 are none,
    // 2 linear and the others point.
    const MappingCase cases[] = {
        {0, DDraw7::TOP_DISABLE, DDraw7::TFG_POINT, DDraw7::TFN_POINT, DDraw7::TFP_NONE},
        {1, DDraw7::TOP_SELECTARG1, DDraw7::TFG_POINT, DDraw7::TFN_POINT, DDraw7::TFP_POINT},
        {2, DDraw7::TOP_SELECTARG2, DDraw7::TFG_LINEAR, DDraw7::TFN_LINEAR, DDraw7::TFP_LINEAR},
        {3, DDraw7::TOP_MODULATE, 5, 3, DDraw7::TFP_NONE},
        {4, DDraw7::TOP_DISABLE, DDraw7::TFG_LINEAR, DDraw7::TFN_LINEAR, DDraw7::TFP_POINT},
        {5, DDraw7::TOP_ADD, DDraw7::TFG_LINEAR, DDraw7::TFN_LINEAR, DDraw7::TFP_POINT},
        {6, DDraw7::TOP_SUBTRACT, DDraw7::TFG_LINEAR, DDraw7::TFN_LINEAR, DDraw7::TFP_POINT},
    };
    // The input value is added to each message because the loop would otherwise not tell which row
    // failed.
    for (const MappingCase& c : cases) {
        EXPECT_EQ(SwMappings::TextureOperation(c.myValue), c.myOperation) << c.myValue;
        EXPECT_EQ(SwMappings::MagnificationFilter(c.myValue), c.myMagnification) << c.myValue;
        EXPECT_EQ(SwMappings::MinificationFilter(c.myValue), c.myMinification) << c.myValue;
        EXPECT_EQ(SwMappings::MipFilter(c.myValue), c.myMip) << c.myValue;
    }
}

// Fills a four-vertex square and its six indices at every draw.
class SquareFiller : public MeshCallbackHolder {
public:
    // Writes four rows of eight floats, 128 bytes, whatever count it is given, so the mesh must
    // have been set to at least four vertices. The count is only recorded for the test to check.
    void OnDrawMesh(void* destination, uint32_t, const uint32_t vertexCount, uint32_t) override
    {
        myVertexCounts.push_back(vertexCount);
        const float vertices[4][8] = {{-1, 1, -5, 0, 0, 1, 0, 0}, {1, 1, -5, 0, 0, 1, 1, 0},
                                      {-1, -1, -5, 0, 0, 1, 0, 1}, {1, -1, -5, 0, 0, 1, 1, 1}};
        std::memcpy(destination, vertices, sizeof vertices);
    }
    // The two triangles share the edge from 1 to 2. Their indices count from the mesh's own first
    // vertex; its place in the shared buffer goes into the draw as the base vertex, so the same
    // six numbers serve all three draws.
    void OnDrawIndices(uint16_t* destination, const uint32_t indexCount, uint32_t) override
    {
        myIndexCounts.push_back(indexCount);
        const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
        std::copy(std::begin(indices), std::end(indices), destination);
    }

    // One entry is added for each callback, so the length of a list shows how often the mesh was
    // asked for and its values show with which counts.
    std::vector<uint32_t> myVertexCounts;
    std::vector<uint32_t> myIndexCounts;
};

// With a limit of 10 vertices, the first square takes 0 to 3 and the second 4 to 7. The third
// would need 12, so it goes back to vertex 0.
TEST(SwRendererTest, DynamicMeshesStreamThroughTheRenderersBufferAndWrapWhenItIsFull)
{
    // The recording scope and the window are made before the device and outlast it: the inner
    // block destroys the device before its window is destroyed.
    DDraw7::RecordingScope scope;
    const WindowHandle window = Win32::CreateWindow("test", Win32::WS_POPUP, 0, 0, 64, 64);
    {
        SwDevice device;
        ASSERT_TRUE(device.Initialise(DeviceSettings(), window));
        // Room for two squares: the third starts the buffer again, its contents discarded.
        device.SetVertexBatchLimit(10);
        SquareFiller filler;
        MeshDesc desc;
        desc.myFrameCount = 1;
        // Dynamic usage for both parts is what makes the renderer call the filler again at every
        // draw, which the recorded counts show.
        desc.myVertexUsage = desc.myIndexUsage = MESH_USAGE_DYNAMIC;
        desc.myCallbackHolder = &filler;
        MeshHandle mesh = device.CreateMesh(desc);
        // These counts are what the filler is handed at each draw, and they also size the room
        // taken in the vertex buffer. They must match the square it writes.
        device.SetMeshVertexCount(mesh, 4);
        device.SetMeshIndexCount(mesh, 6);
        MaterialHandle material = device.CreateMaterialFromDesc(MaterialDesc());
        DrawObjectHandle object = device.CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
        device.SetDrawObjectMesh(object, mesh);
        device.SetDrawObjectMaterial(object, material);
        device.BeginFrame();
        // Cleared after BeginFrame, so the locks and draws examined below come from the three
        // submissions and not from setting up.
        scope.Tables().myCalls.clear();
        device.SetQueueMode(QUEUE_MODE_IN_ORDER);
        for (int i = 0; i < 3; ++i)
            device.SubmitDrawObject(object, RenderInfo());
        device.RenderView(false, false);
        ASSERT_TRUE(device.EndFrame());
        // Three squares of two triangles each.
        EXPECT_EQ(device.GetTriangleCount(), 6);
        EXPECT_EQ(filler.myVertexCounts, (std::vector<uint32_t>{4, 4, 4}));
        EXPECT_EQ(filler.myIndexCounts, (std::vector<uint32_t>{6, 6, 6}));

        std::vector<std::string> locks = scope.Tables().CallsNamed("VertexBuffer.Lock");
        ASSERT_EQ(locks.size(), 3u);
        // The flags are the last word of a lock's record. Cutting at the last space leaves the
        // part that must be the same for all three locks, which proves that one buffer serves them
        // all.
        const std::string buffer = locks[0].substr(0, locks[0].rfind(' '));
        // 4128 is 4096 + 32. NOOVERWRITE promises that vertices already handed to earlier draws
        // are left alone, which holds because each square is appended behind the last.
        EXPECT_EQ(locks[0], buffer + " 4128"); // NOOVERWRITE | WRITEONLY
        EXPECT_EQ(locks[1], buffer + " 4128");
        // Starting again at vertex 0 would write over vertices already used, so this lock discards
        // the old contents instead of making that promise.
        EXPECT_EQ(locks[2], buffer + " 8192"); // DISCARDCONTENTS
        // The last word of what remains is the buffer's number, which the draw records repeat.
        // Taking it from the lock ties the draws to the buffer that was filled.
        const std::string id = buffer.substr(buffer.rfind(' ') + 1);
        // Triangle lists from base vertices 0, 4 and 0 again, four vertices and six indices each.
        EXPECT_EQ(scope.Tables().CallsNamed("DrawIndexedPrimitiveVB"),
                  (std::vector<std::string>{"DrawIndexedPrimitiveVB 4 " + id + " 0 4 6 0",
                                            "DrawIndexedPrimitiveVB 4 " + id + " 4 4 6 0",
                                            "DrawIndexedPrimitiveVB 4 " + id + " 0 4 6 0"}));
        device.ReleaseDrawObject(object);
        device.ReleaseMaterial(material);
        device.ReleaseMesh(mesh);
    }
    Win32::DestroyWindow(window);
}

} // namespace
