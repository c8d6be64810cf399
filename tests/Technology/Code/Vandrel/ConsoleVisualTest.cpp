// Console visuals on the recording device: the background quad, the character cells and where
// both parts are placed.
#include "Technology/Code/Vandrel/ConsoleVisual.h"

#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/ResourceManager.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Vandrel;

// The fixture builds a console on a recording device; a test sets it up through its setters,
// renders and reads what the device recorded: submissions for order and placement, stored meshes
// for vertices and indices, call strings for creation and upload. Mesh 1 is the background and
// mesh 2 the text. Each render through the fixture drops the earlier calls and submissions but
// keeps the meshes, so a test sees one frame's traffic against geometry that lasts.
class PosedElement : public BaseElement {
public:
    Vector& GetPosition(Vector& out, uint32_t) override { return out = myPosition; }
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = myOrientation; }
    bool Query(uint32_t) override { return true; }

    Vector myPosition;
    Quaternion myOrientation;
};

// Position, normal and texture pair of one vertex, as the device received it.
struct CellVertex {
    // Eight packed floats, 32 bytes. The device's raw bytes are copied straight over this struct,
    // so the order and number of fields must match the mesh format 65552 (0x10010).
    float x, y, z, nx, ny, nz, u, v;
};

void ExpectNear(const Vector& actual, const Vector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class ConsoleVisualTest : public ::testing::Test {
protected:
    ConsoleVisualTest()
    {
        myConsole = new ConsoleVisual;
        // Init comes before the material is fetched, so the background's mesh is the first call
        // the device records.
        myConsole->Init(&myDevice, &myElement);
        myMaterial = myManager.GetMaterial(&myDevice, MaterialDesc {}, "");
        myConsole->SetBackgroundMaterial(myMaterial);
        myConsole->SetTextMaterial(myMaterial);
    }
    // Runs before the members are destroyed, so the device and the element are still alive during
    // Release. The pointer is not checked: a test that releases the console itself must put
    // another in its place.
    ~ConsoleVisualTest() override { myConsole->Release(); }

    void Render()
    {
        myDevice.myCalls.clear();
        myDevice.mySubmissions.clear();
        myConsole->Render(RenderInfo {});
    }
    // The vertices of device mesh id, frame 0.
    std::vector<CellVertex> Vertices(const uint32_t mesh) const
    {
        // A mesh or frame the device does not hold throws here and fails the test, instead of
        // giving an empty list.
        const std::vector<uint8_t>& bytes = myDevice.myMeshes.at(mesh).myFrames.at(0);
        std::vector<CellVertex> vertices(bytes.size() / sizeof(CellVertex));
        std::memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(CellVertex));
        return vertices;
    }

    Support::RecordingDevice myDevice;
    ResourceManager myManager;
    RefPtr<Material> myMaterial;
    PosedElement myElement;
    ConsoleVisual* myConsole = nullptr;
};

TEST_F(ConsoleVisualTest, InitMakesTheBackgroundQuadAndTheFirstRenderSizesIt)
{
    // Read as mesh 1 in format 65552 with 4 vertices and 6 indices. This call is looked at before
    // the first render, which clears the record.
    EXPECT_EQ(myDevice.myCalls.at(0), "CreateMesh 1 0 65552 4 1 0 6 0");
    // The corners run top left, top right, bottom left, bottom right, and the two triangles share
    // the diagonal from 0 to 3.
    EXPECT_EQ(myDevice.myMeshes.at(1).myIndices, (std::vector<uint16_t> { 0, 3, 1, 0, 2, 3 }));
    // The sizes are half extents: 2 and 1.5 give a quad from -2 to 2 across and from 1.5 down to
    // -1.5.
    myConsole->SetBackgroundSize(2.0f, 1.5f);
    Render();
    const std::vector<CellVertex> quad = Vertices(1);
    ASSERT_EQ(quad.size(), 4u);
    const float expected[4][4] = { { -2, 1.5f, 0, 0 }, { 2, 1.5f, 1, 0 }, { -2, -1.5f, 0, 1 }, { 2, -1.5f, 1, 1 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad[i].x, expected[i][0]);
        EXPECT_EQ(quad[i].y, expected[i][1]);
        EXPECT_EQ(quad[i].z, 0.0f);
        EXPECT_EQ(quad[i].nz, 1.0f);
        EXPECT_EQ(quad[i].u, expected[i][2]);
        EXPECT_EQ(quad[i].v, expected[i][3]);
    }
    // The background first, then the text; the quad is not uploaded again until resized.
    Render();
    EXPECT_TRUE(myDevice.CallsNamed("SetMeshVertices 1").empty());
    EXPECT_EQ(myDevice.CallsNamed("SubmitDrawObject").size(), 2u);
    EXPECT_EQ(myDevice.mySubmissions.at(0).myObject.Id(), 1u);
}

