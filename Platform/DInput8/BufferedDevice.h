// What the layer's keyboard, mouse and joysticks share: the data format and cooperative level,
// acquisition and loss, and the buffer of records that the event feed fills.
#pragma once
#include <deque>
#include <mutex>
#include <SDL2/SDL_events.h>
#include "Platform/DInput8/DInput8.h"

namespace Platform::DInput8 {

class BufferedDevice : public IDirectInputDevice {
public:
    BufferedDevice(const DeviceInstance& info, DataFormat format);
    ~BufferedDevice() override;
    BufferedDevice(const BufferedDevice&) = delete;
    BufferedDevice& operator=(const BufferedDevice&) = delete;

    Result SetDataFormat(DataFormat format) override;
    Result SetCooperativeLevel(Win32::HWND window, uint32_t flags) override;
    Result GetDeviceInfo(DeviceInstance& out) override;
    Result GetCapabilities(DeviceCaps& out) override;
    Result SetBufferSize(uint32_t records) override;
    Result SetAxisRange(uint32_t offset, int32_t minimum, int32_t maximum) override;
    Result GetKeyName(uint32_t key, std::u16string& out) override;
    Result GetScanCode(uint32_t key, uint32_t& out) override;
    Result SetEventNotification(const Win32::EventHandle& event) override;
    Result Acquire() override;
    Result Unacquire() override;
    Result GetDeviceData(uint32_t recordSize, ObjectData* out, uint32_t& count, uint32_t flags) override;
    Result Poll() override;
    Result GetDeviceState(uint32_t size, void* out) override;

    // Once made, the device receives the events; the most derived destructor leaves first,
    // so that no event arrives at a device half destroyed.
    void JoinFeed();
    void LeaveFeed();

    // The event feed, on the main thread: an event as records of this device.
    virtual void Feed(const SDL_Event& event, uint32_t timeStamp, uint32_t sequence) = 0;
    // Keeps a record while acquired and signals the notification event. Records beyond the
    // buffer wait behind it and are read once there is room; only a backlog of thousands loses
    // the record (the next read then reports the overflow).
    void Append(const ObjectData& record);
    // The window lost the focus: a foreground device is unacquired and reads as lost.
    void LoseFocus();

protected:
    // After an acquire, an unacquire or a loss, outside the lock.
    virtual void OnAcquisitionChanged() {}
    // Acquired for exclusive use; takes the lock.
    bool IsAcquiredExclusive() const;
    // Whether Poll and GetDeviceState may read: OK, ERR_INPUTLOST or ERR_NOTACQUIRED.
    Result ReadableResult() const;
    // Guards the fields here and those of the derived devices.
    mutable std::mutex myMutex;
    DeviceCaps myCaps;

private:
    const DeviceInstance myInfo;
    const DataFormat myFormat;
    bool myFormatSet = false;
    uint32_t myLevel = 0;
    bool myAcquired = false;
    bool myLost = false;
    uint32_t myBufferSize = 0;
    bool myOverflow = false;
    std::deque<ObjectData> myRecords;
    Win32::EventHandle myEvent;
};

} // namespace Platform::DInput8
