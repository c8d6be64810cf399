// Building an engine model from a .x mesh: the vertex layout its features give, skin weights
// packed into slots and a bone index word, and per-material surfaces renumbered compactly.
#include "Technology/Code/Vandrel/XTranslator/XModelBuild.h"

#include "Technology/Code/Base/Geometry/VertexFormat.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace XFile {

namespace {

// A weight slot still holding this was claimed by no bone.
constexpr float UNCLAIMED = 2.0f;
constexpr uint32_t MAX_SURFACE_VERTICES = 65536;
constexpr uint32_t MAX_BONE_NUMBER = 255;
// Entry n - 1 is the format bit for n bones per vertex. All four lie inside the bits that the mask
// 0xDFFFFFF0 clears, which is how the surface format loses its blend data.
constexpr uint32_t BLEND_BITS[] = { 0x20000000u, 0x1u, 0x2u, 0x4u };

// Where each part of a vertex sits, in floats.
struct Layout {
    int myWeights = 0;
    uint32_t myIndexWord = 3;
    uint32_t myNormal = 0;
    uint32_t myColour = 0;
    uint32_t myTexCoord = 0;
    uint32_t myFloats = 3;
};

// Parts are laid down in the order position, weights, index word, normal, colour, texture
// coordinates, with myFloats as the running end that gives each part its offset. Three weights
// with normals and texture coordinates put weights at 3 and 4, the index word at 5, the normal at
// 6 and the coordinates at 9, 11 floats in all.
Layout MakeLayout(const XMesh& mesh, uint32_t& format)
{
    Layout layout;
    format = 0;
    const int weights = mesh.HasSkinHeader() ? mesh.GetSkinHeader().myMaxWeightsPerVertex : 0;
    // Outside 1 to 4 the mesh is laid out unskinned: myWeights stays 0, which later keeps
    // ApplySkin from running.
    if (weights >= 1 && weights <= 4) {
        layout.myWeights = weights;
        format |= BLEND_BITS[weights - 1];
        // Only weights - 1 floats are stored, the last bone's weight being left out; a single bone
        // has just the index word, right after the position.
        layout.myIndexWord = 3 + static_cast<uint32_t>(weights) - 1;
        layout.myFloats = layout.myIndexWord + 1;
    }
    if (mesh.HasNormals()) {
        format |= VERTEX_NORMAL;
        layout.myNormal = layout.myFloats;
        layout.myFloats += 3;
    }
    if (mesh.HasVertexColours()) {
        format |= VERTEX_COLOUR;
        layout.myColour = layout.myFloats;
        layout.myFloats += 1;
    }
    if (mesh.HasTexCoords()) {
        format |= VERTEX_TEXTURE1;
        layout.myTexCoord = layout.myFloats;
        layout.myFloats += 2;
    }
    return layout;
}

uint32_t PackColour(const XMesh::VertexColour& colour)
{
    // Scaling truncates, so 0.5 becomes 127. Going through int64_t keeps a negative value's
    // conversion defined, and the mask stops a value outside 0 to 1 from spilling into the
    // neighbouring channels.
    const auto byte = [](const float value) { return static_cast<uint32_t>(static_cast<int64_t>(value * 255.0f)) & 0xFFu; };
    return byte(colour.myAlpha) << 24 | byte(colour.myRed) << 16 | byte(colour.myGreen) << 8 | byte(colour.myBlue);
}

void FillVertices(const XMesh& mesh, const Layout& layout, std::vector<float>& out)
{
    const size_t count = mesh.GetPositions().size();
    out.assign(count * layout.myFloats, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        float* const vertex = &out[i * layout.myFloats];
        const Vector& position = mesh.GetPositions()[i];
        vertex[0] = position.x;
        vertex[1] = position.y;
        vertex[2] = position.z;
        // Zero could not mark a free slot, since a bone may claim a vertex with weight 0.
        for (int slot = 1; slot < layout.myWeights; ++slot)
            vertex[3 + slot - 1] = UNCLAIMED;
        if (mesh.HasNormals()) {
            const Vector& normal = mesh.GetNormals()[i];
            const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
            // A zero normal has no direction to keep: it stays zero rather than dividing by it.
            const float scale = length > 0.0f ? 1.0f / length : 0.0f;
            vertex[layout.myNormal] = normal.x * scale;
            vertex[layout.myNormal + 1] = normal.y * scale;
            vertex[layout.myNormal + 2] = normal.z * scale;
        }
        if (mesh.HasTexCoords()) {
            vertex[layout.myTexCoord] = mesh.GetTexCoords()[i].myU;
            vertex[layout.myTexCoord + 1] = mesh.GetTexCoords()[i].myV;
        }
    }
    if (!mesh.HasVertexColours())
        return;
    // Colour entries name their vertex instead of running parallel to the positions, so they need
    // a pass of their own; of two entries for one vertex the later wins.
    for (size_t i = 0; i < mesh.GetVertexColourCount(); ++i)
        if (const XMesh::VertexColour& colour = mesh.GetVertexColours()[i]; colour.myVertex < count)
            out[colour.myVertex * layout.myFloats + layout.myColour] = std::bit_cast<float>(PackColour(colour));
}

// The bone claims vertex: the first free weight slot takes the weight and the bone goes into the
// byte after the bones already there; a vertex whose slots are all taken gets the bone in the
// last byte.
void Claim(float* vertex, const Layout& layout, const uint32_t bone, const float weight)
{
    uint32_t word = std::bit_cast<uint32_t>(vertex[layout.myIndexWord]);
    if (layout.myWeights == 1) {
        word = bone;
    } else {
        // With three weights, bones 5, 7 and 9 claiming in turn at 0.5, 0.3 and 0.2 leave 0.5 and
        // 0.3 in floats 3 and 4 and the index word 0x00090705. The third search ends at slot 3,
        // past the stored weights, so 0.2 is not kept.
        int slot = 1;
        while (slot < layout.myWeights && vertex[3 + slot - 1] != UNCLAIMED)
            ++slot;
        if (slot == 1)
            word = bone;
        else
            word |= bone << (8 * (slot - 1));
        if (slot < layout.myWeights)
            vertex[3 + slot - 1] = weight;
    }
    vertex[layout.myIndexWord] = std::bit_cast<float>(word);
}

// Needs the markers FillVertices left. Bones claim in ascending number, so that order decides
// which byte and slot each gets on a shared vertex.
void ApplySkin(const XMesh& mesh, const Layout& layout, std::vector<float>& vertices)
{
    const size_t count = mesh.GetPositions().size();
    const std::vector<XMesh::Bone>& bones = mesh.GetBones();
    // A bone number is one byte of the index word: a bone past it cannot be named.
    for (uint32_t bone = 0; bone < bones.size() && bone <= MAX_BONE_NUMBER; ++bone)
        for (size_t k = 0; k < bones[bone].myVertices.size() && k < bones[bone].myWeights.size(); ++k)
            if (bones[bone].myVertices[k] < count)
                Claim(&vertices[bones[bone].myVertices[k] * layout.myFloats], layout, bone, bones[bone].myWeights[k]);
    // Markers must not outlive this function, or a vertex with fewer bones than slots would carry
    // weights of 2.
    for (size_t i = 0; i < count; ++i)
        for (int slot = 1; slot < layout.myWeights; ++slot)
            if (vertices[i * layout.myFloats + 3 + slot - 1] == UNCLAIMED)
                vertices[i * layout.myFloats + 3 + slot - 1] = 0.0f;
}

// BuildSurfaces uses vertex and material numbers as subscripts unchecked, so this has to pass
// first.
void CheckFaces(const XMesh& mesh)
{
    const size_t vertices = mesh.GetPositions().size();
    for (const XMesh::Face& face : mesh.GetFaces())
        for (const uint32_t index : face.myIndices)
            if (index >= vertices)
                THROW_EXCEPTION("XMesh '%s' has a face past its vertices", mesh.GetName().c_str());
    if (!mesh.HasMaterialList())
        return;
    for (const uint32_t material : mesh.GetFaceMaterials())
        if (material >= mesh.GetMaterials().size())
            THROW_EXCEPTION("XMesh '%s' has a face past its materials", mesh.GetName().c_str());
}

// The vertex without its blend data, as the surface format lays it out.
void CopyStripped(const float* full, const Layout& layout, float* out)
{
    std::memcpy(out, full, 3 * sizeof(float));
    // With three weights the index word is at 5, so copying resumes at 6. Unskinned vertices need
    // the separate 3, because myIndexWord then keeps its default of 3 and adding 1 would skip a
    // float.
    const uint32_t rest = layout.myWeights > 0 ? layout.myIndexWord + 1 : 3;
    std::memcpy(out + 3, full + rest, (layout.myFloats - rest) * sizeof(float));
}

void BuildSurfaces(const XMesh& mesh, const Layout& layout, XModelParts& parts)
{
    const std::vector<uint32_t>& faceMaterials = mesh.GetFaceMaterials();
    const size_t materialCount = mesh.GetMaterials().size();
    std::vector<uint32_t> uses(materialCount, 0);
    for (const uint32_t material : faceMaterials)
        ++uses[material];
    parts.mySurfaceOfMaterial.assign(materialCount, -1);
    std::vector<uint32_t> materialOfSurface;
    // Used materials get surface numbers in rising order: with three materials and faces on 0 and
    // 2 only, the map reads 0, -1, 1.
    for (size_t material = 0; material < materialCount; ++material)
        if (uses[material] > 0) {
            parts.mySurfaceOfMaterial[material] = static_cast<int32_t>(materialOfSurface.size());
            materialOfSurface.push_back(static_cast<uint32_t>(material));
        }

    const size_t vertexCount = mesh.GetPositions().size();
    const uint32_t surfaceFormat = parts.GetSurfaceFormat();
    const uint32_t surfaceFloats = VertexSizeForFormat(&surfaceFormat) / 4;
    parts.mySurfaces.resize(materialOfSurface.size());
    for (size_t s = 0; s < materialOfSurface.size(); ++s) {
        const uint32_t material = materialOfSurface[s];
        // number maps a mesh vertex to its place in this surface and order maps back. Faces 7, 2,
        // 9 and 9, 2, 4 give order 7, 2, 9, 4 and indices 0, 1, 2, 2, 1, 3. Both start afresh for
        // each surface, so a vertex shared by two materials is copied into both.
        std::vector<int32_t> number(vertexCount, -1);
        std::vector<uint32_t> order;
        std::vector<uint16_t> indices;
        indices.reserve(size_t { uses[material] } * 3);
        for (size_t f = 0; f < mesh.GetFaces().size(); ++f) {
            if (faceMaterials[f] != material)
                continue;
            for (const uint32_t vertex : mesh.GetFaces()[f].myIndices) {
                if (number[vertex] < 0) {
                    // Only a vertex new to the surface gets here, so repeats do not count against
                    // the limit; 65535 is the last number given out, the highest a 16-bit index
                    // holds.
                    if (order.size() == MAX_SURFACE_VERTICES)
                        THROW_EXCEPTION("XMesh '%s' has a surface past 65536 vertices", mesh.GetName().c_str());
                    number[vertex] = static_cast<int32_t>(order.size());
                    order.push_back(vertex);
                }
                indices.push_back(static_cast<uint16_t>(number[vertex]));
            }
        }
        XModelParts::SurfaceParts& surface = parts.mySurfaces[s];
        surface.myVertexCount = static_cast<uint32_t>(order.size());
        surface.myIndexCount = static_cast<uint32_t>(indices.size());
        surface.myVertices.resize(order.size() * layout.myFloats);
        std::vector<float> stripped(order.size() * surfaceFloats);
        for (size_t i = 0; i < order.size(); ++i) {
            const float* const full = &parts.myVertices[order[i] * layout.myFloats];
            std::memcpy(&surface.myVertices[i * layout.myFloats], full, layout.myFloats * sizeof(float));
            CopyStripped(full, layout, &stripped[i * surfaceFloats]);
        }
        Vandrel::Model::Surface& modelSurface = *parts.myModel->AddSurface();
        modelSurface.AddFrame();
        modelSurface.SetVertexFormat(surfaceFormat);
        modelSurface.SetFrameVertices(0, surface.myVertexCount, stripped.data());
        modelSurface.ResizeIndices(surface.myIndexCount);
        if (!indices.empty())
            std::memcpy(modelSurface.GetIndexData(), indices.data(), indices.size() * sizeof(uint16_t));
    }
}

} // namespace

