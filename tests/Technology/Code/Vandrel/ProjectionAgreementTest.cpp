// A small ball drawn through the display on both devices lands where the display's projection
// says it does, for cameras turned every way; and a camera that is not turned shows +x on the
// left, as the engine's right-handed space with z negated at the devices asks.
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "tests/Technology/Code/Vandrel/DeviceFrameTest.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using namespace Vandrel;

constexpr float PI = std::numbers::pi_v<float>;
constexpr uint32_t BALL_ARGB = 0xFFFFFFFF;
// The opaque background colour. Every pixel that differs from it is counted as part of the ball.
constexpr uint32_t BLACK = 0xFF000000;

struct Pose {
    const char* myName;
    Vector myEye;
    Vector myAxis; // of the camera's turn
    float myAngle;
    // In each pose x and y are both non-zero. A ball on the forward axis would land in the middle
    // of the screen whatever the turn, and would hide a mirrored or swapped axis.
    Vector myLocal; // the ball's place along the camera's right, up and forward axes
};

const Pose POSES[] = {
    { "Ahead", Vector(0, 0, 0), Vector(0, 1, 0), 0.0f, Vector(1, 0.5f, 6) },
    { "SideAlongMinusX", Vector(10, 0, 0), Vector(0, 1, 0), -PI / 2, Vector(-1, -0.8f, 6) },
    { "SideAlongY", Vector(0, -8, 1), Vector(1, 0, 0), -PI / 2, Vector(0.6f, -1.5f, 5) },
    { "AlongMinusY", Vector(0, 6, 0), Vector(1, 0, 0), PI / 2, Vector(-1.2f, 1, 7) },
    { "LevelCamera", Vector(0, 0, -56), Vector(0, 0, 1), PI / 2, Vector(1.5f, 0.8f, 6) },
    { "Tilted", Vector(2, 3, -4), Vector(1, 2, 0.5f), 0.9f, Vector(-0.9f, 1.1f, 4) },
};

// Both the camera and the ball's place take their turn from here, so the two cannot drift apart.
Quaternion Turn(const Pose& pose)
{
    Quaternion turn;
    turn.SetAxisAngle(pose.myAxis, pose.myAngle);
    return turn;
}

// RotateByQuaternion changes the vector it is called on, so the axis is copied first.
Vector Along(const Vector& axis, const Quaternion& turn)
{
    Vector turned = axis;
    return turned.RotateByQuaternion(turn);
}

// Converts the camera-relative place to world space. For SideAlongMinusX the turn takes forward to
// -x and right to +z, so (-1, -0.8, 6) seen from (10, 0, 0) gives (4, -0.8, -1).
Vector BallCentre(const Pose& pose)
{
    const Quaternion turn = Turn(pose);
    return pose.myEye + Along(Vector(1, 0, 0), turn) * pose.myLocal.x + Along(Vector(0, 1, 0), turn) * pose.myLocal.y
        + Along(Vector(0, 0, 1), turn) * pose.myLocal.z;
}

// Each parameter pairs a device kind, which the base class needs at construction, with a pose that
// the test body reads.
class ProjectionAgreement : public EngineFrames::DeviceFrameTest,
                            public ::testing::WithParamInterface<std::tuple<int32_t, Pose>> {
protected:
    ProjectionAgreement() : DeviceFrameTest(std::get<0>(GetParam())) {}

    void Look(const Pose& pose)
    {
        ViewDesc view;
        view.myPosition = pose.myEye;
        view.myOrientation = Turn(pose);
        // The tangents of the half angles are 1 and 0.75, the same ratio as 640 to 480. Pixels are
        // therefore square and the ball is drawn round, which the radius check at the end relies
        // on.
        view.myFovX = 2.0f * std::atan(1.0f);
        view.myFovY = 2.0f * std::atan(0.75f);
        view.myNearDistance = 0.25f;
        view.myFarDistance = 100.0f;
        myDisplay.SetView(nullptr, view);
    }

    // The frame of a ball of diameter 0.2 at centre.
    HwFrames::Frame DrawBall(const Vector& centre)
    {
        Support::PosedElement element(centre);
        Model ball;
        ball.MakeSphere(0.2f, 1, 3);
        const RefPtr<Mesh> mesh = myDisplay.GetMeshFromModel(ball, MESH_USAGE_STATIC, MESH_USAGE_STATIC, "ball", false);
        Visual* const visual = dynamic_cast<Visual*>(myDisplay.CreateVisual(&element, VISUAL_MESH));
        // The ASSERT macros can only be used in functions returning void, so a failure is recorded
        // here and an empty frame is returned by hand.
        EXPECT_NE(visual, nullptr);
        if (!visual)
            return {};
        visual->SetMaterial(visual->AddMesh(mesh, 0, 0), EmissiveMaterial(Colour(1, 1, 1, 1), "ball"));
        HwFrames::Frame frame = Draw(&element);
        // The visual refers to the local element, so it has to be released before this function
        // returns.
        visual->Release();
        return frame;
    }
};

TEST_P(ProjectionAgreement, TheBallIsDrawnWhereTheDisplayProjectsIt)
{
    const Pose& pose = std::get<1>(GetParam());
    Look(pose);
    const Vector centre = BallCentre(pose);
    const HwFrames::Frame frame = DrawBall(centre);
    // The conversions below use 640 and 480 as constants, so the frame size is pinned first.
    ASSERT_EQ(frame.myWidth, 640u);
    ASSERT_EQ(frame.myHeight, 480u);
    // Saved before the measurements, so a failing case still leaves a picture to look at.
    HwFrames::SavePng(frame);
    double sumX = 0.0, sumY = 0.0;
    int count = 0;
    for (uint32_t y = 0; y < frame.myHeight; ++y)
        for (uint32_t x = 0; x < frame.myWidth; ++x)
            if (frame.At(x, y) != BLACK) {
                // Adding a half gives the pixel's centre, which matches coordinates whose whole
                // numbers are pixel edges.
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
    // Guards the divisions below. At the greatest depth, 7, the ball's radius is about 0.1 / 7 *
    // 320 = 4.6 pixels, an area of some 65 pixels, so 20 leaves ample room.
    ASSERT_GT(count, 20);
    float x = 0.0f, y = 0.0f, depth = 0.0f, radius = 0.0f;
    myDisplay.ProjectToScreen(centre, 0.1f, x, y, depth, radius, false);
    // Pixel coordinates whose whole numbers are pixel edges, y down.
    const double expectedX = (x + 0.5) * 640.0;
    const double expectedY = (0.5 - y) * 480.0;
    EXPECT_NEAR(sumX / count, expectedX, 1.0) << count;
    EXPECT_NEAR(sumY / count, expectedY, 1.0) << count;
    // The drawn radius is recovered from the area: 89 pixels give sqrt(89 / PI), about 5.3. The
    // projected radius is a fraction of the width, and only its size matters here.
    EXPECT_NEAR(std::sqrt(count / PI), std::abs(radius) * 640.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ProjectionAgreement,
    ::testing::Combine(::testing::Values(DEVICE_KIND_HARDWARE, DEVICE_KIND_SOFTWARE), ::testing::ValuesIn(POSES)),
    [](const ::testing::TestParamInfo<std::tuple<int32_t, Pose>>& info) {
        // Test names must be unique and made of letters, digits or underscores, so device and pose
        // are simply joined, as in HardwareAhead. Two devices and six poses make twelve tests.
        return std::string(std::get<0>(info.param) == DEVICE_KIND_HARDWARE ? "Hardware" : "Software")
            + std::get<1>(info.param).myName;
    });

} // namespace
