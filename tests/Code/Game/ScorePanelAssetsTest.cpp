// The installation's score fonts, font material, lead indicator and player icons load at their sizes,
// and the characters' icons and set-up pictures wear the models' colours.
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

const std::string INSTALL = SORVANTO_INSTALL;

TEST(ScorePanelAssets, ImagesLoadAtTheirSizes)
{
    const struct {
        const char* myPath;
        uint32_t mySide;
    } cases[] = {
        { "assets/textures/font_score.png", 512 },
        { "assets/textures/font_score_blue.png", 512 },
        { "assets/textures/font_score_soft.png", 512 },
        { "assets/textures/lead_indicator.png", 64 },
        { "assets/items/playericons/Gubbo_Icon.tga", 32 },
        { "assets/items/playericons/Gubbina_Icon.tga", 32 },
        { "assets/items/playericons/Gub_Jnr_Icon.tga", 32 },
        { "assets/items/playericons/ProfessorGub_Icon.tga", 32 },
        { "assets/items/playericons/BabyGub_Icon.tga", 32 },
        { "assets/items/playericons/CPU_Icon.tga", 32 },
    };
    for (const auto& c : cases) {
        std::unique_ptr<Image> image;
        ASSERT_TRUE(ImageHandler::Global().Load(INSTALL + "/" + c.myPath, image, 0)) << c.myPath;
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->myWidth, c.mySide) << c.myPath;
        EXPECT_EQ(image->myHeight, c.mySide) << c.myPath;
    }
}

TEST(ScorePanelAssets, TheFontMaterialBlendsByAlphaWithoutLightOrDepth)
{
    std::ifstream in(INSTALL + "/assets/font.material");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* word : { "usevertexcolours", "texture 0", "srcblend srcalpha", "destblend invsrcalpha",
             "lightmode none", "cullmode none", "nodepthwrite" })
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

} // namespace

namespace {

// The colour of the pixel as 0xRRGGBB, from an image loaded with four bytes B, G, R, A a pixel.
uint32_t RgbAt(const Image& image, const uint32_t x, const uint32_t y)
{
    const uint8_t* const p = &image.myPixels[(size_t { y } * image.myWidth + x) * 4];
    return uint32_t { p[2] } << 16 | uint32_t { p[1] } << 8 | p[0];
}

std::unique_ptr<Image> LoadTexture(const std::string& path)
{
    std::unique_ptr<Image> image;
    EXPECT_TRUE(ImageHandler::Global().Load(INSTALL + "/" + path, image, LoadFlags::TEXTURE)) << path;
    EXPECT_TRUE(image && image->myFormat.myBytesPerPixel == 4) << path;
    return image && image->myFormat.myBytesPerPixel == 4 ? std::move(image) : nullptr;
}

// Each character's icon is a disc of the model's main colour ringed in its accent colour.
TEST(ScorePanelAssets, EachIconWearsItsCharactersColours)
{
    for (const char* name : { "Gubbo", "Gubbina", "Gub_Jnr", "ProfessorGub", "BabyGub" }) {
        const std::string character = std::string("assets/Characters/") + name + "/" + name;
        const std::unique_ptr<Image> main = LoadTexture(character + "_main.png");
        const std::unique_ptr<Image> accent = LoadTexture(character + "_accent.png");
        const std::unique_ptr<Image> icon = LoadTexture(std::string("assets/items/playericons/") + name + "_Icon.tga");
        ASSERT_TRUE(main && accent && icon) << name;
        // The textures' middles hold the plain colours (their rims are darker).
        const uint32_t mainColour = RgbAt(*main, main->myWidth / 2, main->myHeight / 2);
        const uint32_t accentColour = RgbAt(*accent, accent->myWidth / 2, accent->myHeight / 2);
        EXPECT_EQ(RgbAt(*icon, 16, 16), mainColour) << name << std::hex << " " << RgbAt(*icon, 16, 16);
        // 13 pixels out from the middle, on the ring.
        EXPECT_EQ(RgbAt(*icon, 16, 3), accentColour) << name << std::hex << " " << RgbAt(*icon, 16, 3);
    }
}

// The pictures the set-up pages show for a character, on its row and large beside the page, are
// filled with its model's main colour: the character a player picks looks like the one that plays.
TEST(ScorePanelAssets, TheSetUpPagesPicturesWearTheModelsMainColour)
{
    const struct {
        const char* myCharacter;
        const char* myPicture;
    } cases[] = {
        { "Gubbo", "gubboIcon" },
        { "Gubbina", "gubbinaIcon" },
        { "Gub_Jnr", "gubjnrIcon" },
        { "ProfessorGub", "profgubIcon" },
        { "BabyGub", "babygubIcon" },
    };
    for (const auto& c : cases) {
        const std::string character = std::string("assets/Characters/") + c.myCharacter + "/" + c.myCharacter;
        const std::unique_ptr<Image> main = LoadTexture(character + "_main.png");
        const std::unique_ptr<Image> small = LoadTexture(std::string("assets/Ui/Styles/") + c.myPicture + ".png");
        const std::unique_ptr<Image> large = LoadTexture(std::string("assets/Ui/Styles/big_") + c.myPicture + ".png");
        ASSERT_TRUE(main && small && large) << c.myCharacter;
        const uint32_t mainColour = RgbAt(*main, main->myWidth / 2, main->myHeight / 2);
        // The pictures are 32 and 128 texels wide, a one-texel border round their fill.
        EXPECT_EQ(RgbAt(*small, 16, 16), mainColour) << c.myPicture << std::hex << " " << RgbAt(*small, 16, 16);
        EXPECT_EQ(RgbAt(*large, 64, 64), mainColour) << c.myPicture << std::hex << " " << RgbAt(*large, 64, 64);
    }
}

// The lead indicator's ring stays within 22 pixels of the icon's middle, clear of the panel's
// lines, which start 50 pixels from the screen's side (the icon's middle lies 26 from it).
TEST(ScorePanelAssets, TheLeadRingClosesAroundTheIconClearOfTheLines)
{
    const std::unique_ptr<Image> lead = LoadTexture("assets/textures/lead_indicator.png");
    ASSERT_TRUE(lead);
    int32_t ringPixels = 0;
    for (uint32_t y = 0; y < lead->myHeight; ++y)
        for (uint32_t x = 0; x < lead->myWidth; ++x) {
            if (lead->myPixels[(size_t { y } * lead->myWidth + x) * 4 + 3] == 0)
                continue;
            ++ringPixels;
            const float dx = static_cast<float>(x) + 0.5f - 32.0f;
            const float dy = static_cast<float>(y) + 0.5f - 32.0f;
            const float distance = std::sqrt(dx * dx + dy * dy);
            EXPECT_LE(distance, 50.0f - 26.0f - 1.0f) << x << ", " << y;
            // Outside the 16-pixel icon.
            EXPECT_GT(distance, 16.0f) << x << ", " << y;
        }
    EXPECT_GT(ringPixels, 100);
}

} // namespace
