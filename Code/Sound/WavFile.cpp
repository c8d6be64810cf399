// Our writer of PCM WAV files.
#include "Code/Sound/WavFile.h"

namespace WavFile {

// Builds a PCM WAV file in memory, header first and samples after, with every number passing
// through the two append helpers so that the byte order does not depend on the machine.
void Append16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Append32(std::string& out, uint32_t value)
{
    Append16(out, value & 0xFFFF);
    Append16(out, value >> 16);
}

std::string Make16Bit(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint32_t blockAlign = channels * 2u;
    std::string out = "RIFF";
    // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header make 36.
    Append32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Append32(out, 16);
    Append16(out, 1);
    Append16(out, channels);
    Append32(out, rate);
    Append32(out, rate * blockAlign);
    Append16(out, blockAlign);
    Append16(out, 16);
    out += "data";
    Append32(out, dataBytes);
    out.reserve(out.size() + dataBytes);
    for (const int16_t sample : samples)
        Append16(out, static_cast<uint16_t>(sample));
    return out;
}

} // namespace WavFile
