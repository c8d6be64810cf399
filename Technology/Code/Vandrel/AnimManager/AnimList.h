// An animation list: a model's animations by id and name, the .x files of each, whether they
// repeat, and their notification marks, read and checked from the model's list file.
#pragma once
#include "Technology/Code/Vandrel/AnimManager/Notification.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Os {
class IFile;
}

namespace AnimSystem {

class AnimList {
public:
    // List files come from the installation: these bound what one may ask for.
    static constexpr int32_t MAX_ID = 65535;
    static constexpr size_t MAX_ANIMS = 1024;
    static constexpr size_t MAX_SOURCES = 64;
    static constexpr size_t MAX_NTAGS = 1024;

    using Ntag = AnimSystem::Ntag;

    struct Source {
        // An .x file relative to the model's folder.
        std::string myFilename;
        // 1 for "loop", 0 for "none".
        int32_t myRepeat = 0;
        // A list: controllers keep pointers to the marks of their list controller's copy.
        std::list<Ntag> myNtags;
    };

    struct Anim {
        int32_t myId = -1;
        std::string myName;
        std::vector<Source> mySources;
    };

    // Appends the anims of the file; the first fault throws, and anims added before it stay.
    void Load(const std::string& path);
    // Load over a stream already open; path names the file in messages.
    void Read(Os::IFile& stream, const std::string& path);
    // Refuses a used id, then a used name.
    void Add(const Anim& anim);
    const Anim* FindById(int32_t id) const;
    const Anim* FindByName(const std::string& name) const;

    const std::vector<Anim>& GetAnims() const { return myAnims; }

private:
    std::vector<Anim> myAnims;
    std::map<int32_t, size_t> myById;
    std::map<std::string, size_t> myByName;
};

} // namespace AnimSystem
