// Paragraph editing and the word wrap shared by the text visual's layout, line count and locator.
#include "Technology/Code/Vandrel/TextLayout.h"

namespace Vandrel {

void Paragraph::Append(const std::string& text, const int32_t attribute)
{
    Insert(myPairs.size(), text, attribute);
}

// The pairs are built in a separate vector first, so the paragraph itself grows by a single range
// insert. A position past the end is pulled back to the end instead of being refused.
void Paragraph::Insert(const size_t position, const std::string& text, const int32_t attribute)
{
    TextPairs inserted;
    inserted.reserve(text.size());
    // Going through unsigned char keeps codes in 0 to 255 where char is signed: byte 0xE9 becomes
    // 233, not a huge sign-extended value.
    for (const char c : text)
        inserted.push_back(TextPair { static_cast<unsigned char>(c), attribute });
    const size_t at = position < myPairs.size() ? position : myPairs.size();
    myPairs.insert(myPairs.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
}

void Paragraph::Erase(const size_t first, const size_t last)
{
    const size_t count = myPairs.size();
    // With five pairs, Erase(1, 3) removes pairs 1 and 2, Erase(4, 4) removes the last one, and
    // Erase(2, 5) does nothing because last must also be an existing index.
    if (first >= count || last >= count || last < first)
        return;
    const size_t end = first == last ? first + 1 : last;
    myPairs.erase(myPairs.begin() + static_cast<std::ptrdiff_t>(first), myPairs.begin() + static_cast<std::ptrdiff_t>(end));
}

void Paragraph::AppendParagraph(const Paragraph& other)
{
    myPairs.insert(myPairs.end(), other.myPairs.begin(), other.myPairs.end());
}

std::string& Paragraph::GetText(std::string& out) const
{
    out.clear();
    out.reserve(myPairs.size());
    for (const TextPair& pair : myPairs)
        out.push_back(static_cast<char>(pair.myCharacter));
    return out;
}

namespace {

float Advance(const AdvanceTable& advances, const TextPair& pair)
{
    return advances[pair.myCharacter & 0xFF];
}

bool IsSpace(const TextPair& pair)
{
    return pair.myCharacter == SPACE_CHARACTER;
}

int32_t CountBrokenRange(const TextPair* const first, const TextPair* const last, const AdvanceTable& advances,
    const float width)
{
    int32_t lines = 1;
    float sum = 0.0f;
    for (const TextPair* pair = first; pair != last; ++pair) {
        const float advance = Advance(advances, *pair);
        // The first test lets a pair wider than the line stand alone without an empty line before
        // it. At width 10, three advances of 4 give two lines, as 8 + 4 overflows.
        if (sum > 0.0f && sum + advance > width) {
            ++lines;
            sum = 0.0f;
        }
        sum += advance;
    }
    return lines;
}

// The walk's state: the width of the current line, the spaces waiting to go before the next word
// (by paragraph index) and the lines started.
class WrapWalk {
public:
    WrapWalk(const TextPairs& pairs, const AdvanceTable& advances, const float width, IWrapSink& sink)
        : myPairs(pairs)
        , myAdvances(advances)
        , myWidth(width)
        , mySpaceAdvance(advances[SPACE_CHARACTER])
        , mySink(sink)
    {
        mySink.StartLine();
    }

    // Each pass places the word gathered by the pass before, then collects the spaces after it and
    // measures the next word. For "ab cd" the first pass places an empty word, the second "ab",
    // the third "cd". The loop therefore runs on after the input is used up, while a word or kept
    // trailing spaces are still pending.
    int32_t Run(const bool keepTrailingSpaces)
    {
        size_t next = 0;
        size_t wordStart = 0;
        size_t wordEnd = 0;
        float wordWidth = 0.0f;
        const size_t count = myPairs.size();
        while (next < count || wordWidth > 0.0f || (keepTrailingSpaces && !mySpaces.empty())) {
            PlaceWord(wordStart, wordEnd, wordWidth);
            mySpaces.clear();
            for (; next < count && IsSpace(myPairs[next]); ++next) {
                // Tests one space against the width already placed, not counting spaces that wait;
                // PlaceWord tests their total. The space that overflows starts a line and is
                // itself dropped.
                if (myX + mySpaceAdvance > myWidth)
                    NewLine();
                else
                    mySpaces.push_back(next);
            }
            wordStart = next;
            wordWidth = 0.0f;
            for (; next < count && !IsSpace(myPairs[next]); ++next)
                wordWidth += Advance(myAdvances, myPairs[next]);
            wordEnd = next;
        }
        return myLines;
    }

private:
    void NewLine()
    {
        mySink.StartLine();
        ++myLines;
        myX = 0.0f;
        // Spaces before a break must go, or the next word would start its line with a gap.
        mySpaces.clear();
    }

    void PlaceWord(const size_t start, const size_t end, const float wordWidth)
    {
        // An empty word counts as one line too, which is how trailing spaces get placed.
        if (CountBrokenRange(myPairs.data() + start, myPairs.data() + end, myAdvances, myWidth) == 1) {
            // A word that fits a line (or a lone character wider than one) is kept whole; placed
            // again on a fresh line it always goes, without its spaces.
            const float spacesWidth = static_cast<float>(mySpaces.size()) * mySpaceAdvance;
            if (myX + spacesWidth + wordWidth > myWidth)
                NewLine();
            for (const size_t space : mySpaces)
                mySink.Place(TextPair { SPACE_CHARACTER, 0 }, space);
            for (size_t i = start; i < end; ++i)
                mySink.Place(myPairs[i], i);
            // The spaces are counted again because NewLine may have cleared them since spacesWidth
            // was computed.
            myX += static_cast<float>(mySpaces.size()) * mySpaceAdvance + wordWidth;
            return;
        }
        // Longer than a line: from a fresh line, broken before any character that would overflow,
        // but never before the first character of a line.
        if (myX != 0.0f)
            NewLine();
        for (size_t i = start; i < end; ++i) {
            const float advance = Advance(myAdvances, myPairs[i]);
            if (myX > 0.0f && myX + advance > myWidth)
                NewLine();
            mySink.Place(myPairs[i], i);
            myX += advance;
        }
    }

    const TextPairs& myPairs;
    const AdvanceTable& myAdvances;
    const float myWidth;
    const float mySpaceAdvance;
    IWrapSink& mySink;
    float myX = 0.0f;
    std::vector<size_t> mySpaces;
    int32_t myLines = 1;
};

} // namespace

int32_t CountBrokenLines(const TextPairs& pairs, const AdvanceTable& advances, const float width)
{
    return CountBrokenRange(pairs.data(), pairs.data() + pairs.size(), advances, width);
}

int32_t WrapPairs(const TextPairs& pairs, const AdvanceTable& advances, const float width,
    const bool keepTrailingSpaces, IWrapSink& sink)
{
    WrapWalk walk(pairs, advances, width, sink);
    return walk.Run(keepTrailingSpaces);
}

} // namespace Vandrel
