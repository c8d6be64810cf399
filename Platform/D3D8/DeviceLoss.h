// Device loss on demand over any hardware graphics layer: OpenGL never loses its device, so
// the display device's recovery is driven through this wrapper instead. Its devices forward
// every call to the wrapped ones until a loss is injected.
#pragma once
#include <memory>
#include "Platform/D3D8/D3D8.h"

namespace Platform::D3D8 {

// What the wrapped devices are told; shared by the test and every device made while it lives.
class DeviceLossSwitch {
public:
    // From now on every device's Present answers ERR_DEVICELOST and its TestCooperativeLevel
    // answers ERR_DEVICELOST lostTests times, then ERR_DEVICENOTRESET, until a Reset succeeds.
    void LoseDevices(int lostTests = 0)
    {
        myLost = true;
        myLostTests = lostTests;
    }
    bool IsLost() const { return myLost; }
    // Counted by the wrapped devices.
    int GetResetCount() const { return myResets; }

private:
    friend class LossyDevice;
    bool myLost = false;
    int myLostTests = 0;
    int myResets = 0;
};

// A creator whose graphics objects make devices that can be lost through the switch; null
// objects of the inner creator stay null.
Creator LossyCreator(Creator inner, std::shared_ptr<DeviceLossSwitch> lossSwitch);

// Installs LossyCreator over the current creator for its lifetime and restores it after.
class DeviceLossScope {
public:
    DeviceLossScope();
    ~DeviceLossScope();
    DeviceLossScope(const DeviceLossScope&) = delete;
    DeviceLossScope& operator=(const DeviceLossScope&) = delete;

    DeviceLossSwitch& Switch() { return *mySwitch; }

private:
    std::shared_ptr<DeviceLossSwitch> mySwitch;
    Creator myOld;
};

} // namespace Platform::D3D8
