// Reading a .x Mesh object and its child objects. Counts past the arrays they fill are cut to
// the arrays, children without a slot are passed over, and faces must be triangles.
#include "Technology/Code/Vandrel/XTranslator/XMesh.h"

#include "Platform/XFile/XFileCursor.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <algorithm>

using Platform::XFile::DataCursor;
using Platform::XFile::DataObject;

namespace XFile {

namespace {

using VertexColour = XMesh::VertexColour;
using TexCoord = XMesh::TexCoord;

// The data object of a child; the message raised when it is a reference.
const DataObject& ChildData(const DataObject& parent, const size_t index, const char* message)
{
    // AsData gives null for a child that is a reference to another object; references are not
    // followed here.
    const DataObject* child = parent.GetChild(index)->AsData();
    if (child == nullptr)
        THROW_EXCEPTION("%s", message);
    return *child;
}

// Mesh children are told apart by template name, whereas XLoader::FindTemplate goes by GUID.
bool Is(const DataObject& object, const char* templateName)
{
    return object.GetTemplate().GetName() == templateName;
}

void ReadFloats(DataCursor& data, float* out, const int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = data.ReadFloat();
}

// Three statements rather than three calls in the argument list, because C++ leaves the order in
// which arguments are evaluated open and x, y and z could be swapped.
Vector ReadVector(DataCursor& data)
{
    const float x = data.ReadFloat();
    const float y = data.ReadFloat();
    const float z = data.ReadFloat();
    return Vector(x, y, z);
}

VertexColour ReadColour(DataCursor& data)
{
    VertexColour colour;
    colour.myVertex = data.ReadDword();
    colour.myRed = data.ReadFloat();
    colour.myGreen = data.ReadFloat();
    colour.myBlue = data.ReadFloat();
    colour.myAlpha = data.ReadFloat();
    return colour;
}

// Reads a count and as many records into out, which is sized to size first: records past
// size are read and dropped, entries past the count keep their zero. Returns how many entries the file filled.
template <typename Record, typename Read>
size_t ReadCut(DataCursor& data, const size_t recordBytes, const size_t size, std::vector<Record>& out, Read read)
{
    const uint32_t count = data.ReadCount(recordBytes);
    out.assign(size, Record{});
    for (uint32_t i = 0; i < count; ++i) {
        // The record is read before its index is tested, so the cursor moves past dropped ones
        // too. For 4 vertices, a count of 6 drops the last two and returns 4; a count of 3 leaves
        // entry 3 zero and returns 3.
        const Record record = read(data);
        if (i < size)
            out[i] = record;
    }
    return std::min<size_t>(count, size);
}

} // namespace

// Positions and faces must be read before the children, since the child readers size their arrays
// by the number of positions or faces.
XMesh::XMesh(const DataObject& object, const std::string& name, const std::string& directory) : myName(name), myDirectory(directory)
{
    DataCursor data(object);
    myPositions.resize(data.ReadCount(3 * sizeof(float)));
    for (Vector& position : myPositions)
        position = ReadVector(data);
    // Face has the same 16 bytes as a triangle in the file, an index count and three indices, so
    // its size serves as the record size.
    myFaces.resize(data.ReadCount(sizeof(Face)));
    for (Face& face : myFaces) {
        face.myIndexCount = data.ReadDword();
        if (face.myIndexCount != 3)
            THROW_EXCEPTION("XMesh::XMesh GetData Failed");
        for (uint32_t& index : face.myIndices)
            index = data.ReadDword();
    }
    if (data.Failed())
        THROW_EXCEPTION("XMesh::XMesh GetData Failed");
    // Index of the bone the next SkinWeights child fills; -1 until an XSkinMeshHeader has been
    // read.
    int bone = -1;
    for (size_t i = 0; i < object.GetChildCount(); ++i)
        LoadChild(ChildData(object, i, "XFile::XMesh::XMesh QI Failed"), bone);
}

// The order of the children matters for skinning: the header makes the bones and restarts the
// numbering, and later SkinWeights take slots 0, 1, 2 in file order. Weights that come before the
// header are read but not kept. A repeated child of one of the array kinds replaces the earlier
// array.
void XMesh::LoadChild(const DataObject& child, int& bone)
{
    if (Is(child, "MeshVertexColors")) {
        LoadVertexColours(child);
    } else if (Is(child, "MeshNormals")) {
        LoadNormals(child);
    } else if (Is(child, "MeshTextureCoords")) {
        LoadUV0(child);
    } else if (Is(child, "MeshMaterialList")) {
        LoadMaterialList(child);
    } else if (Is(child, "PerFacePhysics")) {
        myPhysics.Load(child);
        myHasPerFacePhysics = true;
    } else if (Is(child, "VertexDuplicationIndices")) {
        LoadVertexDuplicationIndices(child);
    } else if (Is(child, "XSkinMeshHeader")) {
        LoadSkinMeshHeader(child);
        bone = 0;
    } else if (Is(child, "SkinWeights")) {
        LoadSkinWeights(child, bone);
        if (bone >= 0)
            ++bone;
    } else if (Is(child, "ExMaterialList")) {
        // The directory is set first so that it is in place while the materials load.
        myExMaterials.SetDirectory(myDirectory);
        myExMaterials.Load(child);
        myHasExMaterials = true;
    }
}

void XMesh::LoadNormals(const DataObject& object)
{
    DataCursor data(object);
    // Normal i goes with position i; nothing after the normals is read.
    ReadCut(data, 3 * sizeof(float), myPositions.size(), myNormals, ReadVector);
    if (data.Failed())
        THROW_EXCEPTION("XMesh::XMesh GetData Failed");
    myHasNormals = true;
}

void XMesh::LoadVertexColours(const DataObject& object)
{
    DataCursor data(object);
    // Colours stay in file order, and each names its vertex itself, so entry i need not belong to
    // vertex i. The returned count is kept because padding entries would otherwise look like black
    // colours for vertex 0.
    myVertexColourCount = ReadCut(data, sizeof(VertexColour), myPositions.size(), myVertexColours, ReadColour);
    if (data.Failed())
        THROW_EXCEPTION("XMesh::XMesh GetData Failed");
    myHasVertexColours = true;
}

void XMesh::LoadUV0(const DataObject& object)
{
    DataCursor data(object);
    ReadCut(data, sizeof(TexCoord), myPositions.size(), myTexCoords, [](DataCursor& cursor) {
        const float u = cursor.ReadFloat();
        return TexCoord{u, cursor.ReadFloat()};
    });
    if (data.Failed())
        THROW_EXCEPTION("XMesh::LoadUV0 GetData Failed");
    myHasTexCoords = true;
}

void XMesh::LoadMaterialList(const DataObject& object)
{
    DataCursor data(object);
    const uint32_t materials = data.ReadDword();
    ReadCut(data, sizeof(uint32_t), myFaces.size(), myFaceMaterials, [](DataCursor& cursor) { return cursor.ReadDword(); });
    if (data.Failed())
        THROW_EXCEPTION("XMesh::LoadMaterialList GetData Failed");
    myHasMaterialList = true;
    // A record is filled by a child or used by a face; more records than both together is a
    // count no file means, and would size the array by a number from outside alone.
    if (materials > object.GetChildCount() + myFaces.size())
        THROW_EXCEPTION("XMesh::LoadMaterialList GetData Failed");
    // Records that no child fills stay zero, with an empty texture name.
    myMaterials.assign(materials, MaterialRecord{});
    for (size_t i = 0; i < object.GetChildCount(); ++i) {
        const DataObject& child = ChildData(object, i, "XFile::XMesh::XMesh QI Failed");
        // The slot is the child's position among all children, so a child of another template
        // leaves its slot zero and the next Material still lands in its own. Materials past the
        // count are passed over.
        if (Is(child, "Material") && i < myMaterials.size())
            LoadMaterial(child, i);
    }
    if (object.GetChildCount() > 0)
        myHasMaterials = true;
}

// The index must be below the size of myMaterials; LoadMaterialList tests this before the call.
void XMesh::LoadMaterial(const DataObject& object, const size_t index)
{
    MaterialRecord& record = myMaterials[index];
    DataCursor data(object);
    ReadFloats(data, record.myFaceColour, 4);
    record.myPower = data.ReadFloat();
    ReadFloats(data, record.mySpecular, 3);
    ReadFloats(data, record.myEmissive, 3);
    if (data.Failed())
        THROW_EXCEPTION("XMesh::LoadMaterialList GetData Failed");
    if (object.GetChildCount() == 0)
        return;
    // Only the first child is looked at for a texture name. It is an object of its own, hence the
    // second cursor.
    const DataObject& first = ChildData(object, 0, "XFile::XMesh::LoadMaterial QI Failed");
    if (!Is(first, "TextureFilename"))
        return;
    DataCursor texture(first);
    record.myTextureName = texture.ReadString();
    if (texture.Failed())
        THROW_EXCEPTION("XMesh::LoadMaterial GetData Failed");
}

void XMesh::LoadVertexDuplicationIndices(const DataObject& object)
{
    DataCursor data(object);
    const uint32_t count = data.ReadDword();
    const uint32_t original = data.ReadDword();
    // The original vertex count stands between the count and its indices, so the count is held
    // against the remaining bytes only after both are read. Dividing avoids the overflow that
    // multiplying a large count by 4 could cause.
    if (count > data.Remaining() / sizeof(uint32_t) || data.Failed())
        THROW_EXCEPTION("XMesh::LoadMaterialList GetData Failed");
    myDuplicationIndices.resize(count);
    for (uint32_t& index : myDuplicationIndices)
        index = data.ReadDword();
    // Capped so that the cast cannot turn negative: 4294967295 becomes 2147483647.
    myOriginalVertexCount = static_cast<int>(std::min<uint32_t>(original, INT32_MAX));
    myHasDuplicationIndices = true;
}

void XMesh::LoadSkinMeshHeader(const DataObject& object)
{
    DataCursor data(object);
    // The fields are 16-bit words, so at most 65535 bones are made below.
    mySkinHeader.myMaxWeightsPerVertex = data.ReadWord();
    mySkinHeader.myMaxWeightsPerFace = data.ReadWord();
    mySkinHeader.myBoneCount = data.ReadWord();
    if (data.Failed())
        THROW_EXCEPTION("XMesh::LoadSkinMeshHeader GetData Failed");
    myBones.assign(mySkinHeader.myBoneCount, Bone{});
    myHasSkinHeader = true;
}

void XMesh::LoadSkinWeights(const DataObject& object, const int bone)
{
    DataCursor data(object);
    const std::string name = data.ReadString();
    // Each weight has its vertex index and its weight.
    const uint32_t count = data.ReadCount(sizeof(uint32_t) + sizeof(float));
    // The file gives all the vertex indices first and then all the weights, so with two weights
    // the order is v0, v1, w0, w1.
    std::vector<uint32_t> vertices(count);
    for (uint32_t& vertex : vertices)
        vertex = data.ReadDword();
    std::vector<float> weights(count);
    for (float& weight : weights)
        weight = data.ReadFloat();
    float offset[16];
    ReadFloats(data, offset, 16);
    if (data.Failed())
        THROW_EXCEPTION("XMesh::LoadSkinMeshHeader GetData Failed");
    // Tested only after the whole object has been read, so a damaged one raises even when it has
    // no bone to fill. The record is then changed in one go from the local copies.
    if (bone < 0 || static_cast<size_t>(bone) >= myBones.size())
        return;
    Bone& record = myBones[bone];
    record.myName = name;
    record.myVertices = std::move(vertices);
    record.myWeights = std::move(weights);
    std::copy(offset, offset + 16, record.myOffset);
}

} // namespace XFile
