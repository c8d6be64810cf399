// The geometry of one .x mesh as an engine model: one surface per material that faces use, each
// with its own compact vertices and 16-bit indices, and the skinned layout kept for skinning.
#pragma once
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Vandrel/XTranslator/XMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace XFile {

struct XModelParts {
    struct SurfaceParts {
        uint32_t myVertexCount = 0;
        uint32_t myIndexCount = 0;
        // In the full layout, blend data included.
        std::vector<float> myVertices;
    };

    // The vertex format with blend data, and its floats per vertex.
    uint32_t myFormat = 0;
    uint32_t myFloatsPerVertex = 0;
    // Bones per vertex (1 to 4) when the mesh is built skinned, else 0.
    int myWeights = 0;
    // The mesh-wide vertices in the full layout.
    std::vector<float> myVertices;
    // One surface per used material, in material order; in the surface format (no blend data),
    // so that a mesh made from it uploads what its format says.
    std::unique_ptr<Vandrel::Model> myModel;
    // The surface of every material; -1 for a material no face uses.
    std::vector<int32_t> mySurfaceOfMaterial;
    std::vector<SurfaceParts> mySurfaces;

    bool IsSkinned() const { return myWeights > 0; }
    // The format of every model surface: the format without the blend data.
    uint32_t GetSurfaceFormat() const { return myFormat & 0xDFFFFFF0u; }
};

// Raises, before anything is built, what BuildModel would raise for the mesh.
void CheckModel(const XMesh& mesh);
// Builds the mesh's model. Faces naming a vertex or a material past the mesh's, a surface of more
// vertices than 16-bit indices reach and a feature set with no vertex size raise Exception;
// colour and bone entries naming a vertex past the mesh's, and bone numbers above 255, are passed
// over.
XModelParts BuildModel(const XMesh& mesh);

} // namespace XFile
