// One tick of a hosted game on a default level made heavy: four computer players, ghosts up to the
// code's cap and six full pellet layouts, the session's client side deciding and the server side
// stepping both arenas; printed as microseconds per tick (the mean, the median and the best) and
// the mean's ratio to the goal of 0.5 ms.
#include "Code/Actors/Arena.h"
#include "Code/Actors/ArenaMaker.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Session/NetSession.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/RoundState.h"
#include "Code/World/WorldClock.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Base/Os/StdioFile.h"
#include "tests/Code/Actors/ArenaGameValues.h"
#include "tests/Code/Actors/NullArenaParts.h"
#include "tests/Support/PngFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double TICK = 1.0 / 60.0;
constexpr double BUDGET_US = 500.0;
constexpr const char* SOURCE_LEVEL = "assets/Levels/Castle/Level1";
constexpr const char* LEVEL = "Castle/Heavy";
constexpr int LAYOUTS = 6;
// The generated layouts' side: three pixels a cell of the nine-cell level.
constexpr uint32_t LAYOUT_SIDE = 27;
// Drone rings besides the level's own, so that with the star ghost they pass the cap.
constexpr int EXTRA_RINGS = Arena::MAX_GHOSTS;

double theClock = 0.0;
double Clock() { return theClock; }
const int16_t* theState = nullptr;
int32_t PlayState() { return theState != nullptr ? *theState : RoundStateValue::FRONT_END; }

using ActorsTests::NullDisplay;
using ActorsTests::NullPanel;

// The game's fields as plain values, the benchmark's clock and the session's arenas.
class BenchHost : public IArenaHost, public ActorsTests::ArenaGameValues {
public:
    BenchHost() : myFields(Bind()) {}
    const ArenaGameFields& Fields() const override { return myFields; }
    double GetGameTime() const override { return theClock; }
    double GetFrameTime() const override { return theClock; }
    bool IsSoftwareRendering() const override { return false; }
    int32_t CurrentWorld() const override { return 5; }
    void PlaySound(const std::string&) override {}
    bool HasServerArena() const override { return GetNetSession().HasServerArena(); }
    void SendToServer(GameMessage& message) override { GetNetSession().SendToServer(message); }
    std::string CharacterName(const int16_t character) const override
    {
        return character < 0 ? "EMPTY" : "CPU";
    }
    std::unique_ptr<IScorePanel> MakeScorePanel(int32_t, bool) override { return std::make_unique<NullPanel>(); }
    std::unique_ptr<IRoundDisplay> MakeRoundDisplay() override { return std::make_unique<NullDisplay>(); }
    Arena* GetServerSideArena() const override { return dynamic_cast<Arena*>(GetNetSession().GetServerArena()); }
    Arena* GetClientSideArena() const override { return dynamic_cast<Arena*>(GetNetSession().GetClientArenaToChange()); }
    int32_t LevelCount() const override { return 24; }

private:
    ArenaGameFields myFields;
};

// What the session reads of the game besides the arena's fields.
struct SessionValues {
    uint8_t myPlayersCreated = 0;
    int32_t myHeadToHeadEntry = 0;
    uint8_t myIsHost = 1;
    uint8_t mySendInput = 1;
};

// Square rings round the level's middle, each a flat surface whose outline a drone patrols.
void WriteRings(const fs::path& folder)
{
    Vandrel::Model model;
    std::string properties;
    for (int i = 0; i < EXTRA_RINGS; ++i) {
        Vandrel::Model::Surface& surface = *model.AddSurface();
        surface.SetVertexFormat(0);
        surface.AddFrame();
        const float r = 60.0f + 25.0f * static_cast<float>(i);
        const float lo = 450.0f - r;
        const float hi = 450.0f + r;
        // The model's y is the game's negated.
        const float data[] = { lo, -lo, 0, lo, -hi, 0, hi, -hi, 0, hi, -lo, 0 };
        surface.SetFrameVertices(0, 4, data);
        const uint16_t corners[] = { 0, 1, 2, 0, 2, 3 };
        surface.SetIndices(6, corners);
        if (i > 0)
            properties += '\n';
        properties += std::to_string(i + 1);
        properties += "\nDRONE_GHOST_PATH 1 5 0\nNON_PHYSICAL\nINVISIBLE\n";
    }
    Os::StdioFile file((folder / "Rings.extracted.model").string(), "wb");
    model.Save(file);
    std::ofstream(folder / "Rings.extracted.visual") << "";
    std::ofstream(folder / "Rings.extracted.properties.txt") << properties;
}

