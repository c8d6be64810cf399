// A scripted input object and devices: records queued by the test, results chosen by the
// test, and counts of the calls the devices make.
#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include "Platform/DInput8/DInput8.h"
#include "tests/Technology/Code/Input/InputFixture.h"

namespace InputTest {

namespace DI = Platform::DInput8;

// What the test sets and reads of one fake device, shared with the input object.
struct FakeScript {
    // Held by the methods here and in FakeDevice while they touch the queue, the event, the next
    // read result or the counters, since the device thread and the test both reach them.
    std::mutex myMutex;
    std::deque<DI::ObjectData> myRecords;
    // The last handle the device set; Signal uses whatever is here at that moment.
    Platform::Win32::EventHandle myEvent;
    DI::Result myNextReadResult = DI::OK; // used once, then OK again
    DI::Result myDataFormatResult = DI::OK;
    DI::Result myPollResult = DI::OK;
    // Room offered by the latest read, not the number of records it returned.
    uint32_t myLastRoom = 0;
    int myAcquires = 0;
    int myUnacquires = 0;
    // Counts failed and empty reads too, and is not reset between waits, so WaitForReads takes a
    // running total.
    int myReads = 0;
    std::condition_variable myRead;
    DI::DeviceCaps myCaps;

    // Sets the result of the next read.
    void FailNextRead(const DI::Result result)
    {
        // One slot, not a queue: a second call before the next read replaces the first result.
        const std::lock_guard<std::mutex> lock(myMutex);
        myNextReadResult = result;
    }
    // Waits until the device thread has read count times.
    bool WaitForReads(const int count)
    {
        std::unique_lock<std::mutex> lock(myMutex);
        // The predicate is checked before sleeping and on each wake, so a read that has already
        // happened counts. Returns false once the limit runs out.
        return myRead.wait_for(lock, DELIVERY_LIMIT, [&] { return myReads >= count; });
    }

    // Queues records and signals the device's change event once.
    void Push(const std::vector<DI::ObjectData>& records)
    {
        {
            // The inner block frees the mutex before Signal, which locks it again; holding it
            // across that call would deadlock. Queuing first means the woken thread finds the
            // records.
            const std::lock_guard<std::mutex> lock(myMutex);
            myRecords.insert(myRecords.end(), records.begin(), records.end());
        }
        Signal();
    }
    void Signal()
    {
        // The handle is copied under the lock and set outside it, so the woken thread does not run
        // straight into a mutex still held here.
        Platform::Win32::EventHandle event;
        {
            const std::lock_guard<std::mutex> lock(myMutex);
            event = myEvent;
        }
        Platform::Win32::SetEvent(event);
    }
    int Acquires()
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        return myAcquires;
    }
};

