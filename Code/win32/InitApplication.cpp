// The start of the window: one copy per user, the class, the setup, the ports and the window.
#include "Code/win32/WinMain.h"

#include "Code/Preferences/SetupInfo.h"
#include "Code/Shell/ShellFlags.h"
#include "Code/win32/FatalError.h"
#include "Common/Network/Pure/NetSettings.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CrashException.h"
#include "Technology/Code/Base/Os/FileServices.h"

namespace Win32 = Platform::Win32;

namespace {
constexpr uint16_t GAME_CLIENT_PORT = 1073;
constexpr uint16_t GAME_SERVER_PORT = 1074;
} // namespace

Win32::HWND& MainWindow()
{
    static Win32::HWND theWindow = nullptr;
    return theWindow;
}

bool SingleInstance(const std::string& name) { return Win32::ClaimSingleInstance(name); }

bool ReadSetupInfo()
{
    if (!FileServices::Instance().Exists(SetupInfo::FILE_NAME))
        return false;
    return SetupInfo::Instance().ReadFile(SetupInfo::FILE_NAME);
}

StartResult InitApplication(const int showCommand)
{
    try {
        if (!SingleInstance(PRODUCT_TITLE))
            return StartResult::SECOND_COPY;
        Win32::WndClass windowClass;
        windowClass.myStyle = Win32::CS_VREDRAW | Win32::CS_HREDRAW | Win32::CS_DBLCLKS;
        windowClass.myProcedure = &WndProc;
        windowClass.myClassName = PRODUCT_TITLE;
        if (!Win32::RegisterClass(windowClass))
            return StartResult::FAILED;
        ReadSetupInfo();
        Network::SetClientPort(GAME_CLIENT_PORT);
        Network::SetServerPort(GAME_SERVER_PORT);
        // The outer size takes the frame and caption, so that the client area is the setup's
        // resolution; in fullscreen the display's mode change sizes the window.
        const SetupInfo& setup = SetupInfo::Instance();
        const int32_t width = static_cast<int32_t>(setup.GetWidth()) + Win32::FRAME_LEFT + Win32::FRAME_RIGHT;
        const int32_t height = static_cast<int32_t>(setup.GetHeight()) + Win32::FRAME_TOP + Win32::FRAME_BOTTOM;
        MainWindow() = Win32::CreateWindowEx(0, PRODUCT_TITLE, PRODUCT_TITLE, Win32::WS_OVERLAPPED, 0, 0, width, height);
        if (!MainWindow())
            return StartResult::FAILED;
        Win32::ShowWindow(MainWindow(), showCommand);
        Win32::ShowCursor(false);
        return StartResult::STARTED;
    } catch (const CrashException& crash) {
        ShowFatalError(crash);
        QuitFlag() = true;
        return StartResult::FAILED;
    }
}
