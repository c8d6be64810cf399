// Our writer of PCM WAV files (16-bit), for the generated installation and the tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace WavFile {

// Appends a little-endian number.
void Append16(std::string& out, uint32_t value);
void Append32(std::string& out, uint32_t value);

// The bytes of a RIFF/WAVE file holding the samples (interleaved when stereo).
std::string Make16Bit(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate);

} // namespace WavFile
