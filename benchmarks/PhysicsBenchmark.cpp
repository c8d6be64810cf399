// Four players' physics steps on a land of 30,000 triangles, each with its octree query and its
// ground queries, at the shipping tunings; printed as microseconds per tick against 0.5 ms.
#include "Code/Preferences/Preferences.h"
#include "Code/World/ArenaLand.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/Land.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "tools/InstallGen/PreferenceTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// 123 x 122 squares of two triangles: 30,012 triangles over the 900-unit level.
constexpr int COLUMNS = 123;
constexpr int ROWS = 122;
constexpr float LEVEL = 900.0f;
constexpr int PLAYERS = 4;
constexpr double TICK = 1.0 / 60.0;
constexpr double BUDGET_US = 500.0;

// The installation's values of the blocks the physics and the land read.
void SetShippingOptions()
{
    Preferences& registry = Preferences::Instance();
    for (const InstallGen::PreferenceBlock& block : InstallGen::PreferenceBlocks()) {
        if (block.myName != "PhysicsConsts_Sizes" && block.myName != "PhysicsConsts_Gub"
            && block.myName != "PhysicsConsts_LandTypes" && block.myName != "Land")
            continue;
        int option = registry.FindBlock(block.myName);
        for (const InstallGen::PreferenceLine& line : block.myLines) {
            Option& o = *registry.Get(option++);
            if (line.myType == "bool")
                o.SetBool(line.myValue == "yes");
            else if (line.myType == "int")
                o.SetInt(std::stoi(line.myValue));
            else
                o.SetFloat(std::stof(line.myValue));
        }
    }
}

// Rolling hills: a player drives up and down slopes and meets no wall but the box's.
float HillHeight(const float x, const float y)
{
    return 20.0f * std::sin(x * 0.02f) * std::cos(y * 0.025f);
}

void MakeHills(Vandrel::Model& model)
{
    Vandrel::Model::Surface& surface = *model.AddSurface();
    surface.SetVertexFormat(0);
    surface.AddFrame();
    std::vector<float> data;
    for (int j = 0; j <= ROWS; ++j) {
        for (int i = 0; i <= COLUMNS; ++i) {
            const float x = LEVEL * i / COLUMNS;
            const float y = LEVEL * j / ROWS;
            // The land turns model heights over.
            data.insert(data.end(), { x, y, -HillHeight(x, y) });
        }
    }
    surface.SetFrameVertices(0, static_cast<uint32_t>(data.size() / 3), data.data());
    std::vector<uint16_t> indices;
    for (int j = 0; j < ROWS; ++j) {
        for (int i = 0; i < COLUMNS; ++i) {
            const auto corner = [](const int ci, const int cj) { return static_cast<uint16_t>(cj * (COLUMNS + 1) + ci); };
            indices.insert(indices.end(), { corner(i, j), corner(i, j + 1), corner(i + 1, j + 1) });
            indices.insert(indices.end(), { corner(i, j), corner(i + 1, j + 1), corner(i + 1, j) });
        }
    }
    surface.SetIndices(static_cast<uint32_t>(indices.size()), indices.data());
}

class PlayersArena : public IArena {
public:
    const ILand* GetLand() const override { return nullptr; }
    bool IsServerSide() const override { return true; }
    std::vector<PhysicsBody*> GetPlayerBodies() const override { return myBodies; }

    std::vector<PhysicsBody*> myBodies;
};

double theMicrosecondsPerTick = 0.0;
size_t theTriangles = 0;

void FourPlayersTick(benchmark::State& state)
{
    SetShippingOptions();
    LevelBounds = Geometry::AABox(Vector(0, 0, -30), Vector(LEVEL, LEVEL, 100));
    PlayersArena arena;
    Land land(&arena);
    std::vector<SurfaceProperties> records;
    Vandrel::Model hills;
    MakeHills(hills);
    land.AddSurfaces("hills", hills, 0, records);
    land.BuildOctree();
    SetArenaLand(&land);
    theTriangles = land.GetTriangles().size();

    double clock = 1000.0;
    SetPhysicsClock(clock);
    PhysicsBody bodies[PLAYERS];
    for (int p = 0; p < PLAYERS; ++p) {
        bodies[p].myPlayerIndex = p;
        bodies[p].myPosition = Vector(200.0f + 500.0f * (p & 1), 200.0f + 500.0f * (p >> 1), 60.0f);
        bodies[p].myLastStepTime = clock;
        arena.myBodies.push_back(&bodies[p]);
    }
    float heights = 0.0f;
    for (auto _ : state) {
        clock += TICK;
        SetPhysicsClock(clock);
        for (int p = 0; p < PLAYERS; ++p) {
            // Each player steers round its own circle, some 80 units across, on the hills.
            const double angle = clock * (3.0 + 0.5 * p);
            bodies[p].myInput = Vector(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0.0f);
            uint8_t sound = 0;
            Physics::Step(bodies[p], sound);
            // The player's placement and its shadow ask the ground below.
            heights += land.GroundHeight(bodies[p].myPosition, Land::DEFAULT_LIMIT);
            float height = 0.0f;
            benchmark::DoNotOptimize(land.TriangleBelow(bodies[p].myPosition, false, false, height));
        }
    }
    benchmark::DoNotOptimize(heights);
    SetArenaLand(nullptr);
    state.counters["triangles"] = static_cast<double>(theTriangles);
}
BENCHMARK(FourPlayersTick)->Unit(benchmark::kMicrosecond);

// Keeps the last run's mean time per iteration for the closing line.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.iterations > 0)
                theMicrosecondsPerTick = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("One tick of %d players on %zu triangles: %.1f us, %.3f of the %.0f us budget\n", PLAYERS, theTriangles,
        theMicrosecondsPerTick, theMicrosecondsPerTick / BUDGET_US, BUDGET_US);
    return 0;
}
