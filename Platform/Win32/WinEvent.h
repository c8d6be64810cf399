// Event objects: manual- or auto-reset flags that threads wait on, several at once.
#pragma once
#include <cstdint>
#include <memory>

namespace Platform::Win32 {

class EventObject;
// Shared, so that a holder that signals late (an input source) never outlives the event.
using EventHandle = std::shared_ptr<EventObject>;

constexpr uint32_t INFINITE = 0xFFFFFFFFu;
constexpr uint32_t WAIT_OBJECT_0 = 0;
constexpr uint32_t WAIT_TIMEOUT = 0x102;
constexpr uint32_t WAIT_FAILED = 0xFFFFFFFFu;

// A new event; a manual-reset event stays signalled until reset, an auto-reset one is reset
// by the wait that it ends.
EventHandle CreateEvent(bool manualReset, bool initialState);
// False for a null handle.
bool SetEvent(const EventHandle& event);
bool ResetEvent(const EventHandle& event);
// Whether the event is signalled now, without waiting or resetting it.
bool IsEventSet(const EventHandle& event);

// Waits until any of the events is signalled and answers WAIT_OBJECT_0 + the index of the
// first signalled one in array order, WAIT_TIMEOUT after timeoutMs (INFINITE: never), or
// WAIT_FAILED for no events or a null handle.
uint32_t WaitForMultipleObjects(uint32_t count, const EventHandle* events, uint32_t timeoutMs);

} // namespace Platform::Win32
