// The game's sound manager.
#include "Code/Sound/SoundManager.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Sound/SoundSystem.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Base/Os/Path.h"
#include "Technology/Code/Base/Os/ShowError.h"

namespace {

// Registers the sound, name and music options during static initialisation, then plays effects and
// music from them. Construction starts the audio and turns each tag into a list of files; PlaySfx
// picks one of these and plays it on a pooled Sound, whose handle StopSfx takes. Music is a single
// stream, and UpdateMusic has to be called repeatedly, because it updates the system and restarts
// a looped track that has ended.
const int theSoundBlock = GetPreferences().RegisterBlock(__FILE__, "Sound");
// Initialisers run in the order written and RegisterBool names no block, so the options must stay
// below their RegisterBlock.
bool* const theSoundEnabled = RegisterBool(false);
float* const theKindFactors[] = { RegisterFloat(0.0f), RegisterFloat(0.0f), RegisterFloat(0.0f) };

const int theNamesBlock = GetPreferences().RegisterBlock(__FILE__, "SoundNames");
const bool theNamesRegistered = [] {
    for (int i = 0; i < SoundManager::SOUND_NAME_OPTIONS; ++i)
        RegisterString("");
    return true;
}();

const int theMusicBlock = GetPreferences().RegisterBlock(__FILE__, "Music");
std::string* const theFrontEndMusic = RegisterString("");
std::string* const theWorldMusic[SoundManager::WORLD_COUNT] = { RegisterString(""), RegisterString(""), RegisterString(""),
    RegisterString(""), RegisterString(""), RegisterString("") };

const std::string NO_FILE_FOR_EFFECT = "No sound file exists for this effect.";
const std::string NO_FILE_FOR_PLAY = "No sound file exists for this name (PlaySfx).";
const std::string NO_FILE_FOR_ID = "No sound file exists for this name (GetIdFromName).";
const char* const REDIST_FOLDER = "System\\Miles";

} // namespace

SoundManager::SoundManager() : SoundManager(PreferenceLoader::Instance(), SoundSystem::Instance()) {}

SoundManager::SoundManager(const PreferenceLoader& loader, SoundSystem& system) : mySystem(system)
{
    if (!*theSoundEnabled)
        return;
    myAudioStarted = StartAudio();
    // The tags are read even when the audio failed to start, so GetIdFromName still works.
    ReadTags(loader);
}

SoundManager::~SoundManager()
{
    if (!*theSoundEnabled || !myAudioStarted)
        return;
    // StopSfx erases only while sound is enabled; without the check above, this loop would not
    // end.
    while (!myPool.empty())
        StopSfx(myPool.begin()->first);
    // The sounds go first because Purge skips samples in use, and the current system is cleared
    // last because stopping a sound needs it.
    mySystem.GetSampleCache().Purge();
    mySystem.Shutdown();
    SetCurrentSoundSystem(nullptr);
    myAudioStarted = false;
}

bool SoundManager::StartAudio()
{
    SetCurrentSoundSystem(&mySystem);
    // Only missing 2D drivers count as failure; without a 3D provider the audio still counts as
    // started.
    return mySystem.Startup(REDIST_FOLDER, AudioProviders::ANY_KIND, AudioProviders::ANY_KIND, true) != AUDIO_ERROR_NO_2D_DRIVERS;
}

void SoundManager::ReadTags(const PreferenceLoader& loader)
{
    // The list ends at its terminator or, without one, after the block's last option.
    for (int k = 0;; ++k) {
        const Option* const option = loader.FindInBlock("SoundNames", k);
        if (option == nullptr || option->GetRawName() == END_OF_TAGS)
            return;
        const std::string& tag = option->GetRawName();
        // A tag's position is its id. A repeated tag takes a further id, but GetIdFromName finds
        // the first.
        myTags.push_back(tag);
        FindFiles(tag, option->GetString());
    }
}

void SoundManager::FindFiles(const std::string& tag, const std::string& fileNames)
{
    // The entry is made even for an ignored tag, so PlaySfx later finds an empty list and stays
    // silent instead of showing an error.
    std::vector<std::string>& files = myFiles[tag];
    if (fileNames == IGNORE)
        return;
    std::string folder;
    std::string pattern;
    std::string extension;
    Os::SplitPath(fileNames, folder, pattern, extension);
    try {
        // The extension split off is not used: whatever the option says, the search is for .wav.
        FileServices::Directory directory(SFX_FOLDER + folder, pattern + ".wav");
        std::string name;
        while (directory.Next(name)) {
            // The table gets the name with SFX_FOLDER, the list without it. PlaySfx must add it
            // back in the same form, as the table compares names byte for byte.
            mySystem.GetSampleTable().Register(SFX_FOLDER + folder + "/" + name);
            files.push_back(folder + "/" + name);
        }
    } catch (const Exception&) {
        // A missing folder, or no file that matches: reported below.
    }
    if (files.empty())
        ShowError(tag, NO_FILE_FOR_EFFECT);
}

