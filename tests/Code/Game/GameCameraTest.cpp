// The game as the camera films it: its keys, fields and client arena, the mode put back at a new
// game, and the camera's update at the end of every update that is not skipped.
#include "Code/Game/GameCameraHost.h"
#include "Code/Shell/KeyboardState.h"
#include "Code/Shell/Simulation.h"
#include "tests/Code/Game/GameFixture.h"

namespace {

// The camera's mode for the test's lifetime, then the one before.
class ModeScope {
public:
    ModeScope() : myMode(GetCameraMode()) {}
    ~ModeScope() { SetCameraMode(myMode); }

private:
    int32_t myMode;
};

TEST_F(GameTest, TheCameraReadsAndWritesTheGamesFields)
{
    Game game(false);
    ICameraHost& host = *game.GetCameraHost();
    EXPECT_EQ(&host, game.GetCameraHost());
    struct Case {
        uint8_t myState;
        bool myHeld;
    };
    // Bit 7 is held; bit 0 is only toggled.
    for (const Case& c : { Case { 0x80, true }, Case { 0x81, true }, Case { 0x01, false }, Case { 0x00, false } }) {
        KeyboardState::GetTable()[113] = c.myState;
        EXPECT_EQ(host.IsKeyHeld(113), c.myHeld) << int(c.myState);
    }
    KeyboardState::GetTable()[113] = 0;
    game.myLocalHumans = 2;
    EXPECT_EQ(host.GetLocalHumans(), 2);
    host.SetSavedCameraMode(2);
    EXPECT_EQ(game.mySavedCameraMode, 2);
    host.SetCameraTargets(3);
    EXPECT_EQ(game.myCameraTarget, 3);
    EXPECT_EQ(game.myCameraTarget2, 3);
    EXPECT_EQ(host.GetCameraTarget(), 3);
    game.myPointOfInterest = Vector(1, 2, 3);
    game.myPointOfInterest2 = Vector(4, 5, 6);
    EXPECT_EQ(host.GetPointOfInterest(), Vector(1, 2, 3));
    EXPECT_EQ(host.GetPointOfInterest2(), Vector(4, 5, 6));
    EXPECT_EQ(host.GetClientArena(), nullptr);
}

TEST_F(GameTest, ANewGamePutsTheSavedCameraModeBack)
{
    const ModeScope mode;
    Game game(false);
    game.mySavedCameraMode = 2;
    SetCameraMode(CameraMode::SHAKE);
    game.ResetForNewGame();
    EXPECT_EQ(GetCameraMode(), 2);
    EXPECT_EQ(game.myCameraTarget, -1);
}

TEST_F(GameTest, EveryUpdateThatIsNotSkippedMovesTheCamera)
{
    const ModeScope mode;
    Game game(false);
    Camera camera(game.GetCameraHost());
    theCamera = &camera;
    SetCameraMode(CameraMode::SHAKE);
    // The shake alternates sides at every camera update.
    game.Update();
    const Vector first = camera.GetPosition();
    game.myFramesToSkip = 1;
    game.Update();
    EXPECT_EQ(camera.GetPosition(), first);
    game.Update();
    EXPECT_NE(camera.GetPosition(), first);
    game.Update();
    EXPECT_EQ(camera.GetPosition(), first);
    theCamera = nullptr;
}

} // namespace
