// The software skinning of one surface of a skinned mesh, run by the device at every draw.
#pragma once
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/DisplayDevices/Device/MeshDesc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vandrel {

// Keeps the surface's vertices in their skinned layout (position, blend weights, the bone index
// word, normal, then words copied as they are) and writes them for each draw in world space in
// the surface's plain layout, without weights and index word. The first blend bit of the format
// that is set gives the bones per vertex: 0x20000000 one, 0x1 two, 0x2 three, 0x4 four; the
// last bone's weight is one less the stored weights. Byte k of the index word is the vertex's
// k-th bone; a byte that names no bone record takes the identity, as an unbound bone does.
class SkinnedMeshCallback final : public MeshCallbackHolder {
public:
    // Takes the vertices, VertexSizeForFormat(*format) bytes each (a format without a size gives
    // no vertices), and copies the format word. No bones; bone count 0.
    SkinnedMeshCallback(std::vector<float> sourceVertices, const uint32_t* format);
    ~SkinnedMeshCallback();
    SkinnedMeshCallback(const SkinnedMeshCallback&) = delete;
    SkinnedMeshCallback& operator=(const SkinnedMeshCallback&) = delete;

    // Appends a bone with the identity offset and no source.
    void AddBone(const std::string& name);
    // The bind-pose offset, model space to bone space. Index below GetBoneCount.
    void SetBoneOffset(uint32_t index, const Matrix4& offset);
    // The driving element's world matrix, read at every draw (not owned; null unbinds).
    // Index below GetBoneCount.
    void SetBoneMatrixSource(uint32_t index, const Matrix4* source);
    // The bones a draw guarantees: the next draw appends unnamed identity bones up to count.
    void SetBoneCount(uint32_t count);
    // The number of bone records.
    uint32_t GetBoneCount() const;
    // Index below GetBoneCount.
    const std::string& GetBoneName(uint32_t index) const;
    // The vertices it holds; a draw writes no more than these.
    uint32_t GetVertexCount() const { return myVertexCount; }

    // Writes min(vertexCount, GetVertexCount()) blended vertices to destination, packed in the
    // plain layout; nothing when the format has no blend bit. Format and time are not used.
    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;
    // Does nothing: the indices are the mesh's own.
    void OnDrawIndices(uint16_t* destination, uint32_t indexCount, uint32_t time) override;

private:
    struct Bone {
        std::string myName;
        Matrix4 myOffset;
        const Matrix4* mySource = nullptr;
        // Worked out at every draw: offset x source (identity without a source), and its
        // cofactor matrix for the normals.
        Matrix4 mySkin;
        Matrix4 myNormal;
    };

    // Brings every bone's skin (and with normals, its normal) matrix up to date.
    void UpdateBones(bool withNormals);

    std::vector<Bone> myBones;
    std::vector<float> mySourceVertices;
    uint32_t myBoneCount = 0;
    uint32_t myFormat = 0;
    uint32_t myVertexCount = 0;
};

} // namespace Vandrel
