// Mesh visuals on the recording device: entries, shadow casters, the placement split from the
// element's matrix, and what each render submits.
#include "Technology/Code/Vandrel/MeshVisual.h"

#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/ResourceManager.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace Vandrel;

// An element whose world matrix is set directly.
class MatrixElement : public BaseElement {
public:
    Vector& GetPosition(Vector& out, uint32_t) override { return out = myPosition; }
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = myOrientation; }
    void GetMatrix(Matrix4& out, uint32_t time) override
    {
        // The time is kept so that a test can check that the render's own time reaches the
        // element.
        myAskedTime = time;
        out = myMatrix;
    }
    bool Query(uint32_t) override { return true; }

    Matrix4 myMatrix;
    // Independent of myMatrix: a test that sets the matrix alone leaves these at their defaults,
    // so a placement that matches the matrix cannot have come from here.
    Vector myPosition;
    Quaternion myOrientation;
    uint32_t myAskedTime = 0;
};

// The tolerance absorbs the rounding of a rotation built from a float angle, where an exact 0 or 1
// is not to be expected.
void ExpectNear(const Vector& actual, const Vector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class MeshVisualTest : public ::testing::Test {
protected:
    MeshVisualTest()
    {
        // Two surfaces, so that each entry can draw its own.
        Model model(2);
        // The surfaces have no vertices or indices. The tests look at which device mesh is
        // submitted, not at what it holds.
        myMesh = myManager.GetMeshFromModel(&myDevice, model, MESH_USAGE_STATIC, MESH_USAGE_STATIC, "", false);
        myMaterial = myManager.GetMaterial(&myDevice, MaterialDesc {}, "");
        // Held by a raw pointer and given up through Release, not delete. A test that releases it
        // early must set myVisual to null, or the destructor would release it a second time.
        myVisual = new Visual;
        myVisual->Init(&myDevice, &myElement);
        // Drops the calls made while setting up, so a test sees its own calls alone.
        myDevice.myCalls.clear();
    }
    ~MeshVisualTest() override
    {
        // This body runs before the members are destroyed, so the visual lets go while its device
        // and element still exist.
        if (myVisual)
            myVisual->Release();
    }

    Support::RecordingDevice myDevice;
    ResourceManager myManager;
    RefPtr<Mesh> myMesh;
    RefPtr<Material> myMaterial;
    MatrixElement myElement;
    Visual* myVisual = nullptr;
};

TEST_F(MeshVisualTest, ShadowCastersAreListedInTheOrderTheyWereAdded)
{
    EXPECT_EQ(myVisual->AddMesh(myMesh, 0, 0), 0);
    // The arguments after the mesh are the surface and whether it casts a shadow; the result is
    // the entry's index. Only entry 1 casts one, so shadow index 0 stands for entry 1 and leads to
    // surface 1.
    EXPECT_EQ(myVisual->AddMesh(myMesh, 1, 1), 1);
    EXPECT_EQ(myVisual->GetMeshCount(), 2);
    EXPECT_EQ(myVisual->GetShadowMeshCount(), 1);
    EXPECT_EQ(myVisual->GetShadowSurface(0), 1);
    RefPtr<Mesh> mesh;
    EXPECT_EQ(myVisual->GetShadowMesh(mesh, 0), myMesh);
    EXPECT_EQ(myDevice.myCalls, (std::vector<std::string> { "CreateDrawObject 1 0", "CreateDrawObject 2 0" }));
}

TEST_F(MeshVisualTest, EachEntryIsDrawnWithItsMaterialSurfaceAndParameters)
{
    // Surface 1 goes into entry 0, so mixing up the two indices would pick the wrong device mesh.
    myVisual->AddMesh(myMesh, 1, 0);
    myVisual->SetMaterial(0, myMaterial);
    myVisual->SetMeshParams(0, 3, 4, 0.5f);
    myVisual->SetDetail(0.25f);
    // Material and frame parameters were set before this point, yet their calls are expected after
    // it: the visual stores them and sends them during Render, ahead of the submission.
    myDevice.myCalls.clear();
    RenderInfo info;
    info.myTime = 900;
    info.myLightSet.myLightCount = 2;
    info.myFog.myEnabled = true;
    myVisual->Render(info);
    const std::string surfaceMesh = std::to_string(myMesh->GetSurfaceMesh(1).Id());
    const std::vector<std::string> expected = {
        "SetDrawObjectMaterial 1 " + std::to_string(myMaterial->GetHandle().Id()),
        "SetDrawObjectMesh 1 " + surfaceMesh,
        "SetMeshInstanceFrame 1 3 4 0.5",
        "SubmitDrawObject 1 900 2",
    };
    EXPECT_EQ(myDevice.myCalls, expected);
    EXPECT_EQ(myElement.myAskedTime, 900u);
    // The call text shows just the time and the light count, so the rest is read from the recorded
    // info. The detail comes from the visual, the fog from the caller.
    const RenderInfo& sent = myDevice.mySubmissions.at(0).myInfo;
    EXPECT_EQ(sent.myDetail, 0.25f);
    EXPECT_TRUE(sent.myFog.myEnabled);
    RefPtr<Material> material;
    EXPECT_EQ(myVisual->GetMaterial(material, 0), myMaterial);
}

TEST_F(MeshVisualTest, ElementRowLengthsScaleTheVisualsOwnScaleAndLeaveUnitAxes)
{
    myVisual->AddMesh(myMesh, 0, 0);
    myVisual->SetMaterial(0, myMaterial);
    myVisual->SetScale(Vector(1.0f, 2.0f, 0.5f));
    // A quarter turn about y (x goes to -z), rows scaled by 2, 3 and 4, at (5, 6, 7).
    Quaternion turn;
    turn.SetAxisAngle(Vector(0, 1, 0), std::numbers::pi_v<float> / 2);
    // The rotation is written first and its rows then multiplied, giving (0, 0, -2), (0, 3, 0) and
    // (4, 0, 0). Row 3 holds the position.
    myElement.myMatrix.SetRotation(turn);
    const float factors[3] = { 2.0f, 3.0f, 4.0f };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            myElement.myMatrix.m[row][column] *= factors[row];
    myElement.myMatrix.m[3][0] = 5;
    myElement.myMatrix.m[3][1] = 6;
    myElement.myMatrix.m[3][2] = 7;
    myVisual->Render(RenderInfo {});
    const DrawModifiers& placement = myDevice.mySubmissions.at(0).myInfo.myTransform;
    // The row lengths 2, 3 and 4 multiply the visual's scale: 2 x 1, 3 x 2 and 4 x 0.5. Dividing
    // the rows by the same lengths leaves the unit axes checked below.
    ExpectNear(placement.myScale, Vector(2.0f, 6.0f, 2.0f));
    ExpectNear(placement.myPosition, Vector(5, 6, 7));
    ExpectNear(placement.myAxisX, Vector(0, 0, -1));
    ExpectNear(placement.myAxisY, Vector(0, 1, 0));
    ExpectNear(placement.myAxisZ, Vector(1, 0, 0));
    // The pose is kept as the visual's own, for a render without an element.
    myVisual->SetElement(nullptr);
    myVisual->Render(RenderInfo {});
    const DrawModifiers& stored = myDevice.mySubmissions.at(1).myInfo.myTransform;
    ExpectNear(stored.myPosition, Vector(5, 6, 7));
    ExpectNear(stored.myAxisX, Vector(0, 0, -1));
    // The scale is back to the visual's own, without the element's factors. Had the product been
    // stored, it would grow with each render: x would go from 2 to 4 on the next one.
    ExpectNear(stored.myScale, Vector(1.0f, 2.0f, 0.5f));
}

TEST_F(MeshVisualTest, EntriesThatCannotBeDrawnAreSkipped)
{
    myVisual->Render(RenderInfo {});
    myVisual->AddMesh(myMesh, 0, 0);    // no material yet
    myVisual->AddMesh(myMesh, 2, 0);    // the mesh has surfaces 0 and 1
    myVisual->AddMesh(RefPtr<Mesh>(), 0, 0);
    // Entries 1 and 2 get a material so that the bad surface and the null mesh are the sole
    // reasons to skip them. Entry 0 is left without one.
    for (int32_t entry = 1; entry < 3; ++entry)
        myVisual->SetMaterial(entry, myMaterial);
    myVisual->Render(RenderInfo {});
    // Submissions alone are checked, because adding the entries records calls of its own.
    EXPECT_TRUE(myDevice.CallsNamed("SubmitDrawObject").empty());
}

TEST_F(MeshVisualTest, PaletteAtOnceAndReleaseGivesBackTheDrawObjects)
{
    myVisual->AddMesh(myMesh, 0, 0);
    myVisual->AddMesh(myMesh, 1, 0);
    const ColourEntry entries[PALETTE_SIZE] = {};
    const RefPtr<Palette> palette = myManager.CreatePalette(&myDevice, PaletteDesc { entries });
    myVisual->SetMeshPalette(1, palette);
    // No render is needed first: unlike the material, the palette is passed on as soon as it is
    // set. Entry 1 has draw object 2, as the ids start at 1.
    EXPECT_EQ(myDevice.myDrawObjects.at(2).myPalette, palette->GetHandle());
    // Attaches the visual from the element's side too, so that there is a link for the release to
    // undo.
    myElement.SetComponentType(COMPONENT_VISUAL);
    myElement.SetComponent(myVisual);
    myVisual->Release();
    // Keeps the fixture's destructor from releasing the visual again.
    myVisual = nullptr;
    EXPECT_TRUE(myDevice.myDrawObjects.empty());
    // Releasing the visual detached it from its element.
    EXPECT_EQ(myElement.GetComponent(), nullptr);
    EXPECT_EQ(myElement.GetComponentType(), COMPONENT_NONE);
}

} // namespace
