// Run-time pictures: made as dynamic text widgets of a picture's style, ordered by depth.
#include "Code/FrontEnd/ScreenPictures.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Style.h"
#include "Common/UI/PC/StyleKinds.h"
#include "Common/UI/PC/Widgets/Static.h"

namespace Screens {

// Builds pictures at run time and chooses which one of a set is seen. AddPicture does not look for
// an existing picture of the same name, so each call adds another child to the top frame, which
// then owns it. ShowPicture later finds the pictures by path and changes nothing but their depth.
void AddPicture(Ui::Manager& manager, const std::string& name, const std::string& styleName, const float side,
    const Vector& at)
{
    auto* const top = dynamic_cast<Ui::Compound*>(manager.FindWidget(ROOT));
    if (top == nullptr)
        return;
    auto* const style = dynamic_cast<Ui::StaticStyle*>(manager.FindStyleOfKind(styleName, Ui::STYLE_STATIC));
    auto picture = std::make_unique<Ui::Static>(&manager);
    picture->Init(name, style, 0, side, side, 1.0f, std::string());
    picture->SetPosition(at, false);
    picture->SetDynamic(1);
    // The top frame owns its children from here on.
    top->AddChild(picture.release());
}

void ShowPicture(Ui::Manager& manager, const std::string& prefix, const std::span<const char* const> names,
    const size_t chosen)
{
    for (size_t i = 0; i < names.size(); ++i) {
        Ui::Widget* const picture = manager.FindWidget(prefix + names[i]);
        if (picture == nullptr)
            continue;
        Vector at = picture->GetPosition();
        // The smaller depth is in front. An index past the end of names matches none, which puts
        // the whole set behind.
        at.z = i == chosen ? FRONT_DEPTH : BEHIND_DEPTH;
        picture->SetPosition(at, false);
    }
}

} // namespace Screens
