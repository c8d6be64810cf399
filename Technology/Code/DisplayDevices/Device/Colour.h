// The engine's colour, four floats 0..1, and its packed 32-bit ARGB form.
#pragma once
#include <cstdint>

namespace Vandrel {

struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Colour() = default;
    constexpr Colour(const float red, const float green, const float blue, const float alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

// (a << 24) | (r << 16) | (g << 8) | b, each channel truncate(channel x 255) masked to 8 bits.
// A channel too large for an integer, or not a number, counts as 0.
uint32_t ColourToArgb(const Colour& colour);

} // namespace Vandrel
