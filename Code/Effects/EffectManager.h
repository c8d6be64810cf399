// Effects made by name through self-registering factories, and the numbered game events that
// reach the effects listening for them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The game's events; the sender's record is only valid during the call.
enum EffectEvent : int32_t {
    EFFECT_FRAME = 0,
    EFFECT_PILL_PLACED = 1,
    EFFECT_WAVE_PROGRESS = 2,
    EFFECT_FLOWER_SHOWN = 3,
    EFFECT_FLOWER_WILTS = 4,
    EFFECT_LEADER = 5,
    EFFECT_FAIRY_DUST = 6,
    EFFECT_QUEEN_DUST = 7,
    EFFECT_MULTIPLIER = 8,
    EFFECT_HAT = 9,
    EFFECT_ROUND_OVER = 10,
    EFFECT_EVENT_COUNT = 11,
};

// One entry of a creation's parameter list.
struct EffectParam {
    int32_t myKind = 0;
    float myValue = 0.0f;
    std::string myText;
};

class Effect {
public:
    virtual ~Effect() = default;
    // data is the event's record (null for the frame and round-over events).
    virtual void HandleEvent(int32_t /*event*/, const void* /*data*/) {}
    // Moves the effect's entity to the end of the world list, so it draws after the level.
    virtual void ReaddEntity() {}
};

class EffectFactory {
public:
    virtual ~EffectFactory() = default;
    // The events this factory's effects listen to.
    virtual std::vector<int32_t> GetEvents() const = 0;
    // A second list that nothing reads; kept so that every factory answers it.
    virtual std::vector<int32_t> GetSecondEvents() const { return {}; }
    virtual std::string GetName() const = 0;
    virtual bool AlwaysTrue() const { return true; }
    // Null when the factory makes nothing.
    virtual std::unique_ptr<Effect> Create(const std::vector<EffectParam>& params) const = 0;
};

// Factories register once, before the first creation, and stay for the process; not owned.
void RegisterEffectFactory(const EffectFactory& factory);
// Puts factory ahead of every registered one, so that it answers to its name first: tests stand
// in for the game's own effects this way.
void OverrideEffectFactory(const EffectFactory& factory);
// Removes a registration (tests register factories of their own).
void UnregisterEffectFactory(const EffectFactory& factory);
// The registered factories, in registration order.
const std::vector<const EffectFactory*>& GetEffectFactories();

class EffectManager {
public:
    EffectManager() = default;
    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;
    ~EffectManager();

    // The first factory of exactly that name makes one more effect; an unknown name, or a
    // factory that makes nothing, makes none.
    void Create(const std::string& name, const std::vector<EffectParam>& params);
    // The frame event first moves the wind; then each listener of event, in creation order.
    // An event outside 0 to 10 reaches no one.
    void SendEvent(int32_t event, const void* data);
    // Every effect deleted, in creation order.
    void Clear();
    void ReaddAll();
    size_t GetEffectCount() const { return myEffects.size(); }
    // The effect at index in creation order; null outside the list.
    Effect* GetEffect(size_t index) const;

private:
    std::vector<std::unique_ptr<Effect>> myEffects;
    std::vector<Effect*> myListeners[EFFECT_EVENT_COUNT];
};

// The process-wide manager.
EffectManager& GetEffectManager();
