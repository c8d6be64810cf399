// The event feed: every SDL input event is handed, with its tick-count time stamp and one
// sequence number, to each device that has joined.
#include "Platform/DInput8/EventFeed.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <mutex>
#include <vector>
#include "Platform/DInput8/BufferedDevice.h"
#include "Platform/DInput8/DInput8Events.h"
#include "Platform/DInput8/RelativeMouse.h"
#include "Platform/Win32/WinTime.h"

namespace Platform::DInput8 {

namespace {

// Events older than this carry the time they are handed in.
constexpr uint32_t MAX_EVENT_AGE_MS = 60000;

struct Feed {
    std::mutex myMutex;
    std::vector<BufferedDevice*> myDevices;
    bool myFocused = true;
    uint32_t mySequence = 0;
};

// Never destroyed: devices of static objects leave it during exit.
Feed& TheFeed()
{
    static Feed* const theFeed = new Feed;
    return *theFeed;
}

bool IsInput(const Uint32 type)
{
    switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: return true;
    default: return false;
    }
}

// The event's SDL time moved onto the tick count.
uint32_t TickCountOf(const SDL_Event& event)
{
    const uint32_t now = Win32::GetTickCount();
    const uint32_t age = SDL_GetTicks() - event.common.timestamp;
    return age <= MAX_EVENT_AGE_MS ? now - age : now;
}

bool HandleFocus(Feed& feed, const SDL_Event& event)
{
    if (event.type != SDL_WINDOWEVENT)
        return false;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        feed.myFocused = false;
        for (BufferedDevice* const device : feed.myDevices)
            device->LoseFocus();
        return true;
    }
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        feed.myFocused = true;
        return true;
    }
    return false;
}

} // namespace

namespace EventFeed {

void Join(BufferedDevice& device)
{
    Feed& feed = TheFeed();
    const std::lock_guard<std::mutex> lock(feed.myMutex);
    feed.myDevices.push_back(&device);
}

void Leave(BufferedDevice& device)
{
    Feed& feed = TheFeed();
    const std::lock_guard<std::mutex> lock(feed.myMutex);
    std::erase(feed.myDevices, &device);
}

bool HasFocus()
{
    Feed& feed = TheFeed();
    const std::lock_guard<std::mutex> lock(feed.myMutex);
    return feed.myFocused;
}

} // namespace EventFeed

bool HandleEvent(const SDL_Event& event)
{
    RelativeMouse::Apply();
    Feed& feed = TheFeed();
    const std::lock_guard<std::mutex> lock(feed.myMutex);
    if (HandleFocus(feed, event))
        return true;
    if (!IsInput(event.type))
        return false;
    const uint32_t timeStamp = TickCountOf(event);
    const uint32_t sequence = ++feed.mySequence;
    for (BufferedDevice* const device : feed.myDevices)
        device->Feed(event, timeStamp, sequence);
    return true;
}

int PumpEvents()
{
    int handled = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        handled += HandleEvent(event) ? 1 : 0;
    return handled;
}

} // namespace Platform::DInput8
