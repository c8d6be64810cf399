// The scene the display benchmarks draw: 20,000 lit, textured triangles, a wavy 100 x 100 grid
// filling a 640 x 480 screen under one directional light with a 256 x 256 checker texture;
// as vertices and texels, as a device's mesh instance with its draw, and the frames per second
// of a frame drawn until the benchmark stops.
#pragma once
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>
#include "Platform/D3D8/GlBareScene.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"

namespace GridScene {

constexpr uint32_t WIDTH = 640;
constexpr uint32_t HEIGHT = 480;
constexpr uint32_t QUADS = 100; // per side: 100 x 100 quads, 20,000 triangles
constexpr int32_t TRIANGLES = 2 * QUADS * QUADS;
constexpr uint32_t TEXTURE_SIDE = 256;

// The grid at z = -2 (the camera sees x from -2 to 2 and y from -1.5 to 1.5 there), facing
// the camera, with its normals.
inline void MakeGrid(std::vector<Platform::D3D8::BareVertex>& vertices, std::vector<uint16_t>& indices)
{
    for (uint32_t row = 0; row <= QUADS; ++row)
        for (uint32_t column = 0; column <= QUADS; ++column) {
            const float u = static_cast<float>(column) / QUADS;
            const float v = static_cast<float>(row) / QUADS;
            const float wave = 0.05f * std::sin(u * 12.0f) * std::cos(v * 9.0f);
            const float slopeX = 0.05f * 12.0f * std::cos(u * 12.0f) * std::cos(v * 9.0f) / 4.0f;
            const float slopeY = -0.05f * 9.0f * std::sin(u * 12.0f) * std::sin(v * 9.0f) / 3.0f;
            const float length = std::sqrt(slopeX * slopeX + slopeY * slopeY + 1.0f);
            vertices.push_back(Platform::D3D8::BareVertex{-2.0f + 4.0f * u, 1.5f - 3.0f * v, -2.0f + wave,
                                                          -slopeX / length, slopeY / length, 1.0f / length, u * 4.0f,
                                                          v * 4.0f});
        }
    for (uint32_t row = 0; row < QUADS; ++row)
        for (uint32_t column = 0; column < QUADS; ++column) {
            const auto at = [](uint32_t r, uint32_t c) { return static_cast<uint16_t>(r * (QUADS + 1) + c); };
            for (const uint16_t index : {at(row, column), at(row + 1, column), at(row, column + 1), at(row, column + 1),
                                         at(row + 1, column), at(row + 1, column + 1)})
                indices.push_back(index);
        }
}

inline std::vector<uint32_t> Checker()
{
    std::vector<uint32_t> texels(TEXTURE_SIDE * TEXTURE_SIDE);
    for (uint32_t y = 0; y < TEXTURE_SIDE; ++y)
        for (uint32_t x = 0; x < TEXTURE_SIDE; ++x)
            texels[y * TEXTURE_SIDE + x] = ((x / 32 + y / 32) % 2) ? 0xFFE0C040 : 0xFF3060A0;
    return texels;
}

// The grid as a device mesh with a textured, lit material, held while this lives.
class DeviceGrid {
public:
    explicit DeviceGrid(Vandrel::IDevice& device) : myDevice(device)
    {
        using namespace Vandrel;
        std::vector<Platform::D3D8::BareVertex> vertices;
        std::vector<uint16_t> indices;
        MakeGrid(vertices, indices);
        const std::vector<uint32_t> texels = Checker();
        TextureDesc textureDesc{TEXTURE_SIDE, TEXTURE_SIDE};
        textureDesc.myPixels = texels.data();
        myTexture = device.CreateTexture(textureDesc);
        LightDesc lightDesc;
        lightDesc.myDirection = Vector{0.0f, 0.0f, -1.0f};
        lightDesc.myDiffuse = Colour{1.0f, 1.0f, 1.0f, 1.0f};
        lightDesc.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
        myLight = device.CreateLight(lightDesc);
        MaterialDesc materialDesc;
        materialDesc.myDiffuse = Colour{1.0f, 1.0f, 1.0f, 1.0f};
        materialDesc.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
        myMaterial = device.CreateMaterialFromDesc(materialDesc);
        PassSettings pass;
        pass.myCullMode = 0; // as the bare OpenGL loop, which culls nothing
        device.AddMaterialPass(myMaterial, DevicePass(myTexture, pass));
        MeshDesc meshDesc;
        meshDesc.myVertexCount = static_cast<uint32_t>(vertices.size());
        meshDesc.myFrameCount = 1;
        meshDesc.myIndexCount = static_cast<uint32_t>(indices.size());
        myMesh = device.CreateMesh(meshDesc);
        device.SetMeshVertices(myMesh, static_cast<int32_t>(vertices.size()), vertices.data(), 0);
        device.SetMeshIndices(myMesh, static_cast<int32_t>(indices.size()), indices.data());
        myObject = device.CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
        device.SetDrawObjectMaterial(myObject, myMaterial);
        device.SetDrawObjectMesh(myObject, myMesh);
        // Looking along -z: a half turn about y, whose right axis is -x.
        myInfo.myCamera.myRight = Vector{-1.0f, 0.0f, 0.0f};
        myInfo.myCamera.myFovX = 2.0f * std::atan(1.0f);
        myInfo.myCamera.myFovY = 2.0f * std::atan(0.75f);
        myInfo.myLightSet.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
        myInfo.myLightSet.myLights[0] = myLight;
        myInfo.myLightSet.myLightCount = 1;
        device.SetClearColour(Colour{0.0f, 0.0f, 0.0f, 1.0f});
    }
    ~DeviceGrid()
    {
        myDevice.ReleaseDrawObject(myObject);
        myDevice.ReleaseMesh(myMesh);
        myDevice.ReleaseMaterial(myMaterial);
        myDevice.ReleaseLight(myLight);
        myDevice.ReleaseTexture(myTexture);
    }
    DeviceGrid(const DeviceGrid&) = delete;
    DeviceGrid& operator=(const DeviceGrid&) = delete;

    // One whole frame of the device: begin, queue, view, end and present.
    void DrawFrame()
    {
        myDevice.BeginFrame();
        myDevice.SetQueueMode(Vandrel::QUEUE_MODE_IN_ORDER);
        myDevice.SubmitDrawObject(myObject, myInfo);
        myDevice.RenderView(true, false);
        myDevice.EndFrame();
    }
    // Whether the last presented frame drew every triangle.
    bool DrewEveryTriangle() { return myDevice.GetTriangleCount() == TRIANGLES; }

private:
    Vandrel::IDevice& myDevice;
    Vandrel::TextureHandle myTexture;
    Vandrel::LightHandle myLight;
    Vandrel::MaterialHandle myMaterial;
    Vandrel::MeshHandle myMesh;
    Vandrel::DrawObjectHandle myObject;
    Vandrel::RenderInfo myInfo;
};

// Runs frame once (the first frame builds shaders and buffers), then until the state stops;
// the frames per second of wall time, also reported as the counter "fps".
template <class Frame>
double MeasureFrames(benchmark::State& state, Frame&& frame)
{
    frame();
    int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double fps = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
    state.counters["fps"] = fps;
    state.counters["triangles"] = TRIANGLES;
    return fps;
}

} // namespace GridScene
