// The installation's score fonts, font material, lead indicator and player icons load at their sizes.
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"

#include <gtest/gtest.h>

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
