// The message queue's input hook bound to the devices' event entry.
#include "Platform/DInput8/QueueFeed.h"

#include "Platform/DInput8/DInput8Events.h"
#include "Platform/Win32/WinMessageQueue.h"

namespace Platform::DInput8 {

namespace {
void Feed(const SDL_Event& event) { HandleEvent(event); }
} // namespace

void FeedFromMessageQueue() { Win32::SetInputEventHook(&Feed); }

void StopFeedingFromMessageQueue() { Win32::SetInputEventHook(nullptr); }

} // namespace Platform::DInput8
