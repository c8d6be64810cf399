// Frames per second of 20,000 lit, textured triangles at 640 x 480 through the display facade
// and the whole hardware display device on OpenGL, and through the device alone, beside a bare
// OpenGL loop drawing the same triangles, and the ratios. Offscreen swaps do not wait, so every
// frame ends with a finish of the GL work. Each side's last frame is written under
// BenchmarkFrames/ and checked at the scene's sample points. The ratios come from runs that
// take the bare loop's frames and the other side's in turns, so that a shared machine's load
// falls on both alike.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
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
#include "benchmarks/BenchmarkDevices.h"
#include "benchmarks/FrameCheck.h"
#include "benchmarks/FrameRate.h"
#include "benchmarks/GridScene.h"

namespace {

namespace D3D8 = Platform::D3D8;
using namespace Vandrel;
using namespace GridScene;
using BenchmarkDevices::GlLayers;

// The frames per second each benchmark measured, for the ratios.
double theBareFps = 0.0;
double theDeviceFps = 0.0;
double theFacadeFps = 0.0;
uint32_t theBareDepthBits = 0;
// What the frame checks found wrong, one line each.
std::vector<std::string> theFaults;

// Writes the frame as name.png and checks it; a fault stops the benchmark's report.
void CheckFrame(benchmark::State& state, const FrameCheck::Frame& frame, const std::string& name)
{
    FrameCheck::SavePng(frame, name);
    const std::string faults = FrameCheck::Check(frame, GridScene::Expectation());
    if (!faults.empty()) {
        theFaults.push_back(name + ": " + faults);
        state.SkipWithError(("the frame is wrong: " + faults).c_str());
    }
}

// The bare loop's scene, given to use with its frame (drawn, swapped and finished); false when
// there is no context.
template <class Use>
bool WithBare(Use&& use)
{
    std::vector<D3D8::BareVertex> vertices;
    std::vector<uint16_t> indices;
    MakeGrid(vertices, indices);
    const std::unique_ptr<D3D8::GlBareScene> scene =
        D3D8::GlBareScene::Create(WIDTH, HEIGHT, vertices, indices, TEXTURE_SIDE, Checker());
    if (!scene)
        return false;
    const auto frame = [&] {
        scene->DrawFrame();
        D3D8::FinishGl();
    };
    use(frame, *scene);
    return true;
}

// The same grid as a device mesh with a textured, lit material, given to use with its frame:
// a full frame of the device (begin, queue, view, end and present), finished; false when the
// device does not open at 640 x 480.
template <class Use>
bool WithDevice(Use&& use)
{
    BenchmarkDevices::Hardware rig(WIDTH, HEIGHT);
    if (!rig.Open())
        return false;
    DeviceGrid grid(rig.Device());
    const auto frame = [&] {
        grid.DrawFrame();
        D3D8::FinishGl();
    };
    use(frame, rig.Device());
    return true;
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

// The same grid as a model's mesh in a mesh visual, lit by a light element, given to use with
// its frame: a whole frame of the display facade on a 640 x 480 window, finished; false when
// the display does not open on the hardware device.
template <class Use>
bool WithFacade(Use&& use)
{
    bool opened = false;
    const GlLayers layers;
    // A program that does not link every library whole misses the device's own registration.
    const ScopedDeviceKind kind(DEVICE_KIND_HARDWARE, [] { return std::make_unique<HwDevice>(); });
    const Platform::Win32::HWND window =
        Platform::Win32::CreateWindow("Sorvanto", Platform::Win32::WS_OVERLAPPED, 0, 0,
                                      WIDTH + Platform::Win32::FRAME_LEFT + Platform::Win32::FRAME_RIGHT,
                                      HEIGHT + Platform::Win32::FRAME_TOP + Platform::Win32::FRAME_BOTTOM);
    {
        Display display;
        const auto* const device =
            window && display.Open(window, DEVICE_KIND_HARDWARE, false) ? dynamic_cast<const HwDevice*>(display.GetDevice())
                                                                         : nullptr;
        if (device) {
            opened = true;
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
            pass.myCullMode = 0; // as the bare loop, sampling the top level alone
            pass.myMipmapFilter = 0;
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
            const auto frame = [&] {
                display.BeginFrame();
                display.RenderScene(time++, &scene, QUEUE_MODE_IN_ORDER, VIEW_CLEAR_DEPTH_AND_STENCIL);
                display.EndFrame();
                D3D8::FinishGl();
            };
            use(frame, display, *device);
            visual->Release();
        }
        display.Close();
    }
    Platform::Win32::DestroyWindow(window);
    return opened;
}

void BareOpenGl(benchmark::State& state)
{
    const bool opened = WithBare([&](auto& frame, D3D8::GlBareScene& scene) {
        theBareFps = FrameRate::Measure(state, frame);
        theBareDepthBits = scene.DepthBits();
        scene.Draw();
        CheckFrame(state, FrameCheck::Read(scene, WIDTH, HEIGHT), "grid.bare");
    });
    if (!opened)
        state.SkipWithError("no OpenGL context");
}

void WholeDevice(benchmark::State& state)
{
    const bool opened = WithDevice([&](auto& frame, HwDevice& device) {
        theDeviceFps = FrameRate::Measure(state, frame);
        if (device.GetTriangleCount() != TRIANGLES)
            state.SkipWithError("the device did not draw every triangle");
        CheckFrame(state, FrameCheck::Read(device), "grid.hardware");
    });
    if (!opened)
        state.SkipWithError("the hardware device does not open at 640 x 480");
}

void FacadeAndDevice(benchmark::State& state)
{
    const bool opened = WithFacade([&](auto& frame, Display& display, const HwDevice& device) {
        theFacadeFps = FrameRate::Measure(state, frame);
        if (display.GetTrianglesDrawn() != TRIANGLES)
            state.SkipWithError("the facade did not draw every triangle");
        CheckFrame(state, FrameCheck::Read(device), "grid.facade");
    });
    if (!opened)
        state.SkipWithError("the display does not open on the hardware device");
}

// Frames of the bare loop and of the other side taken in turns, a few of each, so that both
// meet the same load on a shared machine; the other side's rate over the bare loop's, also
// reported as the counter "ratio".
template <class Bare, class Other>
double Alternate(benchmark::State& state, Bare& bare, Other& other)
{
    constexpr int TURN = 4; // frames of each side a turn
    using Clock = std::chrono::steady_clock;
    bare();
    other();
    double bareSeconds = 0.0;
    double otherSeconds = 0.0;
    const auto timed = [](auto& frame) {
        const auto start = Clock::now();
        for (int i = 0; i < TURN; ++i)
            frame();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        bareSeconds += timed(bare);
        otherSeconds += timed(other);
    }
    const double ratio = otherSeconds > 0.0 ? bareSeconds / otherSeconds : 0.0;
    state.counters["ratio"] = ratio;
    return ratio;
}

double theDeviceRatio = 0.0;
double theFacadeRatio = 0.0;

void DeviceInTurns(benchmark::State& state)
{
    const bool opened = WithBare([&](auto& bare, D3D8::GlBareScene&) {
        if (!WithDevice([&](auto& device, HwDevice&) { theDeviceRatio = Alternate(state, bare, device); }))
            state.SkipWithError("the hardware device does not open at 640 x 480");
    });
    if (!opened)
        state.SkipWithError("no OpenGL context");
}

void FacadeInTurns(benchmark::State& state)
{
    const bool opened = WithBare([&](auto& bare, D3D8::GlBareScene&) {
        if (!WithFacade([&](auto& facade, Display&, const HwDevice&) { theFacadeRatio = Alternate(state, bare, facade); }))
            state.SkipWithError("the display does not open on the hardware device");
    });
    if (!opened)
        state.SkipWithError("no OpenGL context");
}

BENCHMARK(BareOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(WholeDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(FacadeAndDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(DeviceInTurns)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(6.0);
BENCHMARK(FacadeInTurns)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(6.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* const threads = std::getenv("LP_NUM_THREADS");
    std::printf("llvmpipe threads: %s\n", threads ? threads : "all (LP_NUM_THREADS unset)");
    std::printf("bare OpenGL: %.1f frames per second (the window's buffers, %u-bit depth, nearest texels)\n",
                theBareFps, theBareDepthBits);
    std::printf("whole device: %.1f frames per second (the window's buffers, 24-bit depth and 8-bit stencil, "
                "nearest texels)\n",
                theDeviceFps);
    std::printf("facade and whole device: %.1f frames per second (the same)\n", theFacadeFps);
    if (theBareFps > 0.0) {
        std::printf("device / bare OpenGL, each run alone: %.3f\n", theDeviceFps / theBareFps);
        std::printf("facade and device / bare OpenGL, each run alone: %.3f\n", theFacadeFps / theBareFps);
    }
    // The runs in turns meet the same load on both sides: the ratios to go by.
    std::printf("device / bare OpenGL: %.3f\n", theDeviceRatio);
    std::printf("facade and device / bare OpenGL: %.3f\n", theFacadeRatio);
    return FrameCheck::PrintFaults(theFaults, "the scene");
}