// A copy of the installation whose files link into it, with the heavy level beside the castle's
// first: its files, six layouts of white pixels only and the extra rings.
class HeavyInstallation {
public:
    HeavyInstallation()
    {
        const fs::path source = SORVANTO_INSTALL;
        fs::create_directories(myRoot);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
            const fs::path copy = myRoot / fs::relative(entry.path(), source);
            if (entry.is_directory())
                fs::create_directories(copy);
            else
                fs::create_symlink(entry.path(), copy);
        }
        const fs::path level = myRoot / "assets/Levels" / LEVEL;
        fs::create_directories(level);
        for (const fs::directory_entry& entry : fs::directory_iterator(source / SOURCE_LEVEL))
            if (entry.path().filename().string().find("layout") == std::string::npos &&
                entry.path().filename().string().find("pills_") == std::string::npos)
                fs::create_symlink(entry.path(), level / entry.path().filename());
        for (int i = 0; i < LAYOUTS; ++i)
            Support::WriteSolidPng((level / ("pills_" + std::to_string(i) + ".png")).string(), LAYOUT_SIDE, LAYOUT_SIDE, 0xFFFFFFFFu);
        WriteRings(level);
    }
    ~HeavyInstallation() { fs::remove_all(myRoot); }

    const fs::path myRoot = fs::temp_directory_path() / ("ServerTickBenchmark." + std::to_string(::getpid()));
};

// The launched level on the session, both arenas started, four computer players in play.
class HeavyGame {
public:
    HeavyGame()
    {
        fs::current_path(myInstall.myRoot);
        PreferenceLoader::Instance().LoadFile("Config/Preferences");
        // No models: the arenas draw nothing, as on a host without a display.
        SetOption("Thing", 3, false);
        SetOption("Object", 1, false);
        Preferences& registry = Preferences::Instance();
        registry.Get(registry.FindBlock("Arena"))->SetInt(Arena::MAX_GHOSTS);
        CommandLine::Set(std::string(LEVEL) + " 4 0");
        SetGameTimeSource(&Clock);
        SetRoundStateSource(&PlayState);
        SetFrameRate(static_cast<float>(1.0 / TICK));
        SetArenaHost(&myHost);
        // The session and the arenas share the game's fields, as the game object binds them.
        GetNetSession().SetGameFields({ &myHost.myPlayMode, &myHost.myHeadToHead, &mySession.myPlayersCreated,
            &myHost.myPlayerCount, &myHost.myLaunchPlayers, &myHost.myLocalHumans, &myHost.myLevel,
            &mySession.myHeadToHeadEntry, &mySession.myIsHost, &mySession.mySendInput, &myHost.myWizardPick });
        theState = &myHost.myState;
        SessionMakers makers;
        makers.myArena = MakeHostedArena;
        GetNetSession().SetMakers(std::move(makers));
        myHost.myLevelPath = LEVEL;
        myHost.myLocalHumans = 0;
        GetNetSession().Start();
        Maths::CSRand(1);
        GetNetSession().LoadLevel();
        // A round that outlasts any run.
        *GetLevelKeys().LEVEL_TIME = 1.0e6f;
        myHost.myState = RoundStateValue::PLAYING;
        GetNetSession().StartLevel();
    }
    ~HeavyGame()
    {
        GetNetSession().End();
        GetNetSession().SetGameFields({});
        GetNetSession().SetMakers({});
        SetArenaHost(nullptr);
        SetGameTimeSource(nullptr);
        SetRoundStateSource(nullptr);
        CommandLine::Set("");
        fs::current_path(myPrevious);
    }

    void Tick()
    {
        theClock += TICK;
        SetPhysicsClock(theClock);
        GetNetSession().Tick();
    }

    Arena& Server() const { return *dynamic_cast<Arena*>(GetNetSession().GetServerArena()); }

private:
    static void SetOption(const char* block, const int position, const bool value)
    {
        Preferences& registry = Preferences::Instance();
        registry.Get(registry.FindBlock(block) + position - 1)->SetBool(value);
    }

    const fs::path myPrevious = fs::current_path();
    HeavyInstallation myInstall;
    BenchHost myHost;
    SessionValues mySession;
};

// The timed ticks' mean, median and best, and what the level held, for the closing line; the
// median shows the tick's own cost where a loaded machine's preemptions lift the mean.
struct TickFigures {
    double myMeanUs = 0.0;
    double myMedianUs = 0.0;
    double myBestUs = 0.0;
    size_t myGhosts = 0;
    int myPellets = 0;
};
TickFigures theFigures;

void ServerTick(benchmark::State& state)
{
    HeavyGame game;
    // Past the start: the first wave has spread and the players are on their way.
    for (int i = 0; i < 600; ++i)
        game.Tick();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.Tick();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    Arena& server = game.Server();
    const double total = std::accumulate(times.begin(), times.end(), 0.0);
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0.0 : times[times.size() / 2];
    const double best = times.empty() ? 0.0 : times.front();
    theFigures = { total / static_cast<double>(std::max<size_t>(times.size(), 1)), median, best,
        server.GetGhosts().size(), server.GetPills().PelletCount() };
    state.counters["ghosts"] = static_cast<double>(theFigures.myGhosts);
    state.counters["pellets"] = static_cast<double>(theFigures.myPellets);
}
BENCHMARK(ServerTick)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("One hosted tick, 4 computer players, %zu ghosts, %d pellets: mean %.1f us (median %.1f, best %.1f), "
                "%.3f of 0.5 ms\n",
        theFigures.myGhosts, theFigures.myPellets, theFigures.myMeanUs, theFigures.myMedianUs, theFigures.myBestUs,
        theFigures.myMeanUs / BUDGET_US);
    return 0;
}
