// What the screens do to the widgets of their pages, found by path from the top frame, and the
// set-up messages a screen posts to itself.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace Ui {
class Manager;
class Obj;
class Widget;
} // namespace Ui

namespace Screens {

// The top frame of every page: the start of every path.
constexpr const char* ROOT = "pf_ROOT";

// One set-up message: its type and the queue passes it waits.
struct SetUpStep {
    int32_t myType;
    int32_t myDelay = 0;
};

// Clears the text widget at path and sets it to text; nothing when no such widget is there.
void SetText(Ui::Manager& manager, const std::string& path, const std::string& text);
// The whole text of the text widget at path; empty when there is none.
std::string GetText(const Ui::Manager& manager, const std::string& path);
// Focuses the widget at path; nothing when no such widget is there.
void Focus(Ui::Manager& manager, const std::string& path);
// The focused widget's name; empty without a focus.
std::string FocusName(const Ui::Manager& manager);
// The widget's name; empty for none.
std::string NameOf(const Ui::Widget* widget);
// Posts each step's message, without sender or arguments, to the screen itself, in order.
void PostSetUp(Ui::Obj& screen, std::initializer_list<SetUpStep> steps);
// When an option row left its top row upwards: the flag cleared and the focus on exitPath.
void TakeLeaveRows(Ui::Manager& manager, const std::string& exitPath);

} // namespace Screens
