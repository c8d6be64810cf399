// Reading extended material lists and their simple shaders into material descriptions.
#include "Technology/Code/Vandrel/XTranslator/XExMaterialArray.h"

#include "Platform/XFile/XFileCursor.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/Path.h"

using Platform::XFile::DataCursor;
using Platform::XFile::DataObject;

namespace {

// Builds materials from a list object: Load sizes the array and walks the children,
// LoadSimpleShader makes an entry of one shader, and ReadTextureName gives the path of its
// texture. The folder from SetDirectory goes into those paths as they are built, so it has to be
// set before Load. Values are read in groups, and Failed is asked once after each group, before
// any of its values reaches an entry.
Vandrel::Colour ReadColour(DataCursor& data)
{
    // Read into locals because C++ leaves the evaluation order of arguments open; the fourth read
    // may stand in the call as it is the only one left.
    const float r = data.ReadFloat();
    const float g = data.ReadFloat();
    const float b = data.ReadFloat();
    return Vandrel::Colour(r, g, b, data.ReadFloat());
}

} // namespace

void XExMaterialArray::SetDirectory(const std::string& directory)
{
    myDirectory = directory;
    for (const auto& entry : myEntries)
        if (entry)
            entry->myFolder = directory;
}

void XExMaterialArray::Load(const DataObject& object)
{
    DataCursor data(object);
    const uint32_t count = data.ReadDword();
    if (data.Failed())
        THROW_EXCEPTION("TypeExMaterialList GetData Failed");
    // Only a child fills a slot: slots past the children would stay empty, so a larger count
    // is cut to them rather than sizing the array by a number from outside alone.
    myEntries.clear();
    // A count of 5 with 3 children gives 3 slots; a count of 2 with 3 shaders gives 2, and the
    // third shader is passed over below.
    myEntries.resize(std::min<size_t>(count, object.GetChildCount()));
    size_t slot = 0;
    for (size_t i = 0; i < object.GetChildCount(); ++i) {
        const DataObject* child = object.GetChild(i)->AsData();
        if (child == nullptr)
            THROW_EXCEPTION("XFile::XMesh::XMesh QI Failed");
        const std::string& kind = child->GetTemplate().GetName();
        if (kind == "D3DSimpleShader") {
            if (slot < myEntries.size())
                LoadSimpleShader(*child, slot);
            ++slot;
        } else if (kind == "TerrainShader") {
            ++slot;
        }
    }
}

void XExMaterialArray::LoadSimpleShader(const DataObject& object, const size_t slot)
{
    DataCursor data(object);
    // The reads follow the stored order, diffuse first and ambient second: four colours of 4
    // floats and the power, 17 floats in all.
    const Vandrel::Colour diffuse = ReadColour(data);
    const Vandrel::Colour ambient = ReadColour(data);
    const Vandrel::Colour specular = ReadColour(data);
    const Vandrel::Colour emissive = ReadColour(data);
    const float power = data.ReadFloat();
    if (data.Failed())
        THROW_EXCEPTION("TypeD3DSimpleShader GetData Failed");
    std::string texture;
    // Only the first child is considered. Without a texture name there the string stays empty but
    // is still added, so the entry's list has one element either way.
    if (object.GetChildCount() > 0) {
        const DataObject* first = object.GetChild(0)->AsData();
        if (first == nullptr)
            THROW_EXCEPTION("TypeD3DSimpleShader QI Failed");
        if (first->GetTemplate().GetName() == "TextureFilename")
            texture = ReadTextureName(*first);
    }
    auto entry = std::make_unique<XExMaterial>();
    Vandrel::MaterialDesc& material = entry->myMaterial;
    material.myAmbient = ambient;
    material.myDiffuse = diffuse;
    material.myEmissive = emissive;
    material.mySpecular = specular;
    // All three channels must be above zero: a specular of (1, 1, 0) leaves it off.
    material.mySpecularEnabled = specular.r > 0.0f && specular.g > 0.0f && specular.b > 0.0f;
    material.mySharpness = power;
    entry->myPasses.emplace_back();
    entry->myTextures.push_back(texture);
    entry->myFolder = myDirectory;
    // Stored last, so a shader that throws leaves its slot as it was. The slot must be below the
    // array's size, which Load checks before calling.
    myEntries[slot] = std::move(entry);
}

std::string XExMaterialArray::ReadTextureName(const DataObject& object) const
{
    DataCursor data(object);
    const std::string& stored = data.ReadString();
    if (data.Failed())
        THROW_EXCEPTION("TypeD3DSimpleShader GetData Failed");
    std::string name;
    Os::GetFileName(stored, name, true);
    std::string path;
    Os::MakePath(myDirectory, name, std::string(), path);
    return path;
}
