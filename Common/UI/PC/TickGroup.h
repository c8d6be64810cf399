// The objects that tick together: one period and phase, and their members.
#pragma once
#include <cstdint>
#include <set>

namespace Ui {

class Obj;

// Owned by the manager, one per (period, phase); period is never 0.
class TickGroup {
public:
    TickGroup(uint16_t period, uint16_t phase);

    // The manager's map key of a period and phase.
    static uint32_t KeyOf(uint16_t period, uint16_t phase) { return uint32_t(period) << 16 | phase; }

    uint16_t GetPeriod() const { return myPeriod; }
    uint16_t GetPhase() const { return myPhase; }
    bool IsEmpty() const { return myMembers.empty(); }
    void Add(Obj* member) { myMembers.insert(member); }
    void Remove(Obj* member) { myMembers.erase(member); }
    // Calls every member's OnTick when (count + phase) mod period = period - 1. Members may leave,
    // join or die meanwhile: only those still members when their turn comes are called.
    void Fire(uint32_t count);
    // Updates from count until the group fires next.
    int32_t TicksUntil(uint32_t count) const;

private:
    uint16_t myPeriod;
    uint16_t myPhase;
    std::set<Obj*> myMembers;
};

} // namespace Ui
