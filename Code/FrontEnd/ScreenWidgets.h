// What the screens do to the widgets of their pages, found by path from the top frame.
#pragma once
#include <string>

namespace Ui {
class Manager;
}

namespace Screens {

// Clears the text widget at path and sets it to text; nothing when no such widget is there.
void SetText(Ui::Manager& manager, const std::string& path, const std::string& text);
// Focuses the widget at path; nothing when no such widget is there.
void Focus(Ui::Manager& manager, const std::string& path);

} // namespace Screens
