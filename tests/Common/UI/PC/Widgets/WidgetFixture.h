// What the Static and button tests share: styles over a font whose 8 x 10 glyphs fill their
// cells, with and without margins, pictures and sounds, and Statics made from them.
#pragma once
#include "Common/UI/PC/StyleKinds.h"
#include "Common/UI/PC/Widgets/Static.h"
#include "tests/Common/UI/PC/UiFixture.h"
#include "tests/Support/PngFiles.h"

#include <string>

namespace UiTest {

// Styles: t (the font), m (the font, margins 4 and 6), none (nothing), img (the font and three
// pictures), snd (one sound), three (the font and the press, release and enter sounds).
// Characters advance 8, lines are 10 high and 3 apart.
class WidgetFixture : public UiFixture {
protected:
    WidgetFixture()
    {
        Support::WriteSolidPng(myFolder / "font.png", 128, 128, 0xFFFFFFFF);
        for (const char* name : { "r", "p", "c" })
            Support::WriteSolidPng(myFolder / (std::string(name) + ".png"), 16, 16, 0xFF808080);
        for (const char* name : { "font.material", "b.material" })
            myFolder.Write(name, "material { emissive 1 1 1 1 pass { texture 0 } }");
        const std::string font = "Font \"font.material\" \"font.png\" 8 10";
        myManager->LoadStyles(myFolder.Write("styles.ui",
            "StaticStyle t { " + font + " }\n"
            "StaticStyle m { " + font + " LMargin 4 RMargin 6 }\n"
            "StaticStyle none { }\n"
            "StaticStyle img { Material \"b.material\" Textures \"r.png\" \"p.png\" \"c.png\" " + font + " }\n"
            "StaticStyle snd { Sounds \"s.wav\" }\n"
            "StaticStyle three { " + font + " Sounds \"press.wav\" \"release.wav\" \"enter.wav\" }\n"));
    }
    Ui::StaticStyle* StyleOf(const std::string& name)
    {
        return static_cast<Ui::StaticStyle*>(myManager->FindStyleOfKind(name, Ui::STYLE_STATIC));
    }
    // An initialised T under parent (the root by default).
    template <class T = Ui::Static>
    T* Make(const std::string& name, const std::string& style, float w, float h, const std::string& text,
        Ui::Compound* parent = nullptr, uint32_t flags = 0)
    {
        auto* const widget = new T(myManager.get());
        widget->Init(name, StyleOf(style), flags, w, h, 1.0f, text);
        widget->SetPosition(Vector::ZERO, true);
        (parent ? parent : myManager->GetRoot())->AddChild(widget);
        return widget;
    }

    Support::TempDir myFolder;
};

} // namespace UiTest
