// The intro's files in Videos/: the two Motion-JPEG videos and the five splash bitmaps.
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/VideoRecipes.h"
#include "Platform/DirectShow/AviWriter.h"
#include "Platform/Win32/WinFont.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Win32 = Platform::Win32;
using namespace InstallGen::VideoRecipes;

namespace {

// Draws simple pictures in memory and writes them out as two Motion-JPEG videos and a set of
// bitmap splashes. WriteVideos is the registered step: it renders the title at two sizes, then
// hands WriteVideo a drawing function that turns a frame number into a finished Picture. The
// splashes are drawn with the same Picture and Title tools, but go through BmpBytes and WriteFile
// instead of the AVI writer. Motion and layout come from the constants and functions of
// VideoRecipes, so a frame depends on nothing but its number.
constexpr const char* TITLE = "Sorvanto";

// Pixels are stored row by row from the top as 0xAARRGGBB, and myPixels holds exactly myWidth *
// myHeight of them; Title::Draw and BmpBytes index it on that basis.
struct Picture {
    int32_t myWidth;
    int32_t myHeight;
    std::vector<uint32_t> myPixels;

    Picture(const int32_t width, const int32_t height, const uint32_t colour)
        : myWidth(width), myHeight(height), myPixels(static_cast<size_t>(width) * height, colour)
    {
    }
    void Put(const int32_t x, const int32_t y, const uint32_t colour)
    {
        // Points outside the picture are dropped, which lets Disc and Box run over the edges
        // without clipping their own loops.
        if (x >= 0 && y >= 0 && x < myWidth && y < myHeight)
            myPixels[static_cast<size_t>(y) * myWidth + x] = colour;
    }
    void Disc(const int32_t cx, const int32_t cy, const int32_t radius, const uint32_t colour)
    {
        // Both ends are included, so a radius of 36 covers 73 pixels across.
        for (int32_t y = cy - radius; y <= cy + radius; ++y)
            for (int32_t x = cx - radius; x <= cx + radius; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                    Put(x, y, colour);
    }
    void Box(const int32_t left, const int32_t top, const int32_t right, const int32_t bottom, const uint32_t colour)
    {
        // Right and bottom are exclusive: a box from 10 to 14 is 4 pixels wide, and equal edges
        // draw nothing.
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x)
                Put(x, y, colour);
    }
};

// Blends each colour channel by coverage from 0 (under) to 255 (over) and makes the result opaque.
// For example, 0 under 200 at coverage 128 gives 200 * 128 / 255 = 100.
uint32_t Mix(const uint32_t under, const uint32_t over, const uint32_t coverage)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t a = (under >> shift) & 0xFF;
        const uint32_t b = (over >> shift) & 0xFF;
        out |= ((a * (255 - coverage) + b * coverage) / 255) << shift;
    }
    return out;
}

// The title's coverage, drawn once and laid over each picture centred at top.
class Title {
public:
    explicit Title(const int32_t pixels)
    {
        const std::unique_ptr<Win32::Font> font = Win32::Font::Create(-pixels, Win32::FW_BOLD, false, "Sans");
        if (!font)
            THROW_EXCEPTION("The title's font cannot be read.");
        // The text is measured first so that the bitmap is just large enough to hold it.
        const Win32::TextSize size = font->GetTextExtent(TITLE);
        myText = std::make_unique<Win32::TextBitmap>(size.myWidth, size.myHeight);
        myText->SelectFont(font.get());
        myText->DrawText(0, 0, TITLE, false);
    }
    void Draw(Picture& picture, const int32_t top, const uint32_t colour) const
    {
        const int32_t left = (picture.myWidth - myText->Width()) / 2;
        for (int32_t y = 0; y < myText->Height(); ++y)
            for (int32_t x = 0; x < myText->Width(); ++x) {
                // The low byte of a text pixel serves as its coverage, so the glyphs' soft edges
                // blend into whatever the picture already shows.
                const uint32_t coverage = myText->Pixels()[static_cast<size_t>(y) * myText->Width() + x] & 0xFF;
                const int32_t px = left + x;
                const int32_t py = top + y;
                // A title wider than the picture gets a negative left, so each pixel is checked
                // before the picture is indexed directly.
                if (coverage != 0 && px >= 0 && py >= 0 && px < picture.myWidth && py < picture.myHeight) {
                    uint32_t& pixel = picture.myPixels[static_cast<size_t>(py) * picture.myWidth + px];
                    pixel = Mix(pixel, colour, coverage);
                }
            }
    }
    int32_t Height() const { return myText->Height(); }

private:
    std::unique_ptr<Win32::TextBitmap> myText;
};

void WriteVideo(const std::string& path, const int32_t frames, const std::function<Picture(int32_t)>& draw)
{
    // The driver's main catches Exception, so a std::runtime_error raised while writing is turned
    // into one here. The "%s" keeps percent signs in the message from being read as a format.
    try {
        Platform::DirectShow::AviWriter writer(path, VIDEO_WIDTH, VIDEO_HEIGHT, FRAMES_PER_SECOND);
        for (int32_t frame = 0; frame < frames; ++frame)
            writer.WriteFrame(draw(frame).myPixels);
        // Comes after the last frame, once the number of frames is settled.
        writer.Finish();
    } catch (const std::runtime_error& error) {
        THROW_EXCEPTION("%s", error.what());
    }
}

