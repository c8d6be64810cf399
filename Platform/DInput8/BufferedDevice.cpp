// The layer's device base: acquisition, loss and the record buffer.
#include "Platform/DInput8/BufferedDevice.h"

#include "Platform/DInput8/EventFeed.h"

#include <algorithm>

namespace Platform::DInput8 {

namespace {

// Gives the input devices a common life: set up while unacquired, acquire, then read records from
// a queue. The event feed puts records in through Append, and GetDeviceData takes them out,
// possibly on another thread, with myMutex guarding the queue and the flags. Format, level, buffer
// size and event cannot change while acquired. Acquire, Unacquire and LoseFocus change the state
// under the lock, then call OnAcquisitionChanged after releasing it, so that an override may call
// IsAcquiredExclusive, which locks again.
bool OneOf(const uint32_t flags, const uint32_t a, const uint32_t b) { return ((flags & a) != 0) != ((flags & b) != 0); }

// The system spreads input over time and a reader drains the buffer as it fills; one pump
// hands SDL's queue over at once. The records beyond the buffer wait behind it, up to this
// many, and move in as reads make room.
constexpr size_t BACKLOG_RECORDS = 4096;

} // namespace

BufferedDevice::BufferedDevice(const DeviceInstance& info, const DataFormat format) : myInfo(info), myFormat(format)
{
}

BufferedDevice::~BufferedDevice()
{
    // Leaving twice is allowed: the feed erases by address and finds nothing the second time.
    LeaveFeed();
}

void BufferedDevice::JoinFeed()
{
    EventFeed::Join(*this);
}

void BufferedDevice::LeaveFeed()
{
    EventFeed::Leave(*this);
}

Result BufferedDevice::SetDataFormat(const DataFormat format)
{
    const std::lock_guard<std::mutex> lock(myMutex);
    if (myAcquired)
        return ERR_ACQUIRED;
    if (format != myFormat)
        return ERR_INVALIDPARAM;
    myFormatSet = true;
    return OK;
}

Result BufferedDevice::SetCooperativeLevel(Win32::HWND, const uint32_t flags)
{
    // Exactly one flag of each pair must be set: 0x5 (exclusive, foreground) passes, 0x7 fails for
    // holding both of the first pair, and 0x1 fails for lacking the second. Other bits are stored
    // unchecked.
    if (!OneOf(flags, SCL_EXCLUSIVE, SCL_NONEXCLUSIVE) || !OneOf(flags, SCL_FOREGROUND, SCL_BACKGROUND))
        return ERR_INVALIDPARAM;
    const std::lock_guard<std::mutex> lock(myMutex);
    if (myAcquired)
        return ERR_ACQUIRED;
    myLevel = flags;
    return OK;
}

Result BufferedDevice::GetDeviceInfo(DeviceInstance& out)
{
    out = myInfo;
    return OK;
}

Result BufferedDevice::GetCapabilities(DeviceCaps& out)
{
    const std::lock_guard<std::mutex> lock(myMutex);
    out = myCaps;
    return OK;
}

Result BufferedDevice::SetBufferSize(const uint32_t records)
{
    const std::lock_guard<std::mutex> lock(myMutex);
    if (myAcquired)
        return ERR_ACQUIRED;
    // The queue is empty here, since both ways out of acquisition clear it, so a smaller size has
    // nothing to trim.
    myBufferSize = records;
    return OK;
}

Result BufferedDevice::SetAxisRange(uint32_t, int32_t, int32_t)
{
    return ERR_OBJECTNOTFOUND;
}

Result BufferedDevice::GetKeyName(uint32_t, std::u16string&)
{
    return ERR_OBJECTNOTFOUND;
}

Result BufferedDevice::GetScanCode(uint32_t, uint32_t&)
{
    return ERR_OBJECTNOTFOUND;
}

Result BufferedDevice::SetEventNotification(const Win32::EventHandle& event)
{
    const std::lock_guard<std::mutex> lock(myMutex);
    if (myAcquired)
        return ERR_ACQUIRED;
    myEvent = event;
    return OK;
}

Result BufferedDevice::Acquire()
{
    // Asked before the device's own lock: the feed takes its lock first, then the device's.
    const bool focused = EventFeed::HasFocus();
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        if (!myFormatSet)
            return ERR_INVALIDPARAM;
        if ((myLevel & SCL_FOREGROUND) != 0 && !focused)
            return ERR_OTHERAPPHASPRIO;
        // The value 1 is a success meaning no effect: a second acquire keeps the records and does
        // not call OnAcquisitionChanged.
        if (myAcquired)
            return BUFFEROVERFLOW;
        myAcquired = true;
        // Nothing else clears a loss; until an acquire succeeds, reads go on answering
        // ERR_INPUTLOST.
        myLost = false;
    }
    OnAcquisitionChanged();
    return OK;
}

