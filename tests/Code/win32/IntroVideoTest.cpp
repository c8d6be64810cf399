// The video layer over FFmpeg on the installation's videos: played to their end in time with
// their frame rate and shown in the window mid-way; damaged files refused or ended cleanly; an
// intro the layer cannot play goes on to the splash bitmaps.
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include "Code/win32/IntroPlayer.h"
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Platform/DirectShow/DirectShow.h"
#include "Platform/Win32/WinWindow.h"
#include "tests/Code/win32/IntroFake.h"
#include "tests/Support/PngFiles.h"
#include "tests/Support/TestSupport.h"
#include "tools/InstallGen/VideoRecipes.h"

namespace {

namespace DirectShow = Platform::DirectShow;
namespace Win32 = Platform::Win32;
namespace Recipes = InstallGen::VideoRecipes;
using Clock = std::chrono::steady_clock;

// Half the video's width and height. The pixel checks divide the recipe's coordinates by 2, so a
// change of size here needs a change there.
constexpr int32_t WINDOW_WIDTH = 320;
constexpr int32_t WINDOW_HEIGHT = 240;

// Widens char by char without decoding UTF-8, so it holds for ASCII paths only.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string Installed(const std::string& name) { return std::string(SORVANTO_INSTALL) + "/Videos/" + name; }

// Compares the three low bytes one by one and ignores the top byte. With a tolerance of 24,
// 0x102040 and 0x203060 are not near: the lowest bytes, 0x40 and 0x60, differ by 32.
bool Near(const uint32_t pixel, const uint32_t expected, const int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

class IntroVideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        myWindow = Win32::CreateWindow("Intro", Win32::WS_POPUP, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
        // A fatal failure in SetUp keeps the test body from running, so no test draws into a
        // window that was not made.
        ASSERT_NE(myWindow, nullptr);
    }
    void TearDown() override { Win32::DestroyWindow(myWindow); }

    // A rendered, running graph of the file.
    struct Playing {
        // The only owner. The three pointers below are borrowed from the graph and never released
        // here; they stay valid when a Playing is moved, because the graph itself does not move.
        std::unique_ptr<DirectShow::IGraphBuilder> myGraph;
        DirectShow::IMediaControl* myControl = nullptr;
        DirectShow::IVideoWindow* myVideoWindow = nullptr;
        DirectShow::IMediaEventEx* myEvents = nullptr;
        DirectShow::HRESULT myRender = DirectShow::E_FAIL;
    };
    // The render result is handed back unchecked because some tests expect a refusal. The
    // interfaces are queried even then, as a refused graph is still asked to run. The checks are
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    Playing Render(const std::string& path) const
    {
        Playing playing;
        EXPECT_EQ(DirectShow::CreateFilterGraph(myWindow, playing.myGraph), DirectShow::S_OK);
        playing.myRender = playing.myGraph->RenderFile(Wide(path));
        EXPECT_EQ(playing.myGraph->QueryMediaControl(&playing.myControl), DirectShow::S_OK);
        EXPECT_EQ(playing.myGraph->QueryVideoWindow(&playing.myVideoWindow), DirectShow::S_OK);
        EXPECT_EQ(playing.myGraph->QueryMediaEventEx(&playing.myEvents), DirectShow::S_OK);
        return playing;
    }
    // Runs the graph until EC_COMPLETE or the limit; the seconds it took, or a negative value
    // when it never completed. midway is called once, at about half of expectedSeconds.
    static double RunToComplete(Playing& playing, const double limitSeconds, const double expectedSeconds = 0.0,
                                const std::function<void(double)>& midway = {})
    {
        EXPECT_EQ(playing.myControl->Pause(), DirectShow::S_OK);
        EXPECT_EQ(playing.myControl->Run(), DirectShow::S_OK);
        // Taken after Run has returned, so the time spent in Pause and Run is not counted as
        // playing time.
        const Clock::time_point start = Clock::now();
        // Without a callback the step counts as done, so the empty function is never called.
        bool midwayDone = !midway;
        for (;;) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            int32_t code = 0;
            DirectShow::LONG_PTR first = 0;
            DirectShow::LONG_PTR second = 0;
            // Asked before the limit is checked, so an end found in the last pass still counts.
            // Other events are taken and ignored, one per pass.
            if (playing.myEvents->GetEvent(&code, &first, &second, 0) == DirectShow::S_OK &&
                code == DirectShow::EC_COMPLETE)
                return elapsed;
            // The negative result fails every caller's lower bound, so a hang shows up as a failed
            // check and not as a stuck test.
            if (elapsed > limitSeconds)
                return -1.0;
            // Runs at the first pass at or past the half, so it gets the true elapsed time. A
            // video that completes earlier ends the loop without the call.
            if (!midwayDone && elapsed >= expectedSeconds / 2) {
                midway(elapsed);
                midwayDone = true;
            }
            // The pause between polls sets how finely the end is timed: it is noticed about 10 ms
            // late at worst, plus any oversleep.
            DirectShow::SleepPresenting(10);
        }
    }

