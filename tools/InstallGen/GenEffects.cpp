// The particle effects' textures: star, snowflake and glow sheets, the wave ring's band, the
// hat's smoke and the rain streak, all on black so that additive blending leaves only the shape.
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/JpegWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using namespace InstallGen;

constexpr uint32_t SHEET = 128;
constexpr uint32_t CELL = SHEET / 4;
constexpr uint32_t GLOW = 64;
constexpr float PI = 3.14159265f;

struct Tint {
    float myRed;
    float myGreen;
    float myBlue;
};
constexpr Tint GREY { 1.0f, 1.0f, 1.0f };
constexpr Tint GOLD { 1.0f, 0.9f, 0.55f };
constexpr Tint BLUE { 0.45f, 0.7f, 1.0f };

uint32_t Shade(const float level, const Tint& tint, const float alpha)
{
    const auto byte = [](const float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(alpha) << 24 | byte(level * tint.myRed) << 16 | byte(level * tint.myGreen) << 8 | byte(level * tint.myBlue);
}

uint32_t Shade(const float level, const Tint& tint) { return Shade(level, tint, level); }

// (x, y) of a pixel of a side-pixel square as -1 to 1 from its centre.
float Centred(const uint32_t at, const uint32_t side) { return (2.0f * static_cast<float>(at) + 1.0f) / static_cast<float>(side) - 1.0f; }

float Line(const float along, const float across, const float length, const float width)
{
    if (along < 0.0f || along > length)
        return 0.0f;
    return (1.0f - along / length) * std::exp(-(across * across) / (width * width));
}

// A four-armed star of the given size with thinner diagonals and a round core.
float Star(const float x, const float y, const float size)
{
    const float r = std::sqrt(x * x + y * y);
    const float core = std::pow(std::max(0.0f, 1.0f - r / (0.35f * size)), 2.0f);
    const float width = 0.07f * size;
    float arms = Line(std::abs(x), y, 0.95f * size, width) + Line(std::abs(y), x, 0.95f * size, width);
    const float d1 = (x + y) * 0.70710678f;
    const float d2 = (x - y) * 0.70710678f;
    arms += 0.5f * (Line(std::abs(d1), d2, 0.55f * size, 0.6f * width) + Line(std::abs(d2), d1, 0.55f * size, 0.6f * width));
    return std::min(1.0f, core + arms);
}

// A six-armed flake with a pair of side branches on each arm.
float Flake(const float x, const float y)
{
    float level = 0.0f;
    for (int arm = 0; arm < 6; ++arm) {
        const float a = static_cast<float>(arm) * PI / 3.0f;
        const float along = x * std::cos(a) + y * std::sin(a);
        const float across = -x * std::sin(a) + y * std::cos(a);
        level = std::max(level, Line(along, across, 0.9f, 0.06f) * 1.4f);
        for (const float side : { -1.0f, 1.0f }) {
            const float b = a + side * PI / 4.0f;
            const float bx = x - 0.45f * std::cos(a);
            const float by = y - 0.45f * std::sin(a);
            level = std::max(level, Line(bx * std::cos(b) + by * std::sin(b), -bx * std::sin(b) + by * std::cos(b), 0.3f, 0.05f));
        }
    }
    return std::min(1.0f, level);
}

// Sixteen cells of a star that twinkles and fades over its life, cell 0 the brightest.
void WriteStarSheet(const std::string& root, const std::string& name, const Tint& tint)
{
    WritePng(root, "assets/textures/" + name, SHEET, SHEET, [&](const uint32_t px, const uint32_t py) {
        const float k = static_cast<float>((py / CELL) * 4 + px / CELL);
        const float size = 0.55f + 0.45f * std::abs(std::cos(k * PI / 8.0f));
        const float fade = 1.0f - k / 20.0f;
        return Shade(Star(Centred(px % CELL, CELL), Centred(py % CELL, CELL), size) * fade, tint);
    });
}

void WriteSnowflakeSheet(const std::string& root)
{
    WritePng(root, "assets/textures/particleanimatedsnowflake_grey.png", SHEET, SHEET, [](const uint32_t px, const uint32_t py) {
        const float k = static_cast<float>((py / CELL) * 4 + px / CELL);
        return Shade(Flake(Centred(px % CELL, CELL), Centred(py % CELL, CELL)) * (1.0f - k / 24.0f), GREY);
    });
}

void WriteGlows(const std::string& root)
{
    WritePng(root, "assets/textures/snow.png", GLOW, GLOW, [](const uint32_t px, const uint32_t py) {
        const float x = Centred(px, GLOW), y = Centred(py, GLOW);
        return Shade(std::pow(std::max(0.0f, 1.0f - std::sqrt(x * x + y * y)), 2.0f), GREY);
    });
    WritePng(root, "assets/textures/snow_old.png", GLOW, GLOW, [](const uint32_t px, const uint32_t py) {
        const float x = Centred(px, GLOW), y = Centred(py, GLOW);
        const float r2 = x * x + y * y;
        return Shade(r2 >= 1.0f ? 0.0f : std::exp(-3.0f * r2) * (1.0f - r2), GREY);
    });
}

// The ring's band: u runs round the ring (repeated five times), v from the outer edge (0) to the
// inner (1); bright in the middle of the band, with two swells along u.
void WriteWaveBand(const std::string& root)
{
    constexpr uint32_t WIDTH = 64, HEIGHT = 32;
    WritePng(root, "assets/textures/pillwave2.png", WIDTH, HEIGHT, [](const uint32_t px, const uint32_t py) {
        const float u = (static_cast<float>(px) + 0.5f) / WIDTH;
        const float v = (static_cast<float>(py) + 0.5f) / HEIGHT;
        const float band = std::pow(std::sin(PI * v), 2.0f);
        return Shade(band * (0.7f + 0.3f * std::cos(4.0f * PI * u)), GREY);
    });
}

// A fixed pseudo-random value in [0, 1) for a pixel.
float Grain(const uint32_t x, const uint32_t y)
{
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65536.0f;
}

void WriteSmoke(const std::string& root)
{
    WritePng(root, "assets/textures/smoke+alpha.png", GLOW, GLOW, [](const uint32_t px, const uint32_t py) {
        const float x = Centred(px, GLOW), y = Centred(py, GLOW);
        const float lobes = 0.8f + 0.2f * std::cos(3.0f * std::atan2(y, x));
        const float r = std::sqrt(x * x + y * y) / lobes;
        const float density = std::pow(std::max(0.0f, 1.0f - r), 1.5f) * (0.75f + 0.25f * Grain(px, py));
        return Shade(density * 0.8f, GREY, density);
    });
}

// A streak along v, brightest at its head (v = 0) and thinning to the tail; u runs across it.
void WriteRain(const std::string& root)
{
    constexpr uint32_t WIDTH = 16, HEIGHT = 64;
    constexpr Tint RAIN { 0.8f, 0.85f, 1.0f };
    WriteJpeg(root, "assets/textures/particlerain.jpg", WIDTH, HEIGHT, 95, [&](const uint32_t px, const uint32_t py) {
        const float across = Centred(px, WIDTH);
        const float v = (static_cast<float>(py) + 0.5f) / HEIGHT;
        return Shade(std::exp(-across * across / 0.12f) * std::pow(1.0f - v, 0.6f), RAIN, 1.0f);
    });
}

void WriteEffects(const std::string& root)
{
    WriteStarSheet(root, "particleanimatedstar_grey.png", GREY);
    WriteStarSheet(root, "particleanimatedstar.png", GOLD);
    WriteStarSheet(root, "particleanimatedbluestar.png", BLUE);
    WriteSnowflakeSheet(root);
    WriteGlows(root);
    WriteWaveBand(root);
    WriteSmoke(root);
    WriteRain(root);
}

[[maybe_unused]] const bool theRegistered = RegisterStep(20, "effect textures", &WriteEffects);

} // namespace
