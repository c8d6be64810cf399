// The whole program in this process on its start page, on both devices: the page's picture
// stays whole frame after frame, where the software device repairs it from the UI's capture.
#include "tests/Code/win32/ProgramRun.h"

#include "Code/Shell/ShellFlags.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/win32/FrameShot.h"
#include "Code/win32/WinMain.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Vandrel/Display.h"

#include <algorithm>
#include <map>

namespace {

using namespace ProgramRun;

// The clear colour's bytes: (0.296875, 0.30078125, 0.58203125) x 255.
constexpr uint32_t CLEAR_RGB = 0x4C4D94;
// 5 and 6 bits a channel on the software device.
constexpr int TOLERANCE = 8;

class StartPageFrames : public ::testing::TestWithParam<bool> {
protected:
    StartPageFrames()
    {
        myInstallation.SetSetup(GetParam(), 640, 480, 16);
        myInstallation.SetLine("Config/Preferences.txt", "int FRAME_RATE is", "int FRAME_RATE is 60");
        Platform::Win32::SetSingleInstanceFolder(myInstallation.LockFolder());
    }
    ~StartPageFrames() override
    {
        Platform::Win32::SetSingleInstanceFolder("");
        CommandLine::Set("");
        QuitFlag() = false;
    }

    // Runs the program without launch words for the last of the frames, each of them shot.
    std::map<uint64_t, std::unique_ptr<Image>> Shoot(const std::vector<uint64_t>& frames)
    {
        const Support::CurrentDir inside(myInstallation.Path());
        const std::string folder = myInstallation.Shots();
        std::filesystem::create_directories(folder);
        const auto observer = [&](const uint64_t frame) {
            if (std::find(frames.begin(), frames.end(), frame) != frames.end()) {
                EXPECT_TRUE(SaveFrameShot(*theDisplay->GetDevice(), folder + "/" + std::to_string(frame) + ".png"));
            }
        };
        testing::internal::CaptureStderr();
        EXPECT_EQ(WinMain("", Platform::Win32::SW_SHOWNORMAL, frames.back(), observer), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        std::map<uint64_t, std::unique_ptr<Image>> shots;
        for (const uint64_t frame : frames)
            shots[frame] = LoadShot(folder + "/" + std::to_string(frame) + ".png");
        return shots;
    }

    Installation myInstallation;
};

// The pixels that differ between two shots of one size.
uint32_t Differing(const Image& a, const Image& b)
{
    uint32_t count = 0;
    for (uint32_t y = 0; y < a.myHeight; ++y)
        for (uint32_t x = 0; x < a.myWidth; ++x)
            count += Near(RgbAt(a, x, y), RgbAt(b, x, y), TOLERANCE) ? 0 : 1;
    return count;
}

TEST_P(StartPageFrames, EveryLaterFrameShowsTheWholePageOfTheSecond)
{
    std::map<uint64_t, std::unique_ptr<Image>> shots = Shoot({ 1, 2, 3, 5, 30, 120 });
    for (const auto& [frame, shot] : shots) {
        ASSERT_TRUE(shot) << frame;
        ASSERT_EQ(shot->myWidth, 640u);
        ASSERT_EQ(shot->myHeight, 480u);
    }
    // The hardware device's first frame also shows the version texts queued at start-up: the
    // page alone is the picture from the second frame on.
    const Image& first = *shots[2];
    // The page's frame stands in the middle of the screen, over the cleared background.
    EXPECT_FALSE(Near(RgbAt(first, 320, 200), CLEAR_RGB, TOLERANCE)) << std::hex << RgbAt(first, 320, 200);
    uint32_t drawn = 0;
    for (uint32_t y = 0; y < first.myHeight; ++y)
        for (uint32_t x = 0; x < first.myWidth; ++x)
            drawn += Near(RgbAt(first, x, y), CLEAR_RGB, TOLERANCE) ? 0 : 1;
    EXPECT_GT(drawn, 640u * 480u / 10);
    for (const uint64_t frame : { 3, 5, 30, 120 })
        EXPECT_EQ(Differing(first, *shots[frame]), 0u) << "frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(BothDevices, StartPageFrames, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });

} // namespace
