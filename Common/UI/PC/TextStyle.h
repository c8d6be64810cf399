// The colours and slant of a text: a top and a bottom colour and an italic flag.
#pragma once
#include "Technology/Code/Base/Os/Parser.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"

#include <cstdint>
#include <string>

namespace Ui {

class TextStyle : public Os::Parser::IBlock {
public:
    static constexpr Vandrel::Colour DEFAULT_TOP { 0.25f, 0.25f, 0.25f, 1.0f };
    static constexpr Vandrel::Colour DEFAULT_BOTTOM { 0.75f, 0.75f, 0.75f, 1.0f };

    // The default colours, upright.
    explicit TextStyle(const std::string& name);
    // Unnamed, as the screens make them for highlighted rows.
    TextStyle(const Vandrel::Colour& top, const Vandrel::Colour& bottom, int32_t italic);
    virtual ~TextStyle();

    // Top and Bottom with four floats each, Italic alone; anything else is the parser's error.
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    void Write(Os::Parser& parser) override;

    const Vandrel::Colour& GetTop() const { return myTop; }
    const Vandrel::Colour& GetBottom() const { return myBottom; }
    int32_t GetItalic() const { return myItalic; }

private:
    Vandrel::Colour myTop = DEFAULT_TOP;
    Vandrel::Colour myBottom = DEFAULT_BOTTOM;
    int32_t myItalic = 0;
};

} // namespace Ui
