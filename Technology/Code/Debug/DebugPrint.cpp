// The debug text helpers over the display's text queue.
#include "Technology/Code/Debug/DebugPrint.h"

namespace {

// DebugPrintValue formats its line and passes it to DebugPrint, which hands it to the one
// installed queue function at this fixed position.
constexpr float DEBUG_TEXT_X = 0.0f;
constexpr float DEBUG_TEXT_Y = 100.0f;

DebugTextQueue& TheQueue()
{
    static DebugTextQueue queue = nullptr;
    return queue;
}

} // namespace

void SetDebugTextQueue(const DebugTextQueue queue)
{
    TheQueue() = queue;
}

void DebugPrint(const std::string& text)
{
    // The pointer is read once, so the one tested is the one called.
    if (const DebugTextQueue queue = TheQueue())
        queue(DEBUG_TEXT_X, DEBUG_TEXT_Y, text);
}

void DebugPrintValue(const std::string& name, const int value)
{
    DebugPrint(name + ": " + std::to_string(value));
}

void DebugPrintLabelled(const std::string&)
{
}
