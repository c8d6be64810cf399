// A game object's surroundings for tests: a display open on the recording device as the
// engine's display, a folder with assets/Save made current, the three start-up pages and an
// empty command line.
#pragma once
#include "Code/Game/Game.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/Vandrel/Display.h"
#include "tests/Support/RecordingDevice.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

class GameTest : public ::testing::Test {
protected:
    static constexpr int32_t WIDTH = 640;
    static constexpr int32_t HEIGHT = 480;

    GameTest()
        : myKind(Vandrel::DEVICE_KIND_HARDWARE,
                 [] { return std::make_unique<Support::RecordingDevice>(Vandrel::DEVICE_KIND_HARDWARE, WIDTH, HEIGHT); }),
          myCurrent(myFolder.Path())
    {
        std::filesystem::create_directories(myFolder.Path() / "assets/Save");
        myWindow = Platform::Win32::CreateWindow("Sorvanto", Platform::Win32::WS_OVERLAPPED, 0, 0,
            WIDTH + Platform::Win32::FRAME_LEFT + Platform::Win32::FRAME_RIGHT,
            HEIGHT + Platform::Win32::FRAME_TOP + Platform::Win32::FRAME_BOTTOM);
        EXPECT_TRUE(myDisplay.Open(myWindow, Vandrel::DEVICE_KIND_HARDWARE, false));
        theDisplay = &myDisplay;
        CommandLine::Set("");
        WritePages("");
    }
    ~GameTest() override
    {
        CommandLine::Set("");
        theDisplay = nullptr;
        myDisplay.Close();
        Platform::Win32::DestroyWindow(myWindow);
    }

    // The three start-up pages, the main menu as given.
    void WritePages(const std::string& mainMenu) const
    {
        myFolder.Write("assets/Ui/Styles/styles.ui", "");
        myFolder.Write("assets/Ui/PackFile.ui", "");
        myFolder.Write("assets/Ui/mainmenu.ui", mainMenu);
    }

    Vandrel::ScopedDeviceKind myKind;
    Support::TempDir myFolder;
    Support::CurrentDir myCurrent;
    Vandrel::Display myDisplay;
    Platform::Win32::HWND myWindow = nullptr;
};