// Runs BuildModel's cheap checks directly. The surface limit shows only in the renumbering, so a
// mesh large enough to pass it is built in full and the result dropped.
void CheckModel(const XMesh& mesh)
{
    uint32_t format = 0;
    const Layout layout = MakeLayout(mesh, format);
    const uint32_t surfaceFormat = format & 0xDFFFFFF0u;
    if (VertexSizeForFormat(&format) != layout.myFloats * 4 || VertexSizeForFormat(&surfaceFormat) == 0)
        THROW_EXCEPTION("XMesh '%s' has no vertex format for its features", mesh.GetName().c_str());
    CheckFaces(mesh);
    // Only a mesh of more vertices than indices reach can have a surface of too many.
    if (mesh.GetPositions().size() > MAX_SURFACE_VERTICES)
        BuildModel(mesh);
}

XModelParts BuildModel(const XMesh& mesh)
{
    XModelParts parts;
    const Layout layout = MakeLayout(mesh, parts.myFormat);
    parts.myWeights = layout.myWeights;
    const uint32_t surfaceFormat = parts.GetSurfaceFormat();
    // The engine's own size for the format, in bytes, has to match the layout, or vertices would
    // be read at the wrong stride.
    if (VertexSizeForFormat(&parts.myFormat) != layout.myFloats * 4 || VertexSizeForFormat(&surfaceFormat) == 0)
        THROW_EXCEPTION("XMesh '%s' has no vertex format for its features", mesh.GetName().c_str());
    parts.myFloatsPerVertex = layout.myFloats;
    CheckFaces(mesh);
    FillVertices(mesh, layout, parts.myVertices);
    // Has to come before the surfaces are built, since they copy these vertices, blend data
    // included.
    if (parts.IsSkinned())
        ApplySkin(mesh, layout, parts.myVertices);
    // A mesh without a material list still gets a model, but one with no surfaces.
    parts.myModel = std::make_unique<Vandrel::Model>();
    if (mesh.HasMaterialList())
        BuildSurfaces(mesh, layout, parts);
    return parts;
}

} // namespace XFile
