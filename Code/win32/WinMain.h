// The entry point, the one window and its procedure.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "Platform/Win32/WinMessageQueue.h"

// The product title: the window's class and caption, and the single-instance lock's name.
constexpr const char* PRODUCT_TITLE = "Sorvanto";
// Exit codes beside a WM_QUIT's own.
constexpr int EXIT_STARTUP_FAILED = 1;

// How InitApplication ended.
enum class StartResult { STARTED, SECOND_COPY, FAILED };

// The single-instance guard, the window class, the setup file, the network ports and the
// window, shown with the cursor hidden.
StartResult InitApplication(int showCommand);
// Reads Config/SetupInfo.txt into the setup when it exists; false when it does not.
bool ReadSetupInfo();
// False when another copy of the program holds the lock of name.
bool SingleInstance(const std::string& name);
// The main window; null before InitApplication and after it is destroyed.
Platform::Win32::HWND& MainWindow();

Platform::Win32::LRESULT WndProc(Platform::Win32::HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The debug keys, acted on at their release unless the release-build switch is set.
void HandleDebugKeyUp(Platform::Win32::HWND window, uint32_t message, uintptr_t key, intptr_t lParam);

// The whole run: preferences, command line, window, input, the application object, the main
// loop and the ordered shutdown. Runs for frames ticks when frames is above 0, and calls
// observer after the welcome image (0) and each frame. Returns the exit code: 0 when the quit
// flag ended the loop or another copy runs, a WM_QUIT's code, 1 when start-up failed or an
// exception ended the program (with a line on stderr).
int WinMain(const std::string& commandLine, int showCommand, uint64_t frames,
            const std::function<void(uint64_t)>& observer);
// The program's entry: its own options taken from the arguments, then WinMain.
int RunProgram(int argc, char** argv);
