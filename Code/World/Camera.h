// The game's one 3D camera: a fixed pose with a debug flight, framings of the players, a fixed
// offset, a chase and a shake, kept in the "Camera" options, which it writes back every frame.
#pragma once
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>

class Entity;
class IArena;

// What the camera reads and writes of the game it films; the game object provides it.
class ICameraHost {
public:
    // The key table's held-down test for a virtual-key code.
    virtual bool IsKeyHeld(uint8_t key) const = 0;
    // Level types 5 and 6, filmed from the fixed pose only.
    virtual bool IsHeadToHeadSpecial() const = 0;
    virtual int32_t GetLocalHumans() const = 0;
    // The mode put back at every new game.
    virtual void SetSavedCameraMode(int32_t mode) = 0;
    // The followed player's slot; both of the game's camera targets are set together.
    virtual int32_t GetCameraTarget() const = 0;
    virtual void SetCameraTargets(int32_t slot) = 0;
    // What the chase runs after, and the offset it keeps from it.
    virtual Vector GetPointOfInterest() const = 0;
    virtual Vector GetPointOfInterest2() const = 0;
    // The client-side arena; null outside a game.
    virtual const IArena* GetClientArena() const = 0;

protected:
    ~ICameraHost() = default;
};

namespace CameraMode {
constexpr int32_t FIXED = 0;
constexpr int32_t FOLLOW = 1;
constexpr int32_t FRAME_ALL = 2;
constexpr int32_t OFFSET = 4;
constexpr int32_t CHASE = 10;
constexpr int32_t SHAKE = 11;
} // namespace CameraMode

// The mode option, which the game flow, the arena and the actors change too.
int32_t GetCameraMode();
void SetCameraMode(int32_t mode);
// The camera entity's position in the scene, as the camera's last update left it in its option.
Vector GetCameraPosition();
// Its orientation, as the camera's last update left it in its options.
Quaternion GetCameraOrientation();
bool IsFollowMode(int32_t mode);

// A framing's box on the view plane, u in x and v in y.
struct ViewPlaneBox {
    Vector myMin;
    Vector myMax;

    Vector Centre() const { return (myMin + myMax) * 0.5f; }
    float WidthU() const { return myMax.x - myMin.x; }
    float WidthV() const { return myMax.y - myMin.y; }
    void Scale(const Vector& factors);
    void Shift(float u, float v);
    // Back into the unit square by whole shifts, testing in this order: min u below 0, min v
    // below 0, max u above 1, max v above 1; a box wider than the square ends at the far side.
    void Clamp();
};

class Camera {
public:
    // The entity "camera", not in any list, carries the display's camera; the ambient light goes out.
    explicit Camera(ICameraHost* host);
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Chooses this frame's pose by the mode and writes it into the options and the entity.
    void Update();
    // The pose and the projection to the display, for the next render of the world.
    void Apply();

    Entity* GetEntity() const { return myEntity; }
    const Vector& GetPosition() const { return myPosition; }
    const Quaternion& GetOrientation() const { return myAppliedOrientation; }
    const Vector& GetBasePosition() const { return myBasePosition; }
    const Quaternion& GetBaseOrientation() const { return myBaseOrientation; }

private:
    void CaptureBase();
    void Fly();
    void ChooseModeByKeys();
    void Chase();
    void Shake();
    void Frame(int32_t mode);
    // The offset from the base position that frames the targets, or the default offset.
    Vector FramingOffset(int32_t mode) const;
    bool IsHeld(uint8_t key) const;

    ICameraHost* myHost;
    Entity* myEntity;
    Quaternion myOrientation;
    bool myCaptured = false;
    Vector myBasePosition;
    Quaternion myBaseOrientation;
    float myBaseFieldOfView = 0.0f;
    Vector myPosition;
    Quaternion myAppliedOrientation;
    bool myShakeSide = false;
};