SoundManager::Handle SoundManager::PlaySfx(int kind, const std::string& tag, float volume, bool restart, int32_t loopCount, float pan,
    float priority)
{
    if (!*theSoundEnabled || !myAudioStarted)
        return 0;
    // Kinds 0 to 2 scale the volume: 0.8 with a factor of 0.5 gives 0.4. Another kind leaves 0.8.
    if (kind >= 0 && kind < static_cast<int>(std::size(theKindFactors)))
        volume *= *theKindFactors[kind];
    const auto found = myFiles.find(tag);
    if (found == myFiles.end()) {
        ShowError(tag, NO_FILE_FOR_PLAY);
        // Leaves an empty list under the tag, so the error shows only once.
        myFiles[tag];
        return 0;
    }
    const std::vector<std::string>& files = found->second;
    if (files.empty())
        return 0;
    const std::string path = SFX_FOLDER + files[static_cast<size_t>(RandomBelow(static_cast<int>(files.size())))];
    for (const auto& [handle, sound] : myPool) {
        // A restart takes over a sound of the same file, playing or not; otherwise any idle sound
        // will do, whatever its file.
        const bool reusable = restart ? sound->GetFileName() == path : !sound->IsActive();
        if (!reusable)
            continue;
        // Reset rewrites the record the old voice plays through, so that voice must be gone first.
        if (restart && sound->IsActive())
            sound->Stop();
        sound->Reset(path, volume, pan, loopCount, priority, 0);
        sound->Start();
        // The reused sound keeps its handle, so an older holder of it now controls this play.
        return handle;
    }
    auto sound = std::make_unique<Sound>(path, volume, pan, loopCount, priority, 0);
    // Starting comes before pooling: if it throws, the sound is destroyed and no handle is used
    // up.
    sound->Start();
    const Handle handle = myNextHandle++;
    myPool.emplace(handle, std::move(sound));
    return handle;
}

SoundManager::Handle SoundManager::PlaySfxById(int kind, int id, float volume, bool restart, int32_t loopCount, float pan, float priority)
{
    // The -1 of GetIdFromName ends here as handle 0.
    if (id < 0 || id >= static_cast<int>(myTags.size()))
        return 0;
    return PlaySfx(kind, myTags[static_cast<size_t>(id)], volume, restart, loopCount, pan, priority);
}

int SoundManager::GetIdFromName(const std::string& tag) const
{
    for (size_t i = 0; i < myTags.size(); ++i) {
        if (myTags[i] == tag)
            return static_cast<int>(i);
    }
    // With sound disabled no tags were read and every name would miss, so nothing is shown.
    if (*theSoundEnabled)
        ShowError(tag, NO_FILE_FOR_ID);
    return -1;
}

void SoundManager::StopSfx(Handle handle)
{
    // Erasing destroys the sound, and its destructor stops it; an unknown handle changes nothing.
    if (*theSoundEnabled)
        myPool.erase(handle);
}

bool SoundManager::PlayMusic(const std::string& name, float volume, bool loop)
{
    if (myMusicFolder.empty() || !myAudioStarted)
        return false;
    myMusicName = name;
    myMusicLoop = loop;
    myMusicVolume = volume;
    if (OpenMusic(name, volume))
        return true;
    // A track that does not open is not tried again at every frame, only at the next play.
    myMusicLoop = false;
    return false;
}

bool SoundManager::OpenMusic(const std::string& name, const float volume)
{
    try {
        // Nothing is put between folder and name, so the folder must bring its own separator.
        const std::string path = myMusicFolder + name + ".wav";
        if (!FileServices::Instance().Exists(path) || mySystem.OpenStream(path) != AUDIO_OK)
            return false;
        mySystem.SetStreamVolume(volume);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void SoundManager::StopMusic()
{
    if (!myAudioStarted)
        return;
    mySystem.CloseStream();
    // Without this, UpdateMusic would start the track again.
    myMusicLoop = false;
}

void SoundManager::UpdateMusic()
{
    if (*theSoundEnabled && myAudioStarted)
        mySystem.Update();
    // Looping means reopening the track once the stream has ended.
    if (myMusicLoop && !IsMusicPlaying())
        PlayMusic(myMusicName, myMusicVolume, true);
}

bool SoundManager::IsMusicPlaying() const
{
    return myAudioStarted && mySystem.IsStreamPlaying();
}

std::string SoundManager::SetMusicFolder(const std::string& folder)
{
    std::string previous = myMusicFolder;
    myMusicFolder = folder;
    return previous;
}

void SoundManager::SetMusicVolume(float volume)
{
    if (myAudioStarted)
        mySystem.SetStreamVolume(volume);
    // Kept even without audio, and used when a looped track restarts.
    myMusicVolume = volume;
}

const std::vector<std::string>* SoundManager::GetFiles(const std::string& tag) const
{
    const auto found = myFiles.find(tag);
    // Null means an unknown tag; a known tag without files gives an empty list.
    return found == myFiles.end() ? nullptr : &found->second;
}

const Sound* SoundManager::FindSound(Handle handle) const
{
    const auto found = myPool.find(handle);
    return found == myPool.end() ? nullptr : found->second.get();
}

const std::string& SoundManager::GetFrontEndMusicName()
{
    return *theFrontEndMusic;
}

const std::string& SoundManager::GetWorldMusicName(int world)
{
    // Static, so the returned reference stays valid for a world out of range.
    static const std::string none;
    return world >= 0 && world < WORLD_COUNT ? *theWorldMusic[world] : none;
}
