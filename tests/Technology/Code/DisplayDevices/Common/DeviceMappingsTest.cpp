// The engine's settings in the platforms' shared numbering and the hardware's filter numbers, and the renderer's matrices.
#include "Technology/Code/DisplayDevices/Common/DeviceMappings.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include "Platform/D3D8/D3D8Types.h"
#include "Technology/Code/DisplayDevices/Hardware/HwMappings.h"
#include "Technology/Code/DisplayDevices/Common/DeviceTransforms.h"

namespace {

using namespace Vandrel;
namespace D3D8 = Platform::D3D8;

// Checks number mappings and matrices against values worked out by hand. The mappings run from a
// table in which the position in an expected list is the engine value, followed by single checks
// for negative values and for values carrying extra flag bits. The matrix tests build a placement
// or a camera, call DeviceTransforms and compare elements. The matrices are for row vectors, so
// translation sits in the last row.
struct MappingCase {
    const char* myName;
    std::function<uint32_t(int32_t)> myMap;
    std::vector<uint32_t> myExpected; // for engine values 0, 1, 2, ...
    uint32_t myOther;                 // for values past the list
};

TEST(HwMappingsTest, EveryEngineValueHasItsPlatformValue)
{
    using namespace DeviceMappings;
    using namespace HwMappings;
    // The order inside each list matters, because an entry's index is the engine value passed to
    // the mapping. Adding or moving an entry shifts what the later ones are compared with.
    const MappingCase cases[] = {
        {"blend", BlendFactor,
         {D3D8::BLEND_ZERO, D3D8::BLEND_ONE, D3D8::BLEND_SRCCOLOR, D3D8::BLEND_INVSRCCOLOR, D3D8::BLEND_SRCALPHA,
          D3D8::BLEND_INVSRCALPHA, D3D8::BLEND_DESTCOLOR, D3D8::BLEND_INVDESTCOLOR, D3D8::BLEND_DESTALPHA,
          D3D8::BLEND_INVDESTALPHA},
         D3D8::BLEND_ONE},
        {"alpha", AlphaCompare,
         {D3D8::CMP_NEVER, D3D8::CMP_LESS, D3D8::CMP_EQUAL, D3D8::CMP_LESSEQUAL, D3D8::CMP_GREATER, D3D8::CMP_NOTEQUAL,
          D3D8::CMP_GREATEREQUAL},
         D3D8::CMP_ALWAYS},
        {"depth", DepthCompare,
         {D3D8::CMP_NEVER, D3D8::CMP_LESS, D3D8::CMP_EQUAL, D3D8::CMP_LESSEQUAL, D3D8::CMP_GREATER, D3D8::CMP_NOTEQUAL,
          D3D8::CMP_GREATEREQUAL, D3D8::CMP_ALWAYS},
         D3D8::CMP_LESSEQUAL},
        {"stencil", StencilOperation,
         {D3D8::STENCILOP_KEEP, D3D8::STENCILOP_ZERO, D3D8::STENCILOP_REPLACE, D3D8::STENCILOP_INCRSAT,
          D3D8::STENCILOP_DECRSAT, D3D8::STENCILOP_INVERT, D3D8::STENCILOP_INCR, D3D8::STENCILOP_DECR},
         D3D8::STENCILOP_KEEP},
        {"fill", Fill, {D3D8::FILL_POINT, D3D8::FILL_WIREFRAME, D3D8::FILL_SOLID}, D3D8::FILL_SOLID},
        {"shade", Shade, {D3D8::SHADE_FLAT, D3D8::SHADE_GOURAUD}, D3D8::SHADE_GOURAUD},
        {"cull", Cull, {D3D8::CULL_NONE, D3D8::CULL_CCW, D3D8::CULL_CW}, D3D8::CULL_CW},
        {"operation", TextureOperation,
         {D3D8::TOP_DISABLE, D3D8::TOP_SELECTARG1, D3D8::TOP_SELECTARG2, D3D8::TOP_MODULATE, D3D8::TOP_MODULATE2X,
          D3D8::TOP_ADD, D3D8::TOP_SUBTRACT},
         D3D8::TOP_DISABLE},
        {"first", FirstArgument, {D3D8::TA_CURRENT, D3D8::TA_DIFFUSE, D3D8::TA_TEXTURE, D3D8::TA_TFACTOR, D3D8::TA_SPECULAR},
         D3D8::TA_TEXTURE},
        {"second", SecondArgument,
         {D3D8::TA_CURRENT, D3D8::TA_DIFFUSE, D3D8::TA_TEXTURE, D3D8::TA_TFACTOR, D3D8::TA_SPECULAR}, D3D8::TA_CURRENT},
        {"filter", Filter, {D3D8::TEXF_POINT, D3D8::TEXF_POINT, D3D8::TEXF_LINEAR, D3D8::TEXF_ANISOTROPIC}, D3D8::TEXF_LINEAR},
        {"mip", MipFilter, {D3D8::TEXF_NONE, D3D8::TEXF_POINT, D3D8::TEXF_LINEAR, D3D8::TEXF_NONE}, D3D8::TEXF_POINT},
        {"address", Address, {D3D8::TADDRESS_WRAP, D3D8::TADDRESS_MIRROR, D3D8::TADDRESS_CLAMP}, D3D8::TADDRESS_WRAP},
        {"transform", TransformFlags,
         {D3D8::TTFF_DISABLE, D3D8::TTFF_COUNT1, D3D8::TTFF_COUNT2, D3D8::TTFF_COUNT3, D3D8::TTFF_COUNT4},
         D3D8::TTFF_DISABLE},
    };
    // Each mapping is checked in two steps: the listed values first, then one value past the list
    // for the fallback.
    for (const MappingCase& c : cases) {
        for (size_t value = 0; value < c.myExpected.size(); ++value)
            EXPECT_EQ(c.myMap(static_cast<int32_t>(value)), c.myExpected[value]) << c.myName << " " << value;
        // The cull list has 3 entries, so 43 is tried and must give CULL_CW. An offset of 40 also
        // keeps the value below the flag bits tested further down, 256 and 0x10000, so only the
        // fallback is seen.
        EXPECT_EQ(c.myMap(static_cast<int32_t>(c.myExpected.size()) + 40), c.myOther) << c.myName;
    }
    // Negative values take the same fallback as values past the end of the list.
    EXPECT_EQ(BlendFactor(-1), D3D8::BLEND_ONE);
    EXPECT_EQ(DepthCompare(-1), D3D8::CMP_LESSEQUAL);
    EXPECT_EQ(TextureOperation(-1), D3D8::TOP_DISABLE);
    // 256 is a flag beside the coordinate count. With a count of 0 the count part is TTFF_DISABLE,
    // which is zero, so only TTFF_PROJECTED remains.
    EXPECT_EQ(TransformFlags(256), D3D8::TTFF_PROJECTED);
    // The low bits pick the argument and the high bits add modifiers: 0x10000 replicates alpha and
    // 0x20000 complements. So 0x10002 is entry 2, the texture, with alpha replicated, and 0x30003
    // is entry 3 with both.
    EXPECT_EQ(FirstArgument(0x10002), D3D8::TA_TEXTURE | D3D8::TA_ALPHAREPLICATE);
    EXPECT_EQ(SecondArgument(0x20001), D3D8::TA_DIFFUSE | D3D8::TA_COMPLEMENT);
    EXPECT_EQ(FirstArgument(0x30003), D3D8::TA_TFACTOR | D3D8::TA_ALPHAREPLICATE | D3D8::TA_COMPLEMENT);
    // The second argument is the coordinate set and stays in the low bits, while the first chooses
    // a generated source to combine with it. Values 1 and 4 both select the camera-space normal, 3
    // and 5 the reflection vector. With 0 or 6 nothing is generated and the set passes through
    // alone.
    EXPECT_EQ(CoordinateIndex(0, 1), 1u);
    EXPECT_EQ(CoordinateIndex(1, 0), D3D8::TSS_TCI_CAMERASPACENORMAL);
    EXPECT_EQ(CoordinateIndex(4, 2), D3D8::TSS_TCI_CAMERASPACENORMAL | 2);
    EXPECT_EQ(CoordinateIndex(2, 0), D3D8::TSS_TCI_CAMERASPACEPOSITION);
    EXPECT_EQ(CoordinateIndex(3, 0), D3D8::TSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    EXPECT_EQ(CoordinateIndex(5, 1), D3D8::TSS_TCI_CAMERASPACEREFLECTIONVECTOR | 1);
    EXPECT_EQ(CoordinateIndex(6, 1), 1u);
}

// The first three rows are the axes times their scale and the last is the position, with the z
// column negated throughout. Axis x (0, 0, 1) with scale 2 becomes (0, 0, -2), and position z 3
// becomes -3. The scale goes by axis, not by world direction: axis z (-1, 0, 0) with scale 4 gives
// (-4, 0, 0).
TEST(DeviceTransformsTest, TheWorldMatrixScalesTheAxesAndTurnsZAround)
{
    DrawModifiers placement;
    placement.myPosition = Vector(1, 2, 3);
    placement.myAxisX = Vector(0, 0, 1);
    placement.myAxisY = Vector(0, 1, 0);
    placement.myAxisZ = Vector(-1, 0, 0);
    placement.myScale = Vector(2, 3, 4);
    const Matrix4 world = DeviceTransforms::World(placement);
    const float expected[4][4] = {{0, 0, -2, 0}, {0, 3, 0, 0}, {-4, 0, 0, 0}, {1, 2, -3, 1}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(world.m[row][column], expected[row][column]) << row << ", " << column;
}

// Depths are positive distances in front of the camera here, and both projections must map them to
// the range 0 to 1.
TEST(DeviceTransformsTest, PerspectiveAndOrthographicProjectionsMapNearToZeroAndFarToOne)
{
    Camera camera;
    camera.myFovX = 1.5f;
    camera.myFovY = 1.0f;
    camera.myNearDistance = 2.0f;
    camera.myFarDistance = 50.0f;
    const Matrix4 perspective = DeviceTransforms::Perspective(camera, 1.0f);
    // Projects a point on the view axis: the numerator is the resulting z and the denominator the
    // resulting w, which comes from z through m[2][3].
    const auto depth = [&](float z) { return (z * perspective.m[2][2] + perspective.m[3][2]) / (z * perspective.m[2][3]); };
    EXPECT_NEAR(depth(2.0f), 0.0f, 1e-6);
    EXPECT_NEAR(depth(50.0f), 1.0f, 1e-6);
    // The field of view is a full angle in radians, so the tangent takes half of it: 1.5 becomes
    // 0.75.
    EXPECT_FLOAT_EQ(perspective.m[0][0], 1.0f / std::tan(0.75f));
    EXPECT_FLOAT_EQ(perspective.m[1][1], 1.0f / std::tan(0.5f));
    EXPECT_FLOAT_EQ(perspective.m[3][3], 0.0f);
    // A near scale moves near out.
    const Matrix4 biased = DeviceTransforms::Perspective(camera, 1.5f);
    // The scale of 1.5 moves the near distance from 2 to 3, so depth 3 now maps to 0. The division
    // by 3 relies on w being equal to z.
    EXPECT_NEAR((3.0f * biased.m[2][2] + biased.m[3][2]) / 3.0f, 0.0f, 1e-6);

    // The block holds width 8, height 4, near 1 and far 9. The scales are 2 / 8 = 0.25 and 2 / 4 =
    // 0.5. As w stays 1, depth is linear and is checked without a division.
    const Matrix4 orthographic = DeviceTransforms::Orthographic(OrthographicBlock{true, 8, 4, 1, 9}, 1.0f);
    EXPECT_FLOAT_EQ(1.0f * orthographic.m[2][2] + orthographic.m[3][2], 0.0f);
    EXPECT_FLOAT_EQ(9.0f * orthographic.m[2][2] + orthographic.m[3][2], 1.0f);
    EXPECT_FLOAT_EQ(orthographic.m[0][0], 0.25f);
    EXPECT_FLOAT_EQ(orthographic.m[1][1], 0.5f);
    EXPECT_FLOAT_EQ(orthographic.m[3][3], 1.0f);
}

TEST(DeviceTransformsTest, BillboardsTurnTheirAxesTowardsTheCamera)
{
    Camera camera;
    camera.myPosition = Vector(0, 0, 10);
    DrawModifiers placement;
    MaterialParams billboard;
    billboard.myEnabled = true;
    // Free: the forward axis points at the camera, right is up x (to the camera).
    const DrawModifiers free = DeviceTransforms::FaceCamera(placement, camera, billboard);
    EXPECT_NEAR(free.myAxisZ.z, 1.0f, 1e-3);
    EXPECT_NEAR(free.myAxisX.x, 1.0f, 1e-3);
    EXPECT_NEAR(free.myAxisY.y, 1.0f, 1e-3);
    // Locked about y with the camera off to +x: up stays y and forward turns to +x.
    camera.myPosition = Vector(10, 5, 0);
    // Locking lets the billboard turn only about its own y axis, so the camera's height of 5 must
    // not tilt it.
    billboard.myAxisLocked = true;
    const DrawModifiers locked = DeviceTransforms::FaceCamera(placement, camera, billboard);
    EXPECT_NEAR(locked.myAxisY.y, 1.0f, 1e-3);
    EXPECT_NEAR(locked.myAxisZ.x, 1.0f, 1e-3);
    EXPECT_NEAR(locked.myAxisZ.y, 0.0f, 1e-3);
    // Right is up cross forward: (0, 1, 0) x (1, 0, 0) = (0, 0, -1). The free case follows the
    // same rule, with y x z = x.
    EXPECT_NEAR(locked.myAxisX.z, -1.0f, 1e-3);
}

// The rows are right, up and forward in that order. The last row and column are those of the
// identity, so the matrix turns directions without moving them.
TEST(DeviceTransformsTest, TheCameraRotationHasTheAxesAsRows)
{
    Camera camera;
    camera.myRight = Vector(0, 0, 1);
    camera.myUp = Vector(0, 1, 0);
    camera.myForward = Vector(1, 0, 0);
    const Matrix4 rotation = DeviceTransforms::CameraRotation(camera);
    const float expected[4][4] = {{0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(rotation.m[row][column], expected[row][column]) << row << ", " << column;
    // For a point with w = 1, y becomes -0.5y + 0.5: 1 goes to 0 and -1 to 1. This turns the range
    // -1 to 1 into 0 to 1 and flips it.
    const Matrix4 bias = DeviceTransforms::EnvironmentBias();
    EXPECT_FLOAT_EQ(bias.m[1][1], -0.5f);
    EXPECT_FLOAT_EQ(bias.m[3][1], 0.5f);
    EXPECT_FLOAT_EQ(bias.m[3][3], 1.0f);
}

} // namespace
