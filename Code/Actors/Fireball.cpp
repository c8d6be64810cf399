// The fireball's flight, the ribbon built from its history and drawn through the display's mesh
// callback, its entities and its light.
#include "Code/Actors/Fireball.h"

#include "Code/Preferences/SetupInfo.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/DirtyRects.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Light.h"
#include "Technology/Code/Vandrel/MeshVisual.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The entity is handed to the world here and callers keep a plain pointer. They end it with
// WorldEnv().Remove(entity, true), not with delete.
Entity* NewWorldEntity(const char* name, const Vector& position)
{
    Entity* const entity = new Entity;
    entity->SetName(name);
    entity->SetPosition(position);
    WorldEnv().Add(entity);
    return entity;
}

uint32_t PackArgb(const Vandrel::Colour& colour)
{
    // Values outside 0 to 1 are clamped first, so a bright component cannot spill into its
    // neighbour's bits. The fraction is dropped: 0.5 gives 127.
    const auto byte = [](const float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f) & 0xFFu; };
    return byte(colour.a) << 24 | byte(colour.r) << 16 | byte(colour.g) << 8 | byte(colour.b);
}

} // namespace

// Sets up the history and ribbon without any display, which is all an undrawn fireball needs. The
// history holds at least one sample even at a very low frame rate, as Back divides by its length.
FireballTrail::FireballTrail(const float size, const float frameRate)
    : myHistory(static_cast<size_t>(std::max(1, static_cast<int32_t>(frameRate * HISTORY_SECONDS))))
    , myHalfWidth(size * 0.75f)
    , myVertices(VERTICES)
{
    const int32_t length = static_cast<int32_t>(myHistory.size());
    // Spreads the sample points evenly from the newest entry backwards: 30 samples and two
    // segments give offsets 0 and 15. BuildRibbon uses the first and last of these.
    for (int32_t i = 0; i < SEGMENTS; ++i)
        mySampleOffsets.push_back(std::min(length * i / SEGMENTS, length - 1));
}

FireballTrail::FireballTrail(const float size, const float frameRate, const Vandrel::RefPtr<Vandrel::Material>& material)
    : FireballTrail(size, frameRate)
{
    CreateVisual(material);
}

FireballTrail::~FireballTrail()
{
    // The mesh may outlive the visual's release: it must not call back into a trail that is gone.
    if (myMesh)
        myMesh->SetSurfaceCallback(0, nullptr);
    // The visual was created on the entity, so it is released before the entity is removed. Each
    // part is tested separately because CreateVisual can stop halfway.
    if (myVisual)
        myVisual->Release();
    myMesh = nullptr;
    if (myEntity)
        WorldEnv().Remove(myEntity, true);
}

// Without a display or a material this leaves the trail undrawn, yet positions and the box are
// still kept up to date.
void FireballTrail::CreateVisual(const Vandrel::RefPtr<Vandrel::Material>& material)
{
    if (!theDisplay || !material)
        return;
    // One surface whose vertices the trail writes at each draw; its indices are fixed.
    Vandrel::Model model;
    Vandrel::Model::Surface& surface = *model.AddSurface();
    surface.Set(VERTEX_FORMAT, VERTICES);
    surface.AddFrame();
    uint16_t indices[INDICES];
    Indices(indices);
    surface.SetIndices(INDICES, indices);
    myMesh = theDisplay->GetMeshFromModel(model, Vandrel::MESH_USAGE_DYNAMIC, Vandrel::MESH_USAGE_STATIC, std::string(), false);
    if (!myMesh)
        return;
    myMesh->SetSurfaceCallback(0, this);
    myMesh->SetSurfaceVertexCount(0, VERTICES);
    myMesh->SetSurfaceIndexCount(0, INDICES);
    myEntity = NewWorldEntity("fireball trail", Vector::ZERO);
    myVisual = static_cast<Vandrel::Visual*>(theDisplay->CreateVisual(myEntity, Vandrel::VISUAL_MESH));
    if (myVisual)
        myVisual->SetMaterial(myVisual->AddMesh(myMesh, 0, false), material);
}

const Vector& FireballTrail::Back(const int32_t steps) const
{
    const int32_t length = static_cast<int32_t>(myHistory.size());
    // The double remainder keeps the index in range on either side: with 30 entries, cursor 28 and
    // 5 steps give 3, and cursor 0 with -1 step gives 29.
    return myHistory[static_cast<size_t>(((myCursor + steps) % length + length) % length)];
}

void FireballTrail::AddPosition(const Vector& position, const Vector& camera)
{
    if (!myPrimed) {
        // The first position fills the whole history, so the ribbon starts with no length instead
        // of stretching back to old or default entries.
        std::fill(myHistory.begin(), myHistory.end(), position);
        myPrimed = true;
    } else {
        // The cursor walks backwards through the ring and overwrites the oldest entry, which makes
        // Back(0) the newest sample and larger steps older ones.
        myCursor = myCursor == 0 ? static_cast<int32_t>(myHistory.size()) - 1 : myCursor - 1;
        myHistory[static_cast<size_t>(myCursor)] = position;
    }
    myFrame = (myFrame + 1) % FRAMES;
    BuildRibbon(camera);
}

