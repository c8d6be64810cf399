// The texts queued during a frame.
#include "Technology/Code/DisplayDevices/Common/QueuedText.h"

namespace Vandrel {

void QueuedText::Flush(const std::function<void(float, float, uint32_t, const std::string&)>& draw)
{
    for (auto entry = myEntries.rbegin(); entry != myEntries.rend(); ++entry)
        draw(entry->myX, entry->myY, COLOUR, entry->myText);
    myEntries.clear();
}

} // namespace Vandrel
