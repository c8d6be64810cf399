// The texts queued during a frame, drawn on top of it just before it is presented, the latest
// first.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vandrel {

class QueuedText {
public:
    static constexpr uint32_t COLOUR = 0xFFFF9966;

    // A text at pixel (x, y).
    void Queue(float x, float y, const std::string& text) { myEntries.push_back(Entry{x, y, text}); }
    // Hands every text to draw (x, y, COLOUR, text), the latest queued first, and forgets them.
    void Flush(const std::function<void(float, float, uint32_t, const std::string&)>& draw);
    // Forgets every text undrawn.
    void Discard() { myEntries.clear(); }
    size_t Size() const { return myEntries.size(); }

private:
    struct Entry {
        float myX;
        float myY;
        std::string myText;
    };
    std::vector<Entry> myEntries; // oldest first
};

} // namespace Vandrel
