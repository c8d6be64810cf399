// Fuzz target: a level folder written from arbitrary bytes (two objects' collision models and
// property files, split at "\n--\n") and loaded with its route graph, then every link severed;
// damaged models may throw, nothing else may fail.
#include "Code/Preferences/Preferences.h"
#include "Code/World/Land.h"
#include "Code/World/LevelLoadHost.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Support/TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class Host : public ILevelLoadHost {
public:
    std::string GetLevelPath() const override { return "Fuzz"; }
    void ApplyLaunchMark(char) override {}
    void LoadPelletLayouts(const std::string&) override {}
    void LoadLevelKeys(const std::string&, const LevelGoals&) override {}
    bool WantsRouteGraph() const override { return true; }
};

// Land takes the arena in its constructor and the arena hands the land back, so myLand stays null
// until the land exists and is filled in afterwards.
class Arena : public IArena {
public:
    const ILand* GetLand() const override { return myLand; }
    bool IsServerSide() const override { return true; }
    const ILand* myLand = nullptr;
};

// Returns exactly four strings whatever the input: "M\n--\nP" gives "M", "P", "" and "", so the
// second object then gets an empty model and empty properties.
std::vector<std::string> Parts(const std::string& input)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // At most three separators are cut; a fourth one stays in the last part as plain bytes.
    while (parts.size() < 3) {
        const size_t end = input.find("\n--\n", start);
        if (end == std::string::npos)
            break;
        parts.push_back(input.substr(start, end - start));
        start = end + 4;
    }
    // After a separator at the very end, start equals the input's size and this part is empty.
    parts.push_back(input.substr(std::min(start, input.size())));
    parts.resize(4);
    return parts;
}

// Options are reached by their distance from the "Land" block's index, so these offsets hold only
// while the registry keeps its order.
void SetLandOptions()
{
    const Preferences& registry = Preferences::Instance();
    const int land = registry.FindBlock("Land");
    registry.Get(land)->SetFloat(1.0f);
    registry.Get(land + 1)->SetInt(2);
    registry.Get(land + 2)->SetInt(5);
    registry.Get(land + 3)->SetFloat(2.0f);
    registry.Get(land + 7)->SetInt(-1);
    registry.Get(land + 8)->SetBool(true);
    registry.Get(land + 9)->SetInt(3);
    registry.Get(land + 14)->SetBool(true);
    registry.Get(land + 18)->SetFloat(3.0f);
    registry.Get(land + 19)->SetBool(true);
    registry.Get(land + 20)->SetFloat(5.0f);
    registry.Get(registry.FindBlock("Bounds"))->SetFloat(2.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Both statics are set up on the first input alone; later inputs write the same six file names
    // into the same folder.
    static const Support::TempDir theFolder;
    static const bool theOptions = (SetLandOptions(), CommandLine::Set(""), true);
    (void)theOptions;
    const std::vector<std::string> parts = Parts(std::string(reinterpret_cast<const char*>(data), size));
    const char* const names[2] = { "a", "b" };
    for (int object = 0; object < 2; ++object) {
        const std::string base = std::string("assets/Levels/Fuzz/") + names[object] + ".extracted.";
        theFolder.Write(base + "visual", "");
        // Object 0 takes parts 0 and 1, object 1 takes parts 2 and 3.
        theFolder.Write(base + "model", parts[2 * object]);
        theFolder.Write(base + "properties.txt", parts[2 * object + 1]);
    }
    const Support::CurrentDir here(theFolder.Path());
    const Support::BoxCapture boxes;
    Host host;
    Arena arena;
    Land land(&arena);
    // Must come before LoadLevel, so that anything asking the arena for its land during the load
    // gets this one.
    arena.myLand = &land;
    try {
        land.LoadLevel(host);
    } catch (const Exception&) {
        // A damaged collision model ends the load, as a missing one does.
        return 0;
    }
    float height = 0.0f;
    // The results are dropped: these queries only have to return, whatever the geometry.
    for (const Vector& vertex : land.GetVertices()) {
        land.GroundHeight(vertex, Land::DEFAULT_LIMIT);
        land.TriangleBelow(vertex, true, false, height);
        land.FindSurface(land.RegionBelow(vertex));
    }
    // The keys are copied out first, so severing links cannot disturb a walk over the graph's own
    // container.
    std::vector<LinkKey> keys;
    for (const auto& [key, link] : land.GetRouteGraph().GetLinks())
        keys.push_back(key);
    for (const LinkKey& key : keys) {
        land.SeverRegionLink(key);
        // A key with the same region at both ends is tried as well.
        land.SeverRegionLink(LinkKey { key.myFrom, key.myFrom });
    }
    return 0;
}
