// The console visual: a text panel in the scene, a background quad and a grid of character cells.
#pragma once
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/Font.h"
#include "Technology/Code/Vandrel/Material.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vandrel {

// Made by the display as visual type 1. Both parts are device meshes in the scene, drawn with
// their own materials (a part without one is not drawn) and, by default, placed at the element's
// pose. Characters come from a 16 x 16 glyph grid texture: code c in column c % 16, row c / 16.
class ConsoleVisual : public IVisual {
public:
    // The most character cells drawn: the cells' vertices are numbered with 16-bit indices.
    static constexpr int32_t MAX_CELLS = 16384;

    // A unit background quad, no text grid, following the element.
    ConsoleVisual();
    // Frees both parts' arrays and strings, releases the materials and detaches.
    ~ConsoleVisual() override;

    // False without a device; otherwise stores both and makes the background's device mesh and
    // draw object.
    bool Init(IDevice* device, IElement* element) override;
    // Gives back both parts' device meshes and draw objects and deletes the visual.
    void Release() override;
    // Draws the background, then the text, rebuilding only what changed.
    void Render(const RenderInfo& info) override;

    // On: both parts take the element's position and orientation at every render.
    virtual void SetFollowElement(bool follow);
    virtual void SetBackgroundVisible(bool visible);
    virtual void SetBackgroundPosition(float x, float y, float z);
    virtual void SetBackgroundOrientation(float w, float x, float y, float z);
    virtual void SetBackgroundSize(float halfWidth, float halfHeight);
    virtual void SetBackgroundMaterial(const RefPtr<Material>& material);
    virtual void SetTextVisible(bool visible);
    virtual void SetTextPosition(float x, float y, float z);
    virtual void SetTextOrientation(float w, float x, float y, float z);
    virtual void SetTextSize(float halfWidth, float halfHeight);
    virtual void SetTextMaterial(const RefPtr<Material>& material);
    // Exactly rows lines (new ones empty, extra ones dropped) of columns cells each.
    virtual void SetTextGrid(int32_t rows, int32_t columns);
    // Replaces line row; nothing for a row outside the grid. Characters past the columns are not
    // drawn.
    virtual void SetLine(int32_t row, const std::string& text);
    // Half the width text takes in the grid.
    virtual float MeasureText(const std::string& text);

private:
    // Position, normal, one texture pair (vertex format 0x10010).
    struct Vertex {
        float myX = 0.0f, myY = 0.0f, myZ = 0.0f;
        float myNormalX = 0.0f, myNormalY = 0.0f, myNormalZ = 1.0f;
        float myU = 0.0f, myV = 0.0f;
    };
    // What both parts have: a device mesh instance of a mesh, a material and a pose.
    struct Part {
        bool myIsVisible = true;
        DrawObjectHandle myDrawObject;
        RefPtr<Material> myMaterial;
        MeshHandle myMesh;
        Vector myPosition;
        Quaternion myOrientation;
        float myHalfWidth = 0.5f;
        float myHalfHeight = 0.5f;
    };

    // The element's pose into part, when it follows the element; then the placement from the pose.
    void PlacePart(Part& part, RenderInfo& info);
    void DrawBackground(const RenderInfo& info);
    void DrawText(const RenderInfo& info);
    void RebuildTextBuffers();
    void RebuildTextCells();
    void ReleasePart(Part& part);
    // The cells drawn: rows x columns, at most MAX_CELLS.
    int32_t CellCount() const;

    Part myBackground;
    bool myIsGeometryDirty = true;
    Vertex myBackgroundVertices[4];
    uint16_t myBackgroundIndices[6] = { 0, 3, 1, 0, 2, 3 };

    Part myText;
    std::vector<Glyph> myGlyphs;
    float myCharacterWidthDivisor = 1.0f;
    int32_t myRows = 0;
    int32_t myColumns = 0;
    std::vector<std::string> myLines;
    bool myIsTextDirty = true;
    bool myAreBuffersDirty = true;
    int32_t myVerticesInUse = 0;
    std::vector<Vertex> myTextVertices;
    int32_t myIndicesInUse = 0;
    std::vector<uint16_t> myTextIndices;

    bool myIsFollowingElement = true;
};

} // namespace Vandrel
