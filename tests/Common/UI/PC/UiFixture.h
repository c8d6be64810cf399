// What the UI tests share: a manager over a factory and a display on the recording device, and plain widgets
// and objects that log the messages and ticks they receive.
#pragma once
#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/IUiSound.h"
#include "Common/UI/PC/Manager.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Support/RecordingDevice.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UiTest {

// One message as a widget received it: who got it, its type and where it started.
struct Received {
    std::string myWidget;
    int32_t myType = 0;
    std::string myOrigin;
    bool operator==(const Received& other) const = default;
};

using Log = std::vector<Received>;

// The UI's sounds as "file volume pan", in the order they were asked for; the file is the
// name after its folder.
class RecordingUiSound : public Ui::IUiSound {
public:
    void Play(const std::string& file, float volume, float pan) override
    {
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, " %g %g", double(volume), double(pan));
        myPlayed.push_back(file.substr(file.find_last_of("/\\") + 1) + numbers);
    }
    // What played since the last call.
    std::vector<std::string> Take() { return std::exchange(myPlayed, {}); }

    std::vector<std::string> myPlayed;
};

// A widget that logs every message reaching its OnMsg, then answers as a widget does, unless
// answering says otherwise.
class LogWidget : public Ui::Widget {
public:
    LogWidget(Ui::Manager* manager, Log& log) : Widget(manager), myLog(log) { }
    void ReadFromFile(Ui::UiFile&) override { }
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override
    {
        myLog.push_back({ GetName(), msg->GetType(), origin->GetName() });
        if (myOnMsg)
            return myOnMsg(msg);
        return Widget::OnMsg(origin, msg);
    }
    void OnTick() override { myLog.push_back({ GetName(), -1, "tick" }); }
    bool StepFade() override
    {
        myLog.push_back({ GetName(), -2, "fade" });
        return true;
    }

    Log& myLog;
    // Replaces the widget's answer when set.
    std::function<bool(const Ui::MsgRef&)> myOnMsg;
};

// A compound that logs as LogWidget does, then answers as a compound.
class LogCompound : public Ui::Compound {
public:
    LogCompound(Ui::Manager* manager, Log& log) : Compound(manager), myLog(log) { }
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override
    {
        myLog.push_back({ GetName(), msg->GetType(), origin->GetName() });
        return Compound::OnMsg(origin, msg);
    }

    Log& myLog;
};

// A manager on a display of width x height pixels. Widgets made through Add hang under the root
// or a given compound, which owns them.
class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(int32_t width = 640, int32_t height = 480, int32_t kind = Vandrel::DEVICE_KIND_HARDWARE)
        : myKind(kind, [width, height, kind] { return std::make_unique<Support::RecordingDevice>(kind, width, height); })
    {
        myWindow = Platform::Win32::CreateWindow("Sorvanto", Platform::Win32::WS_OVERLAPPED, 0, 0,
            width + Platform::Win32::FRAME_LEFT + Platform::Win32::FRAME_RIGHT,
            height + Platform::Win32::FRAME_TOP + Platform::Win32::FRAME_BOTTOM);
        EXPECT_NE(myWindow, nullptr);
        EXPECT_TRUE(myDisplay.Open(myWindow, kind, false));
        myFactory = std::make_unique<Utility::Factory>(myDisplay);
        myManager = MakeManager();
    }
    ~UiFixture() override
    {
        myManager.reset();
        myFactory.reset();
        myDisplay.Close();
        Platform::Win32::DestroyWindow(myWindow);
    }

    Support::RecordingDevice& Device() { return *dynamic_cast<Support::RecordingDevice*>(myDisplay.GetDevice()); }
    // A fresh manager without input, playing into mySound.
    std::unique_ptr<Ui::Manager> MakeManager()
    {
        auto manager = std::make_unique<Ui::Manager>(myFactory.get(), nullptr, false);
        manager->SetSound(&mySound);
        return manager;
    }
    // A logging widget named name under parent (the root by default), w x h at (x, y).
    LogWidget* AddWidget(const std::string& name, uint32_t flags = 0, Ui::Compound* parent = nullptr, float w = 10.0f,
        float h = 10.0f, float x = 0.0f, float y = 0.0f)
    {
        auto* widget = new LogWidget(myManager.get(), myLog);
        widget->Init(name, flags, Ui::STATE_ENABLED, w, h, 1.0f);
        widget->SetPosition(Vector(x, y, 0.0f), true);
        (parent ? parent : myManager->GetRoot())->AddChild(widget);
        return widget;
    }
    LogCompound* AddCompound(const std::string& name, uint32_t flags = 0, Ui::Compound* parent = nullptr,
        float w = 100.0f, float h = 100.0f)
    {
        auto* compound = new LogCompound(myManager.get(), myLog);
        compound->Init(name, flags, Ui::STATE_ENABLED, w, h, 1.0f);
        compound->SetPosition(Vector::ZERO, true);
        (parent ? parent : myManager->GetRoot())->AddChild(compound);
        return compound;
    }
    // Messages of type the log holds, in order, as "widget<-origin".
    std::vector<std::string> Deliveries(int32_t type) const
    {
        std::vector<std::string> out;
        for (const Received& received : myLog)
            if (received.myType == type)
                out.push_back(received.myWidget + "<-" + received.myOrigin);
        return out;
    }

    Vandrel::ScopedDeviceKind myKind;
    Vandrel::Display myDisplay;
    Platform::Win32::HWND myWindow = nullptr;
    std::unique_ptr<Utility::Factory> myFactory;
    RecordingUiSound mySound;
    std::unique_ptr<Ui::Manager> myManager;
    Log myLog;
};

// A manager that reads style files written into a fresh folder.
class StyleFileFixture : public UiFixture {
protected:
    // Writes text as Styles/styles.ui and loads it; the exception's message, or "" when none.
    std::string Load(const std::string& text)
    {
        const std::string path = myFolder.Write("Styles/styles.ui", text);
        try {
            myManager->LoadStyles(path);
        } catch (const Exception& e) {
            return e.GetMessage();
        }
        return "";
    }

    Support::TempDir myFolder;
};

} // namespace UiTest
