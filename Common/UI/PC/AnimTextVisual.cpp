// The UI's text visual: the master table, its alpha-scaled drawn copy and the fade.
#include "Common/UI/PC/AnimTextVisual.h"

#include "Common/UI/PC/TextStyle.h"
#include "Technology/Code/Vandrel/Display.h"

#include <algorithm>

namespace Ui {

namespace {

// Keeps two tables of text attributes under the same indices: an unscaled master here, and a faded
// copy in the base class that is drawn. AddStyle and SetStyle store the given record in the master
// and pass a Scaled copy down, while StepFade advances the fade and rebuilds every drawn record
// from the master. Both tables must grow and clear together, or an index would name different
// styles. An edit through the pointer from GetStyle reaches the drawn table only with the next
// SetStyle or StepFade.
uint32_t Pack(const Vandrel::Colour& c)
{
    // The clamp keeps a channel within its 8 bits, since a value above 1 would spill into the
    // neighbouring one. The cast truncates, so 0.5 gives 127.5 and is stored as 127.
    const auto byte = [](const float value) { return uint32_t(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

Vandrel::Colour Unpack(const uint32_t argb)
{
    const auto channel = [argb](const int shift) { return float((argb >> shift) & 0xFF) / 255.0f; };
    return Vandrel::Colour { channel(16), channel(8), channel(0), channel(24) };
}

} // namespace

AnimTextVisual::AnimTextVisual(Vandrel::Display& display, Vandrel::IElement* const element)
{
    display.AttachComponent(element, this);
}

Vandrel::TextStyle AnimTextVisual::MakeAttribute(const TextStyle& style)
{
    return MakeAttribute({ style.GetTop(), style.GetTop(), style.GetBottom(), style.GetBottom() },
        uint8_t(style.GetItalic() != 0));
}

Vandrel::TextStyle AnimTextVisual::MakeAttribute(const std::array<Vandrel::Colour, 4>& corners, const uint8_t italic)
{
    // The record's own colour and opacity come from the top left corner alone and stay floats;
    // only the carried corners are reduced to 8 bits.
    Vandrel::TextStyle record { corners[0].r, corners[0].g, corners[0].b };
    record.myAlpha = corners[0].a;
    for (size_t corner = 0; corner < corners.size(); ++corner)
        record.myCarried[CORNER_WORD + corner] = Pack(corners[corner]);
    record.myCarried[ITALIC_WORD] = italic;
    return record;
}

std::array<Vandrel::Colour, 4> AnimTextVisual::GetCorners(const Vandrel::TextStyle& record)
{
    std::array<Vandrel::Colour, 4> corners;
    for (size_t corner = 0; corner < corners.size(); ++corner)
        corners[corner] = Unpack(record.myCarried[CORNER_WORD + corner]);
    return corners;
}

// Takes a master record, never a drawn one, so successive fades do not multiply. A corner alpha of
// 255 is drawn as 127 at fade 0.5 and as 63 at 0.25; scaling the drawn 127 again would give 31.
Vandrel::TextStyle AnimTextVisual::Scaled(const Vandrel::TextStyle& record) const
{
    Vandrel::TextStyle drawn = record;
    for (size_t corner = 0; corner < 4; ++corner) {
        Vandrel::Colour colour = Unpack(record.myCarried[CORNER_WORD + corner]);
        colour.a *= myFade.GetAlpha();
        drawn.myCarried[CORNER_WORD + corner] = Pack(colour);
    }
    // The engine draws the record's own colour, so the fade must reach its opacity too.
    drawn.myAlpha = record.myAlpha * myFade.GetAlpha();
    return drawn;
}

void AnimTextVisual::ClearStyles()
{
    TextVisual::ClearStyles();
    myMaster.clear();
}

int32_t AnimTextVisual::AddStyle(const Vandrel::TextStyle& style)
{
    myMaster.push_back(style);
    return TextVisual::AddStyle(Scaled(style));
}

Vandrel::TextStyle* AnimTextVisual::GetStyle(const int32_t index) { return &myMaster.at(size_t(index)); }

void AnimTextVisual::SetStyle(const int32_t index, const Vandrel::TextStyle& style)
{
    // An index out of range, negative ones included, throws here before either table changes.
    myMaster.at(size_t(index)) = style;
    TextVisual::SetStyle(index, Scaled(style));
}

void AnimTextVisual::ClearText()
{
    TextVisual::ClearText();
    myMaster.clear();
}

bool AnimTextVisual::StepFade()
{
    // Stepping comes first so that the last step's alpha is also written to the drawn table, even
    // though the answer is then false.
    const bool more = myFade.Step();
    for (size_t index = 0; index < myMaster.size(); ++index)
        TextVisual::SetStyle(int32_t(index), Scaled(myMaster[index]));
    return more;
}

const Vandrel::TextStyle& AnimTextVisual::GetDrawnStyle(const int32_t index) { return *TextVisual::GetStyle(index); }

} // namespace Ui
