// The factory registry and the effect manager.
#include "Code/Effects/EffectManager.h"

#include "Code/Effects/EffectWind.h"
#include "Code/World/Env.h"

#include <algorithm>

namespace {

// Made on first use, so that it exists whenever a factory's static initialiser runs.
std::vector<const EffectFactory*>& Registry()
{
    static std::vector<const EffectFactory*> theRegistry;
    return theRegistry;
}

const EffectFactory* FindFactory(const std::string& name)
{
    for (const EffectFactory* factory : Registry())
        if (factory->GetName() == name)
            return factory;
    return nullptr;
}

} // namespace

void RegisterEffectFactory(const EffectFactory& factory) { Registry().push_back(&factory); }

void OverrideEffectFactory(const EffectFactory& factory) { Registry().insert(Registry().begin(), &factory); }

void UnregisterEffectFactory(const EffectFactory& factory)
{
    std::vector<const EffectFactory*>& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), &factory), registry.end());
}

const std::vector<const EffectFactory*>& GetEffectFactories() { return Registry(); }

EffectManager::~EffectManager() { Clear(); }

void EffectManager::Create(const std::string& name, const std::vector<EffectParam>& params)
{
    const EffectFactory* factory = FindFactory(name);
    if (factory == nullptr)
        return;
    std::unique_ptr<Effect> effect = factory->Create(params);
    if (!effect)
        return;
    for (const int32_t event : factory->GetEvents())
        if (event >= 0 && event < EFFECT_EVENT_COUNT)
            myListeners[event].push_back(effect.get());
    myEffects.push_back(std::move(effect));
}

void EffectManager::SendEvent(const int32_t event, const void* data)
{
    if (event < 0 || event >= EFFECT_EVENT_COUNT)
        return;
    if (event == EFFECT_FRAME)
        StepEffectWind();
    // A copy: an effect may not change the lists, but a bad one must not break the loop.
    for (Effect* effect : std::vector<Effect*>(myListeners[event]))
        effect->HandleEvent(event, data);
}

void EffectManager::Clear()
{
    for (std::vector<Effect*>& listeners : myListeners)
        listeners.clear();
    for (std::unique_ptr<Effect>& effect : myEffects)
        effect.reset();
    myEffects.clear();
}

void EffectManager::ReaddAll()
{
    for (const std::unique_ptr<Effect>& effect : myEffects)
        effect->ReaddEntity();
}

Effect* EffectManager::GetEffect(const size_t index) const
{
    return index < myEffects.size() ? myEffects[index].get() : nullptr;
}

EffectManager& GetEffectManager()
{
    // The world list is made first so that it outlives the manager: effects still alive when the
    // process ends leave the list as the manager deletes them.
    [[maybe_unused]] static Env& theWorld = WorldEnv();
    static EffectManager theManager;
    return theManager;
}