    Win32::HWND myWindow = nullptr;
};

TEST_F(IntroVideoTest, TheInstalledVideosPlayToTheirEndInTimeWithTheirFrameRate)
{
    const struct {
        const char* myFile;
        int32_t myFrames;
    } cases[] = {{"Intro.AVI", Recipes::INTRO_FRAMES}, {"KOLM.AVI", Recipes::LOGO_FRAMES}};
    for (const auto& c : cases) {
        Playing playing = Render(Installed(c.myFile));
        ASSERT_EQ(playing.myRender, DirectShow::S_OK) << c.myFile;
        // The cast keeps the fraction: 45 frames at 10 a second are 4.5 s, where integer division
        // would give 4.
        const double length = static_cast<double>(c.myFrames) / Recipes::FRAMES_PER_SECOND;
        // The limit lies well beyond the upper bound checked below, so a video that runs somewhat
        // late fails with its measured time and not with -1.
        const double took = RunToComplete(playing, length + 5.0);
        EXPECT_GE(took, length - 0.05) << c.myFile;
        EXPECT_LT(took, length + 1.0) << c.myFile;
    }
}

// Half-way through the intro the window shows the frame of that moment at the window's size:
// the field's colour, and the hero where that frame has him rather than where he started.
TEST_F(IntroVideoTest, AFrameMidVideoShowsThePictureAtTheWindowsSize)
{
    Playing playing = Render(Installed("Intro.AVI"));
    ASSERT_EQ(playing.myRender, DirectShow::S_OK);
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    // The moment of the capture, from which the expected frame is worked out. The callback comes
    // at or after the half, so assuming the exact half could name the wrong frame.
    double at = 0.0;
    const double length = static_cast<double>(Recipes::INTRO_FRAMES) / Recipes::FRAMES_PER_SECOND;
    EXPECT_GT(RunToComplete(playing, length + 5.0, length, [&](const double elapsed) {
        at = elapsed;
        EXPECT_TRUE(Platform::DDraw7::ReadPresentedPixels(myWindow, pixels, width, height));
    }), 0.0);
    // Also catches a callback that never ran: width would still be 0 and pixels empty, and the
    // lookups below would read outside the vector.
    ASSERT_EQ(width, WINDOW_WIDTH);
    ASSERT_EQ(height, WINDOW_HEIGHT);
    std::filesystem::create_directories(std::filesystem::current_path() / "IntroVideo");
    // Written before the colours are checked, so the picture is there to look at when one of them
    // fails.
    Support::WriteArgbPng((std::filesystem::current_path() / "IntroVideo" / "Intro-mid.png").string(), width, height,
                          pixels);
    // Rows follow one another from the top without padding: (4, 4) in a window 320 wide is element
    // 4 * 320 + 4 = 1284.
    const auto at_ = [&](const int32_t x, const int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; };
    // The window is half the video's size.
    const int32_t frame = static_cast<int32_t>(at * Recipes::FRAMES_PER_SECOND);
    // The frame number is the capture time times the rate, cut down: 2.57 s at 10 frames a second
    // is frame 25. The hero is looked up where the recipe puts him in that frame, then scaled to
    // the window.
    const int32_t heroX = Recipes::HeroX(frame) / 2;
    const int32_t heroY = Recipes::HERO_Y / 2;
    EXPECT_TRUE(Near(at_(4, 4), Recipes::INTRO_BACKGROUND, 24)) << std::hex << at_(4, 4);
    EXPECT_TRUE(Near(at_(heroX, heroY), Recipes::INTRO_HERO, 40)) << std::hex << at_(heroX, heroY) << " frame " << std::dec << frame;
    // Guards against a video stuck on its first frame: the hero's starting place must show the
    // field again by now.
    EXPECT_TRUE(Near(at_(Recipes::HeroX(0) / 2, heroY), Recipes::INTRO_BACKGROUND, 24));
    // The title's gold across the upper third.
    int gold = 0;
    // Searches a band of 40 rows, 12800 pixels at this width. More than 200 must match, so a few
    // stray pixels do not pass for a title.
    for (int32_t y = Recipes::TITLE_TOP / 2; y < Recipes::TITLE_TOP / 2 + 40; ++y)
        for (int32_t x = 0; x < width; ++x)
            gold += Near(at_(x, y), Recipes::INTRO_TITLE, 40) ? 1 : 0;
    EXPECT_GT(gold, 200);
}

