// The sound tags the game plays, each with the recipe of its generated sound, and the music
// tracks: the installation's "SoundNames" and "Music" lines and its WAV files come from here.
#pragma once
#include <cctype>
#include <string>
#include <vector>

namespace InstallGen {

enum class Wave { SINE, SQUARE, TRIANGLE, SAW, NOISE };

// One generated effect: a sweep from the start to the end frequency (for noise: of its
// filter's cut-off), or, with notes, a run of notes in semitones above the start frequency.
struct SoundRecipe {
    Wave myWave;
    float myStartHz;
    float myEndHz;
    float mySeconds;
    // Frequency wobble per second, 0 for none.
    float myVibratoHz = 0.0f;
    std::vector<int> myNotes = {};
};

struct SoundTag {
    std::string myTag;
    SoundRecipe myRecipe;
    // Files of the tag: the game picks one at random each time.
    int myVariants = 1;
};

// The tags, in the order of the "SoundNames" block (a tag's position is its id).
inline const std::vector<SoundTag>& SoundTags()
{
    static const std::vector<SoundTag> tags = [] {
        std::vector<SoundTag> list = {
            { "SFX_JINGLE_LEVEL_START", { Wave::SQUARE, 523.0f, 523.0f, 1.2f, 0.0f, { 0, 4, 7, 12 } } },
            { "SFX_JINGLE_GHOST_GANG_START", { Wave::SAW, 220.0f, 220.0f, 1.6f, 0.0f, { 0, 3, 6, 3, 0, -6 } } },
            { "SFX_JINGLE_WORLD_COMPLETE", { Wave::SQUARE, 392.0f, 392.0f, 2.4f, 0.0f, { 0, 4, 7, 12, 7, 12, 16, 19 } } },
            { "SFX_JINGLE_MULTIPLAYER_FINISH", { Wave::TRIANGLE, 440.0f, 440.0f, 2.0f, 0.0f, { 0, 7, 5, 4, 2, 0, 7, 12 } } },
            { "SFX_LEVEL_START", { Wave::SINE, 660.0f, 880.0f, 0.4f } },
            { "SFX_LEVEL_WIN", { Wave::SQUARE, 523.0f, 523.0f, 0.8f, 0.0f, { 0, 4, 7, 12 } } },
            { "SFX_LEVEL_LOSE", { Wave::SAW, 392.0f, 392.0f, 1.0f, 0.0f, { 0, -1, -3, -5, -7 } } },
            { "SFX_GUB_CHEER", { Wave::TRIANGLE, 600.0f, 1200.0f, 0.5f, 8.0f } },
            { "SFX_GUB_DISTRESS", { Wave::SQUARE, 700.0f, 400.0f, 0.6f, 12.0f } },
            { "SFX_CHOMP", { Wave::SQUARE, 320.0f, 150.0f, 0.09f }, 2 },
            { "SFX_GUB_MAGNETIC_HIT", { Wave::SINE, 1200.0f, 200.0f, 0.3f, 30.0f } },
            { "SFX_NEW_WAVE", { Wave::TRIANGLE, 330.0f, 330.0f, 0.6f, 0.0f, { 0, 5, 10, 15 } } },
            { "SFX_FAIRY_APPEAR", { Wave::SINE, 1500.0f, 2500.0f, 0.6f, 20.0f } },
            { "SFX_FRUIT_APPEAR", { Wave::TRIANGLE, 800.0f, 800.0f, 0.4f, 0.0f, { 0, 7, 12 } } },
            { "SFX_FRUIT_EATEN", { Wave::SQUARE, 600.0f, 1000.0f, 0.2f } },
            { "SFX_GOT_ZANWICKS_HAT", { Wave::SQUARE, 440.0f, 440.0f, 0.6f, 0.0f, { 0, 12, 0, 12 } } },
            { "SFX_ZANWICK_CASTS_SPELL", { Wave::SAW, 100.0f, 900.0f, 0.7f } },
            { "SFX_ZANWICK_SUMMONS_SPELL", { Wave::SAW, 900.0f, 100.0f, 0.7f } },
            { "SFX_ZANWICK_SHRINKS", { Wave::SINE, 800.0f, 100.0f, 1.0f } },
            { "SFX_ZANWICK_DIES", { Wave::SAW, 300.0f, 40.0f, 1.5f } },
            { "SFX_ZANWICK_WEARS_OFF", { Wave::TRIANGLE, 500.0f, 250.0f, 0.6f, 6.0f } },
            { "SFX_POWER_UP_GET", { Wave::SQUARE, 400.0f, 400.0f, 0.5f, 0.0f, { 0, 4, 7, 12, 16 } } },
            { "SFX_GUB_GOT_POWERUP", { Wave::TRIANGLE, 600.0f, 900.0f, 0.25f } },
            { "SFX_POWER_UP_DROP", { Wave::SQUARE, 800.0f, 300.0f, 0.3f } },
            { "SFX_HEAD_SHAKE", { Wave::TRIANGLE, 300.0f, 300.0f, 0.4f, 15.0f } },
            { "SFX_GUB_SQUASHED", { Wave::NOISE, 400.0f, 150.0f, 0.3f } },
            { "SFX_CAGE_BREAKING", { Wave::NOISE, 3000.0f, 1000.0f, 0.5f } },
            { "SFX_FAIRY_RELEASED", { Wave::SINE, 1000.0f, 1000.0f, 0.8f, 6.0f, { 0, 4, 7, 11, 14 } } },
            { "SFX_QUEEN_FAIRY_WAVES", { Wave::SINE, 1300.0f, 1700.0f, 1.0f, 5.0f } },
            { "SFX_NEW_FLOWER", { Wave::TRIANGLE, 700.0f, 700.0f, 0.4f, 0.0f, { 0, 2, 4 } } },
            { "SFX_FE_WRONG", { Wave::SQUARE, 180.0f, 160.0f, 0.3f } },
            { "SFX_HIT_SPRINGBOARD", { Wave::SINE, 200.0f, 800.0f, 0.4f, 25.0f } },
            { "SFX_HIT_BUMPER", { Wave::SQUARE, 250.0f, 500.0f, 0.15f } },
            { "SFX_WARP", { Wave::SINE, 300.0f, 2000.0f, 0.7f, 40.0f } },
            { "SFX_GUB_HIT_WALL", { Wave::NOISE, 800.0f, 300.0f, 0.12f } },
            { "SFX_GUB_THIEF_HIT", { Wave::SAW, 1000.0f, 600.0f, 0.25f } },
            { "SFX_GUB_STRONG_HIT", { Wave::NOISE, 1500.0f, 200.0f, 0.25f } },
            { "SFX_GUB_LANDING", { Wave::SINE, 150.0f, 80.0f, 0.15f } },
            { "SFX_GUB_LANDING_MUD", { Wave::NOISE, 300.0f, 100.0f, 0.25f } },
            { "SFX_GUB_LANDING_WATER", { Wave::NOISE, 2000.0f, 500.0f, 0.4f } },
            { "SFX_GUB_RISING", { Wave::TRIANGLE, 300.0f, 900.0f, 0.5f } },
            { "SFX_GUB_FALLING", { Wave::TRIANGLE, 900.0f, 300.0f, 0.5f } },
            { "SFX_GHOST_HIT", { Wave::SAW, 500.0f, 250.0f, 0.4f, 10.0f } },
            { "SFX_GUB_EATS_GHOST", { Wave::SQUARE, 200.0f, 200.0f, 0.5f, 0.0f, { 0, 5, 10, 15, 20 } } },
            { "SFX_ZANWICK_LAUGHS", { Wave::SAW, 250.0f, 250.0f, 0.9f, 5.0f, { 0, -2, 0, -2, 0, -2 } } },
            { "SFX_ZANWICK_GETS_GUB", { Wave::SAW, 400.0f, 100.0f, 1.0f, 8.0f } },
        };
        // One spell sound per spell 0 to 8, one got-power-up sound per power-up kind 0 to 6,
        // one ambience per world 0 to 5.
        for (int spell = 0; spell <= 8; ++spell) {
            const float base = 200.0f + 40.0f * spell;
            list.push_back({ "SFX_ZANWICK_SPELL_" + std::to_string(spell), { Wave::SAW, base, base * 1.5f, 0.8f, 4.0f + spell } });
        }
        for (int kind = 0; kind <= 6; ++kind) {
            const Wave wave = kind % 2 == 0 ? Wave::SINE : Wave::TRIANGLE;
            list.push_back({ "SFX_GUB_GOT_POWERUP_" + std::to_string(kind), { wave, 440.0f, 440.0f, 0.45f, 0.0f, { 2 * kind, 2 * kind + 4, 2 * kind + 7 } } });
        }
        for (int world = 0; world <= 5; ++world) {
            const float cutoff = 200.0f + 300.0f * world;
            list.push_back({ "SFX_AMBIENT_WORLD_" + std::to_string(world), { Wave::NOISE, cutoff, cutoff * 0.5f, 2.0f, 0.5f + world } });
        }
        // The level-complete jingle is followed by the winner's character folder name.
        const char* const characters[] = { "Gubbo", "Gubbina", "Gub_Jnr", "ProfessorGub", "BabyGub" };
        const float roots[] = { 392.0f, 440.0f, 494.0f, 523.0f, 587.0f };
        const std::vector<int> melodies[] = { { 0, 4, 7, 12, 7, 12 }, { 0, 7, 4, 12, 16, 12 }, { 0, 2, 4, 7, 9, 12 },
            { 12, 7, 4, 7, 12, 19 }, { 0, 5, 9, 12, 9, 17 } };
        for (int c = 0; c < 5; ++c)
            list.push_back({ std::string("SFX_JINGLE_LEVEL_COMPLETE_") + characters[c], { Wave::SQUARE, roots[c], roots[c], 1.5f, 0.0f, melodies[c] } });
        return list;
    }();
    return tags;
}

// "SFX_GUB_LANDING" lives in the folder "GubLanding" as "gub_landing1.wav", "gub_landing2.wav"...
inline std::string SoundFolder(const std::string& tag)
{
    std::string folder;
    bool upper = true;
    for (size_t i = 4; i < tag.size(); ++i) {
        if (tag[i] == '_') {
            upper = true;
            continue;
        }
        folder += upper ? tag[i] : static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i])));
        upper = false;
    }
    return folder;
}

inline std::string SoundFileStem(const std::string& tag)
{
    std::string stem;
    for (size_t i = 4; i < tag.size(); ++i)
        stem += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i])));
    return stem;
}

struct MusicTrack {
    // The option's name in the "Music" block, and the file's name without ".wav".
    std::string myOption;
    std::string myName;
    // Semitones of the key above A 220 Hz, and beats per minute.
    int myKey;
    float myTempo;
};

inline const std::vector<MusicTrack>& MusicTracks()
{
    static const std::vector<MusicTrack> tracks = {
        { "FRONT_END_MUSIC", "frontend", 3, 112.0f },
        { "WORLD_0_MUSIC", "castle", 0, 100.0f },
        { "WORLD_1_MUSIC", "lab", 5, 126.0f },
        { "WORLD_2_MUSIC", "graveyard", -2, 84.0f },
        { "WORLD_3_MUSIC", "snowymountain", 7, 96.0f },
        { "WORLD_4_MUSIC", "mine", 2, 118.0f },
        { "WORLD_5_MUSIC", "swampforest", -4, 90.0f },
    };
    return tracks;
}

} // namespace InstallGen
