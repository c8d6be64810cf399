// The whole program driven through its menus as a player would: what a player waits to see on
// the page (the page, the focused button, anything else) before each key or stick move.
#pragma once
#include "tests/Code/win32/PushedKeys.h"

#include "Code/Game/Game.h"
#include "Common/UI/PC/Frame.h"
#include "Common/UI/PC/Manager.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ProgramRun {

// The screen frame of the page that shows: the top frame's one child frame (the pictures the
// screens make beside it are no frames); empty in play.
inline std::string PageName()
{
    if (!theGame->GetUi()->IsActive())
        return std::string();
    const auto* const top = dynamic_cast<const Ui::Compound*>(theGame->GetUi()->FindWidget("pf_ROOT"));
    if (top == nullptr)
        return std::string();
    for (const Ui::Widget* const child : top->GetDepthList())
        if (dynamic_cast<const Ui::Frame*>(child) != nullptr)
            return child->GetName();
    return std::string();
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

inline std::string FocusName()
{
    const Ui::Widget* const focus = theGame->GetUi()->GetFocus();
    return focus != nullptr ? focus->GetName() : std::string();
}

// What a player waits for before the next thing they do: the page and the focused widget (any
// when empty) and whatever else myAlso asks (nothing when empty); the picture taken then
// (none when empty).
struct Action {
    std::string myPage;
    std::string myFocus;
    std::function<void()> myDo;
    std::string myShot;
    std::function<bool()> myAlso;

    bool IsSeen() const
    {
        return (myPage.empty() || myPage == PageName()) && (myFocus.empty() || myFocus == FocusName())
               && (!myAlso || myAlso());
    }
};

// A key pressed once the page and focus show, and let go at the next step.
inline std::vector<Action> Tap(const std::string& page, const std::string& focus, const SDL_Scancode key,
    const std::string& shot = std::string())
{
    return { { page, focus, [key] { PushKey(key, true); }, shot, {} },
        { "", "", [key] { PushKey(key, false); }, "", {} } };
}

// The same once also holds.
inline std::vector<Action> TapWhen(const std::function<bool()>& also, const SDL_Scancode key)
{
    return { { "", "", [key] { PushKey(key, true); }, "", also }, { "", "", [key] { PushKey(key, false); }, "", {} } };
}

inline bool InState(const int16_t state) { return theGame->myState == state; }
inline bool Playing() { return InState(ROUND_PLAYING); }
inline bool PlayingLevel(const int32_t level) { return Playing() && theGame->myLevel == level; }

inline std::vector<Action> Join(const std::vector<std::vector<Action>>& parts)
{
    std::vector<Action> all;
    for (const std::vector<Action>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Does the actions in turn, each once it has been seen for settle frames in a row and a
// player's pace after the one before; call once a frame. shoot takes the picture an action
// names before it is done.
class ActionRunner {
public:
    // No hand presses and lets go of a key, or moves from key to key, faster than this. Frames
    // alone are no measure: the optimised software loop draws a frame in a millisecond or less.
    static constexpr std::chrono::milliseconds PLAYER_PACE { 20 };

    ActionRunner(const std::vector<Action>& actions, const int settle) : myActions(actions), mySettle(settle) {}

    void OnFrame(const std::function<void(const std::string&)>& shoot)
    {
        if (myNext >= myActions.size())
            return;
        const Action& action = myActions[myNext];
        myHeld = action.IsSeen() ? myHeld + 1 : 0;
        if (myHeld < mySettle || std::chrono::steady_clock::now() - myLastDone < PLAYER_PACE)
            return;
        if (!action.myShot.empty())
            shoot(action.myShot);
        action.myDo();
        ++myNext;
        myHeld = 0;
        myLastDone = std::chrono::steady_clock::now();
    }
    size_t Done() const { return myNext; }
    size_t Count() const { return myActions.size(); }

private:
    std::vector<Action> myActions;
    int mySettle;
    size_t myNext = 0;
    int myHeld = 0;
    std::chrono::steady_clock::time_point myLastDone;
};

} // namespace ProgramRun
