// Tick groups: the firing rule over a snapshot of the members.
#include "Common/UI/PC/TickGroup.h"

#include "Common/UI/PC/Obj.h"

#include <vector>

namespace Ui {

TickGroup::TickGroup(const uint16_t period, const uint16_t phase)
    : myPeriod(period)
    , myPhase(phase)
{
}

void TickGroup::Fire(const uint32_t count)
{
    // With period 4 and phase 1 the group fires at counts 2, 6 and 10, since (2 + 1) % 4 = 3.
    if ((count + myPhase) % myPeriod != uint32_t(myPeriod - 1))
        return;
    // OnTick may change myMembers, which would upset a loop running over the set itself.
    std::vector<ObjHandleRef> members;
    members.reserve(myMembers.size());
    for (Obj* const member : myMembers)
        members.emplace_back(member->GetHandle());
    for (const ObjHandleRef& handle : members) {
        Obj* const member = handle->GetObject();
        // A dead member's handle gives null; one that has left is missing from the set.
        if (member && myMembers.count(member))
            member->OnTick();
    }
}

int32_t TickGroup::TicksUntil(const uint32_t count) const
{
    // The update at count is included, so the answer runs from 1 to the period. With period 4 and
    // phase 1, count 2 gives 4 - 3 = 1 and count 3 gives 4 - 0 = 4.
    return int32_t(myPeriod) - int32_t((count + myPhase) % myPeriod);
}

} // namespace Ui
