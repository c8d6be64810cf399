// The console visual: the background quad, the character grid's buffers and their placement.
#include "Technology/Code/Vandrel/ConsoleVisual.h"

#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/DisplayDevices/Device/MeshDesc.h"
#include "Technology/Code/Vandrel/Element.h"

#include <algorithm>

namespace Vandrel {

namespace {

// Draws a text panel as two device meshes, a background quad and one quad per shown character,
// each part with its own material and pose. The setters touch no device object: they store state,
// some raising a dirty flag, and Render places and submits both parts, rebuilding mesh data on the
// way when a flag asks for it. Text is rebuilt in two stages, buffers sized for the grid and then
// quads filled from the lines, and the first must run before the second. Init has to succeed
// before Render, because drawing goes through the device it stores.
constexpr int32_t VERTICES_PER_CELL = 4;
constexpr int32_t INDICES_PER_CELL = 6;

// The counts are capacities: the text mesh is made for the full grid, while its uploads send just
// the quads in use.
MeshDesc QuadMeshDesc(const uint32_t vertices, const uint32_t indices)
{
    MeshDesc desc;
    desc.myHasDrawRecords = false;
    desc.myVertexFormat = DEFAULT_MESH_FORMAT;
    desc.myVertexCount = vertices;
    desc.myFrameCount = 1;
    desc.myVertexUsage = MESH_USAGE_STATIC;
    desc.myIndexCount = indices;
    desc.myIndexUsage = MESH_USAGE_STATIC;
    return desc;
}

} // namespace

ConsoleVisual::ConsoleVisual()
{
    myVisualType = VISUAL_CONSOLE;
    // Corner order is top left, top right, bottom left, bottom right, which both index lists rely
    // on. The texture pairs set here stay; the positions are overwritten at the first background
    // draw, since the geometry starts dirty.
    const float corners[4][4] = { { -0.2f, 0.2f, 0.0f, 0.0f }, { 0.2f, 0.2f, 1.0f, 0.0f },
        { -0.2f, -0.2f, 0.0f, 1.0f }, { 0.2f, -0.2f, 1.0f, 1.0f } };
    for (int i = 0; i < 4; ++i) {
        Vertex& vertex = myBackgroundVertices[i];
        vertex.myX = corners[i][0];
        vertex.myY = corners[i][1];
        vertex.myU = corners[i][2];
        vertex.myV = corners[i][3];
    }
    myGlyphs.resize(Font::GLYPH_COUNT);
    // Each glyph covers one square of the grid texture with relative width 1. With 16 squares a
    // side, code 65 falls in column 1, row 4: u runs from 0.0625 to 0.125 and v from 0.25 to
    // 0.3125.
    for (int c = 0; c < Font::GLYPH_COUNT; ++c) {
        const float column = static_cast<float>(c % Font::GRID);
        const float row = static_cast<float>(c / Font::GRID);
        const float cells = static_cast<float>(Font::GRID);
        myGlyphs[c] = Glyph { column / cells, row / cells, (column + 1.0f) / cells, (row + 1.0f) / cells, 1.0f };
    }
}

ConsoleVisual::~ConsoleVisual() = default;

bool ConsoleVisual::Init(IDevice* const device, IElement* const element)
{
    if (!device)
        return false;
    IVisual::Init(device, element);
    myBackground.myMesh = myDevice->CreateMesh(QuadMeshDesc(4, 6));
    // The indices are uploaded just once, as the corner order does not change; the vertices wait
    // for the first DrawBackground.
    myDevice->SetMeshIndices(myBackground.myMesh, 6, myBackgroundIndices);
    myBackground.myDrawObject = myDevice->CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
    return true;
}

// Leaves the handles in part as they were, so the caller must overwrite them or drop the part at
// once, as RebuildTextBuffers and Release do.
void ConsoleVisual::ReleasePart(Part& part)
{
    if (part.myMesh)
        myDevice->ReleaseMesh(part.myMesh);
    if (part.myDrawObject)
        myDevice->ReleaseDrawObject(part.myDrawObject);
}

void ConsoleVisual::Release()
{
    ReleasePart(myBackground);
    ReleasePart(myText);
    delete this;
}

void ConsoleVisual::SetFollowElement(const bool follow)
{
    myIsFollowingElement = follow;
}

void ConsoleVisual::SetBackgroundVisible(const bool visible)
{
    myBackground.myIsVisible = visible;
}

// While the visual follows an element, PlacePart overwrites this position at the next render, so
// it lasts only with following off or no element.
void ConsoleVisual::SetBackgroundPosition(const float x, const float y, const float z)
{
    myBackground.myPosition.Set(x, y, z);
}

void ConsoleVisual::SetBackgroundOrientation(const float w, const float x, const float y, const float z)
{
    myBackground.myOrientation = Quaternion(w, x, y, z);
}

void ConsoleVisual::SetBackgroundSize(const float halfWidth, const float halfHeight)
{
    myBackground.myHalfWidth = halfWidth;
    myBackground.myHalfHeight = halfHeight;
    myIsGeometryDirty = true;
}

void ConsoleVisual::SetBackgroundMaterial(const RefPtr<Material>& material)
{
    myBackground.myMaterial = material;
}

void ConsoleVisual::SetTextVisible(const bool visible)
{
    myText.myIsVisible = visible;
}

void ConsoleVisual::SetTextPosition(const float x, const float y, const float z)
{
    myText.myPosition.Set(x, y, z);
    myIsTextDirty = true;
}

void ConsoleVisual::SetTextOrientation(const float w, const float x, const float y, const float z)
{
    myText.myOrientation = Quaternion(w, x, y, z);
    myIsTextDirty = true;
}

void ConsoleVisual::SetTextSize(const float halfWidth, const float halfHeight)
{
    myText.myHalfWidth = halfWidth;
    myText.myHalfHeight = halfHeight;
    myIsTextDirty = true;
}

void ConsoleVisual::SetTextMaterial(const RefPtr<Material>& material)
{
    myText.myMaterial = material;
}

// Negative counts become 0, which leaves no cells. Both flags are needed: new buffers hold blank
// vertices, so the cells must be filled again after them.
void ConsoleVisual::SetTextGrid(const int32_t rows, const int32_t columns)
{
    myRows = std::max(rows, 0);
    myColumns = std::max(columns, 0);
    myLines.resize(static_cast<size_t>(myRows));
    myIsTextDirty = true;
    myAreBuffersDirty = true;
}

void ConsoleVisual::SetLine(const int32_t row, const std::string& text)
{
    if (row < 0 || row >= myRows)
        return;
    myLines[row] = text;
    myIsTextDirty = true;
}

// Adds up the glyph widths without cutting at the column count. With half width 0.5 and 80 columns
// an advance is 0.0125, so four characters take 0.05 and the result is 0.025.
float ConsoleVisual::MeasureText(const std::string& text)
{
    if (myColumns == 0)
        return 0.0f;
    const float advance = 2.0f * myText.myHalfWidth / static_cast<float>(myColumns) / myCharacterWidthDivisor;
    float width = 0.0f;
    for (const char c : text)
        width += myGlyphs[static_cast<unsigned char>(c)].myWidth * advance;
    return 0.5f * width;
}

int32_t ConsoleVisual::CellCount() const
{
    // Multiplied in 64 bits, so that large row and column counts cannot overflow before the cap
    // applies.
    const int64_t cells = static_cast<int64_t>(myRows) * myColumns;
    return static_cast<int32_t>(std::min<int64_t>(cells, MAX_CELLS));
}

// Following writes the element's pose into the part itself, so a part keeps the last pose it took
// when following is turned off. The three axes are the unit axes turned by that orientation.
void ConsoleVisual::PlacePart(Part& part, RenderInfo& info)
{
    if (myElement && myIsFollowingElement) {
        myElement->GetPosition(part.myPosition, info.myTime);
        myElement->GetOrientation(part.myOrientation, info.myTime);
    }
    DrawModifiers& placement = info.myTransform;
    placement.myPosition = part.myPosition;
    placement.myAxisX.Set(1.0f, 0.0f, 0.0f).RotateByQuaternion(part.myOrientation);
    placement.myAxisY.Set(0.0f, 1.0f, 0.0f).RotateByQuaternion(part.myOrientation);
    placement.myAxisZ.Set(0.0f, 0.0f, 1.0f).RotateByQuaternion(part.myOrientation);
}

void ConsoleVisual::Render(const RenderInfo& info)
{
    // The caller's info is const, so a copy carries the placement; PlacePart rewrites it for the
    // text once the background is submitted.
    RenderInfo local = info;
    local.myDetail = 1.0f;
    local.myTransform = DrawModifiers {};
    PlacePart(myBackground, local);
    DrawBackground(local);
    PlacePart(myText, local);
    DrawText(local);
}

void ConsoleVisual::DrawBackground(const RenderInfo& info)
{
    if (!myBackground.myIsVisible || !myBackground.myMaterial)
        return;
    myDevice->SetDrawObjectMaterial(myBackground.myDrawObject, myBackground.myMaterial->GetHandle());
    // Reached only by a visible background with a material; until then the flag stays set and a
    // size change waits.
    if (myIsGeometryDirty) {
        const float hw = myBackground.myHalfWidth;
        const float hh = myBackground.myHalfHeight;
        const float corners[4][2] = { { -hw, hh }, { hw, hh }, { -hw, -hh }, { hw, -hh } };
        for (int i = 0; i < 4; ++i) {
            myBackgroundVertices[i].myX = corners[i][0];
            myBackgroundVertices[i].myY = corners[i][1];
        }
        myDevice->SetMeshVertices(myBackground.myMesh, 4, myBackgroundVertices, 0);
        myIsGeometryDirty = false;
    }
    myDevice->SetDrawObjectMesh(myBackground.myDrawObject, myBackground.myMesh);
    myDevice->SubmitDrawObject(myBackground.myDrawObject, info);
}

void ConsoleVisual::RebuildTextBuffers()
{
    const int32_t cells = CellCount();
    // Gives every vertex z 0 and normal (0, 0, 1); RebuildTextCells writes just x, y, u and v.
    myTextVertices.assign(static_cast<size_t>(cells) * VERTICES_PER_CELL, Vertex {});
    myTextIndices.resize(static_cast<size_t>(cells) * INDICES_PER_CELL);
    for (int32_t q = 0; q < cells; ++q) {
        // MAX_CELLS keeps this in 16 bits: the last of 16384 cells starts at 65532 and ends at
        // 65535. Cell 2 starts at 8 and gets 8, 11, 9, 8, 10, 11.
        const uint16_t first = static_cast<uint16_t>(VERTICES_PER_CELL * q);
        const uint16_t cell[INDICES_PER_CELL] = { first, static_cast<uint16_t>(first + 3),
            static_cast<uint16_t>(first + 1), first, static_cast<uint16_t>(first + 2),
            static_cast<uint16_t>(first + 3) };
        std::copy(cell, cell + INDICES_PER_CELL, myTextIndices.begin() + static_cast<std::ptrdiff_t>(INDICES_PER_CELL) * q);
    }
    ReleasePart(myText);
    myText.myMesh = myDevice->CreateMesh(QuadMeshDesc(static_cast<uint32_t>(myTextVertices.size()),
        static_cast<uint32_t>(myTextIndices.size())));
    myText.myDrawObject = myDevice->CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
    myAreBuffersDirty = false;
}

// Packs the quads without gaps for short lines, so the first indices always cover exactly the
// quads in use. Lines "abc" and "de" give 5 quads, hence 20 vertices and 30 indices.
void ConsoleVisual::RebuildTextCells()
{
    const float hw = myText.myHalfWidth;
    const float hh = myText.myHalfHeight;
    const int32_t cells = CellCount();
    myVerticesInUse = 0;
    myIndicesInUse = 0;
    // Also guards the divisions below, as a positive cell count means rows and columns are both
    // above 0.
    if (cells > 0) {
        const float height = 2.0f * hh / static_cast<float>(myRows);
        const float advance = 2.0f * hw / static_cast<float>(myColumns) / myCharacterWidthDivisor;
        float top = hh;
        float bottom = hh - height;
        int32_t used = 0;
        for (const std::string& line : myLines) {
            float x = -hw;
            const size_t shown = std::min(line.size(), static_cast<size_t>(myColumns));
            for (size_t i = 0; i < shown && used < cells; ++i, ++used) {
                // The cast matters where char is signed: codes above 127 would otherwise index
                // before the first glyph.
                const Glyph& glyph = myGlyphs[static_cast<unsigned char>(line[i])];
                const float x1 = x + glyph.myWidth * advance;
                Vertex* const quad = &myTextVertices[static_cast<size_t>(used) * VERTICES_PER_CELL];
                const float corners[4][4] = { { x, top, glyph.myLeft, glyph.myTop },
                    { x1, top, glyph.myRight, glyph.myTop }, { x, bottom, glyph.myLeft, glyph.myBottom },
                    { x1, bottom, glyph.myRight, glyph.myBottom } };
                for (int k = 0; k < 4; ++k) {
                    quad[k].myX = corners[k][0];
                    quad[k].myY = corners[k][1];
                    quad[k].myU = corners[k][2];
                    quad[k].myV = corners[k][3];
                }
                x = x1;
            }
            top = bottom;
            bottom -= height;
        }
        myVerticesInUse = used * VERTICES_PER_CELL;
        myIndicesInUse = used * INDICES_PER_CELL;
    }
    myDevice->SetMeshVertices(myText.myMesh, myVerticesInUse, myTextVertices.data(), 0);
    myDevice->SetMeshIndices(myText.myMesh, myIndicesInUse, myTextIndices.data());
    myIsTextDirty = false;
}

void ConsoleVisual::DrawText(const RenderInfo& info)
{
    if (!myText.myIsVisible)
        return;
    // Buffers come first, because the cells are written into arrays and a mesh that this step
    // creates.
    if (myAreBuffersDirty)
        RebuildTextBuffers();
    if (myIsTextDirty)
        RebuildTextCells();
    if (!myText.myMaterial)
        return;
    myDevice->SetDrawObjectMesh(myText.myDrawObject, myText.myMesh);
    myDevice->SetDrawObjectMaterial(myText.myDrawObject, myText.myMaterial->GetHandle());
    myDevice->SubmitDrawObject(myText.myDrawObject, info);
}

} // namespace Vandrel