// Answers from its script; the calls that no test steers succeed without effect. Several devices
// made for one tag share a script, so their counts add up there.
class FakeDevice : public DI::IDirectInputDevice {
public:
    // The script outlives the input object, as devices do.
    FakeDevice(const DI::DeviceInstance& info, std::shared_ptr<FakeScript> script)
        : myInfo(info), myShared(std::move(script)), myScript(*myShared)
    {
    }
    DI::Result SetDataFormat(DI::DataFormat) override { return myScript.myDataFormatResult; }
    DI::Result SetCooperativeLevel(Platform::Win32::HWND, uint32_t) override { return DI::OK; }
    DI::Result GetDeviceInfo(DI::DeviceInstance& out) override
    {
        out = myInfo;
        return DI::OK;
    }
    DI::Result GetCapabilities(DI::DeviceCaps& out) override
    {
        out = myScript.myCaps;
        return DI::OK;
    }
    DI::Result SetBufferSize(uint32_t) override { return DI::OK; }
    DI::Result SetAxisRange(uint32_t, int32_t, int32_t) override { return DI::OK; }
    DI::Result GetKeyName(uint32_t, std::u16string& out) override
    {
        out = u"Key";
        return DI::OK;
    }
    DI::Result GetScanCode(uint32_t key, uint32_t& out) override
    {
        out = key;
        return DI::OK;
    }
    DI::Result SetEventNotification(const Platform::Win32::EventHandle& event) override
    {
        const std::lock_guard<std::mutex> lock(myScript.myMutex);
        myScript.myEvent = event;
        return DI::OK;
    }
    DI::Result Acquire() override
    {
        const std::lock_guard<std::mutex> lock(myScript.myMutex);
        ++myScript.myAcquires;
        return DI::OK;
    }
    DI::Result Unacquire() override
    {
        const std::lock_guard<std::mutex> lock(myScript.myMutex);
        ++myScript.myUnacquires;
        return DI::OK;
    }
    // On entry count is the room in out, on return the number of records written. With 12 queued
    // and room for 10 it returns 10 and leaves 2.
    DI::Result GetDeviceData(uint32_t, DI::ObjectData* out, uint32_t& count, uint32_t) override
    {
        const std::lock_guard<std::mutex> lock(myScript.myMutex);
        myScript.myLastRoom = count;
        uint32_t taken = 0;
        while (taken < count && !myScript.myRecords.empty()) {
            out[taken++] = myScript.myRecords.front();
            myScript.myRecords.pop_front();
        }
        count = taken;
        // Taken and reset under the same lock, so a result chosen by the test applies to exactly
        // one read. The records are already off the queue by now, even if the read fails.
        const DI::Result result = myScript.myNextReadResult;
        myScript.myNextReadResult = DI::OK;
        ++myScript.myReads;
        // Tells a waiter that the read took place, not that the device has acted on its result. A
        // test that needs the latter waits for a later record to be delivered.
        myScript.myRead.notify_all();
        return result;
    }
    DI::Result Poll() override { return myScript.myPollResult; }
    DI::Result GetDeviceState(uint32_t, void*) override { return DI::OK; }

private:
    const DI::DeviceInstance myInfo;
    // Must stay declared before myScript: members are initialised in this order, and the reference
    // is bound to what this pointer holds.
    const std::shared_ptr<FakeScript> myShared;
    FakeScript& myScript;
};

// Lists the instances given and makes a fake device for each; a device not listed, or a
// creation the test makes fail, answers myCreateResult.
class FakeDirectInput : public DI::IDirectInput {
public:
    DI::Result CreateDevice(const DI::Guid& instance, std::unique_ptr<DI::IDirectInputDevice>& out) override
    {
        // Checked before the lookup and not reset, so it fails each creation until the test sets
        // it back to OK.
        if (myCreateResult != DI::OK)
            return myCreateResult;
        for (const DI::DeviceInstance& info : myInstances) {
            if (info.myInstance == instance) {
                // The script is picked by the identifier's first byte alone, so instances that
                // share that byte share a script.
                out = std::make_unique<FakeDevice>(info, SharedScript(info.myInstance.myBytes[0]));
                return DI::OK;
            }
        }
        return DI::ERR_DEVICENOTREG;
    }
    // Ignores the type and flag arguments and offers instances in the order they were added;
    // filtering is left to the callback, which ends the walk by returning false.
    DI::Result EnumDevices(uint32_t, const DI::EnumCallback& callback, uint32_t) override
    {
        for (const DI::DeviceInstance& info : myInstances) {
            if (!callback(info))
                break;
        }
        return DI::OK;
    }

    // An instance whose identifier starts with tag; its script is Script(tag).
    DI::Guid Add(const uint8_t tag, const uint32_t devType, const std::string& product, const std::string& instance)
    {
        DI::Guid guid;
        guid.myBytes[0] = tag;
        return Add(guid, devType, product, instance);
    }
    DI::Guid Add(const DI::Guid& guid, const uint32_t devType, const std::string& product, const std::string& instance)
    {
        DI::DeviceInstance info;
        info.myInstance = guid;
        info.myDevType = devType;
        info.myProductName = product;
        info.myInstanceName = instance;
        myInstances.push_back(info);
        return info.myInstance;
    }
    // Can be called before any device exists, so a test can prepare results for the device's
    // construction.
    FakeScript& Script(const uint8_t tag) { return *SharedScript(tag); }

    DI::Result myCreateResult = DI::OK;

private:
    std::shared_ptr<FakeScript> SharedScript(const uint8_t tag)
    {
        // Indexing the map inserts an empty pointer for a new tag. The reference lets the next
        // step fill that entry in place, and later calls get the same script.
        std::shared_ptr<FakeScript>& script = myScripts[tag];
        if (!script)
            script = std::make_shared<FakeScript>();
        return script;
    }

    std::vector<DI::DeviceInstance> myInstances;
    std::map<uint8_t, std::shared_ptr<FakeScript>> myScripts;
};

} // namespace InputTest