// Appends the lowest bytes of value, least significant first: 54 in 4 bytes becomes 36 00 00 00 in
// hexadecimal.
void PutLittle(std::string& out, const uint32_t value, const int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 24-bit bottom-up bitmap file.
std::string BmpBytes(const Picture& picture)
{
    // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
    // gives 16.
    const uint32_t rowBytes = (static_cast<uint32_t>(picture.myWidth) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(picture.myHeight);
    std::string out = "BM";
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte information header;
    // the order and widths of these fields are fixed by the format.
    PutLittle(out, 54 + imageBytes, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 54, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, static_cast<uint32_t>(picture.myWidth), 4);
    PutLittle(out, static_cast<uint32_t>(picture.myHeight), 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 24, 2);
    PutLittle(out, 0, 4);
    PutLittle(out, imageBytes, 4);
    // Horizontal and vertical resolution in pixels per metre, about 72 per inch.
    PutLittle(out, 2835, 4);
    PutLittle(out, 2835, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 0, 4);
    // A positive height in the header means the bottom row comes first. Writing the low 3 bytes
    // little-endian gives the blue, green, red order that the format expects.
    for (int32_t y = picture.myHeight - 1; y >= 0; --y) {
        for (int32_t x = 0; x < picture.myWidth; ++x)
            PutLittle(out, picture.myPixels[static_cast<size_t>(y) * picture.myWidth + x] & 0xFFFFFF, 3);
        out.append(rowBytes - static_cast<uint32_t>(picture.myWidth) * 3, '\0');
    }
    return out;
}

struct Splash {
    const char* myFile;
    uint32_t myBackground;
    uint32_t myShape;
    int myShapes;
};

// Each splash a field of its own colour with a row of discs (as many as its place) and the title.
constexpr Splash SPLASHES[] = {
    {"Videos/pendry_logo.bmp", 0xFF501818, 0xFFF08040, 1},
    {"Videos/orvane_logo.bmp", 0xFF184850, 0xFF60E0F0, 2},
    {"Videos/bb_miles.bmp", 0xFF302050, 0xFFC090F0, 3},
    {"Videos/kelvash_splash.bmp", 0xFF304818, 0xFFB0F060, 4},
    {"Videos/Legal640x480.bmp", 0xFF000000, 0xFF808080, 5},
};

void WriteVideos(const std::string& root)
{
    // The videos are written by path through AviWriter rather than WriteFile, so their folder is
    // made beforehand.
    std::filesystem::create_directories(std::filesystem::path(root) / "Videos");
    const Title title(72);
    WriteVideo(root + "/Videos/Intro.AVI", INTRO_FRAMES, [&](const int32_t frame) {
        Picture picture(VIDEO_WIDTH, VIDEO_HEIGHT, INTRO_BACKGROUND);
        title.Draw(picture, TITLE_TOP, INTRO_TITLE);
        // Drawn after the title, so the disc passes in front of the letters.
        picture.Disc(HeroX(frame), HERO_Y, HERO_RADIUS, INTRO_HERO);
        return picture;
    });
    const Title small(40);
    WriteVideo(root + "/Videos/KOLM.AVI", LOGO_FRAMES, [&](const int32_t frame) {
        Picture picture(VIDEO_WIDTH, VIDEO_HEIGHT, LOGO_BACKGROUND);
        const int32_t half = LogoHalfSide(frame);
        // The square is centred 40 pixels above the middle and its sides are twice half; the text
        // below it ends 40 pixels above the bottom edge.
        picture.Box(VIDEO_WIDTH / 2 - half, VIDEO_HEIGHT / 2 - half - 40, VIDEO_WIDTH / 2 + half,
                    VIDEO_HEIGHT / 2 + half - 40, LOGO_SQUARE);
        small.Draw(picture, VIDEO_HEIGHT - 40 - small.Height(), LOGO_SQUARE);
        return picture;
    });
    for (const Splash& splash : SPLASHES) {
        Picture picture(VIDEO_WIDTH, VIDEO_HEIGHT, splash.myBackground);
        title.Draw(picture, 120, 0xFFFFFFFF);
        // Dividing by one more than the number of discs leaves a gap at both ends: 3 discs on a
        // width of 640 stand at 160, 320 and 480.
        const int32_t spacing = VIDEO_WIDTH / (splash.myShapes + 1);
        for (int i = 1; i <= splash.myShapes; ++i)
            picture.Disc(spacing * i, 330, 36, splash.myShape);
        InstallGen::WriteFile(root, splash.myFile, BmpBytes(picture));
    }
}

// Initialising this constant is what registers the step. At order 20 it shares its place with
// "welcome" and runs before it by name.
[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(20, "videos", &WriteVideos);

} // namespace
