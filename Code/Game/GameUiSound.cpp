// The game's UI sounds over the sound system: each file registered once, played as a 2D sound.
#include "Code/Game/GameUiSound.h"

#include "Code/Sound/SoundSystem.h"

namespace {

class GameUiSound : public Ui::IUiSound {
public:
    void Play(const std::string& file, const float volume, const float pan) override
    {
        SoundSystem& sound = SoundSystem::Instance();
        // One loop, group key 1, priority 0.5; a sound that cannot play is simply not heard.
        sound.Play2D(sound.GetSampleTable().Register(file), volume, pan, 1, 1, 0.5f);
    }
};

} // namespace

Ui::IUiSound& GetGameUiSound()
{
    static GameUiSound theSound;
    return theSound;
}
