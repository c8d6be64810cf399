// The mesh visual: its entries, its shadow list and the placement taken from the element's matrix.
#include "Technology/Code/Vandrel/MeshVisual.h"

#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/Element.h"

#include <utility>

namespace Vandrel {

// Keeps a list of entries, each tying a device draw object to a mesh surface, a material and draw
// parameters, and draws them all at one shared placement. AddMesh creates the draw object and
// returns the index the other entry methods take; the shadow list stores the same indices. Render
// works out the placement once, then hands each entry to SubmitEntry, which passes its current
// state to the device. The device pointer must be set before entries are added, and Release must
// come last.
Visual::Visual()
{
    myVisualType = VISUAL_MESH;
}

Visual::~Visual() = default;

// The draw objects go back before the entries holding their handles are cleared. The visual must
// have been created with new and must not be touched after this call.
void Visual::Release()
{
    for (MeshEntry& entry : myEntries)
        myDevice->ReleaseDrawObject(entry.myDrawObject);
    myEntries.clear();
    delete this;
}

int32_t Visual::GetShadowMeshCount()
{
    return static_cast<int32_t>(myShadowList.size());
}

// The index counts shadow casters, not entries: with a shadow list of {0, 2}, index 1 means entry
// 2. A mesh replaced through SetMesh therefore shows up here too.
RefPtr<Mesh>& Visual::GetShadowMesh(RefPtr<Mesh>& out, const int32_t index)
{
    return out = myEntries[myShadowList[index]].myMesh;
}

int32_t Visual::GetShadowSurface(const int32_t index)
{
    return myEntries[myShadowList[index]].mySurface;
}

// Unlike MakePlacement, this leaves the stored pose unchanged.
void Visual::GetPose(Vector& position, Quaternion& orientation, const uint32_t time)
{
    if (!myElement) {
        position = myPosition;
        orientation = myOrientation;
        return;
    }
    myElement->GetPosition(position, time);
    myElement->GetOrientation(orientation, time);
}

int32_t Visual::AddMesh(const RefPtr<Mesh>& mesh, const int32_t surface, const uint8_t castsShadow)
{
    MeshEntry entry;
    entry.myDrawObject = myDevice->CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
    entry.myMesh = mesh;
    entry.mySurface = surface;
    myEntries.push_back(std::move(entry));
    const int32_t index = static_cast<int32_t>(myEntries.size() - 1);
    if (castsShadow != 0)
        myShadowList.push_back(index);
    return index;
}

void Visual::SetMaterial(const int32_t entry, const RefPtr<Material>& material)
{
    myEntries[entry].myMaterial = material;
    myEntries[entry].myBaseMaterial = material;
}

RefPtr<Material>& Visual::GetMaterial(RefPtr<Material>& out, const int32_t entry) const
{
    return out = myEntries[entry].myMaterial;
}

// Only the entry changes here; the draw object receives the new mesh at the next submit.
void Visual::SetMesh(const int32_t entry, const RefPtr<Mesh>& mesh, const int32_t surface)
{
    myEntries[entry].myMesh = mesh;
    myEntries[entry].mySurface = surface;
}

RefPtr<Mesh>& Visual::GetMesh(RefPtr<Mesh>& out, const int32_t entry, int32_t& surface) const
{
    surface = myEntries[entry].mySurface;
    return out = myEntries[entry].myMesh;
}

void Visual::SetDetail(const float detail)
{
    myDetail = detail;
}

float Visual::GetDetail() const
{
    return myDetail;
}

int32_t Visual::GetMeshCount() const
{
    return static_cast<int32_t>(myEntries.size());
}

void Visual::SetMeshParams(const int32_t entry, const int32_t frame, const int32_t value, const float value2)
{
    MeshEntry& target = myEntries[entry];
    target.myFrame = frame;
    target.myValue = value;
    target.myValue2 = value2;
}

void Visual::SetMeshPalette(const int32_t entry, const RefPtr<Palette>& palette)
{
    MeshEntry& target = myEntries[entry];
    target.myPalette = palette;
    // Sent now because SubmitEntry does not pass the palette on. A null palette sends a default
    // handle.
    myDevice->SetDrawObjectPalette(target.myDrawObject, palette ? palette->GetHandle() : PaletteHandle());
}

RefPtr<Palette>& Visual::GetMeshPalette(RefPtr<Palette>& out, const int32_t entry) const
{
    return out = myEntries[entry].myPalette;
}

// After a change to null, the visual stays at the pose MakePlacement last stored.
void Visual::SetElement(IElement* const element)
{
    myElement = element;
}

// Splits the element's matrix into position, rotation and scale. Without an element, the stored
// pose and this visual's own scale are used as they are.
DrawModifiers Visual::MakePlacement(const uint32_t time)
{
    DrawModifiers placement;
    Vector scale = myScale;
    if (myElement) {
        Matrix4 matrix;
        myElement->GetMatrix(matrix, time);
        myPosition.Set(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        // The rows' lengths are the scale; the rows divided by them, the rotation. A row of
        // length 0 stays 0 rather than dividing by it.
        float lengths[3];
        for (int row = 0; row < 3; ++row) {
            Vector axis(matrix.m[row][0], matrix.m[row][1], matrix.m[row][2]);
            lengths[row] = axis.Length();
            if (lengths[row] > 0.0f)
                axis = axis / lengths[row];
            matrix.m[row][0] = axis.x;
            matrix.m[row][1] = axis.y;
            matrix.m[row][2] = axis.z;
        }
        // Needs the rows already divided by their lengths, so that the scale does not distort the
        // rotation.
        myOrientation.SetFromMatrix(matrix);
        // A row (0, 0, 2) has length 2, so with an own z scale of 1.5 the drawn z scale is 3.
        scale.Set(lengths[0] * myScale.x, lengths[1] * myScale.y, lengths[2] * myScale.z);
    }
    placement.myPosition = myPosition;
    // The axes come from the quaternion and keep unit length; the scale travels separately.
    placement.myAxisX.Set(1.0f, 0.0f, 0.0f).RotateByQuaternion(myOrientation);
    placement.myAxisY.Set(0.0f, 1.0f, 0.0f).RotateByQuaternion(myOrientation);
    placement.myAxisZ.Set(0.0f, 0.0f, 1.0f).RotateByQuaternion(myOrientation);
    placement.myScale = scale;
    return placement;
}

void Visual::Render(const RenderInfo& info)
{
    // The caller's info is const and may serve other visuals, so detail and transform are set on a
    // copy.
    RenderInfo local = info;
    local.myDetail = myDetail;
    local.myTransform = MakePlacement(info.myTime);
    for (const MeshEntry& entry : myEntries)
        SubmitEntry(entry, local);
}

void Visual::SubmitEntry(const MeshEntry& entry, const RenderInfo& info)
{
    // A half-built entry (no material yet) or a surface the mesh does not have is not drawn.
    const bool hasSurface = entry.myMesh && entry.mySurface >= 0
        && static_cast<uint32_t>(entry.mySurface) < entry.myMesh->GetSurfaceCount();
    // The range test rejects negative surfaces before the unsigned cast, which would turn -1 into
    // a huge number.
    if (!entry.myMaterial || !hasSurface)
        return;
    const DrawObjectHandle object = entry.myDrawObject;
    // Material, mesh and frame are set again at each submit, since their setters only update the
    // entry. They must precede SubmitDrawObject so that this draw uses them.
    myDevice->SetDrawObjectMaterial(object, entry.myMaterial->GetHandle());
    myDevice->SetDrawObjectMesh(object, entry.myMesh->GetSurfaceMesh(static_cast<uint32_t>(entry.mySurface)));
    myDevice->SetMeshInstanceFrame(object, entry.myFrame, entry.myValue, entry.myValue2);
    myDevice->SubmitDrawObject(object, info);
}

} // namespace Vandrel
