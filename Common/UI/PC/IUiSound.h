// The UI's way to make a sound: the program that owns the sound system installs one on the
// manager, and a UI without one is silent.
#pragma once
#include <string>

namespace Ui {

class IUiSound {
public:
    virtual ~IUiSound() = default;
    // A style's sound file, played once without position: volume 0..1, pan -1 (left) to 1 (right).
    virtual void Play(const std::string& file, float volume, float pan) = 0;
};

} // namespace Ui
