// The first scene the display benchmarks draw: 20,000 lit, textured triangles, a wavy 100 x 100
// grid filling a 640 x 480 screen under one directional light with a 256 x 256 checker
// texture; as vertices and texels, as a device's mesh instance with its draw, and what its
// frame must show.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>
#include "Platform/D3D8/GlBareScene.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "benchmarks/FrameCheck.h"
#include "benchmarks/SceneView.h"

namespace GridScene {

constexpr uint32_t WIDTH = 640;
constexpr uint32_t HEIGHT = 480;
constexpr uint32_t QUADS = 100; // per side: 100 x 100 quads, 20,000 triangles
constexpr int32_t TRIANGLES = 2 * QUADS * QUADS;
constexpr uint32_t TEXTURE_SIDE = 256;
constexpr uint32_t CHECKER_SIDE = 32;          // texels of a checker square
constexpr uint32_t CHECKER_LIGHT = 0xE0C040;
constexpr uint32_t CHECKER_DARK = 0x3060A0;
constexpr float TEXTURE_REPEATS = 4.0f;        // across the grid each way

// The grid's height above z = -2 at (u, v), 0 to 1 across and down, and the normal there.
inline float Wave(float u, float v) { return 0.05f * std::sin(u * 12.0f) * std::cos(v * 9.0f); }
inline void Normal(float u, float v, float out[3])
{
    const float slopeX = 0.05f * 12.0f * std::cos(u * 12.0f) * std::cos(v * 9.0f) / 4.0f;
    const float slopeY = -0.05f * 9.0f * std::sin(u * 12.0f) * std::sin(v * 9.0f) / 3.0f;
    const float length = std::sqrt(slopeX * slopeX + slopeY * slopeY + 1.0f);
    out[0] = -slopeX / length;
    out[1] = slopeY / length;
    out[2] = 1.0f / length;
}

// The grid at z = -2 (the camera sees x from -2 to 2 and y from -1.5 to 1.5 there), facing
// the camera, with its normals.
inline void MakeGrid(std::vector<Platform::D3D8::BareVertex>& vertices, std::vector<uint16_t>& indices)
{
    for (uint32_t row = 0; row <= QUADS; ++row)
        for (uint32_t column = 0; column <= QUADS; ++column) {
            const float u = static_cast<float>(column) / QUADS;
            const float v = static_cast<float>(row) / QUADS;
            float normal[3];
            Normal(u, v, normal);
            vertices.push_back(Platform::D3D8::BareVertex{-2.0f + 4.0f * u, 1.5f - 3.0f * v, -2.0f + Wave(u, v),
                                                          normal[0], normal[1], normal[2], u * TEXTURE_REPEATS,
                                                          v * TEXTURE_REPEATS});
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
            texels[y * TEXTURE_SIDE + x] =
                0xFF000000u | (((x / CHECKER_SIDE + y / CHECKER_SIDE) % 2) ? CHECKER_LIGHT : CHECKER_DARK);
    return texels;
}

// What the frame shows: at the middle of every fourth checker square each way, the square's
// texel lit head-on through the normal there (n . l of the light along -z), where the
// square's middle projects to; and no pixel of the black clear colour inside a margin the wave
// may uncover. The camera sees x from -2 to 2 and y from 1.5 to -1.5 at distance 2.
inline FrameCheck::Expectation Expectation()
{
    FrameCheck::Expectation expectation;
    const uint32_t squares = static_cast<uint32_t>(TEXTURE_REPEATS) * TEXTURE_SIDE / CHECKER_SIDE;
    for (uint32_t row = 1; row < squares; row += 4)
        for (uint32_t column = 1; column < squares; column += 4) {
            const float u = (static_cast<float>(column) + 0.5f) / static_cast<float>(squares);
            const float v = (static_cast<float>(row) + 0.5f) / static_cast<float>(squares);
            const float distance = 2.0f - Wave(u, v);
            const float x = -2.0f + 4.0f * u;
            const float y = 1.5f - 3.0f * v;
            float normal[3];
            Normal(u, v, normal);
            const uint32_t texel = (column + row) % 2 ? CHECKER_LIGHT : CHECKER_DARK;
            uint32_t colour = 0;
            for (const int shift : {16, 8, 0})
                colour |= static_cast<uint32_t>(std::lround(static_cast<float>((texel >> shift) & 0xFF) * normal[2]))
                          << shift;
            expectation.mySamples.push_back(
                FrameCheck::Sample{static_cast<uint32_t>(std::lround(WIDTH / 2.0f + WIDTH / 2.0f * x / distance)),
                                   static_cast<uint32_t>(std::lround(HEIGHT / 2.0f - WIDTH / 2.0f * y / distance)),
                                   colour, 6});
        }
    expectation.myCovered = FrameCheck::Mark{12, 12, WIDTH - 12, HEIGHT - 12, 0, 0};
    expectation.myClear = 0;
    return expectation;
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
        myLight = SceneView::HeadOnLight(device);
        MaterialDesc materialDesc;
        materialDesc.myDiffuse = Colour{1.0f, 1.0f, 1.0f, 1.0f};
        materialDesc.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
        myMaterial = device.CreateMaterialFromDesc(materialDesc);
        PassSettings pass;
        // As the bare OpenGL loop, which culls nothing and samples its one level.
        pass.myCullMode = 0;
        pass.myMipmapFilter = 0;
        device.AddMaterialPass(myMaterial, DevicePass(myTexture, pass));
        myMesh = SceneView::Mesh(device, vertices, indices);
        myObject = device.CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
        device.SetDrawObjectMaterial(myObject, myMaterial);
        device.SetDrawObjectMesh(myObject, myMesh);
        myInfo = SceneView::View(device, myLight);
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

} // namespace GridScene
