// Frames per second of the installed gallery page of every kind of widget, drawn by the UI
// manager on the software display device in a 640 x 480 window as the game draws it, with the
// background capture on (only what moves is drawn over the kept background) and off (the whole
// interface is drawn every frame), and the ratio of the two. Each side's last frame is written
// under BenchmarkFrames/ and checked at points of the page.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "Common/UI/PC/Manager.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "benchmarks/BenchmarkDevices.h"
#include "benchmarks/FrameCheck.h"
#include "benchmarks/FrameRate.h"

namespace {

namespace Win32 = Platform::Win32;

constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;

double theOnFps = 0.0;
double theOffFps = 0.0;
double theRatio = 0.0;
std::vector<std::string> theFaults;

// The page's fill, a button's border, the slider's thumb on its track, the view's border and
// the black screen around the page.
FrameCheck::Expectation GalleryExpectation()
{
    FrameCheck::Expectation expectation;
    expectation.mySamples = {
        { 200, 360, 0x102040, 8 }, { 303, 175, 0x8090C0, 8 }, { 208, 276, 0xC0C0C0, 8 },
        { 423, 333, 0x6080C0, 8 }, { 20, 20, 0x000000, 8 },
    };
    return expectation;
}

// The gallery loaded from the generated installation into a manager over the software device.
class Gallery {
public:
    Gallery()
        : myWindow(Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 0, 0,
              WIDTH + Win32::FRAME_LEFT + Win32::FRAME_RIGHT, HEIGHT + Win32::FRAME_TOP + Win32::FRAME_BOTTOM))
    {
        std::filesystem::current_path(SORVANTO_INSTALL);
        FileServices::Instance().SetAlias("UI", "assets/Ui");
        if (!myWindow || !myDisplay.Open(myWindow, Vandrel::DEVICE_KIND_SOFTWARE, false))
            return;
        myDisplay.SetClearColour(Vandrel::Colour { 0.0f, 0.0f, 0.0f, 1.0f });
        myFactory = std::make_unique<Utility::Factory>(myDisplay);
        myManager = std::make_unique<Ui::Manager>(myFactory.get(), nullptr, true);
        myManager->LoadStyles("assets/Ui/Styles/styles.ui");
        myManager->LoadUi("assets/Ui/PackFile.ui", nullptr);
        myManager->LoadUi("assets/Ui/gallery.ui", nullptr);
    }
    ~Gallery()
    {
        myManager.reset();
        myFactory.reset();
        myDisplay.Close();
        Win32::DestroyWindow(myWindow);
        FileServices::Instance().SetAlias("UI", "");
        std::filesystem::current_path(myStartDir);
    }
    Gallery(const Gallery&) = delete;
    Gallery& operator=(const Gallery&) = delete;

    bool IsOpen() const { return myManager != nullptr; }
    // One game update and one rendered frame of the UI, as the game makes them: with the
    // capture on nothing is cleared, the background repairs the screen.
    void Frame(const bool capture)
    {
        if (capture != !myManager->GetCapture().IsOff()) {
            myManager->GetCapture().SetMode(capture);
            myManager->InvalidateCapture();
        }
        myManager->Update(0, 0);
        myDisplay.SetClearMode(capture ? 0 : Vandrel::CLEAR_MODE_CLEAR);
        myDisplay.BeginFrame();
        myManager->Draw(0);
        myDisplay.EndFrame();
    }
    void Check(benchmark::State& state, const std::string& name)
    {
        const FrameCheck::Frame frame = FrameCheck::Read(dynamic_cast<Vandrel::SwDevice&>(*myDisplay.GetDevice()));
        // Beside the other benchmarks' frames, not in the installation.
        std::filesystem::current_path(myStartDir);
        FrameCheck::SavePng(frame, name);
        std::filesystem::current_path(SORVANTO_INSTALL);
        const std::string faults = FrameCheck::Check(frame, GalleryExpectation());
        if (faults.empty())
            return;
        theFaults.push_back(name + ": " + faults);
        state.SkipWithError(("the frame is wrong: " + faults).c_str());
    }

private:
    const std::filesystem::path myStartDir = std::filesystem::current_path();
    BenchmarkDevices::GlLayers myLayers;
    Win32::HWND myWindow;
    Vandrel::Display myDisplay;
    std::unique_ptr<Utility::Factory> myFactory;
    std::unique_ptr<Ui::Manager> myManager;
};

void Alone(benchmark::State& state, const bool capture, double& fps, const char* name)
{
    Gallery gallery;
    if (!gallery.IsOpen()) {
        state.SkipWithError("the software device does not open at 640 x 480");
        return;
    }
    // The first frames take the background and owe whole restores.
    for (int i = 0; i < 3; ++i)
        gallery.Frame(capture);
    fps = FrameRate::Measure(state, [&] { gallery.Frame(capture); });
    gallery.Check(state, name);
}

void CaptureOn(benchmark::State& state) { Alone(state, true, theOnFps, "gallery.capture-on"); }

void CaptureOff(benchmark::State& state) { Alone(state, false, theOffFps, "gallery.capture-off"); }

// A few frames with the capture on and a few with it off in turns, so that a shared machine's
// load falls on both alike; the rate with the capture over the rate without, also reported as
// the counter "ratio".
void InTurns(benchmark::State& state)
{
    constexpr int TURN = 8;
    using Clock = std::chrono::steady_clock;
    Gallery gallery;
    if (!gallery.IsOpen()) {
        state.SkipWithError("the software device does not open at 640 x 480");
        return;
    }
    double seconds[2] = { 0.0, 0.0 };
    for (auto _ : state)
        for (const bool capture : { true, false }) {
            // The first frame after a switch takes the background again or clears it away.
            for (int i = 0; i < 3; ++i)
                gallery.Frame(capture);
            const auto start = Clock::now();
            for (int i = 0; i < TURN; ++i)
                gallery.Frame(capture);
            seconds[capture ? 0 : 1] += std::chrono::duration<double>(Clock::now() - start).count();
        }
    theRatio = seconds[0] > 0.0 ? seconds[1] / seconds[0] : 0.0;
    state.counters["ratio"] = theRatio;
}

BENCHMARK(CaptureOn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(CaptureOff)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(InTurns)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(6.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("gallery, software device, 640 x 480, capture on: %.1f frames per second\n", theOnFps);
    std::printf("gallery, software device, 640 x 480, capture off: %.1f frames per second\n", theOffFps);
    if (theOffFps > 0.0)
        std::printf("capture on / off, each run alone: %.3f\n", theOnFps / theOffFps);
    // The runs in turns meet the same load on both sides: the ratio to go by.
    std::printf("capture on / off: %.3f\n", theRatio);
    return FrameCheck::PrintFaults(theFaults, "the gallery");
}
