// Frame, static and bar styles: their block items, built materials and fonts, and refreshing.
#include "Common/UI/PC/StyleKinds.h"

#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/UiMaterial.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"

namespace Ui {

namespace {

using Token = Os::Parser::Token;
using MaterialRef = Vandrel::RefPtr<Vandrel::Material>;

} // namespace

FrameStyle::FrameStyle(Manager* const manager, Utility::Factory* const factory, const std::string& name,
    const std::string& directory)
    : Style(manager, factory, name, directory)
{
}

bool FrameStyle::ParseItem(Os::Parser& parser, const Token& token)
{
    static const Token focus = Token::MakeKeyword("Focus");
    static const Token selection = Token::MakeKeyword("Selection");
    // Both keywords take the same two strings, so they share the code below and differ only in the
    // members filled. Other tokens go to the plain style, which reports the ones it does not know.
    if (!(token == focus) && !(token == selection))
        return Style::ParseItem(parser, token);
    std::string material;
    std::string texture;
    parser.GetString(material, true);
    parser.GetString(texture, true);
    (token == focus ? myFocusMaterial : mySelectionMaterial) = Join(material);
    (token == focus ? myFocusTexture : mySelectionTexture) = Join(texture);
    return true;
}

bool FrameStyle::Refresh()
{
    // The base class decides by the use count. While the style is in use nothing here is dropped;
    // otherwise both materials go and are rebuilt from the stored names on the next request.
    if (!Style::Refresh())
        return false;
    myBuiltFocus.Reset();
    myBuiltSelection.Reset();
    return true;
}

void FrameStyle::GetFocusMaterial(MaterialRef& out)
{
    if (!myBuiltFocus && !myFocusMaterial.empty()) {
        // A packed focus texture turns the last argument of MakeUiMaterial to false. The lookup
        // uses the joined path, the same string that is passed on as the texture.
        const bool packed = GetManager()->HasPackedImage(myFocusTexture);
        myBuiltFocus = MakeUiMaterial(
            *GetFactory(), myFocusMaterial, myFocusTexture, true, SkipsMipMaps(*GetManager()), !packed);
    }
    // Assigned on every path, so a caller's earlier material is replaced by null when the style
    // has none.
    out = myBuiltFocus;
}

void FrameStyle::GetSelectionMaterial(MaterialRef& out)
{
    if (!myBuiltSelection && !mySelectionMaterial.empty())
        myBuiltSelection = MakeUiMaterial(
            *GetFactory(), mySelectionMaterial, mySelectionTexture, true, SkipsMipMaps(*GetManager()), true);
    out = myBuiltSelection;
}

StaticStyle::StaticStyle(Manager* const manager, Utility::Factory* const factory, const std::string& name,
    const std::string& directory)
    : Style(manager, factory, name, directory)
{
}

bool StaticStyle::ParseItem(Os::Parser& parser, const Token& token)
{
    static const Token font = Token::MakeKeyword("Font");
    static const Token justify = Token::MakeKeyword("Justify");
    static const Token textStyle = Token::MakeKeyword("TextStyle");
    static const Token leftMargin = Token::MakeKeyword("LMargin");
    static const Token rightMargin = Token::MakeKeyword("RMargin");
    static const Token dynamicUpdate = Token::MakeKeyword("DynamicUpdate");
    // The position in this list is the stored value, so the order must match JUSTIFY_LEFT,
    // JUSTIFY_CENTRE and JUSTIFY_RIGHT: "Centre" gives 1.
    static const char* const justifications[] = { "Left", "Centre", "Right", "" };
    uint32_t value = 0;
    if (token == font) {
        std::string material;
        std::string image;
        // The size is written as whole numbers and kept as floats: Font "a" "b" 12 16 gives a
        // width of 12.0 and a height of 16.0.
        int32_t width = 0;
        int32_t height = 0;
        parser.GetString(material, true);
        parser.GetString(image, true);
        parser.GetInt(width, true);
        parser.GetInt(height, true);
        myFontMaterial = Join(material);
        myFontImage = Join(image);
        myFontWidth = float(width);
        myFontHeight = float(height);
    } else if (token == justify) {
        parser.GetChoice(myJustify, justifications, true);
    } else if (token == textStyle) {
        // The text style reads its own nested block into the existing member, so a colour the
        // block leaves out keeps its value.
        myTextStyle.Parse(parser);
    } else if (token == leftMargin) {
        parser.GetUInt(value, true);
        myLeftMargin = float(value);
    } else if (token == rightMargin) {
        parser.GetUInt(value, true);
        myRightMargin = float(value);
    } else if (token == dynamicUpdate) {
        parser.GetUInt(value, true);
        // 0 turns it off and any other number turns it on.
        myDynamicUpdate = value != 0;
    } else {
        return Style::ParseItem(parser, token);
    }
    return true;
}

bool StaticStyle::Refresh()
{
    if (!Style::Refresh())
        return false;
    // Material and font are dropped together, because GetFont tests only the material to decide
    // whether to build both.
    myBuiltFontMaterial.Reset();
    myBuiltFont.Reset();
    return true;
}

void StaticStyle::GetFont(MaterialRef& material, Vandrel::RefPtr<Vandrel::Font>& font)
{
    // Building waits for the first request and happens once. The font and its material are made
    // from the same image, and the font's metrics use the width and height of the Font item.
    if (!myBuiltFontMaterial && !myFontMaterial.empty()) {
        myBuiltFont = GetFactory()->CreateFont(myFontImage, Vandrel::FontMetrics { myFontWidth, myFontHeight, 0.5f, 0.3f }, true);
        myBuiltFontMaterial = MakeUiMaterial(*GetFactory(), myFontMaterial, myFontImage, false, false, true);
    }
    material = myBuiltFontMaterial;
    font = myBuiltFont;
}

void StaticStyle::GetMargins(float& left, float& right) const
{
    left = myLeftMargin;
    right = myRightMargin;
}

// The inner style is a plain member with a fixed name, and is not handed to the manager here. It
// gets the bar's folder, so file names in its block are joined in the same way as the bar's own.
BarStyle::BarStyle(Manager* const manager, Utility::Factory* const factory, const std::string& name,
    const std::string& directory)
    : Style(manager, factory, name, directory)
    , myStaticStyle(manager, factory, "unnamed", directory)
{
}

bool BarStyle::ParseItem(Os::Parser& parser, const Token& token)
{
    static const Token staticStyle = Token::MakeKeyword("StaticStyle");
    if (!(token == staticStyle))
        return Style::ParseItem(parser, token);
    // This runs the whole block reading of the inner style, including its own check for textures
    // without a material. Its material and textures are separate from the bar's.
    myStaticStyle.Parse(parser);
    return true;
}

bool BarStyle::Refresh()
{
    // The inner style is refreshed even when the bar is in use, and its own count then decides
    // whether it drops anything. The answer speaks for the bar alone.
    const bool refreshed = Style::Refresh();
    myStaticStyle.Refresh();
    return refreshed;
}

// A user of the bar counts as a user of the inner style too. Without the second call, Refresh
// could drop the inner font while the bar is still in use.
void BarStyle::AddRef()
{
    Style::AddRef();
    myStaticStyle.AddRef();
}

// Must mirror AddRef, or the inner count would never return to 0 and its font would never be
// dropped.
int32_t BarStyle::Release()
{
    const int32_t count = Style::Release();
    myStaticStyle.Release();
    return count;
}

} // namespace Ui
