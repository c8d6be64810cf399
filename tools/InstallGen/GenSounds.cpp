// The installation's sounds: a synthesised WAV file (or two) for every sound tag, in
// assets/sfx/<Folder>/, and a looping music track for the front end and each world, in
// assets/music/.
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/SoundTags.h"
#include "Code/Sound/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace InstallGen {

namespace {

constexpr uint32_t RATE = 22050;
constexpr double TWO_PI = 6.283185307179586;
constexpr double EFFECT_PEAK = 0.6;
constexpr double MUSIC_PEAK = 0.7;

// A small fixed generator, so that every build writes the same noise.
class Noise {
public:
    explicit Noise(uint32_t seed) : myState(seed * 2654435761u + 1u) {}
    // A value in [-1, 1].
    double Next()
    {
        myState = myState * 1664525u + 1013904223u;
        return static_cast<double>(myState >> 8) / 8388607.5 - 1.0;
    }

private:
    uint32_t myState;
};

// One cycle of the wave at phase (in cycles).
double Cycle(Wave wave, double phase)
{
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::SQUARE:
        return p < 0.5 ? 0.6 : -0.6;
    case Wave::TRIANGLE:
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::SAW:
        return 2.0 * p - 1.0;
    default:
        return std::sin(TWO_PI * p);
    }
}

// Rises over 5 ms and falls over the last 30 ms of a sound of length seconds.
double Envelope(double t, double seconds)
{
    return std::min(1.0, t / 0.005) * std::max(0.0, std::min(1.0, (seconds - t) / 0.03));
}

std::vector<int16_t> ToSamples(const std::vector<double>& mix, double peak)
{
    double loudest = 1e-9;
    for (const double value : mix)
        loudest = std::max(loudest, std::fabs(value));
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(mix[i] / loudest * peak * 32767.0));
    return samples;
}

// A sweep (or a filtered noise burst); each further variant a little higher.
std::vector<double> Sweep(const SoundRecipe& recipe, int variant, uint32_t seed)
{
    const size_t count = static_cast<size_t>(recipe.mySeconds * RATE);
    const double shift = 1.0 + 0.12 * variant;
    std::vector<double> out(count);
    Noise noise(seed);
    double phase = 0.0;
    double filtered = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double along = t / recipe.mySeconds;
        const double wobble = 1.0 + 0.03 * std::sin(TWO_PI * recipe.myVibratoHz * t);
        const double frequency = recipe.myStartHz * std::pow(recipe.myEndHz / recipe.myStartHz, along) * wobble * shift;
        double value = 0.0;
        if (recipe.myWave == Wave::NOISE) {
            filtered += (1.0 - std::exp(-TWO_PI * frequency / RATE)) * (noise.Next() - filtered);
            // Noise pulses at its vibrato rate instead of wobbling in pitch.
            value = filtered * (recipe.myVibratoHz > 0.0f ? 0.6 + 0.4 * std::sin(TWO_PI * recipe.myVibratoHz * t) : 1.0);
        } else {
            phase += frequency / RATE;
            value = Cycle(recipe.myWave, phase);
        }
        out[i] = value * Envelope(t, recipe.mySeconds) * (1.0 - 0.4 * along);
    }
    return out;
}

// A run of notes of equal length, each with its own envelope.
std::vector<double> Jingle(const SoundRecipe& recipe, int variant)
{
    const size_t count = static_cast<size_t>(recipe.mySeconds * RATE);
    const double noteSeconds = recipe.mySeconds / static_cast<double>(recipe.myNotes.size());
    std::vector<double> out(count);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const size_t note = std::min(recipe.myNotes.size() - 1, static_cast<size_t>(t / noteSeconds));
        const double wobble = 1.0 + 0.01 * std::sin(TWO_PI * recipe.myVibratoHz * t);
        const double frequency = recipe.myStartHz * std::pow(2.0, (recipe.myNotes[note] + 2 * variant) / 12.0) * wobble;
        phase += frequency / RATE;
        out[i] = Cycle(recipe.myWave, phase) * Envelope(t - note * noteSeconds, noteSeconds);
    }
    return out;
}

void WriteEffects(const std::string& root)
{
    uint32_t seed = 1;
    for (const SoundTag& tag : SoundTags()) {
        for (int variant = 0; variant < tag.myVariants; ++variant) {
            const SoundRecipe& recipe = tag.myRecipe;
            const std::vector<double> mix = recipe.myNotes.empty() ? Sweep(recipe, variant, seed++) : Jingle(recipe, variant);
            const std::string path = "assets/sfx/" + SoundFolder(tag.myTag) + "/" + SoundFileStem(tag.myTag) + std::to_string(variant + 1) + ".wav";
            WriteFile(root, path, WavFile::Make16Bit(ToSamples(mix, EFFECT_PEAK), 1, RATE));
        }
    }
}

// Four bars over the chords I, vi, IV and V of the track's key: a bass on every beat, a
// pentatonic tune on the left and broken chords on the right, ending where it starts so that
// it loops.
std::vector<int16_t> Music(const MusicTrack& track, uint32_t seed)
{
    constexpr int BEATS = 16;
    const double beat = 60.0 / track.myTempo;
    const size_t frames = static_cast<size_t>(BEATS * beat * RATE);
    const double root = 220.0 * std::pow(2.0, track.myKey / 12.0);
    const int chords[4] = { 0, 9, 5, 7 };
    const int pentatonic[5] = { 0, 2, 4, 7, 9 };
    Noise choose(seed);
    std::vector<int> tune(BEATS * 2);
    for (int& note : tune)
        note = pentatonic[static_cast<int>((choose.Next() + 1.0) * 2.499)] + 12;
    std::vector<double> left(frames);
    std::vector<double> right(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const int beatIndex = std::min(BEATS - 1, static_cast<int>(t / beat));
        const int chord = chords[beatIndex / 4];
        const double inBeat = t - beatIndex * beat;
        const int half = std::min(1, static_cast<int>(inBeat / (beat / 2)));
        const double inHalf = inBeat - half * beat / 2;
        const auto pitch = [root](int semitones) { return root * std::pow(2.0, semitones / 12.0); };
        const double bass = Cycle(Wave::TRIANGLE, pitch(chord - 12) * t) * Envelope(inBeat, beat);
        const double melody = Cycle(Wave::SQUARE, pitch(chord + tune[beatIndex * 2 + half]) * t) * Envelope(inHalf, beat / 2);
        const int arpeggio[2] = { 4, 7 };
        const double broken = Cycle(Wave::SINE, pitch(chord + arpeggio[half] + 12) * t) * Envelope(inHalf, beat / 2);
        left[i] = bass + 0.5 * melody + 0.25 * broken;
        right[i] = bass + 0.25 * melody + 0.5 * broken;
    }
    std::vector<double> both(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        both[2 * i] = left[i];
        both[2 * i + 1] = right[i];
    }
    return ToSamples(both, MUSIC_PEAK);
}

void WriteMusic(const std::string& root)
{
    uint32_t seed = 100;
    for (const MusicTrack& track : MusicTracks())
        WriteFile(root, "assets/music/" + track.myName + ".wav", WavFile::Make16Bit(Music(track, seed++), 2, RATE));
}

void WriteSounds(const std::string& root)
{
    WriteEffects(root);
    WriteMusic(root);
}

[[maybe_unused]] const bool theRegistered = RegisterStep(30, "sounds", &WriteSounds);

} // namespace

} // namespace InstallGen
