// Debug texts on the screen: one line queued for the next frame through the display.
#pragma once
#include <string>

// The display's text queue as the debug texts reach it: the display installs it when it opens
// and removes it (null) when it closes. Without one, debug texts are dropped.
using DebugTextQueue = void (*)(float x, float y, const std::string& text);
void SetDebugTextQueue(DebugTextQueue queue);

// Queues text at pixel (0, 100) of the next frame. Main thread only, between the display's
// frame operations.
void DebugPrint(const std::string& text);
// DebugPrint of name, ": " and value in decimal.
void DebugPrintValue(const std::string& name, int value);
// A trace hook: callers pass their label and carry on; nothing is shown.
void DebugPrintLabelled(const std::string& text);
