// Small scenes that either display renderer draws with the same calls into a 64 x 64 frame, the
// colours they must show where worked out from first principles, and the comparison of two
// frames of a scene: for the cross-device pixel tests and for checking benchmark frames. A scene
// takes a rig with the makers of RigMakers.h (myTable, MakeMesh, MakeSquare, MakeMaterial,
// MakeInstance, Submit); nothing here needs the test framework.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "Technology/Code/DisplayDevices/Device/LightDesc.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"
#include "Technology/Code/DisplayDevices/Device/RenderInfo.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"
#include "tests/Technology/Code/DisplayDevices/RigMakers.h"

namespace DeviceScenes {

using namespace Vandrel;

constexpr uint32_t SIZE = 64; // the frames' width and height

// 0xRRGGBB of channels from 0 to 1, rounded.
inline uint32_t Rgb(const double red, const double green, const double blue)
{
    const auto channel = [](const double value) {
        return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(value, 0.0), 1.0) * 255.0));
    };
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

inline int Channel(const uint32_t pixel, const int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The largest difference of the two colours in one channel.
inline int Difference(const uint32_t a, const uint32_t b)
{
    int most = 0;
    for (const int shift : {16, 8, 0})
        most = std::max(most, std::abs(Channel(a, shift) - Channel(b, shift)));
    return most;
}

inline uint32_t At(const std::vector<uint32_t>& frame, const uint32_t x, const uint32_t y) { return frame[y * SIZE + x]; }

// The camera at the origin looking along -z, with fields of 1.5 both ways. It turns its right
// axis around, so that x on the screen is -x of the engine: a point (x, y, z) lands on pixel
// (32 + k x / z, 32 + k y / z) with k = 32 / tan 0.75, pixel centres on whole coordinates.
inline RenderInfo View()
{
    RenderInfo info;
    info.myCamera.myFovX = info.myCamera.myFovY = 1.5f;
    info.myCamera.myNearDistance = 1.0f;
    return info;
}

inline double PixelX(const double x, const double z) { return 32.0 + 32.0 / std::tan(0.75) * x / z; }
inline double PixelY(const double y, const double z) { return 32.0 + 32.0 / std::tan(0.75) * y / z; }

inline PassSettings Unlit()
{
    PassSettings settings;
    settings.myColourBlend = 0;
    settings.myLightMode = 0;
    settings.myCullMode = 0;
    return settings;
}

// A texture of the ARGB texels, side x side.
template <class Rig>
TextureHandle MakeTexture(Rig& rig, const uint32_t* const texels, const uint32_t side)
{
    TextureDesc desc;
    desc.myWidth = desc.myHeight = side;
    desc.myFormat = PIXEL_A8R8G8B8;
    desc.myPixels = texels;
    return rig.myTable.CreateTexture(desc);
}

template <class Rig>
TextureHandle SolidTexture(Rig& rig, const uint32_t argb)
{
    const uint32_t texels[4] = {argb, argb, argb, argb};
    return MakeTexture(rig, texels, 2);
}

// --- A lit square: ambient 0.25 (packed 63) x material 0.2 plus diffuse 0.8 x a directional
// light (1, 0.5, 0.25) shining straight at it. The colour of every pixel inside it:
inline uint32_t LitColour()
{
    const double ambient = 0.2 * 63 / 255.0;
    return Rgb(ambient + 0.8, ambient + 0.4, ambient + 0.2);
}

template <class Rig>
RenderInfo LitView(Rig& rig)
{
    LightDesc light;
    light.myKind = 3;
    light.myDirection = Vector(0.0f, 0.0f, -1.0f);
    light.myDiffuse = Colour(1.0f, 0.5f, 0.25f, 1.0f);
    light.myAmbient = Colour(0.0f, 0.0f, 0.0f, 0.0f);
    RenderInfo info = View();
    info.myLightSet.myLights[0] = rig.myTable.CreateLight(light);
    info.myLightSet.myLightCount = 1;
    info.myLightSet.myAmbient = Colour(0.25f, 0.25f, 0.25f, 1.0f);
    return info;
}

inline MaterialDesc LitMaterial()
{
    MaterialDesc desc;
    desc.myDiffuse = Colour(0.8f, 0.8f, 0.8f, 1.0f);
    desc.myAmbient = Colour(0.2f, 0.2f, 0.2f, 1.0f);
    return desc;
}

template <class Rig>
void LitSquare(Rig& rig)
{
    PassSettings settings;
    settings.myColourBlend = 0;
    settings.myCullMode = 0;
    rig.Submit(rig.MakeInstance(rig.MakeSquare(), rig.MakeMaterial(settings, LitMaterial())), LitView(rig));
}

// --- Eight lights of distinct colours at once over a 3 x 3 grid of 10 x 10 cells at z = -3,
// whose middle vertex lies on the middle pixel: lighting is worked out per vertex, so that
// pixel shows the vertex's own colour (EightLightsColour). The lights sit far off or straight
// above the middle, so the colour changes by about a level per pixel around it.
constexpr float GRID_Z = -3.0f;

struct LightCase {
    int32_t myKind;
    Vector myPosition;
    Vector myDirection;
    Colour myDiffuse;
    Colour myAmbient;
    float myAttenuation[3];
    float myRange;
    float myFalloff;
    float myTheta;
    float myPhi;
};

inline const Colour NONE(0.0f, 0.0f, 0.0f, 0.0f);

inline const LightCase EIGHT_LIGHTS[] = {
    // Straight on, and 36.87 degrees off the normal (N.L 0.8).
    {3, Vector(0, 0, 0), Vector(0, 0, -1), Colour(0.2f, 0.05f, 0, 1), NONE, {1, 0, 0}, 100, 1, 0, 0},
    {3, Vector(0, 0, 0), Vector(-0.6f, 0, -0.8f), Colour(0, 0.15f, 0.05f, 1), NONE, {1, 0, 0}, 100, 1, 0, 0},
    // 2 above the middle with all three attenuation terms (1 / 1.5) and an ambient part.
    {1, Vector(0, 0, -1), Vector(0, 0, -1), Colour(0.05f, 0, 0.3f, 1), Colour(0.2f, 0.2f, 0.2f, 1), {0.5f, 0.25f, 0.125f},
     100, 1, 0, 0},
    // Out of range of the whole square (1.5 at the nearest).
    {1, Vector(0, -1, -1.5f), Vector(0, 0, -1), Colour(0.4f, 0, 0.4f, 1), NONE, {1, 0, 0}, 1.2f, 1, 0, 0},
    // Spots 8 and 20 away: the middle 0.5 off the axis outside half-angle 0.4, on the axis
    // (inside the inner cone, attenuation 1 / 1.64) and 0.5 off it between half-angles 0.3 and
    // 0.8 (falloff 2). The last of them comes last, so that the eighth light shows.
    {2, Vector(0, 0, 5), Vector(std::sin(0.5f), 0, -std::cos(0.5f)), Colour(0.4f, 0.4f, 0.4f, 1), NONE, {1, 0, 0}, 100,
     1, 0.4f, 0.8f},
    {2, Vector(0, 0, 5), Vector(0, 0, -1), Colour(0, 0.25f, 0.2f, 1), NONE, {1, 0, 0.01f}, 100, 1, 0.4f, 0.8f},
    // 5 away at N.L 0.6, attenuation 1 / (0.25 d).
    {1, Vector(4, 0, 0), Vector(0, 0, -1), Colour(0.3f, 0.3f, 0, 1), NONE, {0, 0.25f, 0}, 100, 1, 0, 0},
    {2, Vector(0, 0, 17), Vector(0, std::sin(0.5f), -std::cos(0.5f)), Colour(0.3f, 0.15f, 0.45f, 1), NONE, {1, 0, 0},
     100, 2, 0.6f, 1.6f},
};
inline const Colour EIGHT_AMBIENT(0.2f, 0.2f, 0.2f, 1.0f); // packs to 51, exactly 0.2
inline const Colour EIGHT_MATERIAL_DIFFUSE(0.9f, 0.9f, 0.9f, 1.0f);
inline const Colour EIGHT_MATERIAL_AMBIENT(0.5f, 0.5f, 0.5f, 1.0f);

template <class Rig>
MeshHandle MakeGrid(Rig& rig)
{
    constexpr int CELLS = 10;
    constexpr float HALF = 1.5f;
    std::vector<RigMakers::MeshVertex> vertices;
    for (int row = 0; row <= CELLS; ++row)
        for (int column = 0; column <= CELLS; ++column) {
            const float u = static_cast<float>(column) / CELLS, v = static_cast<float>(row) / CELLS;
            vertices.push_back({-HALF + 2 * HALF * u, HALF - 2 * HALF * v, GRID_Z, 0, 0, 1, u, v});
        }
    std::vector<uint16_t> indices;
    for (int row = 0; row < CELLS; ++row)
        for (int column = 0; column < CELLS; ++column) {
            const auto at = [](int r, int c) { return static_cast<uint16_t>(r * (CELLS + 1) + c); };
            for (const uint16_t index : {at(row, column), at(row + 1, column), at(row, column + 1), at(row, column + 1),
                                         at(row + 1, column), at(row + 1, column + 1)})
                indices.push_back(index);
        }
    return rig.MakeMesh(vertices, indices);
}

template <class Rig>
void EightLightSquare(Rig& rig)
{
    PassSettings settings;
    settings.myColourBlend = 0;
    settings.myCullMode = 0;
    MaterialDesc desc;
    desc.myDiffuse = EIGHT_MATERIAL_DIFFUSE;
    desc.myAmbient = EIGHT_MATERIAL_AMBIENT;
    RenderInfo info = View();
    for (const LightCase& source : EIGHT_LIGHTS) {
        LightDesc light;
        light.myKind = source.myKind;
        light.myPosition = source.myPosition;
        light.myDirection = source.myDirection;
        light.myDiffuse = source.myDiffuse;
        light.myAmbient = source.myAmbient;
        light.myAttenuation0 = source.myAttenuation[0];
        light.myAttenuation1 = source.myAttenuation[1];
        light.myAttenuation2 = source.myAttenuation[2];
        light.myRange = source.myRange;
        light.myFalloff = source.myFalloff;
        light.myTheta = source.myTheta;
        light.myPhi = source.myPhi;
        info.myLightSet.myLights[info.myLightSet.myLightCount++] = rig.myTable.CreateLight(light);
    }
    info.myLightSet.myAmbient = EIGHT_AMBIENT;
    rig.Submit(rig.MakeInstance(MakeGrid(rig), rig.MakeMaterial(settings, desc)), info);
}

inline std::array<double, 3> Components(const Colour& colour) { return {colour.r, colour.g, colour.b}; }

// The fixed-function lighting of the grid's middle vertex (0, 0, GRID_Z), normal +z, in double
// precision: global ambient plus each light's ambient part times the material ambient, plus
// each light's diffuse times N.L times the material diffuse, where a point or spot light is
// scaled by 1 / (a0 + a1 d + a2 d^2) (nothing beyond its range) and a spot light by 1 inside
// its inner half-angle, 0 outside its outer one and ((rho - cos outer) / (cos inner - cos
// outer))^falloff between; the sums clamped to 1.
inline uint32_t EightLightsColour()
{
    const double point[3] = {0, 0, GRID_Z};
    const auto unit = [](double x, double y, double z) {
        const double length = std::sqrt(x * x + y * y + z * z);
        return std::array<double, 3>{x / length, y / length, z / length};
    };
    const double ambient = 51 / 255.0;
    const std::array<double, 3> materialAmbient = Components(EIGHT_MATERIAL_AMBIENT);
    const std::array<double, 3> materialDiffuse = Components(EIGHT_MATERIAL_DIFFUSE);
    std::array<double, 3> sum;
    for (int c = 0; c < 3; ++c)
        sum[c] = ambient * materialAmbient[c];
    for (const LightCase& light : EIGHT_LIGHTS) {
        std::array<double, 3> towards = unit(-light.myDirection.x, -light.myDirection.y, -light.myDirection.z);
        double scale = 1;
        if (light.myKind != 3) {
            const double offset[3] = {light.myPosition.x - point[0], light.myPosition.y - point[1],
                                      light.myPosition.z - point[2]};
            const double d = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
            if (d > light.myRange)
                continue;
            towards = unit(offset[0], offset[1], offset[2]);
            scale = 1 / (light.myAttenuation[0] + light.myAttenuation[1] * d + light.myAttenuation[2] * d * d);
            if (light.myKind == 2) {
                const std::array<double, 3> axis = unit(light.myDirection.x, light.myDirection.y, light.myDirection.z);
                const double rho = -(towards[0] * axis[0] + towards[1] * axis[1] + towards[2] * axis[2]);
                const double inner = std::cos(light.myTheta / 2.0), outer = std::cos(light.myPhi / 2.0);
                scale *= rho > inner ? 1 : rho <= outer ? 0 : std::pow((rho - outer) / (inner - outer), light.myFalloff);
            }
        }
        const double facing = std::max(0.0, towards[2]);
        const std::array<double, 3> lightAmbient = Components(light.myAmbient);
        const std::array<double, 3> lightDiffuse = Components(light.myDiffuse);
        for (int c = 0; c < 3; ++c)
            sum[c] += scale * (lightAmbient[c] * materialAmbient[c] + facing * lightDiffuse[c] * materialDiffuse[c]);
    }
    return Rgb(std::min(sum[0], 1.0), std::min(sum[1], 1.0), std::min(sum[2], 1.0));
}

// --- Linear fog from 2 to 12 towards blue over a white square; by range every corner is
// sqrt(27) away, by depth 5.
template <class Rig>
void FoggedSquare(Rig& rig)
{
    RenderInfo info = View();
    info.myFog.myEnabled = true;
    info.myFog.myColour = Colour(0.0f, 0.0f, 1.0f, 1.0f);
    info.myFog.myStart = 2.0f;
    info.myFog.myEnd = 12.0f;
    rig.Submit(rig.MakeInstance(rig.MakeSquare(), rig.MakeMaterial(Unlit())), info);
}

// --- A 2 x 2 texture (red, green / blue, white), point-filtered and unlit across the square
// (32 +- 6.9 pixels); u runs from right to left on the screen.
inline constexpr uint32_t QUARTER_TEXELS[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

template <class Rig>
void TexturedSquare(Rig& rig)
{
    PassSettings settings = Unlit();
    settings.myColourBlend = 1; // the texture
    settings.myMagFilter = settings.myMinFilter = 1;
    settings.myMipmapFilter = 0;
    rig.Submit(rig.MakeInstance(rig.MakeSquare(),
                                rig.MakeMaterial(settings, MaterialDesc(), MakeTexture(rig, QUARTER_TEXELS, 2))),
               View());
}

// --- A 2 x 2 checker (red, green / green, red), linearly filtered and magnified over a square
// close to the camera (about 55 pixels wide), so that neighbouring pixels differ by under 10
// levels.
template <class Rig>
void FilteredSquare(Rig& rig)
{
    static const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFFFF0000};
    PassSettings settings = Unlit();
    settings.myColourBlend = 1; // the texture
    settings.myMagFilter = settings.myMinFilter = 2;
    settings.myMipmapFilter = 0;
    rig.Submit(
        rig.MakeInstance(rig.MakeSquare(-1.25f), rig.MakeMaterial(settings, MaterialDesc(), MakeTexture(rig, texels, 2))),
        View());
}

// --- A base texture modulated twice over by a second one through a second-stage pass. The
// hardware device joins that pass to the first as its second texture stage (MODULATE2X); the
// software device, whose stages cannot double, draws it as a pass of its own whose blend
// factors (DESTCOLOR, SRCCOLOR) give the frame the same 2 x base x second.
constexpr uint32_t BASE_TEXEL = 0xFFCC6633;
constexpr uint32_t SECOND_TEXEL = 0xFF80FF40;

template <class Rig>
void SecondStageSquare(Rig& rig)
{
    PassSettings base = Unlit();
    base.myColourBlend = 1; // the texture
    base.myMipmapFilter = 0;
    const MaterialHandle material = rig.MakeMaterial(base, MaterialDesc(), SolidTexture(rig, BASE_TEXEL));
    PassSettings second = base;
    second.myPassType = PASS_TYPE_SECOND_STAGE;
    second.mySrcBlend = 6;  // DESTCOLOR
    second.myDestBlend = 2; // SRCCOLOR
    rig.myTable.AddMaterialPass(material, DevicePass(SolidTexture(rig, SECOND_TEXEL), second));
    rig.Submit(rig.MakeInstance(rig.MakeSquare(), material), View());
}

// --- The game's common pass: a texture modulated by the lit diffuse colour. The square of
// LitSquare wears QUARTER_TEXELS' texture (point-filtered), so each quarter shows its texel
// times LitColour.
template <class Rig>
void ModulatedSquare(Rig& rig)
{
    PassSettings settings;
    settings.myColourBlend = 2; // texture x diffuse
    settings.myCullMode = 0;
    settings.myMagFilter = settings.myMinFilter = 1;
    settings.myMipmapFilter = 0;
    rig.Submit(rig.MakeInstance(rig.MakeSquare(),
                                rig.MakeMaterial(settings, LitMaterial(), MakeTexture(rig, QUARTER_TEXELS, 2))),
               LitView(rig));
}

// Each channel of the texel times the colour's, as 0 to 1 values.
inline uint32_t Modulated(const uint32_t texel, const uint32_t colour)
{
    const auto product = [&](const int shift) { return Channel(texel, shift) / 255.0 * Channel(colour, shift) / 255.0; };
    return Rgb(product(16), product(8), product(0));
}

// --- A square turned away from the screen: half size 1.5, turned by TILT about the y axis
// (its normal (-sin TILT, 0, cos TILT)), its middle at (0, 0, -3), in the lit pass of
// ModulatedSquare with a texture of one colour, TILTED_TEXEL. Lit at N.L = cos TILT, every
// pixel inside it shows TiltedColour; TiltedPixel gives where a point of it lands. (The
// software device maps textures without the perspective divide, as its defaults say, so a
// texture that varies would show differently on the two devices.)
constexpr float TILT = 1.0f; // radians
constexpr float TILTED_HALF = 1.5f;
constexpr float TILTED_Z = -3.0f;
constexpr uint32_t TILTED_TEXEL = 0xFFC0E0FF;

inline uint32_t TiltedColour()
{
    const double ambient = 0.2 * 63 / 255.0;
    const double diffuse = 0.8 * std::cos(static_cast<double>(TILT));
    return Modulated(TILTED_TEXEL, Rgb(ambient + diffuse, ambient + diffuse * 0.5, ambient + diffuse * 0.25));
}

// The engine position of the square's point (s, t), each from -1 to 1.
inline std::array<double, 3> TiltedPoint(const double s, const double t)
{
    return {s * TILTED_HALF * std::cos(TILT), t * TILTED_HALF, TILTED_Z + s * TILTED_HALF * std::sin(TILT)};
}

// The pixel (x, y) nearest to where the square's point (s, t) lands.
inline std::pair<uint32_t, uint32_t> TiltedPixel(const double s, const double t)
{
    const std::array<double, 3> p = TiltedPoint(s, t);
    return {static_cast<uint32_t>(std::lround(PixelX(p[0], p[2]))),
            static_cast<uint32_t>(std::lround(PixelY(p[1], p[2])))};
}

template <class Rig>
void TiltedSquare(Rig& rig)
{
    const float nx = -std::sin(TILT), nz = std::cos(TILT);
    std::vector<RigMakers::MeshVertex> vertices;
    for (const auto& [s, t] : {std::pair{-1.0, 1.0}, std::pair{1.0, 1.0}, std::pair{-1.0, -1.0}, std::pair{1.0, -1.0}}) {
        const std::array<double, 3> p = TiltedPoint(s, t);
        vertices.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]), nx, 0, nz,
                            static_cast<float>((s + 1) / 2), static_cast<float>((1 - t) / 2)});
    }
    PassSettings settings;
    settings.myColourBlend = 2; // texture x diffuse
    settings.myCullMode = 0;
    settings.myMagFilter = settings.myMinFilter = 1;
    settings.myMipmapFilter = 0;
    rig.Submit(rig.MakeInstance(rig.MakeMesh(vertices, {0, 2, 1, 1, 2, 3}),
                                rig.MakeMaterial(settings, LitMaterial(), SolidTexture(rig, TILTED_TEXEL))),
               LitView(rig));
}

