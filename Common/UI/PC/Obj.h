// The base of every live thing of the UI: its manager, flags, liveness handle, queue of posted
// messages and tick group membership.
#pragma once
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/ObjHandle.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Vandrel/Environs.h"

#include <cstdint>
#include <list>

namespace Ui {

class Manager;
class RtType;

// A posted message and the number of queue passes it still skips.
struct QueuedMsg {
    MsgRef myMsg;
    int32_t myDelay = 0;
};

// A screen rectangle in pixels; all 0 when nothing is pending.
struct DirtyRect {
    int32_t myLeft = 0;
    int32_t myTop = 0;
    int32_t myRight = 0;
    int32_t myBottom = 0;
};

// Owned by its parent compound or by the manager; others refer to it through its handle. Main
// thread only.
class Obj {
public:
    // SetTick with this bit in phaseOrAlign aligns the phase to the manager's tick count.
    static constexpr uint16_t TICK_ALIGN = 0x8000;

    Obj(Manager* manager, uint32_t flags);
    virtual ~Obj();
    Obj(const Obj&) = delete;
    Obj& operator=(const Obj&) = delete;

    // The "Unknown type" entry unless a creatable class says otherwise.
    virtual const RtType& GetType() const;
    // Queues msg, handled in the (delay + 1)-th queue pass from now.
    virtual void PostMsg(const MsgRef& msg, int32_t delay);
    // Handles msg at once; true when it was handled.
    virtual bool SendMsg(const MsgRef& msg);
    virtual void GetTick(uint16_t& period, uint16_t& phase) const;
    // Joins the tick group of period, firing when (tick count + phase) mod period = period - 1;
    // period 0 only leaves the current group.
    virtual void SetTick(uint16_t period, uint16_t phaseOrAlign);
    // Leaves the tick group; nothing when not ticking.
    virtual void ClearTick();
    // Plain objects drop the message and answer false.
    virtual bool HandleMsg(const MsgRef& msg);
    virtual void OnTick();
    // Delivers the due messages queued before this pass; true while messages remain. Answers
    // false at once, touching nothing, when a handler destroyed this object.
    virtual bool ProcessQueue();
    // Appends this object's scene elements of component type; the count is for nobody.
    virtual int32_t CollectElements(int32_t type, Vandrel::ElementList& list) = 0;
    virtual void GetWorldPosition(Vector& out, const Vector& offset) = 0;
    virtual void GetWorldOrientation(Quaternion& out) = 0;

    uint32_t GetFlags() const { return myFlags; }
    void SetFlags(uint32_t flags) { myFlags = flags; }
    bool HasFlags(uint32_t mask) const { return (myFlags & mask) == mask; }
    // A holder that keeps the handle takes its own count.
    ObjHandle* GetHandle() const { return myHandle.Get(); }
    Manager* GetManager() const { return myManager; }
    uint8_t GetDynamic() const { return myDynamic; }
    void SetDynamic(uint8_t dynamic) { myDynamic = dynamic; }
    DirtyRect& GetDirtyRectRef() { return myDirtyRect; }
    const std::list<QueuedMsg>& GetQueue() const { return myQueue; }

private:
    Manager* const myManager;
    uint32_t myFlags;
    ObjHandleRef myHandle;
    std::list<QueuedMsg> myQueue;
    uint16_t myTickPeriod = 0;
    uint16_t myTickPhase = 0;
    uint8_t myDynamic = 1;
    DirtyRect myDirtyRect;
};

} // namespace Ui
