// The wizard's fireball: a straight flight through the scene with the history of its places from
// which its camera-facing ribbon of flame is built, drawn on the flame sheet and lit by a point
// light of its own.
#pragma once
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Device/LightDesc.h"
#include "Technology/Code/DisplayDevices/Device/MeshDesc.h"

#include <cstdint>
#include <memory>
#include <vector>

class Entity;
namespace Vandrel {
class Light;
class Material;
class Mesh;
class Visual;
} // namespace Vandrel

// The ribbon behind a fireball: a ring of past positions and the mesh built from two samples,
// whose vertices the display asks for whenever it draws them.
class FireballTrail : public Vandrel::MeshCallbackHolder {
public:
    static constexpr int32_t SEGMENTS = 2;
    static constexpr int32_t VERTICES = 2 * SEGMENTS + 2;
    static constexpr int32_t INDICES = 6 * SEGMENTS;
    static constexpr int32_t FRAMES = 64;
    // The flame sheet's columns and rows.
    static constexpr int32_t SHEET_COLUMNS = 2;
    static constexpr int32_t SHEET_ROWS = 4;
    static constexpr float HISTORY_SECONDS = 1.3f;
    // Position, a 32-bit ARGB colour and one texture pair: 24 bytes a vertex.
    static constexpr uint32_t VERTEX_FORMAT = 0x10020;
    static constexpr uint32_t VERTEX_BYTES = 24;

    // History of frameRate x 1.3 steps (at least one); nothing drawn.
    FireballTrail(float size, float frameRate);
    // The same, drawn with material by a visual on an entity of the world list (none when the
    // display gives no visual).
    FireballTrail(float size, float frameRate, const Vandrel::RefPtr<Vandrel::Material>& material);
    ~FireballTrail();
    FireballTrail(const FireballTrail&) = delete;
    FireballTrail& operator=(const FireballTrail&) = delete;

    // The newest position; the ribbon is rebuilt as seen from camera.
    void AddPosition(const Vector& position, const Vector& camera);
    // The ring's position steps ago (0 the newest).
    const Vector& Back(int32_t steps) const;
    int32_t GetHistoryLength() const { return static_cast<int32_t>(myHistory.size()); }
    const std::vector<int32_t>& GetSampleOffsets() const { return mySampleOffsets; }
    const std::vector<Vector>& GetVertices() const { return myVertices; }
    // The bounds of the vertices.
    const Geometry::AABox& GetBox() const { return myBox; }
    int32_t GetFrame() const { return myFrame; }
    // The texture coordinates of vertex i for the current flame frame.
    void TextureCoordinates(int32_t vertex, float& u, float& v) const;
    static void Indices(uint16_t (&indices)[INDICES]);

    // Writes the ribbon's vertices, at most VERTICES of them, in VERTEX_FORMAT; nothing for
    // another format.
    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;
    // The indices were given with the mesh and never change.
    void OnDrawIndices(uint16_t* destination, uint32_t indexCount, uint32_t time) override;

    // Shows or hides the ribbon's entity; nothing without one.
    void SetVisible(bool visible);
    // Null without a visual.
    Entity* GetEntity() const { return myEntity; }
    Vandrel::Visual* GetVisual() const { return myVisual; }

private:
    void BuildRibbon(const Vector& camera);
    void CreateVisual(const Vandrel::RefPtr<Vandrel::Material>& material);

    bool myPrimed = false;
    std::vector<Vector> myHistory;
    int32_t myCursor = 0;
    std::vector<int32_t> mySampleOffsets;
    int32_t myFrame = 0;
    float myHalfWidth;
    std::vector<Vector> myVertices;
    Vandrel::Colour myColour { 1.0f, 1.0f, 1.0f, 1.0f };
    Geometry::AABox myBox;
    Entity* myEntity = nullptr;
    Vandrel::Visual* myVisual = nullptr;
    Vandrel::RefPtr<Vandrel::Mesh> myMesh;
};

class Fireball {
public:
    // Scene space: start and a unit direction. Without a material the fireball only flies (a
    // side that draws nothing); with one it has its entities in the world list and its ribbon,
    // and in hardware rendering its light.
    Fireball(const Vector& start, const Vector& direction, float frameRate,
        const Vandrel::RefPtr<Vandrel::Material>& material = {});
    // The ribbon, the entities and the light go.
    ~Fireball();
    Fireball(const Fireball&) = delete;
    Fireball& operator=(const Fireball&) = delete;

    // The light's two records: point lights 100 above, orange and violet.
    static void FillLightRecords(Vandrel::LightDesc (&records)[2]);
    // The light entity's place above the fireball, along the scene's y.
    static constexpr float LIGHT_RISE = 2.0f;
    // The ribbon's redraw rectangle is its box's, grown by this factor about its centre.
    static constexpr float TRAIL_RECT_GROWTH = 1.1f;

    // One flight step: direction x speed x 20 / frame rate; the ribbon as seen from camera.
    void Step(float speed, float frameRate, const Vector& camera);
    // Hides or shows the ribbon only, when there is one; else the entities.
    void SetVisible(bool visible);
    bool IsVisible() const { return myVisible; }
    // Switches the light on (a new light entity carrying the first record's light) or off (the
    // entity and the light gone).
    void SetLight(bool on);
    const Vector& GetPosition() const { return myPosition; }
    const Vector& GetDirection() const { return myDirection; }
    float GetBoundsRadius() const { return mySize * 0.5f; }
    const FireballTrail& GetTrail() const { return *myTrail; }
    // Software rendering: the ribbon's area while it is shown.
    void AddDirtyRect() const;
    // Null without visuals.
    Entity* GetEntity() const { return myEntity; }
    // Null while the light is off.
    Entity* GetLightEntity() const { return myLightEntity; }
    const Vandrel::RefPtr<Vandrel::Light>& GetLight() const { return myLight; }

private:
    void UpdatePosition(const Vector& camera);

    Vector myPosition;
    Vector myDirection;
    float mySize = 1.0f;
    Entity* myEntity = nullptr;
    Entity* myLightEntity = nullptr;
    Vandrel::LightDesc myLightDesc[2];
    Vandrel::RefPtr<Vandrel::Light> myLight;
    bool myVisible = true;
    std::unique_ptr<FireballTrail> myTrail;
};
