// Fuzz target: a video file rendered by the graph and played to its end on a clock that leaps,
// with no window: whatever the bytes, the graph refuses them or ends with EC_COMPLETE.
#include "Platform/DirectShow/FilterGraph.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

namespace DirectShow = Platform::DirectShow;

// Frames a fuzzed file can hold before its end is bounded by the clock's leaps.
constexpr int MAX_STEPS = 20000;

std::string WriteInput(const uint8_t* const data, const size_t size)
{
    const std::string path = "/tmp/sorvanto-fuzz-avi-" + std::to_string(getpid()) + ".avi";
    FILE* const file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size != 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteInput(data, size);
    // Each look at the clock moves it a quarter of a second on.
    auto now = DirectShow::FilterGraph::Clock::now();
    DirectShow::FilterGraph graph(nullptr, [&now] { return now += std::chrono::milliseconds(250); });
    const std::u16string widePath(path.begin(), path.end());
    if (DirectShow::SUCCEEDED(graph.RenderFile(widePath))) {
        if (graph.Pause() != DirectShow::S_OK || graph.Run() != DirectShow::S_OK)
            std::abort();
        bool complete = false;
        for (int step = 0; step < MAX_STEPS && !complete; ++step) {
            int32_t code = 0;
            DirectShow::LONG_PTR first = 0;
            DirectShow::LONG_PTR second = 0;
            complete = graph.GetEvent(&code, &first, &second, 0) == DirectShow::S_OK && code == DirectShow::EC_COMPLETE;
        }
        if (!complete)
            std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
