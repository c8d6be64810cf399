// The CPU-side mesh of the engine: surfaces of vertex frames, triangle indices and draw records.
#pragma once
#include "Technology/Code/Base/Geometry/VertexFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

class Matrix4;
class Quaternion;
class Vector;
namespace Geometry {
class AABox;
class Sphere;
}
namespace Os {
class IFile;
}

namespace Vandrel {

class Model {
public:
    // One progressive-mesh step as the model file holds it; the display device gives it its meaning.
    struct DrawRecord {
        struct IndexChange {
            uint32_t myTriangle = 0;
            uint16_t myCoarse[3] = {};
            uint16_t myFine[3] = {};
            friend bool operator==(const IndexChange&, const IndexChange&) = default;
        };
        struct Triangle {
            uint16_t myIndices[3] = {};
            friend bool operator==(const Triangle&, const Triangle&) = default;
        };
        uint32_t myVerticesAdded = 0;
        uint32_t myTrianglesAdded = 0;
        std::vector<IndexChange> myIndexChanges;
        std::vector<Triangle> myNewTriangles;

        friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
    };

    // One vertex format, frames of vertices in it, 16-bit triangle indices and optional draw
    // records. Frame, vertex and index numbers are not checked: they are the caller's to keep right.
    class Surface {
    public:
        // Stores both and resizes every frame to vertexCount vertices, keeping the leading bytes and
        // zero-filling new ones.
        void Set(uint32_t format, uint32_t vertexCount);
        void SetVertexFormat(uint32_t format);
        uint32_t GetVertexFormat() const { return myVertexFormat; }
        // Bytes per vertex; 0 while the format is unset or unknown.
        uint32_t GetStride() const { return VertexSizeForFormat(&myVertexFormat); }

        // Returns the index of a new zero-filled frame of the current vertex count.
        uint32_t AddFrame();
        // Frame := count vertices copied from data; the vertex counts become count.
        void SetFrameVertices(uint32_t frame, uint32_t count, const void* data);
        uint32_t GetFrameCount() const { return static_cast<uint32_t>(myFrames.size()); }
        // The frame's bytes; null when there is no such frame or it holds fewer than 4 bytes.
        uint8_t* GetFrameData(uint32_t frame);
        const uint8_t* GetFrameData(uint32_t frame) const;
        // The vertex's address; its first three floats are its position.
        float* GetVertex(uint32_t frame, uint32_t index);
        const float* GetVertex(uint32_t frame, uint32_t index) const;
        // The draw vertex count while there are draw records, else the vertex count.
        uint32_t GetVertexCount() const;

        // Indices := count values copied from data; the triangle count := count / 3.
        void SetIndices(uint32_t count, const uint16_t* data);
        // count indices, new ones 0.
        void ResizeIndices(uint32_t count);
        // The indices, three per triangle; null when there are none.
        uint16_t* GetIndexData();
        const uint16_t* GetIndexData() const;
        uint32_t GetIndexCount() const;
        uint32_t GetTriangleCount() const;

        // Replaces the draw records by copies of count records.
        void SetDrawRecords(uint32_t count, const DrawRecord* records);
        bool HasDrawRecords() const { return !myDrawRecords.empty(); }
        // Meaningful while HasDrawRecords is true.
        uint32_t GetDrawRecordCount() const { return static_cast<uint32_t>(myLastDrawRecord + 1); }
        const DrawRecord* GetDrawRecords() const { return myDrawRecords.data(); }

    private:
        friend class Model;

        uint32_t myVertexFormat = VERTEX_FORMAT_UNSET;
        uint32_t myDrawVertexCount = 0;
        uint32_t myVertexCount = 0;
        // Each exactly vertex count x stride bytes; operator new aligns them for floats.
        std::vector<std::vector<uint8_t>> myFrames;
        uint32_t myTriangleCount = 0;
        std::vector<uint16_t> myIndices;
        int myLastDrawRecord = -1;
        std::vector<DrawRecord> myDrawRecords;
    };

    explicit Model(uint32_t surfaceCount = 0);
    virtual ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Deletes every surface.
    virtual void Clear();
    // The built-in shapes make the model hold one surface of format VERTEX_FORMAT_SHAPE, keep the
    // frames it had (resized) and fill a new last frame. Facing 1 faces out; any other facing turns
    // the shape inside out (normals negated, triangles reversed).
    // A square of side size in the plane z = 0.
    virtual void MakeQuad(float size, uint8_t facing);
    // MakeBox (size, size, size, facing).
    virtual void MakeCube(float size, uint8_t facing);
    // A box from -size/2 to +size/2 on each axis.
    virtual void MakeBox(float sizeX, float sizeY, float sizeZ, uint8_t facing);
    // The most sphere levels whose vertex numbers the 16-bit indices hold.
    static constexpr uint32_t MAX_SPHERE_LEVELS = 6;
    // An octahedron subdivided levels times onto the sphere of radius size/2: 8 x 4^levels triangles.
    // More than MAX_SPHERE_LEVELS throws an Exception and leaves the model as it was.
    virtual void MakeSphere(float size, uint8_t facing, uint32_t levels);
    virtual uint32_t GetSurfaceCount() const;
    // Deletes the surfaces past count, or appends empty ones.
    virtual void SetSurfaceCount(uint32_t count);
    virtual Surface* GetSurface(uint32_t index);
    virtual const Surface* GetSurface(uint32_t index) const;
    // Returns the new empty surface.
    virtual Surface* AddSurface();
    virtual void RemoveSurface(uint32_t index);
    // Merges into box the bounds of every surface; each surface's bounds include the origin.
    virtual void GetBoundingBox(Geometry::AABox& box) const;
    // Merges into sphere a sphere about the origin for every surface.
    virtual void GetBoundingSphere(Geometry::Sphere& sphere) const;
    // Replaces the model by the model file in stream. Throws the IFF reader's exceptions for a
    // damaged container and its own for damaged chunks; the model keeps what was read before.
    virtual void Load(Os::IFile& stream);
    // Writes the model file; throws the stream's exceptions.
    virtual void Save(Os::IFile& stream) const;
    // Walks every frame and index and changes nothing; asserts in debug builds that the indices
    // address vertices and the frames hold their vertices.
    virtual void CheckSurfaces() const;

    // Every vertex position of every frame := position transformed as a point (Vector::Transform).
    void Transform(const Matrix4& matrix);
    // Every vertex position := position rotated by the unit quaternion.
    void Rotate(const Quaternion& rotation);
    // Every vertex position += offset.
    void Translate(const Vector& offset);

private:
    // Calls change (position) for every vertex position of every frame of every surface.
    template <typename Change>
    void ChangePositions(const Change& change);

    std::vector<std::unique_ptr<Surface>> mySurfaces;
};

} // namespace Vandrel
