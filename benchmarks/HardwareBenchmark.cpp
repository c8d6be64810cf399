// Frames per second of 20,000 lit, textured triangles at 640 x 480 through the display facade
// and the whole hardware display device on OpenGL, and through the device alone, beside a bare
// OpenGL loop drawing the same triangles, and the ratios. Offscreen swaps do not wait, so every
// frame ends with a finish of the GL work.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>
#include "Platform/D3D8/GlBareScene.h"
#include "Platform/D3D8/GlDirect3D.h"
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/MeshVisual.h"

namespace {

namespace D3D8 = Platform::D3D8;
using namespace Vandrel;

constexpr uint32_t WIDTH = 640;
constexpr uint32_t HEIGHT = 480;
constexpr uint32_t QUADS = 100; // per side: 100 x 100 quads, 20,000 triangles
constexpr uint32_t TEXTURE_SIDE = 256;

// A wavy grid filling the screen at z = -2 (the camera sees x from -2 to 2 and y from -1.5 to
// 1.5 there), facing the camera, with its normals.
void MakeGrid(std::vector<D3D8::BareVertex>& vertices, std::vector<uint16_t>& indices)
{
    for (uint32_t row = 0; row <= QUADS; ++row)
        for (uint32_t column = 0; column <= QUADS; ++column) {
            const float u = static_cast<float>(column) / QUADS;
            const float v = static_cast<float>(row) / QUADS;
            const float wave = 0.05f * std::sin(u * 12.0f) * std::cos(v * 9.0f);
            const float slopeX = 0.05f * 12.0f * std::cos(u * 12.0f) * std::cos(v * 9.0f) / 4.0f;
            const float slopeY = -0.05f * 9.0f * std::sin(u * 12.0f) * std::sin(v * 9.0f) / 3.0f;
            const float length = std::sqrt(slopeX * slopeX + slopeY * slopeY + 1.0f);
            vertices.push_back(D3D8::BareVertex{-2.0f + 4.0f * u, 1.5f - 3.0f * v, -2.0f + wave, -slopeX / length,
                                                slopeY / length, 1.0f / length, u * 4.0f, v * 4.0f});
        }
    for (uint32_t row = 0; row < QUADS; ++row)
        for (uint32_t column = 0; column < QUADS; ++column) {
            const auto at = [](uint32_t r, uint32_t c) { return static_cast<uint16_t>(r * (QUADS + 1) + c); };
            for (const uint16_t index : {at(row, column), at(row + 1, column), at(row, column + 1), at(row, column + 1),
                                         at(row + 1, column), at(row + 1, column + 1)})
                indices.push_back(index);
        }
}

std::vector<uint32_t> Checker()
{
    std::vector<uint32_t> texels(TEXTURE_SIDE * TEXTURE_SIDE);
    for (uint32_t y = 0; y < TEXTURE_SIDE; ++y)
        for (uint32_t x = 0; x < TEXTURE_SIDE; ++x)
            texels[y * TEXTURE_SIDE + x] = ((x / 32 + y / 32) % 2) ? 0xFFE0C040 : 0xFF3060A0;
    return texels;
}

// The frames per second each benchmark measured, for the ratios.
double theBareFps = 0.0;
double theDeviceFps = 0.0;
double theFacadeFps = 0.0;

// The OpenGL layer and the software layer's memory estimate while it lives.
class GlLayers {
public:
    GlLayers()
        : myD3D8(D3D8::SetCreator(D3D8::GlCreator())),
          myDDraw(Platform::DDraw7::SetCreator(Platform::DDraw7::SoftwareCreator()))
    {
    }
    ~GlLayers()
    {
        Platform::DDraw7::SetCreator(std::move(myDDraw));
        D3D8::SetCreator(std::move(myD3D8));
    }
    GlLayers(const GlLayers&) = delete;
    GlLayers& operator=(const GlLayers&) = delete;

private:
    D3D8::Creator myD3D8;
    Platform::DDraw7::Creator myDDraw;
};

// Runs frame until the state stops and reports the frames per second of wall time.
template <class Frame>
double MeasureFrames(benchmark::State& state, Frame&& frame)
{
    frame(); // the first frame builds shaders and buffers
    D3D8::FinishGl();
    int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
        D3D8::FinishGl();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double fps = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
    state.counters["fps"] = fps;
    state.counters["triangles"] = 2.0 * QUADS * QUADS;
    return fps;
}

void BareOpenGl(benchmark::State& state)
{
    std::vector<D3D8::BareVertex> vertices;
    std::vector<uint16_t> indices;
    MakeGrid(vertices, indices);
    const std::unique_ptr<D3D8::GlBareScene> scene =
        D3D8::GlBareScene::Create(WIDTH, HEIGHT, vertices, indices, TEXTURE_SIDE, Checker());
    if (!scene) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    theBareFps = MeasureFrames(state, [&] { scene->DrawFrame(); });
}

// The same grid as a device mesh with a textured, lit material, drawn by a full frame of the
// device each time: begin, queue, view, end and present.
void WholeDevice(benchmark::State& state)
{
    const GlLayers layers;
    {
        HwDevice device;
        DeviceSettings settings;
        settings.myFullscreen = true;
        if (!device.Initialise(settings, nullptr) || device.GetWidth() != static_cast<int32_t>(WIDTH)) {
            state.SkipWithError("the hardware device does not open at 640 x 480");
        } else {
            std::vector<D3D8::BareVertex> vertices;
            std::vector<uint16_t> indices;
            MakeGrid(vertices, indices);
            const std::vector<uint32_t> texels = Checker();
            TextureDesc textureDesc{TEXTURE_SIDE, TEXTURE_SIDE};
            textureDesc.myPixels = texels.data();
            TextureHandle texture = device.CreateTexture(textureDesc);
            LightDesc lightDesc;
            lightDesc.myDirection = Vector{0.0f, 0.0f, -1.0f};
            lightDesc.myDiffuse = Colour{1.0f, 1.0f, 1.0f, 1.0f};
            lightDesc.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
            LightHandle light = device.CreateLight(lightDesc);
            MaterialDesc materialDesc;
            materialDesc.myDiffuse = Colour{1.0f, 1.0f, 1.0f, 1.0f};
            materialDesc.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
            MaterialHandle material = device.CreateMaterialFromDesc(materialDesc);
            PassSettings pass;
            pass.myCullMode = 0; // as the bare loop, which culls nothing
            device.AddMaterialPass(material, DevicePass(texture, pass));
            MeshDesc meshDesc;
            meshDesc.myVertexCount = static_cast<uint32_t>(vertices.size());
            meshDesc.myFrameCount = 1;
            meshDesc.myIndexCount = static_cast<uint32_t>(indices.size());
            MeshHandle mesh = device.CreateMesh(meshDesc);
            device.SetMeshVertices(mesh, static_cast<int32_t>(vertices.size()), vertices.data(), 0);
            device.SetMeshIndices(mesh, static_cast<int32_t>(indices.size()), indices.data());
            DrawObjectHandle object = device.CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
            device.SetDrawObjectMaterial(object, material);
            device.SetDrawObjectMesh(object, mesh);
            RenderInfo info;
            // Looking along -z: a half turn about y, whose right axis is -x.
            info.myCamera.myRight = Vector{-1.0f, 0.0f, 0.0f};
            info.myCamera.myFovX = 2.0f * std::atan(1.0f);
            info.myCamera.myFovY = 2.0f * std::atan(0.75f);
            info.myLightSet.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
            info.myLightSet.myLights[0] = light;
            info.myLightSet.myLightCount = 1;
            device.SetClearColour(Colour{0.0f, 0.0f, 0.0f, 1.0f});
            theDeviceFps = MeasureFrames(state, [&] {
                device.BeginFrame();
                device.SetQueueMode(QUEUE_MODE_IN_ORDER);
                device.SubmitDrawObject(object, info);
                device.RenderView(true, false);
                device.EndFrame();
            });
            if (device.GetTriangleCount() != static_cast<int32_t>(2 * QUADS * QUADS))
                state.SkipWithError("the device did not draw every triangle");
            device.ReleaseDrawObject(object);
            device.ReleaseMesh(mesh);
            device.ReleaseMaterial(material);
            device.ReleaseLight(light);
            device.ReleaseTexture(texture);
        }
    }
}

// An element standing at the origin, unturned.
class StillElement : public BaseElement {
public:
    Vector& GetPosition(Vector& out, uint32_t) override { return out = Vector{0.0f, 0.0f, 0.0f}; }
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = Quaternion(); }
    bool Query(uint32_t) override { return true; }
};

