// The display device factory: devices by kind, refusals, and destruction.
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "tests/Support/RecordingDevice.h"

namespace {

using ::testing::ElementsAre;
using namespace Vandrel;

// Opens devices through the factory's two create calls and checks the result, the pointer handed
// back and the calls the made device recorded. The factory picks a maker by the kind in the
// settings, from a registration that lies outside the settings and the devices.
// RecordingDeviceKinds and ScopedDeviceKind put test makers there for as long as they live, so
// they must exist before the create call.
DeviceSettings Settings(const int32_t kind)
{
    DeviceSettings settings;
    settings.myKind = kind;
    settings.myFullscreen = true;
    return settings;
}

TEST(DeviceFactoryTest, OpensTheDeviceOfEachKind)
{
    Support::RecordingDeviceKinds kinds;
    for (const int32_t kind : {DEVICE_KIND_HARDWARE, DEVICE_KIND_SOFTWARE}) {
        IDevice* device = nullptr;
        EXPECT_TRUE(CreateDisplayDevice(Settings(kind), nullptr, device));
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->IsHardware(), kind == DEVICE_KIND_HARDWARE);
        // The trailing 1 is the fullscreen flag from Settings. Matching the whole list also shows
        // that nothing but Initialise was called.
        EXPECT_THAT(kinds.myMade.back()->myCalls, ElementsAre("Initialise " + std::to_string(kind) + " 1"));
        DestroyDisplayDevice(device);
        EXPECT_EQ(device, nullptr);
    }
}

TEST(DeviceFactoryTest, RefusesOtherKinds)
{
    Support::RecordingDeviceKinds kinds;
    for (const int32_t kind : {2, -1, 13}) {
        // Never dereferenced; it starts non-null so that the check shows the refusal itself
        // writing null.
        IDevice* device = reinterpret_cast<IDevice*>(&kinds); // any non-null value
        EXPECT_FALSE(CreateDisplayDevice(Settings(kind), nullptr, device)) << kind;
        EXPECT_EQ(device, nullptr);
        device = reinterpret_cast<IDevice*>(&kinds);
        EXPECT_FALSE(CreateDisplayDeviceForEnumeration(Settings(kind), nullptr, device)) << kind;
        EXPECT_EQ(device, nullptr);
    }
    // The refusal comes before any maker runs.
    EXPECT_TRUE(kinds.myMade.empty());
    EXPECT_FALSE(RegisterDeviceKind(2, [] { return std::make_unique<Support::RecordingDevice>(); }));
}

TEST(DeviceFactoryTest, AKindWithoutAMakerFails)
{
    // The kind is a valid one here, unlike those refused above, but has no maker behind it.
    const ScopedDeviceKind none(DEVICE_KIND_SOFTWARE, nullptr);
    IDevice* device = nullptr;
    EXPECT_FALSE(CreateDisplayDevice(Settings(DEVICE_KIND_SOFTWARE), nullptr, device));
    EXPECT_EQ(device, nullptr);
}

TEST(DeviceFactoryTest, ADeviceThatFailsToOpenIsDestroyed)
{
    for (const bool enumeration : {false, true}) {
        // Declared before the scoped kind, whose maker captures it by reference, so it outlives
        // both the maker and the device.
        bool alive = true;
        const ScopedDeviceKind kind(DEVICE_KIND_HARDWARE, [&alive] {
            auto device = std::make_unique<Support::RecordingDevice>();
            // Both results fail, so one maker serves the initialising and the enumerating round.
            device->myInitialiseResult = false;
            device->myEnumerateResult = false;
            device->myAliveFlag = &alive;
            return device;
        });
        IDevice* device = nullptr;
        const bool opened = enumeration ? CreateDisplayDeviceForEnumeration(Settings(0), nullptr, device)
                                        : CreateDisplayDevice(Settings(0), nullptr, device);
        EXPECT_FALSE(opened);
        EXPECT_EQ(device, nullptr);
        // The caller gets null and could not destroy the device, so the factory must have done it.
        EXPECT_FALSE(alive);
    }
}

TEST(DeviceFactoryTest, EnumerationEnumeratesInsteadOfInitialising)
{
    Support::RecordingDeviceKinds kinds;
    IDevice* device = nullptr;
    DeviceSettings settings = Settings(DEVICE_KIND_SOFTWARE);
    // Differs from what Settings gives, so the 0 recorded below proves that the flag is passed on.
    settings.myFullscreen = false;
    ASSERT_TRUE(CreateDisplayDeviceForEnumeration(settings, nullptr, device));
    EXPECT_THAT(kinds.myMade.back()->myCalls, ElementsAre("Enumerate 1 0"));
    DestroyDisplayDevice(device);
    DestroyDisplayDevice(device); // null does nothing
    EXPECT_EQ(device, nullptr);
}

TEST(DeviceFactoryTest, TheFactoryRestoresTheKindsItWasGiven)
{
    {
        // Destroyed at the closing brace, which must take its makers out again.
        Support::RecordingDeviceKinds kinds;
    }
    IDevice* device = nullptr;
    // Holds only while nothing else in the test program registers a hardware maker.
    EXPECT_FALSE(CreateDisplayDevice(Settings(DEVICE_KIND_HARDWARE), nullptr, device));
}

} // namespace
