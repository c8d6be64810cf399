// Styled text and its layout: paragraphs of (character, attribute) pairs and the word wrap that
// breaks them into lines of a given width.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vandrel {

// One character of styled text: its byte value 0 to 255 and the style index that colours it.
struct TextPair {
    uint32_t myCharacter = 0;
    int32_t myAttribute = 0;
    friend bool operator==(const TextPair&, const TextPair&) = default;
};

using TextPairs = std::vector<TextPair>;

constexpr uint32_t SPACE_CHARACTER = 32;

// Alignments of a paragraph's lines.
constexpr int32_t ALIGN_LEFT = 0;
constexpr int32_t ALIGN_CENTRE = 1;
constexpr int32_t ALIGN_RIGHT = 2;

// Styled text: pairs and an alignment, which the owner sets directly.
class Paragraph {
public:
    Paragraph() = default;
    virtual ~Paragraph() = default;
    Paragraph(const Paragraph&) = default;
    Paragraph& operator=(const Paragraph&) = default;

    // One pair per byte of text, each with attribute.
    void Append(const std::string& text, int32_t attribute);
    // The bytes go in before the pair at position; at or past the end they are appended.
    void Insert(size_t position, const std::string& text, int32_t attribute);
    // Removes the pair at first when first equals last, else the pairs [first, last); nothing
    // when either is not below the pair count or last is below first.
    void Erase(size_t first, size_t last);
    // Appends the other's pairs; its alignment is not copied.
    void AppendParagraph(const Paragraph& other);
    // The characters alone, one byte each.
    std::string& GetText(std::string& out) const;

    TextPairs myPairs;
    int32_t myAlignment = ALIGN_LEFT;
};

// The advance in pixels of each character code.
using AdvanceTable = std::array<float, 256>;

// What the word wrap reports, in reading order: every line it starts (line 0 first) and every
// pair it places on the current line, with the index of the paragraph pair it stands for.
class IWrapSink {
public:
    virtual void StartLine() = 0;
    virtual void Place(const TextPair& pair, size_t source) = 0;

protected:
    ~IWrapSink() = default;
};

// The number of lines pairs need when broken between characters to fit width (1 for none); a
// pair wider than width takes a line of its own.
int32_t CountBrokenLines(const TextPairs& pairs, const AdvanceTable& advances, float width);

// Breaks pairs into lines of at most width: words (runs of non-space pairs) are kept whole when
// they fit a line, separated by the spaces before them (placed with attribute 0) when those fit
// too, and broken between characters when longer than a line; spaces at a break are dropped.
// With keepTrailingSpaces the spaces after the last word are placed when they fit. Returns the
// number of lines started.
int32_t WrapPairs(const TextPairs& pairs, const AdvanceTable& advances, float width, bool keepTrailingSpaces,
    IWrapSink& sink);

} // namespace Vandrel
