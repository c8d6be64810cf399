// The styles beyond the plain one: frames with their focus and selection looks, static texts
// with their font and text colours, and bars with a static style for their text.
#pragma once
#include "Common/UI/PC/Style.h"
#include "Common/UI/PC/TextStyle.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/Font.h"
#include "Technology/Code/Vandrel/Material.h"

namespace Ui {

// Built materials are made on first request and dropped by a refresh while nobody uses the style.
class FrameStyle : public Style {
public:
    FrameStyle(Manager* manager, Utility::Factory* factory, const std::string& name, const std::string& directory);

    // Focus and Selection, each with a material and a texture; otherwise the plain items.
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    bool Refresh() override;
    int32_t GetKind() const override { return STYLE_FRAME; }
    // Null when the style names no such material. The focus texture is not loaded when it is a
    // packed image; the selection texture always is.
    virtual void GetFocusMaterial(Vandrel::RefPtr<Vandrel::Material>& out);
    virtual void GetSelectionMaterial(Vandrel::RefPtr<Vandrel::Material>& out);

private:
    std::string myFocusMaterial;
    std::string myFocusTexture;
    std::string mySelectionMaterial;
    std::string mySelectionTexture;
    Vandrel::RefPtr<Vandrel::Material> myBuiltFocus;
    Vandrel::RefPtr<Vandrel::Material> myBuiltSelection;
};

class StaticStyle : public Style {
public:
    static constexpr int32_t JUSTIFY_LEFT = 0;
    static constexpr int32_t JUSTIFY_CENTRE = 1;
    static constexpr int32_t JUSTIFY_RIGHT = 2;

    StaticStyle(Manager* manager, Utility::Factory* factory, const std::string& name, const std::string& directory);

    // Font, Justify, TextStyle, LMargin, RMargin and DynamicUpdate; otherwise the plain items.
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    bool Refresh() override;
    int32_t GetKind() const override { return STYLE_STATIC; }
    virtual bool HasFont() const { return !myFontMaterial.empty(); }
    // Both null without a font.
    virtual void GetFont(Vandrel::RefPtr<Vandrel::Material>& material, Vandrel::RefPtr<Vandrel::Font>& font);
    virtual TextStyle* GetTextStyle() { return &myTextStyle; }
    virtual float GetFontWidth() const { return myFontWidth; }
    virtual float GetFontHeight() const { return myFontHeight; }
    virtual int32_t GetJustify() const { return myJustify; }
    virtual void GetMargins(float& left, float& right) const;
    virtual bool GetDynamicUpdate() const { return myDynamicUpdate; }

private:
    std::string myFontMaterial;
    std::string myFontImage;
    float myFontWidth = 0.0f;
    float myFontHeight = 0.0f;
    TextStyle myTextStyle { "" };
    int32_t myJustify = JUSTIFY_LEFT;
    float myLeftMargin = 0.0f;
    float myRightMargin = 0.0f;
    bool myDynamicUpdate = false;
    Vandrel::RefPtr<Vandrel::Material> myBuiltFontMaterial;
    Vandrel::RefPtr<Vandrel::Font> myBuiltFont;
};

// Counting and refreshing act on the bar and then on its static style.
class BarStyle : public Style {
public:
    BarStyle(Manager* manager, Utility::Factory* factory, const std::string& name, const std::string& directory);

    // StaticStyle with a block of static-style items; otherwise the plain items.
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    bool Refresh() override;
    int32_t GetKind() const override { return STYLE_BAR; }
    void AddRef() override;
    // Answers the bar's own count.
    int32_t Release() override;
    virtual StaticStyle* GetStaticStyle() { return &myStaticStyle; }

private:
    StaticStyle myStaticStyle;
};

} // namespace Ui
