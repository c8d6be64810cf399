// A display on a chosen device over the engine globals, the generated installation made current,
// the options of things and objects set for the test and the level's size fixed.
#pragma once
#include "Code/Preferences/Preferences.h"
#include "Code/Preferences/SetupInfo.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/Env.h"
#include "Code/World/LevelGlobals.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Light.h"
#include "tests/Technology/Code/Vandrel/DeviceFrameTest.h"
#include "tests/Support/RecordingDevice.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace WorldTests {

// Sets options of a block by position for its lifetime.
class OptionScope {
public:
    ~OptionScope()
    {
        for (auto it = myRestores.rbegin(); it != myRestores.rend(); ++it)
            (*it)();
    }
    void SetBool(const std::string& block, const int position, const bool value)
    {
        Option& option = At(block, position);
        myRestores.push_back([&option, old = option.GetBool()] { option.SetBool(old); });
        option.SetBool(value);
    }
    void SetInt(const std::string& block, const int position, const int value)
    {
        Option& option = At(block, position);
        myRestores.push_back([&option, old = option.GetInt()] { option.SetInt(old); });
        option.SetInt(value);
    }
    void SetFloat(const std::string& block, const int position, const float value)
    {
        Option& option = At(block, position);
        myRestores.push_back([&option, old = option.GetFloat()] { option.SetFloat(old); });
        option.SetFloat(value);
    }

private:
    // position counts from 1, as the blocks' tables do.
    static Option& At(const std::string& block, const int position)
    {
        const Preferences& registry = Preferences::Instance();
        const int first = registry.FindBlock(block);
        EXPECT_GE(first, 0) << block;
        return *registry.Get(first + position - 1);
    }
    std::vector<std::function<void()>> myRestores;
};

// Reads a set-up file for the test's lifetime, then the built-in defaults again.
class SetupScope {
public:
    explicit SetupScope(const std::string& text) { SetupInfo::Instance().ReadFile(myFolder.Write("SetupInfo.txt", text)); }
    ~SetupScope()
    {
        SetupInfo::Instance().ReadFile(myFolder.Write("Defaults.txt",
            "{\n\tResolution 640 480\n\tDepth 16\n\tHardware true\n\tWindowed false\n\tLanguage 0\n}\n"));
    }

private:
    Support::TempDir myFolder;
};

// A display of one device kind, with the frame tests' camera, window and layers.
class ThingFixture : public EngineFrames::DeviceFrameTest {
protected:
    explicit ThingFixture(const int32_t kind = Vandrel::DEVICE_KIND_HARDWARE) : DeviceFrameTest(kind) {}

    void SetUp() override
    {
        DeviceFrameTest::SetUp();
        theDisplay = &myDisplay;
        CreateResourceGlobals();
        myOptions.SetBool("Thing", 2, true);
        myOptions.SetBool("Thing", 3, true);
        myOptions.SetFloat("Thing", 1, 1.0f);
        myOptions.SetFloat("Thing", 6, 0.1f);
        myOptions.SetBool("Object", 1, true);
        myOptions.SetFloat("Object", 3, 0.3f);
        myOptions.SetFloat("Object", 4, 0.1f);
    }
    void TearDown() override
    {
        myDisplay.ClearLights();
        myWhiteLight = nullptr;
        DestroyResourceGlobals();
        theDisplay = nullptr;
        DeviceFrameTest::TearDown();
        LevelSize = myLevelSize;
    }

    // One frame of the world list in the frame render's order: the refresh first, since it
    // empties the channels of the models' frames, then the animations write them afresh
    // (seconds of animation time), the world matrices follow and the list is drawn.
    HwFrames::Frame DrawAnimatedWorld(const float seconds)
    {
        WorldEnv().RefreshAll();
        AnimRegistry::Instance().Update(seconds);
        WorldEnv().MarkAllDirty();
        return Draw(WorldEnv());
    }

    // Ambient light 0.3 and one white light travelling along direction, until the test ends.
    void AddWhiteLight(const Vector& direction)
    {
        myDisplay.SetAmbientColour(Vandrel::Colour { 0.3f, 0.3f, 0.3f, 1.0f });
        Vandrel::LightDesc light;
        light.myDirection = direction;
        light.myDiffuse = Vandrel::Colour { 1.0f, 1.0f, 1.0f, 1.0f };
        light.myAmbient = Vandrel::Colour { 0.0f, 0.0f, 0.0f, 0.0f };
        myWhiteLight = myDisplay.CreateLight(nullptr, light);
        ASSERT_TRUE(myWhiteLight);
        myDisplay.AddLight(myWhiteLight);
    }

    Vandrel::RefPtr<Vandrel::Light> myWhiteLight;
    // The test's own folder, where frames are written.
    std::filesystem::path myTestDir = std::filesystem::current_path();
    Support::CurrentDir myCurrent { SORVANTO_INSTALL };
    OptionScope myOptions;
    Vector myLevelSize = LevelSize;
};

// The same over a recording device, whose materials and draws the test reads.
class RecordedThingFixture : public ThingFixture {
protected:
    Support::RecordingDevice& Device() { return *myMade.back(); }

    std::vector<Support::RecordingDevice*> myMade;
    Vandrel::ScopedDeviceKind myHardware { Vandrel::DEVICE_KIND_HARDWARE, [this] {
        auto device = std::make_unique<Support::RecordingDevice>(Vandrel::DEVICE_KIND_HARDWARE);
        myMade.push_back(device.get());
        return std::unique_ptr<Vandrel::IDevice>(std::move(device));
    } };
};

} // namespace WorldTests