void FireballTrail::BuildRibbon(const Vector& camera)
{
    // From the newest sample a to the older sample b, with a cross-section at a, halfway and b.
    const Vector a = Back(mySampleOffsets.front());
    const Vector b = Back(mySampleOffsets.back());
    Vector sight = a - camera;
    sight.Normalise();
    const Vector along = a - b;
    // Taking out the part of the travel along the line of sight leaves what the camera sees
    // crossing its view. The cross product then gives a side at right angles to both, which turns
    // the ribbon's flat face to the camera: looking along z at travel along x, the side lies along
    // y.
    const Vector across = along - sight * sight.Dot(along);
    Vector side;
    side.Cross(sight, across);
    side.Normalise();
    side *= myHalfWidth;
    const Vector centres[] = { a, (a + b) * 0.5f, b };
    constexpr float BIG = std::numeric_limits<float>::max();
    myBox = Geometry::AABox(Vector(BIG, BIG, BIG), Vector(-BIG, -BIG, -BIG));
    for (int32_t c = 0; c <= SEGMENTS; ++c) {
        // Each cross-section stores its plus side at an even index and its minus side at the next
        // odd one. TextureCoordinates and Indices both rely on this pairing.
        myVertices[static_cast<size_t>(2 * c)] = centres[c] + side;
        myVertices[static_cast<size_t>(2 * c + 1)] = centres[c] - side;
    }
    for (const Vector& vertex : myVertices) {
        // The running bound is the first argument on purpose to keep: std::min and std::max return
        // it when a comparison with NaN fails, so vertices that are not numbers leave the box
        // inside out, which AddDirtyRect tests for.
        myBox.myMin = Vector(std::min(myBox.myMin.x, vertex.x), std::min(myBox.myMin.y, vertex.y), std::min(myBox.myMin.z, vertex.z));
        myBox.myMax = Vector(std::max(myBox.myMax.x, vertex.x), std::max(myBox.myMax.y, vertex.y), std::max(myBox.myMax.z, vertex.z));
    }
}

void FireballTrail::TextureCoordinates(const int32_t vertex, float& u, float& v) const
{
    // Turns the update counter into a cell of the sheet, each held for the same number of updates.
    // FRAMES must be at least the number of cells, or this divides by zero.
    const int32_t frame = myFrame / (FRAMES / (SHEET_COLUMNS * SHEET_ROWS));
    const int32_t row = frame / SHEET_COLUMNS;
    const int32_t column = frame % SHEET_COLUMNS;
    const int32_t section = vertex / 2;
    // The 0.5 and 0.25 are one cell of a sheet two across and four down, and must change with its
    // dimensions. Cell 3 is row 1, column 1: u runs from 0.5 to 1 along the ribbon, v is 0.5 on
    // even vertices and 0.25 on odd ones.
    u = static_cast<float>(column) * 0.5f + static_cast<float>(section) / (2.0f * SEGMENTS);
    v = static_cast<float>(vertex % 2 == 0 ? row + 1 : row) * 0.25f;
}

void FireballTrail::Indices(uint16_t (&indices)[INDICES])
{
    for (int32_t i = 0; i < SEGMENTS; ++i) {
        const uint16_t base = static_cast<uint16_t>(2 * i);
        // Two triangles join a cross-section to the next through their shared edge: the first
        // segment gives 0 2 1 and 1 2 3, the second 2 4 3 and 3 4 5.
        const uint16_t segment[] = { base, uint16_t(base + 2), uint16_t(base + 1), uint16_t(base + 1), uint16_t(base + 2),
            uint16_t(base + 3) };
        std::copy(std::begin(segment), std::end(segment), indices + 6 * i);
    }
}

// Writes the ribbon last built by BuildRibbon into the display's buffer. Another vertex format is
// refused, as the byte offsets below fit only this one: position at 0, colour at 12, texture
// coordinates at 16. The count is capped by both the buffer and the trail's own vertices.
void FireballTrail::OnDrawMesh(void* const destination, const uint32_t vertexFormat, const uint32_t vertexCount, uint32_t)
{
    if (!destination || vertexFormat != VERTEX_FORMAT)
        return;
    const uint32_t argb = PackArgb(myColour);
    auto* out = static_cast<uint8_t*>(destination);
    const uint32_t count = std::min<uint32_t>(vertexCount, VERTICES);
    for (uint32_t i = 0; i < count; ++i, out += VERTEX_BYTES) {
        const Vector& p = myVertices[i];
        float uv[2] = {};
        TextureCoordinates(static_cast<int32_t>(i), uv[0], uv[1]);
        const float position[3] = { p.x, p.y, p.z };
        std::memcpy(out, position, sizeof(position));
        std::memcpy(out + 12, &argb, sizeof(argb));
        std::memcpy(out + 16, uv, sizeof(uv));
    }
}

