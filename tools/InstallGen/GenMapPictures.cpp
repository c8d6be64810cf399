// The world map's drawn background, cut into tiles the software device can hold, and the
// family's icons that walk on it.
#include "tools/InstallGen/CharacterColours.h"
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/MapPictures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace InstallGen {

namespace {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
// The software device's textures are at most 256 texels a side.
constexpr int TILE_SIDE = 256;

constexpr int FRAME_WIDTH = 6;
constexpr uint32_t FRAME = 0xFF6A5A3A;
constexpr uint32_t SEA = 0xFF1C2C4C;
constexpr uint32_t WAVE = 0xFF2A4068;
constexpr uint32_t LAND = 0xFF2C4A2C;
constexpr uint32_t GRASS = 0xFF3A5E38;
constexpr uint32_t COAST = 0xFF5A5030;
constexpr uint32_t PATH = 0xFFD8C890;
constexpr uint32_t MARKER_RIM = 0xFFE0D0A0;
constexpr uint32_t START = 0xFFB0B0B0;
// The worlds' own colours, as their pictures on the set-up pages.
constexpr uint32_t WORLD_COLOURS[] = { 0xFF208030, 0xFF806040, 0xFFE0E8F0, 0xFF505060, 0xFF6030A0, 0xFFA09070 };
// Land lies this near a point or the path between two.
constexpr float LAND_ROUND_POINT = 95.0f;
constexpr float LAND_ROUND_PATH = 45.0f;
constexpr float COAST_WIDTH = 4.0f;
constexpr float PATH_HALF_WIDTH = 2.0f;
constexpr float DASH = 8.0f;
constexpr float DASH_GAP = 6.0f;
constexpr float MARKER_RADIUS = 11.0f;
constexpr float START_RADIUS = 6.0f;
constexpr float RIM_WIDTH = 3.0f;

float Distance(const float x, const float y, const MapPoint& point)
{
    return std::hypot(x - static_cast<float>(point.myX), y - static_cast<float>(point.myY));
}

// The distance from (x, y) to the path from a to b, and how far along it the nearest point lies.
float DistanceToPath(const float x, const float y, const MapPoint& a, const MapPoint& b, float& along)
{
    const float dx = static_cast<float>(b.myX - a.myX);
    const float dy = static_cast<float>(b.myY - a.myY);
    const float length = std::hypot(dx, dy);
    const float t = std::clamp(((x - static_cast<float>(a.myX)) * dx + (y - static_cast<float>(a.myY)) * dy) / (length * length), 0.0f, 1.0f);
    along = t * length;
    return std::hypot(x - (static_cast<float>(a.myX) + t * dx), y - (static_cast<float>(a.myY) + t * dy));
}

// The map's colour at screen pixel (x, y), y down.
uint32_t MapPixel(const int x, const int y)
{
    if (x < FRAME_WIDTH || y < FRAME_WIDTH || x >= SCREEN_WIDTH - FRAME_WIDTH || y >= SCREEN_HEIGHT - FRAME_WIDTH)
        return FRAME;
    const float ux = static_cast<float>(x) + 0.5f - SCREEN_WIDTH / 2.0f;
    const float uy = SCREEN_HEIGHT / 2.0f - (static_cast<float>(y) + 0.5f);
    // The markers over the path, the path over the land.
    for (size_t i = 0; i < std::size(MAP_POINTS); ++i) {
        const float radius = i == 0 ? START_RADIUS : MARKER_RADIUS;
        const float d = Distance(ux, uy, MAP_POINTS[i]);
        if (d <= radius)
            return i == 0 ? START : WORLD_COLOURS[i - 1];
        if (d <= radius + RIM_WIDTH)
            return MARKER_RIM;
    }
    float nearest = Distance(ux, uy, MAP_POINTS[0]) - LAND_ROUND_POINT;
    for (size_t i = 1; i < std::size(MAP_POINTS); ++i) {
        float along = 0.0f;
        const float d = DistanceToPath(ux, uy, MAP_POINTS[i - 1], MAP_POINTS[i], along);
        if (d <= PATH_HALF_WIDTH && std::fmod(along, DASH + DASH_GAP) < DASH)
            return PATH;
        nearest = std::min({ nearest, d - LAND_ROUND_PATH, Distance(ux, uy, MAP_POINTS[i]) - LAND_ROUND_POINT });
    }
    if (nearest > 0.0f)
        return y % 12 == 0 && (x + (y / 12) * 7) % 20 < 6 ? WAVE : SEA;
    if (nearest > -COAST_WIDTH)
        return COAST;
    return (x * 7 + y * 13) % 23 == 0 ? GRASS : LAND;
}

// One of the family, standing on the icon's bottom: a round head with two eyes over a body.
struct Figure {
    CharacterColours myColours;
    int myMiddle;
    int myHeadY;
    int myHeadRadius;
    int myBodyTop;
    int myBodyHalfWidth;
};

constexpr int FEET = FAMILY_ICON_SIDE - 2;
constexpr uint32_t OUTLINE = 0xFF101828;
constexpr uint32_t EYE = 0xFFFFFFFF;
constexpr uint32_t PUPIL = 0xFF101010;

// Tall Gubbina, round Gubbo and small Gub Jnr, left to right.
// Each body begins two texels under its head, so that the outline parts them.
constexpr Figure FAMILY[] = { { GUBBINA, 6, 6, 4, 12, 4 }, { GUBBO, 16, 10, 5, 17, 7 }, { GUB_JNR, 26, 16, 3, 21, 3 } };
// The same, closer together, and tiny Baby Gub with his great head at the front.
constexpr Figure FAMILY_WITH_BABY[] = { { GUBBINA, 5, 6, 4, 12, 4 }, { GUBBO, 14, 10, 5, 17, 6 },
    { GUB_JNR, 22, 16, 3, 21, 3 }, { BABY_GUB, 28, 21, 3, 26, 2 } };

enum class Part { NONE, HEAD, BODY };

Part PartAt(const Figure& figure, const int x, const int y)
{
    const int dx = x - figure.myMiddle;
    const int dy = y - figure.myHeadY;
    // Radius r and a half: rounder than r's own disc on so few texels.
    if (dx * dx + dy * dy <= figure.myHeadRadius * (figure.myHeadRadius + 1))
        return Part::HEAD;
    // The body's top corners cut off.
    const int halfWidth = figure.myBodyHalfWidth - (y == figure.myBodyTop ? 1 : 0);
    if (y >= figure.myBodyTop && y <= FEET && std::abs(dx) <= halfWidth)
        return Part::BODY;
    return Part::NONE;
}

// Later figures stand in front; a one-texel outline round each; clear (black) elsewhere, which
// the software device leaves out.
uint32_t FamilyPixel(const Figure* const figures, const size_t count, const int x, const int y)
{
    for (size_t i = count; i-- > 0;) {
        const Figure& figure = figures[i];
        const Part part = PartAt(figure, x, y);
        if (part == Part::HEAD) {
            const int eyeY = figure.myHeadY - 1;
            const bool eye = y == eyeY && (x == figure.myMiddle - figure.myHeadRadius / 2 || x == figure.myMiddle + figure.myHeadRadius / 2);
            const bool pupil = y == eyeY + 1 && (x == figure.myMiddle - figure.myHeadRadius / 2 || x == figure.myMiddle + figure.myHeadRadius / 2);
            return eye ? EYE : pupil ? PUPIL : figure.myColours.myMain;
        }
        if (part == Part::BODY)
            return y == figure.myBodyTop + 2 ? figure.myColours.myAccent : figure.myColours.myMain;
        for (const auto& [nx, ny] : { std::pair { x - 1, y }, std::pair { x + 1, y }, std::pair { x, y - 1 }, std::pair { x, y + 1 } })
            if (PartAt(figure, nx, ny) != Part::NONE)
                return OUTLINE;
    }
    return 0;
}

std::string PictureStyle(const std::string& name, const bool dynamic)
{
    return "StaticStyle " + name + " { Material \"plain.material\" Textures \"" + name + ".png\"" +
        (dynamic ? " DynamicUpdate 1" : "") + " }\n";
}

} // namespace

std::vector<MapTile> MapTiles()
{
    std::vector<MapTile> tiles;
    for (int top = 0; top < SCREEN_HEIGHT; top += TILE_SIDE)
        for (int left = 0; left < SCREEN_WIDTH; left += TILE_SIDE) {
            const int width = std::min(TILE_SIDE, SCREEN_WIDTH - left);
            const int height = std::min(TILE_SIDE, SCREEN_HEIGHT - top);
            tiles.push_back({ "mapTile" + std::to_string(tiles.size()), left + width / 2 - SCREEN_WIDTH / 2,
                SCREEN_HEIGHT / 2 - (top + height / 2), width, height });
        }
    return tiles;
}

std::string WriteMapStyles(const std::string& root, const std::string& stylesFolder)
{
    std::string styles;
    for (const MapTile& tile : MapTiles()) {
        // A picture is drawn whole from its texture's top left corner, and the texture's sides
        // are powers of two: past the tile's own part it is clear, black as the software device
        // leaves out, since a screen larger than the page shows it.
        const int left = tile.myX - tile.myWidth / 2 + SCREEN_WIDTH / 2;
        const int top = SCREEN_HEIGHT / 2 - tile.myY - tile.myHeight / 2;
        WritePng(root, stylesFolder + tile.myName + ".png", std::bit_ceil(static_cast<uint32_t>(tile.myWidth)),
            std::bit_ceil(static_cast<uint32_t>(tile.myHeight)), [left, top, tile](const uint32_t x, const uint32_t y) {
                const bool inside = static_cast<int>(x) < tile.myWidth && static_cast<int>(y) < tile.myHeight;
                return inside ? MapPixel(left + static_cast<int>(x), top + static_cast<int>(y)) : 0u;
            });
        styles += PictureStyle(tile.myName, false);
    }
    constexpr uint32_t SIDE = FAMILY_ICON_SIDE;
    WritePng(root, stylesFolder + FAMILY_ICON + ".png", SIDE, SIDE, [](const uint32_t x, const uint32_t y) {
        return FamilyPixel(FAMILY, std::size(FAMILY), static_cast<int>(x), static_cast<int>(y));
    });
    WritePng(root, stylesFolder + FAMILY_WITH_BABY_ICON + ".png", SIDE, SIDE, [](const uint32_t x, const uint32_t y) {
        return FamilyPixel(FAMILY_WITH_BABY, std::size(FAMILY_WITH_BABY), static_cast<int>(x), static_cast<int>(y));
    });
    // The icon moves while the page shows: drawn every frame.
    return styles + PictureStyle(FAMILY_ICON, true) + PictureStyle(FAMILY_WITH_BABY_ICON, true);
}

} // namespace InstallGen
