// Jingles as sounds of the music's kind.
#include "Code/Game/RoundJingles.h"

#include "Code/Sound/SoundManager.h"

#include <utility>

namespace {

constexpr int JINGLE_KIND = 2;
constexpr float JINGLE_PRIORITY = 0.5f;

} // namespace

RoundJingles::RoundJingles(SoundManager* const manager, std::function<float()> musicVolume)
    : myManager(manager), myMusicVolume(std::move(musicVolume))
{
}

void RoundJingles::StopMusic()
{
    if (myManager != nullptr)
        myManager->StopMusic();
}

void RoundJingles::PlayJingle(const std::string& tag)
{
    // Testing the manager first also leaves myMusicVolume uncalled when nothing can sound; with a
    // manager present it must hold a callable, since an empty std::function throws
    // std::bad_function_call here.
    if (myManager != nullptr)
        myManager->PlaySfx(JINGLE_KIND, tag, myMusicVolume(), true, 1, 0.0f, JINGLE_PRIORITY);
}
