// The built program on the software device: a launched round of four computer players drawn
// over the captured background, each frame compared with the same frame drawn in full; and a
// match set up from the menus, switched to full screen and back in play.
#include "tests/Code/win32/MenuRun.h"
#include "tests/Code/win32/ProgramRun.h"

#include "Code/Shell/Simulation.h"
#include "Code/World/Env.h"
#include "Code/win32/RedrawCheck.h"
#include "Technology/Code/Vandrel/TextVisual.h"

#include <algorithm>
#include <array>
#include <set>
#include <sstream>

namespace {

using namespace ProgramRun;

constexpr int32_t PLAYING = 10;
// The score panel's ring about the leader's picture.
constexpr const char* LEAD_RING = "scorelead";
constexpr const char* IN_GAME_TEXT = "ingamedisplay";
constexpr int32_t PLAY_FRAMES = 900;

// Any pixel that differs is a rectangle missing or too small, or a restore that is not the
// background: the first frame that differs is written beside the check's file.
TEST(SoftwareRedrawRun, EveryPlayFrameOverTheCapturedBackgroundEqualsTheFrameDrawnInFull)
{
    Installation installation;
    installation.SetSetup(false, 640, 480, 16);
    const std::string preferences = Support::ReadAll(std::string(SORVANTO_INSTALL) + "/Config/Preferences.txt");
    installation.Write("Config/Preferences.txt", Replaced(preferences, "int FRAME_RATE is -1", "int FRAME_RATE is 60"));
    const std::string check = (installation.Path() / "redraw.txt").string();
    // The level's intro lasts about 180 frames at this rate: 1,150 frames hold 900 of play and
    // more, with the first fairy's delivery (from about the 900th frame).
    const ChildRun run = installation.Start("Castle/Level1 4 0 --frames 1150 --redraw-check '" + check + "'");
    EXPECT_EQ(run.myExitCode, 0);
    std::istringstream lines(Support::ReadAll(check));
    uint64_t frame = 0;
    int32_t state = 0;
    size_t differing = 0;
    int32_t played = 0;
    while (lines >> frame >> state >> differing) {
        EXPECT_EQ(differing, 0u) << "frame " << frame << " in state " << state << ": see " << check << ".dirty.png";
        if (state == PLAYING)
            ++played;
    }
    EXPECT_GE(played, PLAY_FRAMES);
}

// The same frames in a match set up from the menus, with Ctrl+Tab in play to full screen and
// back: the background is captured anew each time, and the pellets, signs and panels the level
// shows by then must stay out of it, as at the level's start. A flipped full screen shows the
// frame before the one drawn, so only the windowed play frames are compared.
class SoftwareRedrawMenuRun : public MenuRunTest {
protected:
    // A head-to-head of Gubbo against three computer players, from the main menu to its first game.
    static std::vector<Action> StartAMatch()
    {
        return Join({
            OpenTheHeadToHeadMenu(),
            Tap("multiheadtoheadFrame", "btnLocalGame", SDL_SCANCODE_RETURN),
            JoinGubboAlone("multiplayerJoinFrame", "btnContinue"),
            StartThreeGames(),
        });
    }
    static std::vector<Action> CtrlTab(const std::function<bool()>& before)
    {
        return {
            { "", "", [] { PushKey(SDL_SCANCODE_LCTRL, true); }, "", before },
            { "", "", [] { PushKey(SDL_SCANCODE_TAB, true); }, "", {} },
            // The switch comes as Tab is let go.
            { "", "", [] { PushKey(SDL_SCANCODE_TAB, false); }, "", {} },
            { "", "", [] { PushKey(SDL_SCANCODE_LCTRL, false); }, "", {} },
        };
    }
};

TEST_P(SoftwareRedrawMenuRun, AfterFullScreenAndBackEveryWindowedFrameEqualsTheFrameDrawnInFull)
{
    // Play frames before the switch, in full screen and back in the window: enough for the
    // computer players to eat pellets and raise their signs in each.
    constexpr int32_t BEFORE = 120;
    constexpr int32_t IN_FULL_SCREEN = 60;
    constexpr int32_t AFTER = 400;
    const std::string check = (myInstallation.Path() / "redraw.txt").string();
    const std::function<void(uint64_t)> compare = MakeRedrawCheck(check);
    std::set<uint64_t> windowed;
    int32_t switches = 0;
    std::array<int32_t, 3> played {};
    bool wasFullscreen = false;
    const auto eachFrame = [&] {
        const Simulation& simulation = TheSimulation();
        compare(simulation.GetFrameCount());
        if (simulation.IsFullscreen() != wasFullscreen) {
            wasFullscreen = simulation.IsFullscreen();
            ++switches;
        }
        if (!wasFullscreen)
            windowed.insert(simulation.GetFrameCount());
        if (Playing() && switches < 3)
            ++played[static_cast<size_t>(switches)];
    };
    const auto playedFor = [&](const int32_t phase, const int32_t frames) {
        return [&played, &switches, phase, frames] { return switches == phase && played[phase] >= frames; };
    };
    const std::vector<Action> actions = Join({
        StartAMatch(),
        CtrlTab(playedFor(0, BEFORE)),
        CtrlTab(playedFor(1, IN_FULL_SCREEN)),
        LeaveByTheQuitQuestion(playedFor(2, AFTER)),
        QuitFromTheMainMenu(),
    });
    RunMenus("RedrawFrames", actions, eachFrame);
    EXPECT_EQ(switches, 2);
    std::istringstream lines(Support::ReadAll(check));
    uint64_t frame = 0;
    int32_t state = 0;
    size_t differing = 0;
    int32_t compared = 0;
    std::string first;
    int32_t differed = 0;
    while (lines >> frame >> state >> differing) {
        if (windowed.count(frame) == 0 || state != PLAYING)
            continue;
        ++compared;
        if (differing == 0)
            continue;
        if (differed++ == 0)
            first = "frame " + std::to_string(frame) + ", " + std::to_string(differing) + " pixels";
    }
    EXPECT_EQ(differed, 0) << "of " << compared << " frames, the first " << first << ": see " << check << ".dirty.png";
    EXPECT_GE(compared, BEFORE + AFTER);
}

// Each shown overlay element's name, a text's characters after it, in order.
std::vector<std::string> ShownOverlay()
{
    Vandrel::ElementList shown;
    OverlayEnv().Collect(Vandrel::COMPONENT_VISUAL, shown);
    std::vector<std::string> names;
    for (Vandrel::IElement* const element : shown) {
        const auto* const visual = dynamic_cast<const Vandrel::TextVisual*>(element->GetComponent());
        std::string name = dynamic_cast<const Vandrel::BaseElement&>(*element).GetName();
        for (int32_t line = 0; visual != nullptr && line < visual->GetFilledLineCount(); ++line)
            for (const Vandrel::TextPair& pair : visual->GetLine(line).myPairs)
                name += static_cast<char>(pair.myCharacter);
        names.push_back(name);
    }
    return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Under the quit question the round stands still, and nothing in it shows its texts again: a
// switch to full screen and back keeps the timer, the panels and the leader's ring shown.
TEST_P(SoftwareRedrawMenuRun, FullScreenAndBackUnderTheQuitQuestionKeepTheOverlayAsItWas)
{
    const auto fullscreen = [](const bool on) {
        return [on] { return InState(ROUND_QUIT_QUESTION) && TheSimulation().IsFullscreen() == on; };
    };
    const auto leading = [] { return Playing() && Contains(ShownOverlay(), LEAD_RING); };
    std::vector<std::string> asked;
    std::vector<std::string> back;
    const std::vector<Action> actions = Join({
        StartAMatch(),
        TapWhen(leading, SDL_SCANCODE_ESCAPE),
        { { "", "", [&asked] { asked = ShownOverlay(); }, "", fullscreen(false) } },
        CtrlTab({}),
        CtrlTab(fullscreen(true)),
        { { "", "", [&back] { back = ShownOverlay(); }, "", fullscreen(false) } },
        TapWhen([] { return InState(ROUND_QUIT_QUESTION); }, SDL_SCANCODE_UP),
        TapWhen([] { return InState(ROUND_QUIT_QUESTION) && theGame->myCursor == 0; }, SDL_SCANCODE_RETURN),
        QuitFromTheMainMenu(),
    });
    RunMenus("RedrawFrames", actions);
    EXPECT_TRUE(Contains(asked, LEAD_RING));
    EXPECT_TRUE(Contains(asked, std::string(IN_GAME_TEXT) + "Do You Wish To Quit?"));
    // The question's three lines and the playing state's two: its goal's name and number.
    const auto texts = std::count_if(asked.begin(), asked.end(), [](const std::string& name) {
        return name.rfind(IN_GAME_TEXT, 0) == 0;
    });
    EXPECT_EQ(texts, 5);
    EXPECT_EQ(back, asked);
}

INSTANTIATE_TEST_SUITE_P(Software, SoftwareRedrawMenuRun, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "Software"; });

} // namespace
