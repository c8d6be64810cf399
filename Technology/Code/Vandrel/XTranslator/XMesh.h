// The contents of one .x Mesh object as the file gives them: positions, triangles and the
// standard, skinning and own child objects.
#pragma once
#include "Platform/XFile/XFileData.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Vandrel/ElementTarget.h"
#include "Technology/Code/Vandrel/XTranslator/XExMaterialArray.h"
#include "Technology/Code/Vandrel/XTranslator/XPhysicsArray.h"

#include <cstdint>
#include <string>
#include <vector>

namespace XFile {

// Holds one mesh in plain arrays that the constructor fills in a single pass: positions and faces
// first, then each child object through LoadChild, which picks the matching Load method. The
// arrays for normals, colours and texture coordinates are as long as the positions, and the face
// materials are as long as the faces, whatever count the file gave. A Has flag tells whether the
// child behind an array was read, so callers should ask it before they use the array. The getters
// return references into the mesh, which are valid only while it lives.
class XMesh : public PtrUtil::Target {
public:
    // Laid out like the file's record; the reader passes sizeof(Face) as the record size, so an
    // added field would break the count check.
    struct Face {
        uint32_t myIndexCount; // always 3
        uint32_t myIndices[3];
    };
    // Its size, 20 bytes, is likewise used as the size of a record in the file.
    struct VertexColour {
        uint32_t myVertex;
        float myRed, myGreen, myBlue, myAlpha;
    };
    // Two floats, 8 bytes, the size given to the reader for each record.
    struct TexCoord {
        float myU, myV;
    };
    // The numbers are in the order the file stores them: 4 for the face colour, 1 for the power, 3
    // specular and 3 emissive.
    struct MaterialRecord {
        float myFaceColour[4];
        float myPower;
        float mySpecular[3];
        float myEmissive[3];
        std::string myTextureName; // empty when the material names none
    };
    struct SkinHeader {
        int myMaxWeightsPerVertex = 0;
        int myMaxWeightsPerFace = 0;
        int myBoneCount = 0;
    };
    // myVertices and myWeights have equal length and belong together by index: myWeights[i] is the
    // influence on vertex myVertices[i]. A bone the header counts but no SkinWeights child fills
    // has an empty name and no weights.
    struct Bone {
        std::string myName;
        std::vector<uint32_t> myVertices;
        std::vector<float> myWeights;
        // The 16 values of the offset matrix in file order.
        float myOffset[16] = {};
    };

    // Reads the mesh object and its children; failures raise Exception with the reader's
    // message, and the mesh is not made.
    XMesh(const Platform::XFile::DataObject& object, const std::string& name, const std::string& directory);

    const std::string& GetName() const { return myName; }
    const std::string& GetDirectory() const { return myDirectory; }
    const std::vector<Vector>& GetPositions() const { return myPositions; }
    const std::vector<Face>& GetFaces() const { return myFaces; }
    bool HasNormals() const { return myHasNormals; }
    bool HasVertexColours() const { return myHasVertexColours; }
    bool HasTexCoords() const { return myHasTexCoords; }
    // Set when the material list has at least one child; a list with face indices alone sets only
    // HasMaterialList.
    bool HasMaterials() const { return myHasMaterials; }
    bool HasMaterialList() const { return myHasMaterialList; }
    bool HasDuplicationIndices() const { return myHasDuplicationIndices; }
    bool HasSkinHeader() const { return myHasSkinHeader; }
    bool HasExMaterials() const { return myHasExMaterials; }
    bool HasPerFacePhysics() const { return myHasPerFacePhysics; }
    // Empty until a MeshNormals child is read; after that there is one entry per position, zero
    // where the file gave fewer.
    const std::vector<Vector>& GetNormals() const { return myNormals; }
    const std::vector<VertexColour>& GetVertexColours() const { return myVertexColours; }
    // The colour records the file gave; the entries after them are zero padding.
    size_t GetVertexColourCount() const { return myVertexColourCount; }
    const std::vector<TexCoord>& GetTexCoords() const { return myTexCoords; }
    // One material index per face, 0 for faces past the end of the file's list.
    const std::vector<uint32_t>& GetFaceMaterials() const { return myFaceMaterials; }
    const std::vector<MaterialRecord>& GetMaterials() const { return myMaterials; }
    const std::vector<uint32_t>& GetDuplicationIndices() const { return myDuplicationIndices; }
    const XExMaterialArray& GetExMaterials() const { return myExMaterials; }
    const XPhysicsArray& GetPerFacePhysics() const { return myPhysics; }
    const SkinHeader& GetSkinHeader() const { return mySkinHeader; }
    // As many entries as the header's bone count, in the order of the SkinWeights children after
    // it.
    const std::vector<Bone>& GetBones() const { return myBones; }
    int GetOriginalVertexCount() const { return myOriginalVertexCount; }

    // These readers rely on the positions and faces being loaded already, and each raises when its
    // object is cut short.
    void LoadNormals(const Platform::XFile::DataObject& object);
    void LoadVertexColours(const Platform::XFile::DataObject& object);
    void LoadUV0(const Platform::XFile::DataObject& object);
    void LoadMaterialList(const Platform::XFile::DataObject& object);
    void LoadMaterial(const Platform::XFile::DataObject& object, size_t index);
    void LoadVertexDuplicationIndices(const Platform::XFile::DataObject& object);
    void LoadSkinMeshHeader(const Platform::XFile::DataObject& object);
    // A bone below 0 or past the last slot has its object read and checked but not stored.
    void LoadSkinWeights(const Platform::XFile::DataObject& object, int bone);

private:
    // Moves bone on: to 0 at a skin header, and up by one after each SkinWeights child that
    // follows it.
    void LoadChild(const Platform::XFile::DataObject& child, int& bone);

    // Its length sets the length of the normals, colours and texture coordinates, so it must not
    // change after they are read.
    std::vector<Vector> myPositions;
    std::vector<Face> myFaces;
    std::string myName;
    std::string myDirectory;
    bool myHasNormals = false;
    bool myHasVertexColours = false;
    bool myHasTexCoords = false;
    bool myHasMaterials = false;
    bool myHasMaterialList = false;
    bool myHasDuplicationIndices = false;
    bool myHasSkinHeader = false;
    bool myHasExMaterials = false;
    bool myHasPerFacePhysics = false;
    std::vector<Vector> myNormals;
    std::vector<VertexColour> myVertexColours;
    size_t myVertexColourCount = 0;
    std::vector<TexCoord> myTexCoords;
    std::vector<uint32_t> myFaceMaterials;
    std::vector<MaterialRecord> myMaterials;
    std::vector<uint32_t> myDuplicationIndices;
    XExMaterialArray myExMaterials;
    XPhysicsArray myPhysics;
    SkinHeader mySkinHeader;
    std::vector<Bone> myBones;
    // 0 when there are no duplication indices, and never negative.
    int myOriginalVertexCount = 0;
};

} // namespace XFile
