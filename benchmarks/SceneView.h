// What both benchmark scenes are seen and lit by: the camera at the origin looking along -z
// (tan(horizontal field / 2) = 1, tan(vertical field / 2) = 0.75), one white directional light
// shining along -z with no ambient light, and a black clear colour; and their meshes' making.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>
#include "Platform/D3D8/GlBareScene.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"

namespace SceneView {

// The light on device, which the caller releases.
inline Vandrel::LightHandle HeadOnLight(Vandrel::IDevice& device)
{
    Vandrel::LightDesc desc;
    desc.myDirection = Vector{0.0f, 0.0f, -1.0f};
    desc.myDiffuse = Vandrel::Colour{1.0f, 1.0f, 1.0f, 1.0f};
    desc.myAmbient = Vandrel::Colour{0.0f, 0.0f, 0.0f, 0.0f};
    return device.CreateLight(desc);
}

// The view lit by light alone; the device clears to black.
inline Vandrel::RenderInfo View(Vandrel::IDevice& device, Vandrel::LightHandle light)
{
    Vandrel::RenderInfo info;
    // Looking along -z: a half turn about y, whose right axis is -x.
    info.myCamera.myRight = Vector{-1.0f, 0.0f, 0.0f};
    info.myCamera.myFovX = 2.0f * std::atan(1.0f);
    info.myCamera.myFovY = 2.0f * std::atan(0.75f);
    info.myLightSet.myAmbient = Vandrel::Colour{0.0f, 0.0f, 0.0f, 0.0f};
    info.myLightSet.myLights[0] = light;
    info.myLightSet.myLightCount = 1;
    device.SetClearColour(Vandrel::Colour{0.0f, 0.0f, 0.0f, 1.0f});
    return info;
}

// A mesh of one frame of the vertices and indices on device, which the caller releases.
inline Vandrel::MeshHandle Mesh(Vandrel::IDevice& device, const std::vector<Platform::D3D8::BareVertex>& vertices,
                                const std::vector<uint16_t>& indices)
{
    Vandrel::MeshDesc desc;
    desc.myVertexCount = static_cast<uint32_t>(vertices.size());
    desc.myFrameCount = 1;
    desc.myIndexCount = static_cast<uint32_t>(indices.size());
    const Vandrel::MeshHandle mesh = device.CreateMesh(desc);
    device.SetMeshVertices(mesh, static_cast<int32_t>(vertices.size()), vertices.data(), 0);
    device.SetMeshIndices(mesh, static_cast<int32_t>(indices.size()), indices.data());
    return mesh;
}

} // namespace SceneView
