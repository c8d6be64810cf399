// One frame of the particle effects with about 2,000 live particles of each kind on the hardware
// device: the effects' own CPU work (the frame's events and the vertices and indices written for
// the draw), and whole frames with and without the effects in turns for their ratio.
#include <benchmark/benchmark.h>

#include "Code/Effects/EffectEventRecords.h"
#include "Code/Effects/EffectManager.h"
#include "Code/Effects/PelletEffects.h"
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

// Each effect kind with what one frame sends it so that births and deaths balance near 2,000
// live particles (the weather by its ground alone); the ring effect holds about 100 rings of 62
// vertices, what the device draws of one mesh.
struct Kind {
    const char* myName;
    float myGround;
    // Events of one frame besides the frame event, given the frame's number.
    void (*myFeed)(int32_t frame);
};

void Repeat(const int32_t times, const int32_t event, const void* data)
{
    for (int32_t i = 0; i < times; ++i)
        GetEffectManager().SendEvent(event, data);
}

const Vector HERE(0.0f, 0.0f, 30.0f);

const Kind KINDS[] = {
    // 0.8 drops a frame falling about 1.7 a frame: 2,500 frames, some 5,100 units.
    { "Rain", 5100.0f, nullptr },
    // 0.6 flakes a frame under gravity alone: 3,333 frames, some 1,600 units.
    { "Snow", 1616.0f, nullptr },
    // Three stars every fourth burst event, 50 frames each.
    { "Fairy", 0.0f, [](int32_t) { Repeat(53, EFFECT_FAIRY_DUST, &HERE); } },
    // Three stars every second one.
    { "FairyQueen", 0.0f, [](int32_t) { Repeat(27, EFFECT_QUEEN_DUST, &HERE); } },
    // Three sparks a pellet, 50 frames each.
    { "PillAdded", 0.0f, [](int32_t) {
         const PillPlacedRecord pellet { HERE };
         Repeat(13, EFFECT_PILL_PLACED, &pellet);
     } },
    // Two sparks an event, 15 frames each.
    { "PillMultiplier", 0.0f, [](int32_t) {
         const MultiplierRecord player { HERE, Vector(1.0f, 0.0f, 0.0f), 0 };
         Repeat(67, EFFECT_MULTIPLIER, &player);
     } },
    // A new wave's ring each frame fades the one before, which goes 19 frames later; five
    // waves a frame.
    { "PillWave", 0.0f, [](const int32_t frame) {
         for (int32_t i = 0; i < 5; ++i) {
             const WaveRingRecord wave { Vector(static_cast<float>((5 * frame + i) % 1000), 0.0f, 30.0f), 5.0f, false };
             GetEffectManager().SendEvent(EFFECT_WAVE_PROGRESS, &wave);
         }
     } },
    // One streak an event, 20 frames each.
    { "Leader", 0.0f, [](const int32_t frame) {
         LeaderRecord leader;
         leader.myPosition = Vector(static_cast<float>(frame % 100) * 0.01f, 0.0f, 30.0f);
         leader.myAlone = true;
         Repeat(100, EFFECT_LEADER, &leader);
     } },
    // An emitter sends 13 sparkles of 100 frames over its 50: about 26 live each; three emitters
    // every two frames.
    { "FlowerAdded", 0.0f, [](const int32_t frame) {
         const FlowerEventRecord flower { HERE };
         Repeat(1 + frame % 2, EFFECT_FLOWER_SHOWN, &flower);
     } },
    // A puff of strength 1: 20 particles of 100 frames.
    { "ZanwickHat", 0.0f, [](int32_t) {
         const HatRecord hat { HERE, 1.0f };
         GetEffectManager().SendEvent(EFFECT_HAT, &hat);
     } },
    // One glow on the leader the trail's events name.
    { "LeaderGlow", 0.0f, nullptr },
};

// The ring effect's place in KINDS, counted in rings.
constexpr size_t RING_KIND = 6;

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
            Events();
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

    // One frame's events: the frame event, then what keeps each kind near its count.
    void Events()
    {
        GetEffectManager().SendEvent(EFFECT_FRAME, nullptr);
        for (const Kind& kind : KINDS)
            if (kind.myFeed)
                kind.myFeed(myFrame);
        ++myFrame;
    }

    // The frame's events, then every effect's vertices and indices as the display asks for them.
    void UpdateAndFill()
    {
        Events();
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
            Events();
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
            counts.push_back(dynamic_cast<const QuadEffect&>(*GetEffectManager().GetEffect(i)).GetVertexCount() /
                (i == RING_KIND ? PillWaveEffect::RING_VERTICES : 4));
        return counts;
    }

private:
    const BenchmarkDevices::GlLayers myLayers;
    const std::filesystem::path myStartDir = std::filesystem::current_path();
    Win32::HWND myWindow;
    Vandrel::Display myDisplay;
    bool myOpen = false;
    uint32_t myTime = 0;
    int32_t myFrame = 0;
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