// Nothing to write: CreateVisual put the indices into the model, and they do not change from draw
// to draw.
void FireballTrail::OnDrawIndices(uint16_t*, uint32_t, uint32_t) {}

void FireballTrail::SetVisible(const bool visible)
{
    if (myEntity)
        myEntity->SetVisible(visible);
}

void Fireball::FillLightRecords(Vandrel::LightDesc (&records)[2])
{
    const Vandrel::Colour diffuse[] = { { 9.0f, 7.5f, 3.0f, 1.0f }, { 7.0f, 3.5f, 9.0f, 1.0f } };
    const Vandrel::Colour specular[] = { { 1.8f, 1.0f, 0.3f, 1.0f }, { 1.5f, 0.7f, 1.8f, 1.0f } };
    for (int i = 0; i < 2; ++i) {
        Vandrel::LightDesc& record = records[i];
        record = Vandrel::LightDesc();
        record.myKind = Vandrel::LIGHT_KIND_POINT;
        record.myPosition = Vector(0.0f, 100.0f, 0.0f);
        record.myAmbient = Vandrel::Colour { 0.0f, 0.0f, 0.0f, 1.0f };
        record.myDiffuse = diffuse[i];
        record.mySpecular = specular[i];
        record.myAttenuation0 = 1.0f;
        record.myAttenuation1 = 0.0f;
        // With the usual point-light falloff, 1 / (1 + 0.15 d²), about one percent is left at the
        // range of 25, so the cut-off there hardly shows.
        record.myAttenuation2 = 0.15f;
        record.myRange = 25.0f;
    }
}

Fireball::Fireball(const Vector& start, const Vector& direction, const float frameRate,
    const Vandrel::RefPtr<Vandrel::Material>& material)
    : myPosition(start)
    , myDirection(direction)
{
    FillLightRecords(myLightDesc);
    const bool drawn = theDisplay && material;
    // The trail exists in both cases, so UpdatePosition can use it without a test. Only a drawn
    // fireball gets an entity, and only hardware rendering adds the light.
    myTrail = drawn ? std::make_unique<FireballTrail>(mySize, frameRate, material) : std::make_unique<FireballTrail>(mySize, frameRate);
    if (!drawn)
        return;
    myEntity = NewWorldEntity("fireball", myPosition);
    if (SetupInfo::Instance().IsHardware())
        SetLight(true);
}

Fireball::~Fireball()
{
    myTrail.reset();
    if (myEntity)
        WorldEnv().Remove(myEntity, true);
    SetLight(false);
}

void Fireball::SetLight(const bool on)
{
    if (on) {
        // Turning on a light that already exists does nothing, which keeps a second call from
        // losing the first entity. Turning off is likewise harmless when there was no light, as
        // the destructor needs.
        if (myLightEntity || !theDisplay)
            return;
        myLightEntity = NewWorldEntity("fireball light", myPosition + Vector(0.0f, LIGHT_RISE, 0.0f));
        myLight = theDisplay->CreateLight(myLightEntity, myLightDesc[0]);
        return;
    }
    // The light lets go of its entity first.
    myLight = nullptr;
    if (myLightEntity)
        WorldEnv().Remove(myLightEntity, true);
    myLightEntity = nullptr;
}

void Fireball::Step(const float speed, const float frameRate, const Vector& camera)
{
    // Dividing by the frame rate makes the distance per second 20 times speed at any rate: speed 3
    // at 60 frames moves 1 unit a step for a unit direction. The rate must not be zero.
    myPosition += myDirection * (speed * 20.0f / frameRate);
    UpdatePosition(camera);
}

void Fireball::UpdatePosition(const Vector& camera)
{
    if (myEntity)
        myEntity->SetPosition(myPosition);
    if (myLightEntity)
        myLightEntity->SetPosition(myPosition + Vector(0.0f, LIGHT_RISE, 0.0f));
    // Each call adds one history sample and advances the texture animation, so calling this more
    // than once a frame shortens the time the trail spans.
    myTrail->AddPosition(myPosition, camera);
}

void Fireball::SetVisible(const bool visible)
{
    myVisible = visible;
    // When the trail has an entity, only the trail is switched here; the ball's entity and the
    // light keep their state. In both cases myVisible decides whether AddDirtyRect adds anything.
    if (myTrail->GetEntity()) {
        myTrail->SetVisible(visible);
        return;
    }
    if (myEntity)
        myEntity->SetVisible(visible);
    if (myLightEntity)
        myLightEntity->SetVisible(visible);
}

void Fireball::AddDirtyRect() const
{
    if (!myTrail || !myVisible || GetDirtyRects() == nullptr)
        return;
    const Geometry::AABox& box = myTrail->GetBox();
    // An empty ribbon keeps its box inside out.
    if (box.myMin.x > box.myMax.x)
        return;
    AddBoxDirtyRect(box, TRAIL_RECT_GROWTH);
}
