// The round's music stop and jingles on the sound manager.
#pragma once
#include "Code/Game/InGameDisplay.h"

#include <functional>

class SoundManager;

class RoundJingles : public IRoundSounds {
public:
    // The manager outlives the jingles (null: nothing sounds); musicVolume is read at each jingle.
    RoundJingles(SoundManager* manager, std::function<float()> musicVolume);

    void StopMusic() override;
    // The tag's pooled sound started again, once, in the middle, at priority 0.5.
    void PlayJingle(const std::string& tag) override;

private:
    SoundManager* myManager;
    std::function<float()> myMusicVolume;
};
