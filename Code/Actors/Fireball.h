// The wizard's fireball: a straight flight through the scene with the history of its places from
// which its camera-facing ribbon of flame is built.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <vector>

// The ribbon behind a fireball: a ring of past positions and the mesh built from two samples.
class FireballTrail {
public:
    static constexpr int32_t SEGMENTS = 2;
    static constexpr int32_t VERTICES = 2 * SEGMENTS + 2;
    static constexpr int32_t INDICES = 6 * SEGMENTS;
    static constexpr int32_t FRAMES = 64;
    // The flame sheet's columns and rows.
    static constexpr int32_t SHEET_COLUMNS = 2;
    static constexpr int32_t SHEET_ROWS = 4;
    static constexpr float HISTORY_SECONDS = 1.3f;

    // History of frameRate x 1.3 steps (at least one).
    FireballTrail(float size, float frameRate);

    // The newest position; the ribbon is rebuilt as seen from camera.
    void AddPosition(const Vector& position, const Vector& camera);
    // The ring's position steps ago (0 the newest).
    const Vector& Back(int32_t steps) const;
    int32_t GetHistoryLength() const { return static_cast<int32_t>(myHistory.size()); }
    const std::vector<int32_t>& GetSampleOffsets() const { return mySampleOffsets; }
    const std::vector<Vector>& GetVertices() const { return myVertices; }
    int32_t GetFrame() const { return myFrame; }
    // The texture coordinates of vertex i for the current flame frame.
    void TextureCoordinates(int32_t vertex, float& u, float& v) const;
    static void Indices(uint16_t (&indices)[INDICES]);

private:
    void BuildRibbon(const Vector& camera);

    bool myPrimed = false;
    std::vector<Vector> myHistory;
    int32_t myCursor = 0;
    std::vector<int32_t> mySampleOffsets;
    int32_t myFrame = 0;
    float myHalfWidth;
    std::vector<Vector> myVertices;
};

class Fireball {
public:
    // Scene space: start and a unit direction.
    Fireball(const Vector& start, const Vector& direction, float frameRate);

    // One flight step: direction x speed x 20 / frame rate.
    void Step(float speed, float frameRate, const Vector& camera);
    void SetVisible(bool visible) { myVisible = visible; }
    bool IsVisible() const { return myVisible; }
    const Vector& GetPosition() const { return myPosition; }
    const Vector& GetDirection() const { return myDirection; }
    float GetBoundsRadius() const { return mySize * 0.5f; }
    const FireballTrail& GetTrail() const { return myTrail; }

private:
    Vector myPosition;
    Vector myDirection;
    float mySize = 1.0f;
    bool myVisible = true;
    FireballTrail myTrail;
};