TEST_F(ConsoleVisualTest, CellsFillEachRowFromTheLeftEdgeDownward)
{
    // Half size (1, 0.5) over 2 rows of 10: cells 0.2 wide and 0.5 high.
    myConsole->SetTextSize(1.0f, 0.5f);
    myConsole->SetTextGrid(2, 10);
    myConsole->SetLine(0, "AB");
    myConsole->SetLine(1, "C");
    // Row 2 lies outside a grid of two rows, so it adds no cells and "AB" and "C" alone make the
    // 12 vertices below.
    myConsole->SetLine(2, "ignored");
    Render();
    // The text's mesh: 20 cells of 4 vertices and 6 indices.
    EXPECT_EQ(myDevice.CallsNamed("CreateMesh").at(0), "CreateMesh 2 0 65552 80 1 0 120 0");
    // The mesh is made for the whole grid, 2 * 10 cells or 80 vertices, but only the cells that
    // hold a character are uploaded: 3 * 4 = 12.
    const std::vector<CellVertex> cells = Vertices(2);
    ASSERT_EQ(cells.size(), 12u);
    struct Corner {
        float x, y, u, v;
    };
    // 'A' (65) is column 1, row 4 of the glyph grid; 'C' (67) column 3.
    const Corner expected[12] = {
        { -1.0f, 0.5f, 1 / 16.0f, 4 / 16.0f }, { -0.8f, 0.5f, 2 / 16.0f, 4 / 16.0f },
        { -1.0f, 0.0f, 1 / 16.0f, 5 / 16.0f }, { -0.8f, 0.0f, 2 / 16.0f, 5 / 16.0f },
        { -0.8f, 0.5f, 2 / 16.0f, 4 / 16.0f }, { -0.6f, 0.5f, 3 / 16.0f, 4 / 16.0f },
        { -0.8f, 0.0f, 2 / 16.0f, 5 / 16.0f }, { -0.6f, 0.0f, 3 / 16.0f, 5 / 16.0f },
        { -1.0f, 0.0f, 3 / 16.0f, 4 / 16.0f }, { -0.8f, 0.0f, 4 / 16.0f, 4 / 16.0f },
        { -1.0f, -0.5f, 3 / 16.0f, 5 / 16.0f }, { -0.8f, -0.5f, 4 / 16.0f, 5 / 16.0f },
    };
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(cells[i].x, expected[i].x, 1e-6f);
        EXPECT_NEAR(cells[i].y, expected[i].y, 1e-6f);
        EXPECT_EQ(cells[i].u, expected[i].u);
        EXPECT_EQ(cells[i].v, expected[i].v);
    }
    // Each cell repeats the background's index pattern, moved on by 4 for every cell before it.
    EXPECT_EQ(myDevice.myMeshes.at(2).myIndices,
        (std::vector<uint16_t> { 0, 3, 1, 0, 2, 3, 4, 7, 5, 4, 6, 7, 8, 11, 9, 8, 10, 11 }));
}

TEST_F(ConsoleVisualTest, LongLinesAreCutAtTheColumnsAndEmptyLinesKeepTheirRow)
{
    myConsole->SetTextSize(1.0f, 0.5f);
    // Three columns cut "ABCDE" to "ABC": 3 cells, so 12 vertices and 18 indices. The empty row 0
    // adds no vertices but still takes its 0.5 of height, so row 1 starts at y = 0.5 - 0.5 = 0.
    myConsole->SetTextGrid(2, 3);
    myConsole->SetLine(0, "");
    myConsole->SetLine(1, "ABCDE");
    Render();
    const std::vector<CellVertex> cells = Vertices(2);
    ASSERT_EQ(cells.size(), 12u);
    EXPECT_EQ(cells[0].y, 0.0f);
    EXPECT_EQ(cells[2].y, -0.5f);
    EXPECT_EQ(myDevice.CallsNamed("SetMeshIndices 2"), std::vector<std::string> { "SetMeshIndices 2 18" });
    // A changed line is uploaded again into the same mesh.
    myConsole->SetLine(1, "A");
    // The line shrinks to one cell, so 4 vertices go up; the grid is unchanged and the mesh made
    // for it is kept.
    Render();
    EXPECT_EQ(myDevice.CallsNamed("SetMeshVertices 2"), std::vector<std::string> { "SetMeshVertices 2 4 0" });
    EXPECT_TRUE(myDevice.CallsNamed("CreateMesh").empty());
}