// --- Two frames of a scene compared. The two rasterisers may place an edge a pixel apart and
// round colours their own ways: pixels away from every edge must agree within EDGE_LEVELS per
// channel, and of the pixels along the edges (those that differ from a neighbour by more than
// EDGE_LEVELS in either frame) at most EDGE_SHARE may differ by more.
constexpr int EDGE_LEVELS = 8;
constexpr double EDGE_SHARE = 0.05;

struct FrameComparison {
    size_t myEdgePixels = 0;
    size_t myApartOnEdges = 0;
    size_t myApartElsewhere = 0;

    bool Agree() const
    {
        return myApartElsewhere == 0 && static_cast<double>(myApartOnEdges) <= EDGE_SHARE * static_cast<double>(myEdgePixels);
    }
};

// Whether the pixel at (x, y) of a SIZE-wide frame differs by more than EDGE_LEVELS from a
// pixel beside, above or below it.
inline bool OnEdge(const std::vector<uint32_t>& frame, const uint32_t x, const uint32_t y)
{
    const uint32_t height = static_cast<uint32_t>(frame.size() / SIZE);
    const uint32_t pixel = At(frame, x, y);
    return (x > 0 && Difference(pixel, At(frame, x - 1, y)) > EDGE_LEVELS) ||
           (x + 1 < SIZE && Difference(pixel, At(frame, x + 1, y)) > EDGE_LEVELS) ||
           (y > 0 && Difference(pixel, At(frame, x, y - 1)) > EDGE_LEVELS) ||
           (y + 1 < height && Difference(pixel, At(frame, x, y + 1)) > EDGE_LEVELS);
}

// Frames of SIZE x SIZE pixels.
inline FrameComparison CompareFrames(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    FrameComparison comparison;
    const uint32_t height = static_cast<uint32_t>(std::min(a.size(), b.size()) / SIZE);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < SIZE; ++x) {
            const bool edge = OnEdge(a, x, y) || OnEdge(b, x, y);
            const bool apart = Difference(At(a, x, y), At(b, x, y)) > EDGE_LEVELS;
            comparison.myEdgePixels += edge;
            comparison.myApartOnEdges += edge && apart;
            comparison.myApartElsewhere += !edge && apart;
        }
    return comparison;
}

} // namespace DeviceScenes
