// UI objects: posting, the queue pass and tick membership.
#include "Common/UI/PC/Obj.h"

#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/RtType.h"

namespace Ui {

Obj::Obj(Manager* const manager, const uint32_t flags)
    : myManager(manager)
    , myFlags(flags)
    , myHandle(new ObjHandle(this))
{
}

Obj::~Obj()
{
    // Holders see the death before anything else goes; the manager drops a pending entry itself.
    myHandle->Clear();
    myHandle.Reset();
    myQueue.clear();
    ClearTick();
}

const RtType& Obj::GetType() const { return RtType::Unknown(); }

void Obj::PostMsg(const MsgRef& msg, const int32_t delay)
{
    if (myQueue.empty())
        myManager->AddPending(this);
    myQueue.push_back(QueuedMsg { msg, delay });
}

bool Obj::SendMsg(const MsgRef& msg)
{
    const MsgRef held(msg);
    return HandleMsg(held);
}

void Obj::GetTick(uint16_t& period, uint16_t& phase) const
{
    period = myTickPeriod;
    phase = myTickPhase;
}

void Obj::SetTick(const uint16_t period, const uint16_t phaseOrAlign)
{
    ClearTick();
    // A period of 0 would make a group that divides by 0: it only clears the tick.
    if (period == 0)
        return;
    myTickPeriod = period;
    if (phaseOrAlign & TICK_ALIGN) {
        const uint16_t phase = static_cast<uint16_t>(period - myManager->GetTickCount() % period);
        myTickPhase = phase == period ? 0 : phase;
    } else {
        myTickPhase = phaseOrAlign;
    }
    myManager->AddTicker(myTickPeriod, myTickPhase, this);
}

void Obj::ClearTick()
{
    if (myTickPeriod != 0)
        myManager->RemoveTicker(myTickPeriod, myTickPhase, this);
    myTickPeriod = 0;
    myTickPhase = 0;
}

bool Obj::HandleMsg(const MsgRef&) { return false; }

void Obj::OnTick() { }

bool Obj::ProcessQueue()
{
    const ObjHandleRef self(myHandle);
    size_t remaining = myQueue.size();
    auto entry = myQueue.begin();
    for (; remaining > 0; --remaining) {
        if (entry->myDelay > 0) {
            --entry->myDelay;
            ++entry;
            continue;
        }
        const MsgRef msg = entry->myMsg;
        HandleMsg(msg);
        if (!self->GetObject())
            return false;
        entry = myQueue.erase(entry);
    }
    return !myQueue.empty();
}

} // namespace Ui
