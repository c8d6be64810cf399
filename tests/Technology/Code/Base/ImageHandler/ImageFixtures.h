// Helpers of the image tests: the fixtures' known pixels and byte layouts built from them.
#pragma once
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace ImageFixtures {

struct Rgba {
    uint8_t r, g, b, a;
};

inline std::string Path(const std::string& name)
{
    return std::string(SORVANTO_TEST_DATA) + "/images/" + name;
}

// colours.ppm of the fixtures' README, top row first.
inline const std::vector<Rgba> COLOURS = {
    { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 }, { 255, 255, 255, 255 },
    { 0, 0, 0, 255 }, { 128, 128, 128, 255 }, { 255, 255, 0, 255 }, { 10, 20, 30, 255 },
};
// alpha.pam: the same colours with their alphas.
inline const std::vector<Rgba> ALPHAS = {
    { 255, 0, 0, 255 }, { 0, 255, 0, 128 }, { 0, 0, 255, 0 }, { 255, 255, 255, 64 },
    { 0, 0, 0, 255 }, { 128, 128, 128, 16 }, { 255, 255, 0, 192 }, { 10, 20, 30, 0 },
};

// The pixels' bytes in the order a string of 'R', 'G', 'B' and 'A' names, e.g. "BGRA".
inline std::vector<uint8_t> Bytes(const std::vector<Rgba>& pixels, const std::string& order)
{
    std::vector<uint8_t> bytes;
    for (const Rgba& p : pixels) {
        for (const char c : order)
            bytes.push_back(c == 'R' ? p.r : c == 'G' ? p.g : c == 'B' ? p.b : p.a);
    }
    return bytes;
}

// The message of the Exception that f throws; empty when it throws none.
inline std::string MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& error) {
        return error.GetMessage();
    }
    return "";
}

inline bool Near(const uint8_t* bytes, const std::vector<int>& expected, int tolerance)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::abs(int { bytes[i] } - expected[i]) > tolerance)
            return false;
    }
    return true;
}

} // namespace ImageFixtures
