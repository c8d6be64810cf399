// The text style's block.
#include "Common/UI/PC/TextStyle.h"

namespace Ui {

namespace {

using Token = Os::Parser::Token;

// Four numbers in the order red, green, blue, alpha, all required: Top 1 0.5 0 1 gives r = 1, g =
// 0.5, b = 0 and a = 1.
void ReadColour(Os::Parser& parser, Vandrel::Colour& out)
{
    parser.GetFloat(out.r, true);
    parser.GetFloat(out.g, true);
    parser.GetFloat(out.b, true);
    parser.GetFloat(out.a, true);
}

} // namespace

TextStyle::TextStyle(const std::string& name)
    : IBlock(name)
{
}

TextStyle::TextStyle(const Vandrel::Colour& top, const Vandrel::Colour& bottom, const int32_t italic)
    : IBlock("")
    , myTop(top)
    , myBottom(bottom)
    , myItalic(italic)
{
}

TextStyle::~TextStyle() = default;

// An item the block leaves out keeps the value set at construction. Italic takes no argument: its
// presence sets the flag, and no item clears it again.
bool TextStyle::ParseItem(Os::Parser& parser, const Token& token)
{
    static const Token top = Token::MakeKeyword("Top");
    static const Token bottom = Token::MakeKeyword("Bottom");
    static const Token italic = Token::MakeKeyword("Italic");
    if (token == top)
        ReadColour(parser, myTop);
    else if (token == bottom)
        ReadColour(parser, myBottom);
    else if (token == italic)
        myItalic = 1;
    else
        parser.Error("Unrecognised token in TextStyle block");
    return true;
}

void TextStyle::Write(Os::Parser&) { }

} // namespace Ui
