// What the hardware and software renderer rigs make in their resource table and queue:
// meshes of the default format, one-pass materials, mesh instances and their draws.
#pragma once
#include <cstdint>
#include <vector>
#include "Technology/Code/DisplayDevices/Common/DrawQueue.h"
#include "Technology/Code/DisplayDevices/Common/ResourceTable.h"

namespace RigMakers {

// A vertex of the default mesh format: position, normal, one texture pair.
struct MeshVertex {
    float myX, myY, myZ;
    float myNx, myNy, myNz;
    float myU, myV;
};

// The makers of a rig with a resource table myTable and a draw queue myQueue.
template <class Rig>
struct Makers {
    // A mesh of the vertices (default format) drawn as the triangles of indices.
    Vandrel::MeshHandle MakeMesh(const std::vector<MeshVertex>& vertices, const std::vector<uint16_t>& indices)
    {
        Vandrel::MeshDesc desc;
        desc.myFrameCount = 1;
        Vandrel::ResourceTable& table = Table();
        const Vandrel::MeshHandle mesh = table.CreateMesh(desc);
        table.SetMeshVertices(mesh, static_cast<int32_t>(vertices.size()), vertices.data(), 0);
        table.SetMeshIndices(mesh, static_cast<int32_t>(indices.size()), indices.data());
        return mesh;
    }

    // A square of half size 1 at z (engine coordinates), normals towards +z, u left to right.
    Vandrel::MeshHandle MakeSquare(float z = -5.0f)
    {
        return MakeMesh({{-1, 1, z, 0, 0, 1, 0, 0}, {1, 1, z, 0, 0, 1, 1, 0}, {-1, -1, z, 0, 0, 1, 0, 1},
                         {1, -1, z, 0, 0, 1, 1, 1}},
                        {0, 2, 1, 1, 2, 3});
    }

    // A material of the description with one pass of the settings and texture.
    Vandrel::MaterialHandle MakeMaterial(const Vandrel::PassSettings& settings,
                                         const Vandrel::MaterialDesc& desc = Vandrel::MaterialDesc(),
                                         Vandrel::TextureHandle texture = Vandrel::TextureHandle())
    {
        const Vandrel::MaterialHandle material = Table().CreateMaterialFromDesc(desc);
        Table().AddMaterialPass(material, Vandrel::DevicePass(texture, settings));
        return material;
    }

    Vandrel::DrawObjectHandle MakeInstance(Vandrel::MeshHandle mesh, Vandrel::MaterialHandle material)
    {
        const Vandrel::DrawObjectHandle object = Table().CreateDrawObject(Vandrel::DRAW_OBJECT_MESH_INSTANCE);
        Table().SetDrawObjectMesh(object, mesh);
        Table().SetDrawObjectMaterial(object, material);
        return object;
    }

    int32_t Submit(Vandrel::DrawObjectHandle object, const Vandrel::RenderInfo& info = Vandrel::RenderInfo())
    {
        return Table().SubmitDrawObject(static_cast<Rig&>(*this).myQueue, object, info);
    }

private:
    Vandrel::ResourceTable& Table() { return static_cast<Rig&>(*this).myTable; }
};

} // namespace RigMakers
