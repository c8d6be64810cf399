// The whole program in this process on its start page, driven by keys put into SDL's queue and by
// a virtual joystick: Escape or the joystick's second button shows the quit page, an arrow or
// the stick picks its Back button, and Return or the joystick's first button follows it back to
// the start page.
#include "tests/Code/win32/ProgramRun.h"
#include "tests/Code/win32/PushedKeys.h"
#include "tests/Technology/Code/Input/InputFixture.h"

#include "Code/Game/Game.h"
#include "Code/Shell/ShellFlags.h"
#include "Code/win32/WinMain.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Widgets/Static.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CommandLine.h"

#include <SDL2/SDL.h>
#include <functional>
#include <vector>

namespace {

using namespace ProgramRun;

constexpr const char* QUIT_LINE = "Alt+F4 or closing the window quits.";
constexpr const char* START_LINE = "The menus are being built. Alt+F4 quits.";

// The text of the page's line, empty when the page has none.
std::string PageLine()
{
    auto* const line = dynamic_cast<Ui::Static*>(theGame->GetUi()->FindWidget("pf_ROOT%s_line"));
    std::string text;
    if (line != nullptr)
        line->GetText(text);
    return text;
}

// SDL's joysticks for the test's life, with presses counted also while no window has the
// keyboard focus (SDL drops them then, and an offscreen window never gets the focus).
class Joysticks {
public:
    Joysticks()
    {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }
    ~Joysticks()
    {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }
    Joysticks(const Joysticks&) = delete;
    Joysticks& operator=(const Joysticks&) = delete;
};

// What a player waits to see on the page before the next thing they do.
using Sight = std::function<bool()>;

Sight LineIs(const std::string& text)
{
    return [text] { return PageLine() == text; };
}

Sight BackFocused()
{
    return [] {
        const Ui::Manager& ui = *theGame->GetUi();
        return ui.GetFocus() != nullptr && ui.GetFocus() == ui.FindWidget("pf_ROOT%b_back");
    };
}

struct Action {
    Sight myWaitsFor;
    std::function<void()> myDo;
};

class FrontEndRun : public ::testing::Test {
protected:
    FrontEndRun()
    {
        myInstallation.SetSetup(false, 640, 480, 16);
        myInstallation.SetLine("Config/Preferences.txt", "int FRAME_RATE is", "int FRAME_RATE is 60");
        Platform::Win32::SetSingleInstanceFolder(myInstallation.LockFolder());
    }
    ~FrontEndRun() override
    {
        Platform::Win32::SetSingleInstanceFolder("");
        CommandLine::Set("");
        QuitFlag() = false;
    }

    // Runs the program without launch words, each action once its sight shows, in turn; the
    // run ends once the last is done and the start page shows again. The lines seen, in order.
    std::vector<std::string> Run(const std::vector<Action>& actions)
    {
        const Support::CurrentDir inside(myInstallation.Path());
        std::vector<std::string> lines;
        size_t next = 0;
        const auto observer = [&](uint64_t) {
            if (theGame == nullptr)
                return;
            const std::string line = PageLine();
            if (lines.empty() || lines.back() != line)
                lines.push_back(line);
            if (next < actions.size() && actions[next].myWaitsFor())
                actions[next++].myDo();
            else if (next == actions.size() && line == START_LINE)
                QuitFlag() = true;
        };
        testing::internal::CaptureStderr();
        EXPECT_EQ(WinMain("", Platform::Win32::SW_SHOWNORMAL, FRAME_LIMIT, observer), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(next, actions.size()) << "every action was done";
        return lines;
    }

    // Only bounds a run whose input went unheard.
    static constexpr uint64_t FRAME_LIMIT = 2000;
    Installation myInstallation;
};

TEST_F(FrontEndRun, EscapeShowsTheQuitPageWhoseBackButtonAnArrowPicksAndReturnFollows)
{
    const std::vector<Action> actions = {
        { LineIs(START_LINE), [] { PushKey(SDL_SCANCODE_ESCAPE, true); } },
        { LineIs(QUIT_LINE), [] { PushKey(SDL_SCANCODE_ESCAPE, false); } },
        { LineIs(QUIT_LINE), [] { PushKey(SDL_SCANCODE_DOWN, true); } },
        { BackFocused(), [] { PushKey(SDL_SCANCODE_DOWN, false); } },
        { BackFocused(), [] { PushKey(SDL_SCANCODE_RETURN, true); } },
        { BackFocused(), [] { PushKey(SDL_SCANCODE_RETURN, false); } },
    };
    EXPECT_EQ(Run(actions), (std::vector<std::string>{ START_LINE, QUIT_LINE, START_LINE }));
}

TEST_F(FrontEndRun, TheJoysticksSecondButtonShowsTheQuitPageItsStickPicksBackAndItsFirstButtonFollows)
{
    const Joysticks joysticks;
    // Attached before the program counts its joysticks: two axes, two buttons.
    InputTest::VirtualJoystick joystick(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 2, 0);
    const std::vector<Action> actions = {
        { LineIs(START_LINE), [&joystick] { joystick.SetButton(1, true); } },
        { LineIs(QUIT_LINE), [&joystick] { joystick.SetButton(1, false); } },
        // SDL's y axis runs down.
        { LineIs(QUIT_LINE), [&joystick] { joystick.SetAxis(1, SDL_JOYSTICK_AXIS_MAX); } },
        { BackFocused(), [&joystick] { joystick.SetAxis(1, 0); } },
        { BackFocused(), [&joystick] { joystick.SetButton(0, true); } },
        { LineIs(START_LINE), [&joystick] { joystick.SetButton(0, false); } },
    };
    EXPECT_EQ(Run(actions), (std::vector<std::string>{ START_LINE, QUIT_LINE, START_LINE }));
}

} // namespace
