// One frame of the particle effects with about 2,000 live particles of each kind on the hardware
// device: the effects' own CPU work (the frame's update and the vertices and indices written for
// the draw), and whole frames with and without the effects in turns for their ratio.
#include <benchmark/benchmark.h>

#include "Code/Effects/EffectManager.h"
#include "Code/Effects/EffectWind.h"
#include "Code/Effects/QuadEffect.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Platform/D3D8/GlBareScene.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/Vandrel/Display.h"
#include "benchmarks/BenchmarkDevices.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace Win32 = Platform::Win32;
constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;
constexpr int WARM_UP_FRAMES = 6000;

// The grounds at which spawning and dying balance near 2,000 live particles: rain is born at
// 0.8 a frame and falls about 1.7 a frame (2,500 frames, some 5,100 units), snow at 0.6 a frame
// under gravity alone (3,333 frames, some 1,600 units).
struct Kind {
    const char* myName;
    float myGround;
};
const Kind KINDS[] = { { "Rain", 5100.0f }, { "Snow", 1616.0f } };

class EffectsScene {
public:
    EffectsScene()
        : myWindow(Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 0, 0, WIDTH + Win32::FRAME_LEFT + Win32::FRAME_RIGHT,
              HEIGHT + Win32::FRAME_TOP + Win32::FRAME_BOTTOM))
    {
        std::filesystem::current_path(SORVANTO_INSTALL);
        PreferenceLoader::Instance().LoadFile("Config/Preferences");
        if (!myWindow || !myDisplay.Open(myWindow, Vandrel::DEVICE_KIND_HARDWARE, false))
            return;
        Vandrel::ViewDesc view;
        view.myFovX = 2.0f * std::atan(1.0f);
        view.myFovY = 2.0f * std::atan(0.75f);
        view.myNearDistance = 0.25f;
        view.myFarDistance = 10000.0f;
        myDisplay.SetView(nullptr, view);
        myDisplay.SetClearColour(Vandrel::Colour { 0.0f, 0.0f, 0.0f, 1.0f });
        theDisplay = &myDisplay;
        CreateResourceGlobals();
        ResetEffectState();
        for (const Kind& kind : KINDS)
            GetEffectManager().Create(kind.myName, { EffectParam { 1, kind.myGround, "" } });
        for (int frame = 0; frame < WARM_UP_FRAMES; ++frame)
            GetEffectManager().SendEvent(EFFECT_FRAME, nullptr);
        myOpen = true;
    }
    ~EffectsScene()
    {
        GetEffectManager().Clear();
        if (myOpen)
            DestroyResourceGlobals();
        theDisplay = nullptr;
        myDisplay.Close();
        Win32::DestroyWindow(myWindow);
        std::filesystem::current_path(myStartDir);
    }
    EffectsScene(const EffectsScene&) = delete;
    EffectsScene& operator=(const EffectsScene&) = delete;

    bool IsOpen() const { return myOpen; }

    // The frame's update, then every effect's vertices and indices as the display asks for them.
    void UpdateAndFill()
    {
        GetEffectManager().SendEvent(EFFECT_FRAME, nullptr);
        for (size_t i = 0; i < GetEffectManager().GetEffectCount(); ++i) {
            auto& effect = dynamic_cast<QuadEffect&>(*GetEffectManager().GetEffect(i));
            const auto vertices = static_cast<uint32_t>(effect.GetVertexCount());
            const auto indices = static_cast<uint32_t>(effect.GetIndexCount());
            myVertices.resize(std::max<size_t>(myVertices.size(), vertices * EffectQuads::COLOURED_BYTES));
            myIndices.resize(std::max<size_t>(myIndices.size(), indices));
            effect.OnDrawMesh(myVertices.data(), effect.GetVertexFormat(), vertices, 0);
            effect.OnDrawIndices(myIndices.data(), indices, 0);
        }
    }

    // A whole presented and finished frame of the world list, the effects shown or hidden.
    void Frame(const bool effects)
    {
        for (size_t i = 0; i < GetEffectManager().GetEffectCount(); ++i)
            dynamic_cast<QuadEffect&>(*GetEffectManager().GetEffect(i)).GetEntity()->SetVisible(effects);
        if (effects)
            GetEffectManager().SendEvent(EFFECT_FRAME, nullptr);
        WorldEnv().MarkAllDirty();
        myDisplay.BeginFrame();
        myDisplay.RenderScene(myTime++, &WorldEnv(), Vandrel::QUEUE_MODE_IN_ORDER, Vandrel::VIEW_CLEAR_DEPTH_AND_STENCIL);
        myDisplay.EndFrame();
        Platform::D3D8::FinishGl();
    }

    // The live particles of each effect.
    std::vector<int32_t> Counts() const
    {
        std::vector<int32_t> counts;
        for (size_t i = 0; i < GetEffectManager().GetEffectCount(); ++i)
            counts.push_back(dynamic_cast<const QuadEffect&>(*GetEffectManager().GetEffect(i)).GetVertexCount() / 4);
        return counts;
    }

private:
    const BenchmarkDevices::GlLayers myLayers;
    const std::filesystem::path myStartDir = std::filesystem::current_path();
    Win32::HWND myWindow;
    Vandrel::Display myDisplay;
    bool myOpen = false;
    uint32_t myTime = 0;
    std::vector<uint8_t> myVertices;
    std::vector<uint16_t> myIndices;
};

void ReportCounts(benchmark::State& state, const EffectsScene& scene)
{
    const std::vector<int32_t> counts = scene.Counts();
    for (size_t i = 0; i < counts.size() && i < std::size(KINDS); ++i)
        state.counters[KINDS[i].myName] = counts[i];
}

void EffectsCpu(benchmark::State& state)
{
    EffectsScene scene;
    if (!scene.IsOpen()) {
        state.SkipWithError("no hardware device");
        return;
    }
    for (auto _ : state)
        scene.UpdateAndFill();
    ReportCounts(state, scene);
}

// Four frames with the effects and four without, in turns, so that the machine's load falls on
// both alike; the counter ratio is the mean frame with effects over the one without.
void FramesInTurns(benchmark::State& state)
{
    EffectsScene scene;
    if (!scene.IsOpen()) {
        state.SkipWithError("no hardware device");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration with {}, without {};
    for (auto _ : state) {
        for (const bool effects : { true, false }) {
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < 4; ++i)
                scene.Frame(effects);
            (effects ? with : without) += Clock::now() - start;
        }
    }
    ReportCounts(state, scene);
    const double frames = 4.0 * static_cast<double>(state.iterations());
    const double withUs = std::chrono::duration<double, std::micro>(with).count() / frames;
    const double withoutUs = std::chrono::duration<double, std::micro>(without).count() / frames;
    state.counters["with_us"] = withUs;
    state.counters["without_us"] = withoutUs;
    state.counters["ratio"] = withUs / withoutUs;
}

BENCHMARK(EffectsCpu)->Unit(benchmark::kMicrosecond);
BENCHMARK(FramesInTurns)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
