// What the slider, scroll bar and progress tests share: a bar style with a pictured thumb, a plain
// style, and a way to read pages.
#pragma once
#include "Common/UI/PC/StyleKinds.h"
#include "tests/Common/UI/PC/Widgets/WidgetFixture.h"

#include <string>

namespace UiTest {

class BarFixture : public WidgetFixture {
protected:
    BarFixture()
    {
        myManager->LoadStyles(myFolder.Write("bars.ui",
            "BarStyle bar { Material \"b.material\" Textures \"r.png\" StaticStyle { Material \"b.material\" "
            "Textures \"r.png\" \"p.png\" \"c.png\" } }\n"
            "FrameStyle fs { }\n"
            "Style plain { Material \"b.material\" Textures \"r.png\" }\n"));
    }
    Ui::BarStyle* Bar() { return static_cast<Ui::BarStyle*>(myManager->FindStyleOfKind("bar", Ui::STYLE_BAR)); }
    Ui::Style* Plain() { return myManager->FindStyleOfKind("plain", Ui::STYLE_PLAIN); }
    // Loads text as a page into the root; the exception's message, or "" when none.
    std::string LoadPage(const std::string& text)
    {
        try {
            myManager->LoadUi(myFolder.Write("page.ui", text), nullptr);
        } catch (const Exception& e) {
            return e.GetMessage();
        }
        return "";
    }
};

} // namespace UiTest