// A scene of one light and one visual.
class OneMeshEnvirons : public IEnvirons {
public:
    OneMeshEnvirons(IElement& light, IElement& visual) : myLight(light), myVisual(visual) {}
    bool Collect(const int32_t type, ElementList& out) override
    {
        out.push_back(type == COMPONENT_LIGHT ? &myLight : &myVisual);
        return true;
    }
    bool CollectForView(const Frustum&, const int32_t type, ElementList& out) override { return Collect(type, out); }

private:
    IElement& myLight;
    IElement& myVisual;
};

// The same grid as a model's mesh in a mesh visual, lit by a light element, drawn by whole
// frames of the display facade on a 640 x 480 window.
void FacadeAndDevice(benchmark::State& state)
{
    const GlLayers layers;
    // A program that does not link every library whole misses the device's own registration.
    const ScopedDeviceKind kind(DEVICE_KIND_HARDWARE, [] { return std::make_unique<HwDevice>(); });
    const Platform::Win32::HWND window =
        Platform::Win32::CreateWindow("Sorvanto", Platform::Win32::WS_OVERLAPPED, 0, 0,
                                      WIDTH + Platform::Win32::FRAME_LEFT + Platform::Win32::FRAME_RIGHT,
                                      HEIGHT + Platform::Win32::FRAME_TOP + Platform::Win32::FRAME_BOTTOM);
    {
        Display display;
        if (!window || !display.Open(window, DEVICE_KIND_HARDWARE, false) || !display.GetDevice()->IsHardware()) {
            state.SkipWithError("the display does not open on the hardware device");
        } else {
            std::vector<D3D8::BareVertex> vertices;
            std::vector<uint16_t> indices;
            MakeGrid(vertices, indices);
            // The camera looks along -z: a half turn about y.
            for (D3D8::BareVertex& vertex : vertices) {
                vertex.myZ = -vertex.myZ;
                vertex.myNz = -vertex.myNz;
                vertex.myX = -vertex.myX;
                vertex.myNx = -vertex.myNx;
            }
            Model model;
            model.SetSurfaceCount(1);
            Model::Surface& surface = *model.GetSurface(0);
            surface.Set(DEFAULT_MESH_FORMAT, static_cast<uint32_t>(vertices.size()));
            surface.SetFrameVertices(surface.AddFrame(), static_cast<uint32_t>(vertices.size()), vertices.data());
            surface.SetIndices(static_cast<uint32_t>(indices.size()), indices.data());
            const std::vector<uint32_t> texels = Checker();
            TextureDesc textureDesc{TEXTURE_SIDE, TEXTURE_SIDE};
            textureDesc.myPixels = texels.data();
            MaterialDesc materialDesc;
            materialDesc.myDiffuse = Colour{1.0f, 1.0f, 1.0f, 1.0f};
            materialDesc.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
            const RefPtr<Material> material = display.GetMaterial(materialDesc, "grid");
            PassDesc pass;
            pass.myTexture = display.CreateTexture(textureDesc, "checker");
            pass.myCullMode = 0; // as the bare loop
            material->AddPass(pass);
            const RefPtr<Mesh> mesh =
                display.GetMeshFromModel(model, MESH_USAGE_STATIC, MESH_USAGE_STATIC, "grid", false);
            // Counted elements, held here until the frames are done.
            const RefPtr<StillElement> lamp(new StillElement);
            const RefPtr<StillElement> meshElement(new StillElement);
            LightDesc lightDesc;
            lightDesc.myDiffuse = Colour{1.0f, 1.0f, 1.0f, 1.0f};
            lightDesc.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
            const RefPtr<Light> light = display.CreateLight(lamp.Get(), lightDesc); // shining along +z
            Visual* const visual = dynamic_cast<Visual*>(display.CreateVisual(meshElement.Get(), VISUAL_MESH));
            visual->SetMaterial(visual->AddMesh(mesh, 0, 0), material);
            ViewDesc view;
            view.myFovX = 2.0f * std::atan(1.0f);
            view.myFovY = 2.0f * std::atan(0.75f);
            view.myNearDistance = 0.25f;
            display.SetView(nullptr, view);
            display.SetAmbientColour(Colour{0.0f, 0.0f, 0.0f, 0.0f});
            display.SetClearColour(Colour{0.0f, 0.0f, 0.0f, 1.0f});
            OneMeshEnvirons scene(*lamp, *meshElement);
            uint32_t time = 0;
            theFacadeFps = MeasureFrames(state, [&] {
                display.BeginFrame();
                display.RenderScene(time++, &scene, QUEUE_MODE_IN_ORDER, VIEW_CLEAR_DEPTH_AND_STENCIL);
                display.EndFrame();
            });
            if (display.GetTrianglesDrawn() != static_cast<int32_t>(2 * QUADS * QUADS))
                state.SkipWithError("the facade did not draw every triangle");
            visual->Release();
        }
        display.Close();
    }
    Platform::Win32::DestroyWindow(window);
}

BENCHMARK(BareOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(WholeDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(FacadeAndDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("bare OpenGL: %.1f frames per second\n", theBareFps);
    std::printf("whole device: %.1f frames per second\n", theDeviceFps);
    std::printf("facade and whole device: %.1f frames per second\n", theFacadeFps);
    if (theBareFps > 0.0) {
        std::printf("device / bare OpenGL: %.3f\n", theDeviceFps / theBareFps);
        std::printf("facade and device / bare OpenGL: %.3f\n", theFacadeFps / theBareFps);
    }
    return 0;
}