TEST_F(ConsoleVisualTest, MeasureTextIsHalfTheWidthTheTextTakes)
{
    myConsole->SetTextSize(1.0f, 0.5f);
    myConsole->SetTextGrid(1, 10);
    // A column is 2 * 1.0 / 10 = 0.2 wide, so four characters take 0.8 and the result is 0.4. With
    // no columns the answer must be 0, not a division by zero.
    EXPECT_NEAR(myConsole->MeasureText("abcd"), 0.4f, 1e-6f);
    myConsole->SetTextGrid(1, 0);
    EXPECT_EQ(myConsole->MeasureText("abcd"), 0.0f);
}

TEST_F(ConsoleVisualTest, BothPartsFollowTheElementUnlessTold)
{
    // Following is on without being asked for, so these placements must give way to the element's
    // pose for both parts.
    myConsole->SetBackgroundPosition(1, 2, 3);
    myConsole->SetTextPosition(4, 5, 6);
    myConsole->SetTextOrientation(0.0f, 0.0f, 1.0f, 0.0f); // half a turn about y
    myElement.myPosition.Set(7, 8, 9);
    Render();
    ASSERT_EQ(myDevice.mySubmissions.size(), 2u);
    for (const auto& submission : myDevice.mySubmissions) {
        ExpectNear(submission.myInfo.myTransform.myPosition, Vector(7, 8, 9));
        ExpectNear(submission.myInfo.myTransform.myAxisX, Vector(1, 0, 0));
    }
    myElement.myPosition.Set(0, 0, 0);
    myConsole->SetFollowElement(false);
    // Set again once following is off, so the checks do not depend on whether the earlier values
    // survive a render that follows the element.
    myConsole->SetBackgroundPosition(1, 2, 3);
    myConsole->SetTextPosition(4, 5, 6);
    myConsole->SetTextOrientation(0.0f, 0.0f, 1.0f, 0.0f);
    Render();
    ASSERT_EQ(myDevice.mySubmissions.size(), 2u);
    ExpectNear(myDevice.mySubmissions[0].myInfo.myTransform.myPosition, Vector(1, 2, 3));
    ExpectNear(myDevice.mySubmissions[1].myInfo.myTransform.myPosition, Vector(4, 5, 6));
    // Half a turn about y reverses the x and z axes; an unturned part would give (1, 0, 0) and (0,
    // 0, 1).
    ExpectNear(myDevice.mySubmissions[1].myInfo.myTransform.myAxisX, Vector(-1, 0, 0));
    ExpectNear(myDevice.mySubmissions[1].myInfo.myTransform.myAxisZ, Vector(0, 0, -1));
}

TEST_F(ConsoleVisualTest, HiddenPartsAndPartsWithoutAMaterialAreNotDrawn)
{
    myConsole->SetBackgroundVisible(false);
    Render();
    // No line has been set, yet the text part still makes one submission.
    EXPECT_EQ(myDevice.mySubmissions.size(), 1u);
    myConsole->SetTextVisible(false);
    Render();
    EXPECT_TRUE(myDevice.mySubmissions.empty());
    // The background is shown again while the text stays hidden, so the lack of a material is the
    // one thing that can keep the frame empty.
    myConsole->SetBackgroundVisible(true);
    myConsole->SetBackgroundMaterial(RefPtr<Material>());
    Render();
    EXPECT_TRUE(myDevice.mySubmissions.empty());
}

TEST_F(ConsoleVisualTest, ReleaseGivesBackBothPartsAndInitNeedsADevice)
{
    Render();
    myConsole->Release();
    // Cleared because the console is gone after Release; the fixture's pointer stays null until
    // the end of the test.
    myConsole = nullptr;
    EXPECT_TRUE(myDevice.myMeshes.empty());
    EXPECT_TRUE(myDevice.myDrawObjects.empty());
    ConsoleVisual* const bare = new ConsoleVisual;
    EXPECT_FALSE(bare->Init(nullptr, &myElement));
    // Init failed, so this console holds nothing from the device and is deleted directly instead
    // of through Release.
    delete bare;
    // The fixture's destructor releases whatever the pointer holds, so it needs a live console
    // again.
    myConsole = new ConsoleVisual;
    myConsole->Init(&myDevice, &myElement);
}

} // namespace
