// The whole program in this process plays a launched level, and keys put into SDL's queue ask it
// to quit: Escape in play brings the quit question, Up chooses "Yes" and Return ends the run.
#include "tests/Code/win32/OverlayTexts.h"
#include "tests/Code/win32/ProgramRun.h"
#include "tests/Code/win32/PushedKeys.h"

#include "Code/Game/Game.h"
#include "Code/Shell/ShellFlags.h"
#include "Code/Shell/Simulation.h"
#include "Code/win32/WinMain.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CommandLine.h"

#include <algorithm>
#include <vector>

namespace {

using namespace ProgramRun;

bool Shows(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Watches each frame and presses the keys once the game is where a player would press them.
class QuitByKeys {
public:
    void OnFrame()
    {
        if (theGame == nullptr)
            return;
        const int16_t state = theGame->myState;
        if (myStates.empty() || myStates.back() != state)
            myStates.push_back(state);
        switch (myStep) {
        case Step::PLAYING:
            if (state == ROUND_PLAYING)
                Press(SDL_SCANCODE_ESCAPE, Step::ESCAPE_HELD);
            break;
        case Step::ESCAPE_HELD: Release(SDL_SCANCODE_ESCAPE, Step::ASKED); break;
        case Step::ASKED:
            if (state == ROUND_QUIT_QUESTION && Shows(ShownTexts(), "Do You Wish To Quit?")) {
                myAsked = ShownTexts();
                myAskedAt = TheSimulation().GetGameTime();
                Press(SDL_SCANCODE_UP, Step::YES_CHOSEN);
            }
            break;
        case Step::YES_CHOSEN:
            if (theGame->myCursor == 0)
                Release(SDL_SCANCODE_UP, Step::YES_SHOWN);
            break;
        case Step::YES_SHOWN:
            if (Shows(ShownTexts(), "> Yes <")) {
                myChosen = ShownTexts();
                myChosenAt = TheSimulation().GetGameTime();
                Press(SDL_SCANCODE_RETURN, Step::ANSWERED);
            }
            break;
        case Step::ANSWERED: break;
        }
        ++myFrames;
    }

    enum class Step { PLAYING, ESCAPE_HELD, ASKED, YES_CHOSEN, YES_SHOWN, ANSWERED };
    Step myStep = Step::PLAYING;
    std::vector<int16_t> myStates;
    std::vector<std::string> myAsked;
    std::vector<std::string> myChosen;
    double myAskedAt = -1.0;
    double myChosenAt = -2.0;
    uint64_t myFrames = 0;

private:
    void Press(const SDL_Scancode key, const Step next)
    {
        PushKey(key, true);
        myStep = next;
    }
    void Release(const SDL_Scancode key, const Step next)
    {
        PushKey(key, false);
        myStep = next;
    }
};

class QuitByKeysRun : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override
    {
        Platform::Win32::SetSingleInstanceFolder("");
        CommandLine::Set("");
        QuitFlag() = false;
    }
};

TEST_P(QuitByKeysRun, EscapeAsksUpChoosesYesAndReturnEndsTheLaunchedGame)
{
    Installation installation;
    installation.SetSetup(GetParam(), 640, 480, 16);
    installation.SetLine("Config/Preferences.txt", "int FRAME_RATE is", "int FRAME_RATE is 60");
    Platform::Win32::SetSingleInstanceFolder(installation.LockFolder());
    const Support::CurrentDir inside(installation.Path());

    QuitByKeys keys;
    // Only bounds a run whose keys went unheard: the question comes about 200 frames in.
    constexpr uint64_t FRAME_LIMIT = 3000;
    testing::internal::CaptureStderr();
    const int exitCode = WinMain("Castle/Level1 4 1", Platform::Win32::SW_SHOWNORMAL, FRAME_LIMIT,
                                 [&keys](uint64_t) { keys.OnFrame(); });
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(keys.myStep, QuitByKeys::Step::ANSWERED);
    EXPECT_LT(keys.myFrames, FRAME_LIMIT) << "the answer, not the frame limit, ended the run";
    // Start, lobby, intro, play, the question, back to the menu, which ends a launched game.
    EXPECT_EQ(keys.myStates, (std::vector<int16_t>{ ROUND_LEVEL_START, ROUND_LOBBY, ROUND_LEVEL_INTRO,
                                  ROUND_PLAYING, ROUND_QUIT_QUESTION, ROUND_BACK_TO_MENU, ROUND_FRONT_END }));
    // Escape preselects "No"; Up moves the mark to "Yes".
    EXPECT_TRUE(Shows(keys.myAsked, "Yes"));
    EXPECT_TRUE(Shows(keys.myAsked, "> No <"));
    EXPECT_TRUE(Shows(keys.myChosen, "Do You Wish To Quit?"));
    EXPECT_TRUE(Shows(keys.myChosen, "No"));
    // The question holds the game's clock.
    EXPECT_EQ(keys.myAskedAt, keys.myChosenAt);
    EXPECT_EQ(MainWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, QuitByKeysRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });

} // namespace