// A file the libraries cannot read is refused at RenderFile; a truncated video plays what it
// holds and ends.
TEST_F(IntroVideoTest, DamagedFilesAreRefusedOrEndCleanly)
{
    Support::TempDir folder;
    const std::string whole = Support::ReadAll(Installed("Intro.AVI"));
    // The cuts below need a file of some length: the half must hold more than the 2048 bytes of
    // the header case, and the damage starts only at byte 4096.
    ASSERT_GT(whole.size(), 10000u);
    std::string damaged = whole;
    // The first 4096 bytes stay whole and then every 997th byte is changed; XOR with a nonzero
    // value always alters it. A file of 10001 bytes would get six changed bytes, from 4096 to
    // 9081.
    for (size_t i = 4096; i < damaged.size(); i += 997)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    // EITHER leaves it to the libraries whether the file opens, but not what follows: a refused
    // graph must not run, and an accepted one must reach its end.
    enum class Outcome { REFUSED, PLAYS, EITHER };
    const struct {
        const char* myName;
        std::string myBytes;
        Outcome myOutcome;
    } cases[] = {
        {"garbage.avi", std::string(5000, 'x'), Outcome::REFUSED},
        {"empty.avi", "", Outcome::REFUSED},
        {"riff-only.avi", whole.substr(0, 12), Outcome::REFUSED},
        {"header.avi", whole.substr(0, 2048), Outcome::EITHER},
        {"half.avi", whole.substr(0, whole.size() / 2), Outcome::PLAYS},
        {"damaged.avi", damaged, Outcome::EITHER},
    };
    for (const auto& c : cases) {
        Playing playing = Render(folder.Write(c.myName, c.myBytes));
        if (DirectShow::FAILED(playing.myRender)) {
            EXPECT_NE(c.myOutcome, Outcome::PLAYS) << c.myName << std::hex << " " << playing.myRender;
            // A graph whose RenderFile failed must answer Run with the wrong-state error and not
            // pretend to play.
            EXPECT_EQ(playing.myControl->Run(), DirectShow::VFW_E_WRONG_STATE) << c.myName;
            continue;
        }
        EXPECT_NE(c.myOutcome, Outcome::REFUSED) << c.myName;
        // Any positive time will do, since how much a damaged file still holds is not fixed.
        // Reaching the 5 s limit gives -1 and fails.
        EXPECT_GT(RunToComplete(playing, 5.0), 0.0) << c.myName;
    }
    // A file that is not there has its own code, checked exactly, while the refused files above
    // may fail with any error.
    Playing missing = Render((folder.Path() / "none.avi").string());
    EXPECT_EQ(missing.myRender, DirectShow::VFW_E_NOT_FOUND);
}

// The real graphs under a fake clock: an intro video they refuse sends the intro to the splash
// sequence.
TEST_F(IntroVideoTest, AnIntroTheLayerCannotPlayGoesToTheSplashBitmaps)
{
    // Only graph creation is real; clock, timers, bitmaps and log stay the fake's. That suits an
    // intro refused at once: a video that really played would run in real time while the fake
    // clock raced ahead.
    class RealGraphs final : public IntroFake::System {
    public:
        HRESULT CreateFilterGraph(HWND window, std::unique_ptr<DirectShow::IGraphBuilder>& out) override
        {
            return DirectShow::CreateFilterGraph(window, out);
        }
    };
    Support::TempDir folder;
    folder.Write("Videos/Intro.AVI", "RIFF\x10\0\0\0AVI LIST broken");
    // The player opens Videos/Intro.AVI relative to the working directory, so it has to be this
    // folder for the broken file to be found. Declared after folder, it is destroyed before it.
    const Support::CurrentDir current(folder.Path());
    RealGraphs system;
    IntroPlayer player(system);
    system.myPlayer = &player;
    system.myWindow = myWindow;
    EXPECT_FALSE(player.Play(myWindow, "", SplashTable()));
    std::vector<std::string> timers;
    for (const std::string& line : system.myLog)
        if (line.find(" timer ") != std::string::npos)
            timers.push_back(line);
    // One timer is set for each splash, so equal counts mean the whole table was shown.
    EXPECT_EQ(timers.size(), SplashTable().size());
    // The splashes last 6 + 4 + 4 + 4 + 6 = 24 s, so an end at 24000 also shows that the refused
    // intro used up no time on the clock.
    EXPECT_EQ(system.myLog.back(), "24000 end");
}

} // namespace
