// One frame of the animation registry: 200 controllers of 30 bones, each bone with rotation,
// position and scale tracks of 30 keys, driving entities; printed as a share of a 60 Hz frame.
#include "Code/World/Entity.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Times AnimRegistry's Update in steps of 1/60 s over a scene built once before the timed loop.
// Scene's constructor registers its controllers with the shared registry and its destructor takes
// them out again. RegistryFrame leaves its fastest update in theBestFrameMs, which main prints
// once the benchmarks have run.
constexpr int CONTROLLERS = 200;
constexpr int BONES = 30;
constexpr int KEYS = 30;
constexpr float KEY_GAP = 1.0f / 30.0f;
constexpr double FRAME_MS = 1000.0 / 60.0;

// The scene: each controller's bones in a chain of entities, bound by name.
struct Scene {
    Scene()
    {
        for (int c = 0; c < CONTROLLERS; ++c) {
            Vandrel::RefPtr<AnimSystem::Controller> controller(new AnimSystem::Controller);
            Vandrel::RefPtr<Entity> root(new Entity);
            Entity* parent = root.Get();
            for (int b = 0; b < BONES; ++b) {
                const std::string name = "bone" + std::to_string(b);
                // Bone 0 is the root itself, which parent already points to, so only later bones
                // are attached, each under the one before.
                auto* const bone = b == 0 ? root.Get() : new Entity;
                bone->SetName(name);
                if (b > 0) {
                    parent->AddChild(bone);
                    parent = bone;
                }
                controller->AddElement(Animated(name, c + b));
            }
            // Elements find their entities by name, so binding waits until the whole chain and
            // every element exist.
            controller->Bind(root.Get());
            AnimRegistry::Instance().AddController(controller.Get());
            myControllers.push_back(controller);
            myRoots.push_back(root);
        }
    }
    ~Scene()
    {
        // The registry outlives the scene. The library may call RegistryFrame several times, and
        // controllers left behind would add to the next run's load.
        for (const auto& controller : myControllers)
            AnimRegistry::Instance().RemoveController(controller.Get());
    }

    static AnimSystem::ControlledElement* Animated(const std::string& name, const int phase)
    {
        auto* const element = new AnimSystem::ControlledElement(name);
        AnimSystem::Track& rotation = element->AddTrack(AnimSystem::Rotation);
        AnimSystem::Track& position = element->AddTrack(AnimSystem::Position);
        AnimSystem::Track& scale = element->AddTrack(AnimSystem::Scale);
        for (int k = 0; k < KEYS; ++k) {
            const float t = static_cast<float>(k) * KEY_GAP;
            const float angle = 0.1f * static_cast<float>(k + phase);
            // The cosine and sine of one angle keep the quaternion at unit length for every key.
            rotation.AddKey(AnimKeys::NewQuatKey(t, std::cos(angle), 0.0f, std::sin(angle), 0.0f));
            position.AddKey(AnimKeys::NewVectorKey(t, 0.0f, 1.0f + 0.01f * static_cast<float>(k), 0.0f));
            scale.AddKey(AnimKeys::NewVectorKey(t, 1.0f, 1.0f, 1.0f));
        }
        return element;
    }

    std::vector<Vandrel::RefPtr<AnimSystem::Controller>> myControllers;
    std::vector<Vandrel::RefPtr<Entity>> myRoots;
};

double theBestFrameMs = 0.0;

void RegistryFrame(benchmark::State& state)
{
    const Scene scene;
    double best = 1e9;
    for (auto _ : state) {
        // Timed by hand because the library reports a mean over the iterations, while the printed
        // line wants the fastest single update.
        const auto start = std::chrono::steady_clock::now();
        AnimRegistry::Instance().Update(1.0f / 60.0f);
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    state.counters["elements"] = CONTROLLERS * BONES;
    // Each run overwrites the last, so main prints the final run's best; it stays 0 if a filter
    // leaves this benchmark out.
    theBestFrameMs = best;
}
BENCHMARK(RegistryFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A best of 1 ms, for example, prints as 6.0 % of the 16.7 ms frame.
    std::printf("One frame of %d controllers x %d bones: best %.3f ms, %.1f %% of the %.1f ms frame\n", CONTROLLERS,
        BONES, theBestFrameMs, 100.0 * theBestFrameMs / FRAME_MS, FRAME_MS);
    return 0;
}