Result BufferedDevice::Unacquire()
{
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        if (!myAcquired)
            return BUFFEROVERFLOW;
        myAcquired = false;
        myRecords.clear();
        myOverflow = false;
    }
    OnAcquisitionChanged();
    return OK;
}

bool BufferedDevice::IsAcquiredExclusive() const
{
    const std::lock_guard<std::mutex> lock(myMutex);
    return myAcquired && (myLevel & SCL_EXCLUSIVE) != 0;
}

Result BufferedDevice::GetDeviceData(const uint32_t recordSize, ObjectData* const out, uint32_t& count, uint32_t)
{
    const std::lock_guard<std::mutex> lock(myMutex);
    // The caller's room is saved before count is zeroed, so that every early return reports no
    // records.
    const uint32_t room = count;
    count = 0;
    if (recordSize != sizeof(ObjectData))
        return ERR_INVALIDPARAM;
    // Tested before myAcquired, because LoseFocus clears that too and the loss would otherwise
    // read as ERR_NOTACQUIRED.
    if (myLost)
        return ERR_INPUTLOST;
    if (!myAcquired)
        return ERR_NOTACQUIRED;
    if (myBufferSize == 0)
        return ERR_NOTBUFFERED;
    // One read takes at most a bufferful: with a size of 16, 20 records queued and room for 100,
    // it takes 16 and leaves 4 for the next.
    const uint32_t readable = std::min(room, myBufferSize);
    while (count < readable && !myRecords.empty()) {
        // A null out still removes and counts the records, which lets a caller flush the buffer.
        if (out != nullptr)
            out[count] = myRecords.front();
        myRecords.pop_front();
        ++count;
    }
    // What waited behind the buffer is in it now: the reader hears of it as of new data.
    if (!myRecords.empty())
        Win32::SetEvent(myEvent);
    const bool overflow = myOverflow;
    myOverflow = false;
    return overflow ? BUFFEROVERFLOW : OK;
}

Result BufferedDevice::Poll()
{
    const std::lock_guard<std::mutex> lock(myMutex);
    const Result readable = ReadableResult();
    return Failed(readable) ? readable : BUFFEROVERFLOW;
}

Result BufferedDevice::GetDeviceState(uint32_t, void*)
{
    return ERR_UNSUPPORTED;
}

void BufferedDevice::Append(const ObjectData& record)
{
    Win32::EventHandle event;
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        if (!myAcquired || myBufferSize == 0)
            return;
        // With a buffer of 16 the queue stops at 4112 records; beyond that the newest record is
        // dropped and the older ones stay.
        if (myRecords.size() >= myBufferSize + BACKLOG_RECORDS) {
            myOverflow = true;
            return;
        }
        myRecords.push_back(record);
        event = myEvent;
    }
    // Signalled through a copy after the lock is released, so a woken reader does not run straight
    // into it.
    Win32::SetEvent(event);
}

void BufferedDevice::LoseFocus()
{
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        if (!myAcquired || (myLevel & SCL_FOREGROUND) == 0)
            return;
        myAcquired = false;
        myLost = true;
        myRecords.clear();
        myOverflow = false;
    }
    OnAcquisitionChanged();
}

// The caller must already hold myMutex; it is not taken here, and a std::mutex cannot be locked
// twice by one thread.
Result BufferedDevice::ReadableResult() const
{
    if (myLost)
        return ERR_INPUTLOST;
    if (!myAcquired)
        return ERR_NOTACQUIRED;
    return OK;
}

} // namespace Platform::DInput8
