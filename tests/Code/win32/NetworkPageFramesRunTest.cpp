// Each network page as the program's start page on both devices: its panel is drawn over the
// clear colour, and its frame is kept as a PNG in NetworkPages beside the test output.
#include "tests/Code/win32/ProgramRun.h"

#include "Code/Shell/ShellFlags.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/win32/FrameShot.h"
#include "Code/win32/WinMain.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Vandrel/Display.h"

namespace {

using namespace ProgramRun;

// The clear colour's bytes: (0.296875, 0.30078125, 0.58203125) x 255.
constexpr uint32_t CLEAR_RGB = 0x4C4D94;
constexpr int TOLERANCE = 8;
constexpr uint64_t FRAMES = 4;

const char* const PAGES[] = { "networkheadtohead.ui", "networkmultiadventure.ui", "serverh2hjoin.ui",
    "serveradvjoin.ui", "clienth2haddplayers.ui", "clientadvaddplayers.ui", "clienth2hwaiting.ui",
    "clientadvwaiting.ui", "clienth2hjoining.ui", "clientadvjoining.ui", "clienth2hshowservers.ui",
    "clientadvshowservers.ui", "clienth2hserverfull.ui", "clientadvserverfull.ui",
    "clienth2hserverinprogress.ui", "clientadvserverinprogress.ui", "h2hwronggametype.ui", "advwronggametype.ui",
    "networkh2hgamesetup.ui" };

class NetworkPageFrames : public ::testing::TestWithParam<bool> {
protected:
    ~NetworkPageFrames() override
    {
        Platform::Win32::SetSingleInstanceFolder("");
        CommandLine::Set("");
        QuitFlag() = false;
    }

    // The page in place of the main menu, its last frame shot into the kept folder.
    std::unique_ptr<Image> Shoot(const std::string& page, const std::filesystem::path& kept)
    {
        Installation installation;
        installation.SetSetup(GetParam(), 640, 480, 16);
        installation.Write("assets/Ui/mainmenu.ui",
                           Support::ReadAll(std::string(SORVANTO_INSTALL) + "/assets/Ui/" + page));
        Platform::Win32::SetSingleInstanceFolder(installation.LockFolder());
        const std::string shot = (kept / (page.substr(0, page.size() - 3) + (GetParam() ? "-hw" : "-sw") + ".png")).string();
        {
            const Support::CurrentDir inside(installation.Path());
            const auto observer = [&](const uint64_t frame) {
                if (frame == FRAMES) {
                    EXPECT_TRUE(SaveFrameShot(*theDisplay->GetDevice(), shot));
                }
            };
            EXPECT_EQ(WinMain("", Platform::Win32::SW_SHOWNORMAL, FRAMES, observer), 0) << page;
        }
        QuitFlag() = false;
        return LoadShot(shot);
    }
};

} // namespace

TEST_P(NetworkPageFrames, EveryNetworkPageDrawsItsPanel)
{
    const std::filesystem::path kept = std::filesystem::current_path() / "NetworkPages";
    std::filesystem::create_directories(kept);
    for (const char* page : PAGES) {
        const std::unique_ptr<Image> shot = Shoot(page, kept);
        ASSERT_TRUE(shot) << page;
        ASSERT_EQ(shot->myWidth, 640u) << page;
        // The page's panel covers the middle; the clear colour shows at the corner.
        EXPECT_FALSE(Near(RgbAt(*shot, 320, 240), CLEAR_RGB, TOLERANCE)) << page;
        EXPECT_TRUE(Near(RgbAt(*shot, 4, 4), CLEAR_RGB, TOLERANCE)) << page;
    }
}

INSTANTIATE_TEST_SUITE_P(BothDevices, NetworkPageFrames, ::testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });
