// The game's effect factories, one static instance of each, registered by name before the
// program starts, with the events their effects listen to.
#include "Code/Effects/DustEffects.h"
#include "Code/Effects/EffectManager.h"
#include "Code/Effects/FlowerEffect.h"
#include "Code/Effects/HatSmokeEffect.h"
#include "Code/Effects/LeaderEffects.h"
#include "Code/Effects/PelletEffects.h"
#include "Code/Effects/WeatherEffects.h"

#include <span>

namespace {

using MakeEffect = std::unique_ptr<Effect> (*)(const std::vector<EffectParam>& params);

// A factory described by its table row.
class TableFactory : public EffectFactory {
public:
    // The spans and the name are kept as views, not copied, so what they point at must outlive the
    // factory. The namespace-scope arrays and string literals used below do. A temporary list
    // built at the call would leave myEvents dangling by the time an effect is created.
    TableFactory(const char* name, const std::span<const int32_t> events, const std::span<const int32_t> second,
        const MakeEffect make)
        : myName(name)
        , myEvents(events)
        , mySecondEvents(second)
        , myMake(make)
    {
        // Hands the registry this object's address while the derived class is still unconstructed.
        // That works because registration stores only the pointer and calls no virtual method, and
        // because the derived classes add no state of their own.
        RegisterEffectFactory(*this);
    }
    // Each call builds a fresh vector from the span. The manager asks once per created effect and
    // adds the effect to the listener list of each event named here.
    std::vector<int32_t> GetEvents() const override { return { myEvents.begin(), myEvents.end() }; }
    std::vector<int32_t> GetSecondEvents() const override { return { mySecondEvents.begin(), mySecondEvents.end() }; }
    std::string GetName() const override { return myName; }
    // The manager takes ownership of the result. Creating the same name twice gives two
    // independent effects, both of them listening.
    std::unique_ptr<Effect> Create(const std::vector<EffectParam>& params) const override { return myMake(params); }

private:
    const char* myName;
    std::span<const int32_t> myEvents;
    std::span<const int32_t> mySecondEvents;
    MakeEffect myMake;
};

// Every effect but the weather ignores its parameters.
template <typename Made>
std::unique_ptr<Effect> Make(const std::vector<EffectParam>&)
{
    return std::make_unique<Made>();
}

// Rain and snow have makers of their own because their constructors need a WeatherGround built
// from the creation's parameters, which Make would drop.
std::unique_ptr<Effect> MakeRain(const std::vector<EffectParam>& params)
{
    return std::make_unique<RainEffect>(WeatherGround(params));
}

std::unique_ptr<Effect> MakeSnow(const std::vector<EffectParam>& params)
{
    return std::make_unique<SnowEffect>(WeatherGround(params));
}

// List an event once only: the manager does not filter duplicates, so a repeated entry would call
// HandleEvent twice for one send. EFFECT_FRAME has to be present because it drives the effect's
// update pass.
constexpr int32_t FAIRY_EVENTS[] = { EFFECT_FRAME, EFFECT_FAIRY_DUST };
constexpr int32_t QUEEN_EVENTS[] = { EFFECT_FRAME, EFFECT_QUEEN_DUST };
constexpr int32_t WEATHER_EVENTS[] = { EFFECT_FRAME };
// Reaches GetSecondEvents only. The manager subscribes from GetEvents alone, so a placed pellet
// sends nothing to the rain or the snow.
constexpr int32_t WEATHER_SECOND_EVENTS[] = { EFFECT_PILL_PLACED };
constexpr int32_t PILL_ADDED_EVENTS[] = { EFFECT_FRAME, EFFECT_PILL_PLACED };
constexpr int32_t MULTIPLIER_EVENTS[] = { EFFECT_FRAME, EFFECT_MULTIPLIER };
// The only list here with EFFECT_ROUND_OVER, which carries no record, so the handler must tell
// events apart before it reads data.
constexpr int32_t WAVE_EVENTS[] = { EFFECT_FRAME, EFFECT_PILL_PLACED, EFFECT_WAVE_PROGRESS, EFFECT_ROUND_OVER };
constexpr int32_t LEADER_EVENTS[] = { EFFECT_FRAME, EFFECT_LEADER };
// FlowerAddedEffect treats any event other than the two flower ones as a frame. Another entry here
// would therefore run its passes an extra time whenever that event is sent.
constexpr int32_t FLOWER_EVENTS[] = { EFFECT_FRAME, EFFECT_FLOWER_SHOWN, EFFECT_FLOWER_WILTS };
constexpr int32_t HAT_EVENTS[] = { EFFECT_FRAME, EFFECT_HAT };

// Each class from here on only supplies its table row. The name must match the string given to
// EffectManager::Create exactly, case included.
class FairyDustEffectFactory final : public TableFactory {
public:
    FairyDustEffectFactory() : TableFactory("Fairy", FAIRY_EVENTS, {}, &Make<FairyDustEffect>) {}
};
class FairyQueenDustEffectFactory final : public TableFactory {
public:
    FairyQueenDustEffectFactory() : TableFactory("FairyQueen", QUEEN_EVENTS, {}, &Make<FairyQueenDustEffect>) {}
};
class RainEffectFactory final : public TableFactory {
public:
    RainEffectFactory() : TableFactory("Rain", WEATHER_EVENTS, WEATHER_SECOND_EVENTS, &MakeRain) {}
};
class SnowEffectFactory final : public TableFactory {
public:
    SnowEffectFactory() : TableFactory("Snow", WEATHER_EVENTS, WEATHER_SECOND_EVENTS, &MakeSnow) {}
};
class PillAddedEffectFactory final : public TableFactory {
public:
    PillAddedEffectFactory() : TableFactory("PillAdded", PILL_ADDED_EVENTS, {}, &Make<PillAddedEffect>) {}
};
class PillMultiplierEffectFactory final : public TableFactory {
public:
    PillMultiplierEffectFactory() : TableFactory("PillMultiplier", MULTIPLIER_EVENTS, {}, &Make<PillMultiplierEffect>) {}
};
class PillWaveEffectFactory final : public TableFactory {
public:
    PillWaveEffectFactory() : TableFactory("PillWave", WAVE_EVENTS, {}, &Make<PillWaveEffect>) {}
};
class LeaderEffectFactory final : public TableFactory {
public:
    LeaderEffectFactory() : TableFactory("Leader", LEADER_EVENTS, {}, &Make<LeaderEffect>) {}
};
class LeaderGlowEffectFactory final : public TableFactory {
public:
    LeaderGlowEffectFactory() : TableFactory("LeaderGlow", LEADER_EVENTS, {}, &Make<LeaderGlowEffect>) {}
};
class FlowerAddedEffectFactory final : public TableFactory {
public:
    FlowerAddedEffectFactory() : TableFactory("FlowerAdded", FLOWER_EVENTS, {}, &Make<FlowerAddedEffect>) {}
};
class ZanwickHatEffectFactory final : public TableFactory {
public:
    ZanwickHatEffectFactory() : TableFactory("ZanwickHat", HAT_EVENTS, {}, &Make<ZanwickHatEffect>) {}
};

// Nothing refers to these objects by name: constructing them is what registers them. Without its
// line here, a name becomes unknown and Create returns without making anything. Their order is the
// registration order that GetEffectFactories shows, and the event arrays, being constexpr, are
// ready before the first constructor runs.
const FairyDustEffectFactory theFairyDustFactory;
const FairyQueenDustEffectFactory theFairyQueenDustFactory;
const RainEffectFactory theRainFactory;
const SnowEffectFactory theSnowFactory;
const PillAddedEffectFactory thePillAddedFactory;
const PillMultiplierEffectFactory thePillMultiplierFactory;
const PillWaveEffectFactory thePillWaveFactory;
const LeaderEffectFactory theLeaderFactory;
const LeaderGlowEffectFactory theLeaderGlowFactory;
const FlowerAddedEffectFactory theFlowerAddedFactory;
const ZanwickHatEffectFactory theZanwickHatFactory;

} // namespace
