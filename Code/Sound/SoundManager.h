// The game's face of the audio: sound tags mapped to WAV files, effects played from a pool of
// reusable sounds, and one music track with an optional loop. Main thread only.
//
// Its preference blocks: "Sound" (sound enabled, and the volume factors of the kinds 0, 1 and
// 2), "SoundNames" (up to 86 tags, each option's name the tag and its value "Folder/pattern"
// or "ignore", ended by the entry END_OF_SFX_TAG or the block's end) and "Music" (the music
// names of the front end and of the worlds 0 to 5).
#pragma once
#include "Code/Sound/Sound.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PreferenceLoader;
class SoundSystem;

class SoundManager {
public:
    // 0 is no sound.
    using Handle = uint32_t;

    static constexpr int SOUND_NAME_OPTIONS = 87;
    static constexpr int WORLD_COUNT = 6;
    inline static const std::string END_OF_TAGS = "END_OF_SFX_TAG";
    inline static const std::string IGNORE = "ignore";
    inline static const std::string SFX_FOLDER = "assets/sfx/";

    // Over the process's preference loader and sound system.
    SoundManager();
    // Reads its tag list from the loader's "SoundNames" block and plays on system.
    SoundManager(const PreferenceLoader& loader, SoundSystem& system);
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    // Stops every sound and shuts the sound system down.
    ~SoundManager();

    // Plays a random file of the tag at volume times the kind's factor; with restart, the pool's
    // sound of that file starts again. 0 when nothing plays.
    Handle PlaySfx(int kind, const std::string& tag, float volume, bool restart, int32_t loopCount, float pan, float priority);
    // The same for the tag at that index of the list; 0 for an index outside it.
    Handle PlaySfxById(int kind, int id, float volume, bool restart, int32_t loopCount, float pan, float priority);
    // The tag's index in the list, or -1 (with a box when sound is enabled).
    int GetIdFromName(const std::string& tag) const;
    // Stops the sound and drops it from the pool; an unknown handle does nothing.
    void StopSfx(Handle handle);

    // Plays folder + name + ".wav" when the file exists and opens; false otherwise, or before a
    // folder is set. A track that fails is not looped: the frame's update leaves it alone.
    bool PlayMusic(const std::string& name, float volume, bool loop);
    void StopMusic();
    // Once per frame: the sound system's update pass, and a looping track started again when it ended.
    void UpdateMusic();
    // Returns the previous folder.
    std::string SetMusicFolder(const std::string& folder);
    // The playing track's volume, kept for its next loop.
    void SetMusicVolume(float volume);

    bool IsAudioStarted() const { return myAudioStarted; }
    const std::vector<std::string>& GetTags() const { return myTags; }
    // The files of a tag, each as folder/name under SFX_FOLDER; null for a tag not in the list.
    const std::vector<std::string>* GetFiles(const std::string& tag) const;
    size_t GetPoolSize() const { return myPool.size(); }
    // The pool's sound of that handle; null when there is none.
    const Sound* FindSound(Handle handle) const;
    // The music names of the "Music" block; an empty text for a world outside 0 to 5.
    static const std::string& GetFrontEndMusicName();
    static const std::string& GetWorldMusicName(int world);

private:
    // Opens and starts the named track at the volume; false when it is missing or does not open.
    bool OpenMusic(const std::string& name, float volume);
    bool StartAudio();
    bool IsMusicPlaying() const;
    void ReadTags(const PreferenceLoader& loader);
    void FindFiles(const std::string& tag, const std::string& fileNames);

    SoundSystem& mySystem;
    bool myAudioStarted = false;
    bool myMusicLoop = false;
    std::string myMusicFolder;
    std::string myMusicName;
    float myMusicVolume = 0.0f;
    std::vector<std::string> myTags;
    std::map<std::string, std::vector<std::string>> myFiles;
    std::map<Handle, std::unique_ptr<Sound>> myPool;
    Handle myNextHandle = 1;
};
