// Whole rounds of four computer players on a level of each type, with the game's own effects:
// every world effect is made (and the weather where the level's world has it), the events reach
// them all round long, and no effect's particles grow past what its numbers allow.
#include "Code/Effects/HatSmokeEffect.h"
#include "tests/Code/Actors/WholeRound.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ActorsTests;

// The hat's smoke, which also keeps, at every frame event, the most vertices each effect of the
// manager has had so far, by creation position.
class ProbeEffect : public ZanwickHatEffect {
public:
    void HandleEvent(const int32_t event, const void* data) override
    {
        ZanwickHatEffect::HandleEvent(event, data);
        if (event != EFFECT_FRAME)
            return;
        ++theFrames;
        theMost.resize(std::max(theMost.size(), GetEffectManager().GetEffectCount()));
        for (size_t i = 0; i < GetEffectManager().GetEffectCount(); ++i)
            if (const auto* const effect = dynamic_cast<const QuadEffect*>(GetEffectManager().GetEffect(i)))
                theMost[i] = std::max(theMost[i], effect->GetVertexCount());
    }
    static inline std::vector<int32_t> theMost;
    static inline int theFrames = 0;
};

class ProbeFactory : public EffectFactory {
public:
    ProbeFactory() { OverrideEffectFactory(*this); }
    ~ProbeFactory() override { UnregisterEffectFactory(*this); }
    std::vector<int32_t> GetEvents() const override { return { EFFECT_FRAME, EFFECT_HAT }; }
    std::string GetName() const override { return "ZanwickHat"; }
    std::unique_ptr<Effect> Create(const std::vector<EffectParam>&) const override { return std::make_unique<ProbeEffect>(); }
};

struct EffectRound {
    const char* myLaunch;
    RoundMode myMode;
    const char* myWeather;
};

const EffectRound ROUNDS[] = {
    { "SwampForest/Level1", RoundMode::ADVENTURE, nullptr },
    { "SnowyMountain/Level2", RoundMode::ADVENTURE, "Snow" },
    { "Graveyard/Level3", RoundMode::ADVENTURE, "Rain" },
    { "*Graveyard/Level4", RoundMode::HEAD_TO_HEAD, "Rain" },
    { "%ZanwicksLab/Level4", RoundMode::STORY, nullptr },
    { "^Castle/Level2", RoundMode::HEAD_TO_HEAD, nullptr },
    { "&Mine/Level3", RoundMode::HEAD_TO_HEAD, nullptr },
};

// The most quads each effect may hold: its births per frame times its life, with room to spare;
// a wave's pellets each throw three sparks once.
int32_t Bound(const std::string& effect, const int32_t pellets)
{
    const std::map<std::string, int32_t> bounds = { { "Fairy", 60 }, { "FairyQueen", 120 }, { "Rain", 60 }, { "Snow", 800 },
        { "PillAdded", 3 * pellets + 3 }, { "PillMultiplier", 4 * 2 * 15 }, { "PillWave", 6 * 62 / 4 },
        { "LeaderGlow", 1 }, { "FlowerAdded", 6 * 13 }, { "ZanwickHat", 200 } };
    const auto found = bounds.find(effect);
    return found == bounds.end() ? 0 : found->second;
}

class EffectsRoundTest : public WholeRoundFixture, public ::testing::WithParamInterface<EffectRound> {
protected:
    ProbeFactory myProbe;
};

TEST_P(EffectsRoundTest, EveryEffectIsMadeAndStaysWithinItsNumbers)
{
    const EffectRound& c = GetParam();
    ProbeEffect::theMost.clear();
    ProbeEffect::theFrames = 0;
    const RoundRun run = Play(c.myLaunch, c.myMode, SEED);
    ASSERT_NE(run.myClient, nullptr);
    EXPECT_TRUE(run.myEnded) << c.myLaunch;
    EXPECT_GT(ProbeEffect::theFrames, 100);
    // The arena's order: the eight world effects, then the weather.
    std::vector<std::string> names = { "PillAdded", "PillWave", "FlowerAdded", "LeaderGlow", "Fairy", "FairyQueen",
        "PillMultiplier", "ZanwickHat" };
    if (c.myWeather)
        names.push_back(c.myWeather);
    ASSERT_EQ(ProbeEffect::theMost.size(), names.size()) << c.myLaunch;
    EXPECT_EQ(GetEffectManager().GetEffectCount(), names.size());
    if (c.myWeather)
        EXPECT_GT(ProbeEffect::theMost.back(), 0) << c.myLaunch;
    const int32_t pellets = run.myClient->GetPills().PelletCount();
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_LE(ProbeEffect::theMost[i] / 4, Bound(names[i], pellets)) << c.myLaunch << ": " << names[i];
}

INSTANTIATE_TEST_SUITE_P(Installation, EffectsRoundTest, ::testing::ValuesIn(ROUNDS),
    [](const ::testing::TestParamInfo<EffectRound>& info) {
        std::string name = info.param.myLaunch;
        name.erase(std::remove_if(name.begin(), name.end(), [](const char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }),
            name.end());
        return name;
    });

} // namespace
