// The screens' widget look-ups and set-up messages.
#include "Code/FrontEnd/ScreenWidgets.h"

#include "Code/Game/Game.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/Widgets/Static.h"

namespace Screens {

// Gives the screens access to their widgets by path, so that they need not keep pointers to them.
// Text access checks the widget's kind as well, and a path that leads nowhere is skipped quietly.
// The leave-rows flag in theGame links an option row, which raises it, to the screen that moves
// the focus.
void SetText(Ui::Manager& manager, const std::string& path, const std::string& text)
{
    auto* const widget = dynamic_cast<Ui::Static*>(manager.FindWidget(path));
    if (widget == nullptr)
        return;
    widget->ClearText();
    widget->AppendText(text, 0);
}

std::string GetText(const Ui::Manager& manager, const std::string& path)
{
    std::string text;
    if (const auto* const widget = dynamic_cast<const Ui::Static*>(manager.FindWidget(path)))
        widget->GetText(text);
    return text;
}

void Focus(Ui::Manager& manager, const std::string& path)
{
    if (Ui::Widget* const widget = manager.FindWidget(path))
        manager.SetFocus(widget);
}

// A manager without a focus hands null to NameOf, which turns it into an empty name.
std::string FocusName(const Ui::Manager& manager) { return NameOf(manager.GetFocus()); }

std::string NameOf(const Ui::Widget* const widget) { return widget != nullptr ? widget->GetName() : std::string(); }

void PostSetUp(Ui::Obj& screen, const std::initializer_list<SetUpStep> steps)
{
    for (const SetUpStep& step : steps)
        screen.PostMsg(Ui::MakeMsg(step.myType), step.myDelay);
}

void TakeLeaveRows(Ui::Manager& manager, const std::string& exitPath)
{
    if (theGame == nullptr || theGame->myLeaveRows == 0)
        return;
    // Lowering the flag first makes one exit from the rows move the focus once, even if exitPath
    // names no widget.
    theGame->myLeaveRows = 0;
    Focus(manager, exitPath);
}

} // namespace Screens
