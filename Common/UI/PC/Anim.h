// A style's material animation: frame i is the style's material with its i-th texture.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/Material.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Utility {
class Factory;
}

namespace Ui {

class Manager;

// Owned by its style. Textures named as packed images are not loaded: the packed frames show.
class Anim {
public:
    using MaterialRef = Vandrel::RefPtr<Vandrel::Material>;

    // Frame 0: the material with texture (none when empty); the factory's exception when it
    // cannot be made.
    Anim(Manager* manager, Utility::Factory& factory, const std::string& material, const std::string& texture);
    virtual ~Anim();

    // A copy of frame 0 with texture on its first pass; answers the last frame's index, -1 without
    // frames. Nothing is added while frame 0 has no pass.
    int32_t AddFrame(Utility::Factory& factory, const std::string& texture);
    // Frame i, the last one past the end; null without frames.
    MaterialRef GetFrame(int32_t i) const;
    int32_t GetFrameCount() const { return int32_t(myFrames.size()); }

private:
    Manager* const myManager;
    std::vector<MaterialRef> myFrames;
};

} // namespace Ui
