// The screens' widget look-ups.
#include "Code/FrontEnd/ScreenWidgets.h"

#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Widgets/Static.h"

namespace Screens {

void SetText(Ui::Manager& manager, const std::string& path, const std::string& text)
{
    auto* const widget = dynamic_cast<Ui::Static*>(manager.FindWidget(path));
    if (widget == nullptr)
        return;
    widget->ClearText();
    widget->AppendText(text, 0);
}

void Focus(Ui::Manager& manager, const std::string& path)
{
    if (Ui::Widget* const widget = manager.FindWidget(path))
        manager.SetFocus(widget);
}

} // namespace Screens
