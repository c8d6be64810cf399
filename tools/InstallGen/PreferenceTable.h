// The shipping preference lines of the default installation: every registered block with its
// options' names, types and values, in registration order.
//
// The program registers options by position and never by name, so the names live here. A new
// block is one entry below, its lines in the order of its registrations (one "Vector" line
// covers the three floats of a RegisterVector). The tests check this table against the
// registry (PreferenceTableCheck.h).
#pragma once
#include "tools/InstallGen/SoundTags.h"

#include <string>
#include <vector>

namespace InstallGen {

// The preference file a block ships in.
enum class PreferenceFile { BUILD, PREFERENCES, SOUND_NAMES, LEVEL_DEFAULTS };

struct PreferenceLine {
    // "bool", "int", "float", "std::string" or "Vector".
    std::string myType;
    // Upper case with '_' between words; the reader shows "SOME_VALUE" as "Some value".
    std::string myName;
    // A number, "yes" or "no", three numbers for a Vector, one token for a string. Values that
    // begin with an upper-case letter are read as condition names.
    std::string myValue;
    // Limit words written before "is": "percentage", "min 0 max 10"; none means -999 to 999.
    std::string myLimits = std::string();
};

struct PreferenceBlock {
    PreferenceFile myFile;
    std::string myName;
    std::vector<PreferenceLine> myLines;
};

// Every sound tag with its folder and file pattern, the terminator, and unused entries up to
// the block's 87 registrations.
inline std::vector<PreferenceLine> SoundNameLines()
{
    constexpr size_t REGISTERED = 87;
    std::vector<PreferenceLine> lines;
    for (const SoundTag& tag : SoundTags())
        lines.push_back({ "std::string", tag.myTag, SoundFolder(tag.myTag) + "/" + SoundFileStem(tag.myTag) + "*" });
    lines.push_back({ "std::string", "END_OF_SFX_TAG", "ignore" });
    while (lines.size() < REGISTERED)
        lines.push_back({ "std::string", "UNUSED_SFX_TAG_" + std::to_string(lines.size()), "ignore" });
    return lines;
}

inline std::vector<PreferenceLine> MusicLines()
{
    std::vector<PreferenceLine> lines;
    for (const MusicTrack& track : MusicTracks())
        lines.push_back({ "std::string", track.myOption, track.myName });
    return lines;
}

inline const std::vector<PreferenceBlock>& PreferenceBlocks()
{
    static const std::vector<PreferenceBlock> blocks = {
        // The step of the debug browser's edits of float options (ten steps with the big step).
        { PreferenceFile::PREFERENCES, "Option", {
            { "float", "INCREMENT_STEP", "0.1" },
        } },
        // Sound on, and the volume factors of effects, of the unused kind 1 and of jingles.
        { PreferenceFile::PREFERENCES, "Sound", {
            { "bool", "SOUND_ENABLED", "yes" },
            { "float", "SFX_FACTOR", "1.0" },
            { "float", "KIND1_FACTOR", "1.0" },
            { "float", "JINGLE_FACTOR", "1.0" },
        } },
        { PreferenceFile::SOUND_NAMES, "SoundNames", SoundNameLines() },
        { PreferenceFile::PREFERENCES, "Music", MusicLines() },
    };
    return blocks;
}

} // namespace InstallGen
