// The clear texels of the generated pictures: the colour of their edge where a device filters
// and blends them, black where the clear texels show (opaque billboards) or where the software
// device's blitter leaves out black texels (the panels' and the front end's pictures).
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

enum class Clear { EDGE_COLOUR, BLACK };

struct Picture {
    const char* myPath;
    Clear myClear;
};

const Picture PICTURES[] = {
    // Alpha-tested sprites and the additive flames, filtered by the hardware device.
    { "assets/Billboards/pill.tga", Clear::EDGE_COLOUR },
    { "assets/Billboards/pillForPlayer3.tga", Clear::EDGE_COLOUR },
    { "assets/items/powerups/speedupicon.tga", Clear::EDGE_COLOUR },
    { "assets/items/powerups/powericon.tga", Clear::EDGE_COLOUR },
    { "assets/textures/fireballsprites.png", Clear::EDGE_COLOUR },
    // Opaque billboards.
    { "assets/Billboards/x2.tga", Clear::BLACK },
    { "assets/Billboards/debugTarget2.tga", Clear::BLACK },
    // Keyed by the software device.
    { "assets/items/playericons/Gubbo_Icon.tga", Clear::BLACK },
    { "assets/textures/lead_indicator.png", Clear::BLACK },
    { "assets/Ui/Styles/focus.png", Clear::BLACK },
    { "assets/Ui/Styles/familyIcon.png", Clear::BLACK },
    // The world map's bottom tiles, clear past the screen's bottom.
    { "assets/Ui/Styles/mapTile3.png", Clear::BLACK },
};

uint32_t ChannelOf(const uint8_t* texel, const int channel) { return texel[channel]; }

class ClearTexels : public testing::TestWithParam<Picture> {
protected:
    static void SetUpTestSuite()
    {
        theFolder = new Support::TempDir;
        const std::string command = "'" SORVANTO_INSTALLGEN "' '" + theFolder->Path().string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void TearDownTestSuite()
    {
        delete theFolder;
        theFolder = nullptr;
    }
    static Support::TempDir* theFolder;
};

Support::TempDir* ClearTexels::theFolder = nullptr;

TEST_P(ClearTexels, TakeTheirEdgesColourOnlyWhereTheyAreFilteredAndBlended)
{
    const Picture& picture = GetParam();
    std::unique_ptr<Image> image;
    ASSERT_TRUE(ImageHandler::Global().Load((theFolder->Path() / picture.myPath).string(), image, LoadFlags::TEXTURE));
    ASSERT_EQ(image->myFormat.myBytesPerPixel, 4u);
    const int64_t width = image->myWidth;
    const int64_t height = image->myHeight;
    const auto texel = [&](const int64_t x, const int64_t y) { return &image->myPixels[static_cast<size_t>((y * width + x) * 4)]; };
    uint32_t clear = 0;
    uint32_t edges = 0;
    for (int64_t y = 0; y < height; ++y)
        for (int64_t x = 0; x < width; ++x) {
            const uint8_t* const at = texel(x, y);
            if (at[3] != 0)
                continue;
            ++clear;
            if (picture.myClear == Clear::BLACK) {
                EXPECT_TRUE(at[0] == 0 && at[1] == 0 && at[2] == 0) << picture.myPath << " at " << x << ", " << y;
                continue;
            }
            // Beside what shows, each channel lies within those of the shown texels round it.
            uint32_t low[3] = { 255, 255, 255 };
            uint32_t high[3] = {};
            bool beside = false;
            for (int64_t ny = std::max<int64_t>(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
                for (int64_t nx = std::max<int64_t>(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
                    const uint8_t* const neighbour = texel(nx, ny);
                    if (neighbour[3] == 0)
                        continue;
                    beside = true;
                    for (int c = 0; c < 3; ++c) {
                        low[c] = std::min(low[c], ChannelOf(neighbour, c));
                        high[c] = std::max(high[c], ChannelOf(neighbour, c));
                    }
                }
            if (!beside)
                continue;
            ++edges;
            for (int c = 0; c < 3; ++c) {
                EXPECT_GE(ChannelOf(at, c), low[c]) << picture.myPath << " at " << x << ", " << y << " channel " << c;
                EXPECT_LE(ChannelOf(at, c), high[c]) << picture.myPath << " at " << x << ", " << y << " channel " << c;
            }
        }
    // Each picture has clear texels, and the filtered ones have an edge.
    EXPECT_GT(clear, 0u) << picture.myPath;
    if (picture.myClear == Clear::EDGE_COLOUR) {
        EXPECT_GT(edges, 0u) << picture.myPath;
    }
}

INSTANTIATE_TEST_SUITE_P(Generated, ClearTexels, testing::ValuesIn(PICTURES), [](const testing::TestParamInfo<Picture>& info) {
    std::string name = info.param.myPath;
    name = name.substr(name.find_last_of('/') + 1);
    name.erase(std::remove_if(name.begin(), name.end(), [](const char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
        name.end());
    return name;
});

} // namespace
