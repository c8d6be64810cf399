// Fuzz target: an animation list file read and checked; a list that reads keeps its ids and names
// unique, its counts within bounds and every mark placed and typed.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/AnimManager/AnimList.h"
#include "tests/Support/MemoryFile.h"

#include <cstdint>
#include <string>

namespace {

using AnimSystem::AnimList;

void Check(const AnimList& list)
{
    if (list.GetAnims().size() > AnimList::MAX_ANIMS)
        __builtin_trap();
    for (const AnimList::Anim& anim : list.GetAnims()) {
        if (list.FindById(anim.myId) != &anim || list.FindByName(anim.myName) != &anim)
            __builtin_trap();
        if (anim.myId < 0 || anim.myId > AnimList::MAX_ID || anim.mySources.empty() ||
            anim.mySources.size() > AnimList::MAX_SOURCES)
            __builtin_trap();
        for (const AnimList::Source& source : anim.mySources) {
            if (source.myFilename.empty() || source.myNtags.size() > AnimList::MAX_NTAGS)
                __builtin_trap();
            for (const AnimList::Ntag& ntag : source.myNtags)
                if (ntag.myType < 0 || (ntag.myFrame < 0 && !(ntag.myTime >= 0.0f)))
                    __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
    AnimList list;
    try {
        Support::MemoryFile file(input);
        list.Read(file, "fuzz/animlist.animlist");
    } catch (const Exception&) {
        // What was added before the fault stays, and must hold together as well.
    }
    Check(list);
    return 0;
}
