// Every text the game draws in a round, in the installation's fonts and the colours each device
// gives it, reads at 4.5 : 1 or better over the brightest surface of every default level.
#include "Code/Game/InGameDisplay.h"
#include "Code/Game/LevelTable.h"
#include "Code/Game/Score.h"
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::string INSTALL = SORVANTO_INSTALL;
constexpr float LEAST_CONTRAST = 4.5f;

struct Rgb {
    float myRed, myGreen, myBlue;
};

float Linear(const float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float Luminance(const Rgb& c)
{
    return 0.2126f * Linear(c.myRed) + 0.7152f * Linear(c.myGreen) + 0.0722f * Linear(c.myBlue);
}

float Contrast(const float lighter, const float darker) { return (lighter + 0.05f) / (darker + 0.05f); }

std::unique_ptr<Image> Load(const std::string& path)
{
    std::unique_ptr<Image> image;
    EXPECT_TRUE(ImageHandler::Global().Load(path, image, LoadFlags::TEXTURE)) << path;
    EXPECT_TRUE(image && image->myFormat.myBytesPerPixel == 4) << path;
    return image && image->myFormat.myBytesPerPixel == 4 ? std::move(image) : nullptr;
}

Rgb PixelAt(const Image& image, const size_t i)
{
    const uint8_t* const p = &image.myPixels[i * 4];
    return { p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f };
}

// The ink of a glyph grid: the colour of its most opaque pixel, which the hardware device draws;
// the software device draws every glyph in the grid's first pixel's colour.
Rgb InkOf(const std::string& font, const bool software)
{
    const std::unique_ptr<Image> image = Load(INSTALL + "/" + font);
    if (!image)
        return {};
    size_t best = 0;
    for (size_t i = 0; i < size_t { image->myWidth } * image->myHeight; ++i)
        if (image->myPixels[i * 4 + 3] > image->myPixels[best * 4 + 3])
            best = i;
    return PixelAt(*image, software ? 0 : best);
}

Rgb Tinted(const Rgb& ink, const Vandrel::Colour& tint)
{
    return { ink.myRed * tint.r, ink.myGreen * tint.g, ink.myBlue * tint.b };
}

// The brightest pixel of the level's surface textures (its pellet layouts are never drawn).
float BrightestSurface(const std::string& folder)
{
    float brightest = 0.0f;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png" || name.find("pill") != std::string::npos ||
            name.find("layout") != std::string::npos)
            continue;
        const std::unique_ptr<Image> image = Load(entry.path().string());
        for (size_t i = 0; image && i < size_t { image->myWidth } * image->myHeight; ++i)
            brightest = std::max(brightest, Luminance(PixelAt(*image, i)));
    }
    return brightest;
}

TEST(TextContrast, EveryRoundTextReadsOverEveryLevelsSurfacesOnBothDevices)
{
    for (int32_t level = 0; level < LevelTable::LEVEL_COUNT; ++level) {
        const std::string path = LevelTable::FindPath(LevelTable::GetLevelName(level));
        const float floor = BrightestSurface(INSTALL + "/assets/Levels/" + path);
        ASSERT_GT(floor, 0.0f) << path;
        const struct {
            const char* myWhat;
            Rgb myColour;
        } texts[] = {
            { "hardware texts", Tinted(InkOf(InGameDisplay::FontTextureFor(false, level), false),
                                    InGameDisplay::ColourFor(false, level)) },
            // A launched level is the game's level 0, whatever its folder.
            { "launched hardware texts", Tinted(InkOf(InGameDisplay::FontTextureFor(false, 0), false),
                                             InGameDisplay::ColourFor(false, 0)) },
            { "software texts", Tinted(InkOf(InGameDisplay::FontTextureFor(true, level), true),
                                    InGameDisplay::ColourFor(true, level)) },
        };
        for (const auto& text : texts)
            EXPECT_GE(Contrast(Luminance(text.myColour), floor), LEAST_CONTRAST) << path << ": " << text.myWhat;
        for (const bool software : { false, true })
            for (int32_t player = 1; player <= 4; ++player) {
                const PanelLook look = Score(player, nullptr).LookOf(software, "Gubbo", 640.0f, 480.0f);
                const Rgb colour = Tinted(InkOf(look.myFontTexture, software), look.myColour);
                EXPECT_GE(Contrast(Luminance(colour), floor), LEAST_CONTRAST)
                    << path << ": player " << player << "'s panel, software " << software;
            }
    }
}

} // namespace
