// The table that turns a device's objects of one kind into 32-bit handles and back: a slot
// per object, and a generation per slot so that a released handle never finds a later object.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"

namespace Vandrel {

template <class Kind, class Object>
class HandleTable {
public:
    using Handle = DeviceHandle<Kind>;

    // Takes the object and answers its handle; 0 for a null object or a full table.
    Handle Add(std::unique_ptr<Object> object)
    {
        if (!object)
            return Handle();
        uint32_t index;
        if (!myFree.empty()) {
            index = myFree.back();
            myFree.pop_back();
        } else {
            if (mySlots.size() >= MAX_SLOTS)
                return Handle();
            index = static_cast<uint32_t>(mySlots.size());
            mySlots.emplace_back();
        }
        Slot& slot = mySlots[index];
        slot.myObject = std::move(object);
        ++myCount;
        return Handle(slot.myGeneration << INDEX_BITS | (index + 1));
    }

    // The object of a live handle; null for 0, a released handle or one of no table.
    Object* Find(const Handle handle) const
    {
        const Slot* const slot = SlotOf(handle);
        return slot ? slot->myObject.get() : nullptr;
    }

    // Removes the object and sets the handle to 0; null (and the handle still 0) when the
    // handle was not live.
    std::unique_ptr<Object> Take(Handle& handle)
    {
        Slot* const slot = const_cast<Slot*>(SlotOf(handle));
        handle = Handle();
        if (!slot)
            return nullptr;
        std::unique_ptr<Object> object = std::move(slot->myObject);
        slot->myGeneration = (slot->myGeneration + 1) & GENERATION_MASK;
        myFree.push_back(static_cast<uint32_t>(slot - mySlots.data()));
        --myCount;
        return object;
    }

    // Calls visit(handle, object) for every live object, in slot order.
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        for (uint32_t index = 0; index < mySlots.size(); ++index)
            if (mySlots[index].myObject)
                visit(Handle(mySlots[index].myGeneration << INDEX_BITS | (index + 1)), *mySlots[index].myObject);
    }

    uint32_t Size() const { return myCount; }

private:
    static constexpr uint32_t INDEX_BITS = 20;
    static constexpr uint32_t MAX_SLOTS = (1u << INDEX_BITS) - 1;
    static constexpr uint32_t GENERATION_MASK = (1u << (32 - INDEX_BITS)) - 1;

    struct Slot {
        std::unique_ptr<Object> myObject;
        uint32_t myGeneration = 0;
    };

    const Slot* SlotOf(const Handle handle) const
    {
        const uint32_t id = handle.Id();
        const uint32_t index = (id & MAX_SLOTS) - 1;
        if (id == 0 || (id & MAX_SLOTS) == 0 || index >= mySlots.size())
            return nullptr;
        const Slot& slot = mySlots[index];
        return slot.myObject && slot.myGeneration == id >> INDEX_BITS ? &slot : nullptr;
    }

    std::vector<Slot> mySlots;
    std::vector<uint32_t> myFree;
    uint32_t myCount = 0;
};

} // namespace Vandrel
