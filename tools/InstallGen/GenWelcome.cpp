// The start-up screen's files: the welcome image and the two version files beside the game.
#include "tools/InstallGen/InstallGen.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"

#include <filesystem>

namespace {

// The software device shows nothing larger: the welcome image fills its one screen size.
constexpr uint32_t WELCOME_WIDTH = 640;
constexpr uint32_t WELCOME_HEIGHT = 480;
constexpr uint32_t BORDER = 8;

struct Rgb {
    uint8_t myRed;
    uint8_t myGreen;
    uint8_t myBlue;
};

constexpr Rgb BACKGROUND{24, 32, 80};
constexpr Rgb FRAME{240, 200, 40};
constexpr Rgb PELLET{250, 250, 235};
constexpr Rgb HERO{255, 220, 0};

// A framed night-blue field with rows of pellets and one round hero in the middle.
Rgb WelcomePixel(const uint32_t x, const uint32_t y)
{
    if (x < BORDER || y < BORDER || x >= WELCOME_WIDTH - BORDER || y >= WELCOME_HEIGHT - BORDER)
        return FRAME;
    const int dx = static_cast<int>(x) - static_cast<int>(WELCOME_WIDTH / 2);
    const int dy = static_cast<int>(y) - static_cast<int>(WELCOME_HEIGHT / 2);
    if (dx * dx + dy * dy <= 90 * 90)
        return HERO;
    const int px = static_cast<int>(x % 40) - 20;
    const int py = static_cast<int>(y % 40) - 20;
    if (px * px + py * py <= 16)
        return PELLET;
    return BACKGROUND;
}

void WriteWelcome(const std::string& root)
{
    Image image;
    image.myFormat = MakePixelFormat(3, PixelFormat::RED_LOW, 8, 8, 8, 0);
    image.myWidth = WELCOME_WIDTH;
    image.myHeight = WELCOME_HEIGHT;
    image.myPixels.reserve(image.GetPitch() * WELCOME_HEIGHT);
    for (uint32_t y = 0; y < WELCOME_HEIGHT; ++y)
        for (uint32_t x = 0; x < WELCOME_WIDTH; ++x) {
            const Rgb pixel = WelcomePixel(x, y);
            image.myPixels.insert(image.myPixels.end(), {pixel.myRed, pixel.myGreen, pixel.myBlue});
        }
    const std::filesystem::path path = std::filesystem::path(root) / "assets/textures/loading_screen_welcome.png";
    std::filesystem::create_directories(path.parent_path());
    PNGFormat().Save(image, path.string());

    InstallGen::WriteFile(root, "Version_Number.txt", "0.1\n");
    InstallGen::WriteFile(root, "Build_Notes.txt", "Build notes\nStart-up, window and main loop\n");
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(20, "welcome", &WriteWelcome);

} // namespace
