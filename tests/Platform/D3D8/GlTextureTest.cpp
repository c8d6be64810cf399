// The OpenGL graphics layer's textures: every pixel format, palette indices drawn through the
// current palette, texture-coordinate transforms with their counts, generated coordinates,
// addressing, mip levels and the two blending stages.
#include "tests/Platform/D3D8/GlPixelTest.h"

namespace {

using namespace GlPixel;

// Stage 0 shows the texture as it is, point sampled.
void ShowTexture(IDirect3DDevice& device, ITexture* texture)
{
    // Transformed screen vertices are not lit anyway, but Band's vertices carry normals and no
    // diffuse colour, so lighting must be off for them. With the depth test off, a second draw at
    // the same depth replaces the first, which the tests that draw several times need.
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_ZENABLE, ZB_FALSE);
    device.SetTexture(0, texture);
    // The first argument of a stage is the texture by default, so SELECTARG1 passes the texel
    // through and the vertex colour has no influence. Without this, stage 0 would modulate by the
    // diffuse colour.
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
}

// Over a black frame, SRCALPHA / INVSRCALPHA shows alpha x colour.
void BlendOverBlack(IDirect3DDevice& device)
{
    // The result is source x alpha + destination x (1 - alpha). Only a black destination leaves
    // alpha x colour, and a texel of alpha 0 leaves whatever was there before, so a second draw
    // over old pixels needs a clear first.
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
}

// Four texels of a 2 x 2 texture, each drawn over a 32 x 32 quarter, and their colours
// times alpha as channels 0..1.
struct FormatCase {
    Format myFormat;
    uint32_t myBytesPerPixel;
    // Only the low myBytesPerPixel bytes of each value are used. Texels 0 and 1 form the top row,
    // 2 and 3 the bottom one.
    uint32_t myTexels[4];
    // For 0x40123456 in A8R8G8B8 the red channel is 0x12 / 255 times the alpha 64 / 255, hence
    // 0x12 * 64 / 65025. The X formats expect full colour although their unused bits are 0, as
    // they must be read as opaque.
    double myExpected[4][3];
};

// Lets a failing case name its format instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const FormatCase& c) { return out << "format " << c.myFormat; }

class GlTextureFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GlTextureFormatTest, DrawsEachTexelWithItsColourAndAlpha)
{
    const FormatCase& c = GetParam();
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    // Room for four texels of the widest format, 4 bytes each. The 2-byte formats fill the first 8
    // bytes only.
    uint8_t bytes[16] = {};
    // Copying from the start of each uint32_t takes its low bytes first, so the table's values
    // hold on a little-endian machine.
    for (int i = 0; i < 4; ++i)
        std::memcpy(bytes + i * c.myBytesPerPixel, &c.myTexels[i], c.myBytesPerPixel);
    // The rows are packed without padding: the loop above puts texel 2 right behind texel 1.
    const auto texture = scene.MakeTexture(2, 2, c.myFormat, bytes, c.myBytesPerPixel);
    ASSERT_NE(texture, nullptr);
    ShowTexture(scene.Device(), texture.get());
    BlendOverBlack(scene.Device());
    // Direct3D 8 puts pixel centres on whole coordinates, so the quad starts half a pixel early to
    // line texel edges up with pixel edges. Pixel 31 then reads u = 31.5 / 64, still texel 0, and
    // pixel 32 reads 32.5 / 64, texel 1.
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFF)), OK);
    // The middle of each quarter, in texel order and far from the edges between texels.
    const uint32_t at[4][2] = {{16, 16}, {48, 16}, {16, 48}, {48, 48}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(scene.Pixel(at[i][0], at[i][1]), Rgb(c.myExpected[i][0], c.myExpected[i][1], c.myExpected[i][2]), 1))
            << "texel " << i;
}

// The 5, 6 and 4 bit channels are scaled by their own maximum: 0x8410 in R5G6B5 splits into 16, 32
// and 16, so green is 32 / 63 beside red and blue of 16 / 31. In A1R5G5B5, 0x03E0 has its top bit
// clear, so its full green must vanish. In A4R4G4B4, 0x80F0 has alpha 8 of 15 and shows green at 8
// / 15.
INSTANTIATE_TEST_SUITE_P(
    Formats, GlTextureFormatTest,
    ::testing::Values(
        FormatCase{FMT_A8R8G8B8, 4, {0xFFFF0000, 0x8000FF00, 0x40123456, 0x00FFFFFF},
                   {{1, 0, 0}, {0, 128 / 255.0, 0}, {0x12 * 64 / 65025.0, 0x34 * 64 / 65025.0, 0x56 * 64 / 65025.0}, {0, 0, 0}}},
        FormatCase{FMT_X8R8G8B8, 4, {0x00FF0000, 0x0000FF00, 0x00123456, 0x00FFFFFF},
                   {{1, 0, 0}, {0, 1, 0}, {0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0}, {1, 1, 1}}},
        FormatCase{FMT_R5G6B5, 2, {0xF800, 0x07E0, 0x001F, 0x8410},
                   {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {16 / 31.0, 32 / 63.0, 16 / 31.0}}},
        FormatCase{FMT_X1R5G5B5, 2, {0x7C00, 0x03E0, 0x001F, 0x4210},
                   {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {16 / 31.0, 16 / 31.0, 16 / 31.0}}},
        FormatCase{FMT_A1R5G5B5, 2, {0xFC00, 0x03E0, 0x801F, 0xFFFF}, {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 1, 1}}},
        FormatCase{FMT_A4R4G4B4, 2, {0xFF00, 0x80F0, 0xF00F, 0x0FFF},
                   {{1, 0, 0}, {0, 8 / 15.0, 0}, {0, 0, 1}, {0, 0, 0}}},
        FormatCase{FMT_X4R4G4B4, 2, {0x0F00, 0x00F0, 0x000F, 0x0888},
                   {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {8 / 15.0, 8 / 15.0, 8 / 15.0}}}));

// One texture is drawn again and again while the entries, the current palette and then the indices
// change in turn. Each change must reach the screen without the texture being set again.
TEST(GlTextureTest, PaletteIndicesAreDrawnThroughTheCurrentPalette)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    // The last index, 255, checks that the whole table of 256 entries is used.
    const uint8_t indices[4] = {0, 1, 2, 255};
    const auto texture = scene.MakeTexture(2, 2, FMT_P8, indices, 1);
    ASSERT_NE(texture, nullptr);
    ShowTexture(device, texture.get());
    BlendOverBlack(device);
    const auto draw = [&] { return scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFF)); };
    // The flags byte of an entry is its alpha.
    PaletteEntry first[256] = {};
    first[0] = PaletteEntry{255, 0, 0, 255};
    first[1] = PaletteEntry{0, 255, 0, 128};
    first[2] = PaletteEntry{0, 0, 255, 255};
    first[255] = PaletteEntry{255, 255, 255, 255};
    // No palette has been made current yet, so this relies on palette 0 being the current one from
    // the start.
    ASSERT_EQ(device.SetPaletteEntries(0, first), OK);
    ASSERT_EQ(draw(), OK);
    EXPECT_EQ(scene.Pixel(16, 16), 0xFF0000u);
    // Entry 1 is full green with alpha 128, so over black it gives 255 x 128 / 255 = 128, which is
    // 0x80. One step of rounding is allowed.
    EXPECT_TRUE(Near(scene.Pixel(48, 16), 0x008000, 1));
    EXPECT_EQ(scene.Pixel(16, 48), 0x0000FFu);
    EXPECT_EQ(scene.Pixel(48, 48), 0xFFFFFFu);

    // New entries in the same palette show at the next draw.
    first[0] = PaletteEntry{255, 255, 0, 255};
    // The texture itself is not touched here, so colours worked out for an earlier draw must not
    // be kept once the entries change.
    device.SetPaletteEntries(0, first);
    ASSERT_EQ(draw(), OK);
    EXPECT_EQ(scene.Pixel(16, 16), 0xFFFF00u);

    // Another palette made current.
    PaletteEntry second[256] = {};
    second[0] = PaletteEntry{0, 255, 255, 255};
    // Filling palette 7 does not select it. The next call does.
    device.SetPaletteEntries(7, second);
    ASSERT_EQ(device.SetCurrentTexturePalette(7), OK);
    // Entry 255 of the new palette has alpha 0 and would let the white of the earlier draws show
    // through at (48, 48), so the frame has to be black again.
    device.Clear(0, nullptr, CLEAR_TARGET, 0, 1.0f, 0);
    ASSERT_EQ(draw(), OK);
    EXPECT_EQ(scene.Pixel(16, 16), 0x00FFFFu);
    EXPECT_EQ(scene.Pixel(48, 48), 0u); // entry 255 of palette 7 is transparent black

    // New indices too.
    LockedRect locked;
    texture->LockRect(0, locked, nullptr, 0);
    // The first byte is the top left texel. It changes from index 0 to 2, which palette 0 shows as
    // blue, while index 0 would show yellow there.
    static_cast<uint8_t*>(locked.myBits)[0] = 2;
    texture->UnlockRect(0);
    device.SetCurrentTexturePalette(0);
    ASSERT_EQ(draw(), OK);
    EXPECT_EQ(scene.Pixel(16, 16), 0x0000FFu);

    PaletteEntry read[256];
    // Palette 7 reads back as it was stored. Palette 8 was never set and is refused, as is storing
    // under number 16384.
    ASSERT_EQ(device.GetPaletteEntries(7, read), OK);
    EXPECT_EQ(read[0].myGreen, 255);
    EXPECT_EQ(device.GetPaletteEntries(8, read), ERR_INVALIDCALL);
    EXPECT_EQ(device.SetPaletteEntries(16384, first), ERR_INVALIDCALL);
}

// A vertex in space with one texture pair.
struct TexturedVertex {
    // The field order is the one BAND_FORMAT describes: position, normal, then one texture pair.
    // The vertices are passed as raw memory, so fields and format must change together.
    float myX, myY, myZ;
    float myNx, myNy, myNz;
    float myU, myV;
};

// The whole viewport (identity transforms) with u from 0 at the left to uRight at the right,
// normals (-1, 0, 0) at the left and (1, 0, 0) at the right.
std::vector<TexturedVertex> Band(float uRight = 1.0f, float z = 0.5f)
{
    // With identity transforms the position is already in clip space: x from -1 to 1 spans the
    // width and y = 1 is the top. Since w stays 1, u runs evenly across the screen.
    const TexturedVertex a{-1, 1, z, -1, 0, 0, 0, 0};
    const TexturedVertex b{1, 1, z, 1, 0, 0, uRight, 0};
    const TexturedVertex c{-1, -1, z, -1, 0, 0, 0, 1};
    const TexturedVertex d{1, -1, z, 1, 0, 0, uRight, 1};
    // Two triangles of a list that share the edge from b to c and turn the same way.
    return {a, b, c, b, d, c};
}

constexpr uint32_t BAND_FORMAT = FVF_XYZ | FVF_NORMAL | FVF_TEX1;
// Four different colours in a row, so that the colour of a pixel tells which texel was read.
constexpr uint32_t BAND_TEXELS[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

// The texel (0 to 3) shown at the middle of each quarter of the screen, left to right.
struct CoordinateCase {
    // Also the name of the generated test, so it must be unique and hold only letters, digits and
    // underscores.
    const char* myName;
    uint32_t myIndex;      // the coordinate index (set and generation)
    uint32_t myFlags;      // the transform flags
    // Vectors are rows and are multiplied from the left, so a row is the share of one input value
    // and a column makes one output. With 0.25 at the start of the third row, the padded 1 adds
    // 0.25 to u; in the fourth row it meets the padded 0 and does nothing.
    float myMatrix[4][4];  // the stage's texture matrix
    // When 0, the normals of Band stay as they are and run from -1 to 1 in x.
    float myNormalZ;       // all normals (0, 0, this) when not 0
    // Untransformed, the quarters read u = 0.125, 0.375, 0.625 and 0.875, texels 0 to 3. Adding
    // 0.25 gives 1, 2, 3 and then 1.125, which wraps to texel 0. Dividing by a third value of 2
    // gives 0.0625, 0.1875, 0.3125 and 0.4375, so 0, 0, 1, 1. A camera-space x of -0.75 to 0.75,
    // scaled by 0.25 and moved by 0.5, gives 0.3125 to 0.6875, so 1, 1, 2, 2.
    int myTexels[4];
};

std::ostream& operator<<(std::ostream& out, const CoordinateCase& c) { return out << c.myName; }

class GlTextureCoordinateTest : public ::testing::TestWithParam<CoordinateCase> {};

TEST_P(GlTextureCoordinateTest, TransformsAndGeneratesCoordinatesAsTheCountsSay)
{
    const CoordinateCase& c = GetParam();
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    const auto texture = scene.MakeTexture(4, 1, FMT_X8R8G8B8, BAND_TEXELS, 4);
    ShowTexture(device, texture.get());
    // What is tested is the coordinates, so the winding of the triangles must not matter.
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
    device.SetTextureStageState(0, TSS_TEXCOORDINDEX, c.myIndex);
    device.SetTextureStageState(0, TSS_TEXTURETRANSFORMFLAGS, c.myFlags);
    Matrix matrix;
    std::memcpy(matrix.myM, c.myMatrix, sizeof matrix.myM);
    device.SetTransform(TS_TEXTURE0, matrix);
    // The reflection depends on the direction from the eye to the vertex, and so on z. At z = 0.5
    // the corners reflect to x = ±0.667 and the first quarter reads u of about 0.25, the very edge
    // between texels 0 and 1. At 0.9 they reflect to ±0.597 and it reads about 0.28, well inside
    // texel 1.
    std::vector<TexturedVertex> band = Band(1.0f, c.myNormalZ != 0 ? 0.9f : 0.5f);
    if (c.myNormalZ != 0)
        for (TexturedVertex& v : band) {
            v.myNx = 0;
            v.myNz = c.myNormalZ;
        }
    ASSERT_EQ(scene.Draw(BAND_FORMAT, band), OK);
    // Pixels 8, 24, 40 and 56 are the middles of the quarters. The mask drops the alpha byte,
    // which the pixel read back does not have.
    for (uint32_t quarter = 0; quarter < 4; ++quarter)
        EXPECT_EQ(scene.Pixel(8 + 16 * quarter, 32), BAND_TEXELS[c.myTexels[quarter]] & 0xFFFFFF) << "quarter " << quarter;
}

// Matrices for row vectors: a 2-value set is padded to (u, v, 1, 0), a generated one to
// (x, y, z, 1).
INSTANTIATE_TEST_SUITE_P(
    Counts, GlTextureCoordinateTest,
    ::testing::Values(
        CoordinateCase{"Untransformed", 0, TTFF_DISABLE, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0.25f, 0, 1, 0}, {0, 0, 0, 1}}, 0, {0, 1, 2, 3}},
        CoordinateCase{"TwoValuesTranslateByTheThirdRow", 0, TTFF_COUNT2, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0.25f, 0, 1, 0}, {0, 0, 0, 1}}, 0, {1, 2, 3, 0}},
        CoordinateCase{"NotByTheFourth", 0, TTFF_COUNT2, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.25f, 0, 0, 1}}, 0, {0, 1, 2, 3}},
        CoordinateCase{"ProjectedByTheThirdValue", 0, TTFF_COUNT3 | TTFF_PROJECTED, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}, 0, {0, 0, 1, 1}},
        CoordinateCase{"NotProjectedWithoutTheFlag", 0, TTFF_COUNT3, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}, 0, {0, 1, 2, 3}},
        CoordinateCase{"CameraSpacePosition", TSS_TCI_CAMERASPACEPOSITION, TTFF_COUNT2, {{0.25f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.5f, 0, 0, 1}}, 0, {1, 1, 2, 2}},
        CoordinateCase{"CameraSpaceNormal", TSS_TCI_CAMERASPACENORMAL, TTFF_COUNT2, {{0.5f, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, 0, 0}, {0.5f, 0.5f, 0, 1}}, 0, {0, 1, 2, 3}},
        CoordinateCase{"ReflectionVector", TSS_TCI_CAMERASPACEREFLECTIONVECTOR, TTFF_COUNT2, {{0.5f, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, 0, 0}, {0.5f, 0.5f, 0, 1}}, -1, {1, 1, 2, 2}}),
    [](const ::testing::TestParamInfo<CoordinateCase>& info) { return std::string(info.param.myName); });

struct AddressCase {
    uint32_t myMode;
    // Indices into BAND_TEXELS. With four texels across one unit of u, 0.25 starts texel 1 and
    // 0.75 starts texel 3.
    int myTexels[4]; // at u = 0.25, 0.75, 1.25 and 1.75
};

std::ostream& operator<<(std::ostream& out, const AddressCase& c) { return out << "mode " << c.myMode; }

class GlTextureAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(GlTextureAddressTest, AddressesBeyondOneAsTheModeSays)
{
    const AddressCase& c = GetParam();
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    const auto texture = scene.MakeTexture(4, 1, FMT_X8R8G8B8, BAND_TEXELS, 4);
    ShowTexture(device, texture.get());
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
    device.SetTextureStageState(0, TSS_ADDRESSU, c.myMode);
    // A right edge of u = 2 shows the texture's unit range in the left half and what lies beyond
    // it in the right half.
    ASSERT_EQ(scene.Draw(BAND_FORMAT, Band(2.0f)), OK);
    for (uint32_t quarter = 0; quarter < 4; ++quarter)
        EXPECT_EQ(scene.Pixel(8 + 16 * quarter, 32), BAND_TEXELS[c.myTexels[quarter]] & 0xFFFFFF) << "quarter " << quarter;
}

INSTANTIATE_TEST_SUITE_P(Modes, GlTextureAddressTest,
                         ::testing::Values(AddressCase{TADDRESS_WRAP, {1, 3, 1, 3}}, AddressCase{TADDRESS_CLAMP, {1, 3, 3, 3}},
                                           AddressCase{TADDRESS_MIRROR, {1, 3, 2, 0}}));

TEST(GlTextureTest, MipLevelsFollowTheFilterAndTheLargestLevelAllowed)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    std::shared_ptr<ITexture> texture;
    // A level count of 0 asks for the whole chain: 8, 4, 2 and 1 texels a side, four levels.
    ASSERT_EQ(device.CreateTexture(8, 8, 0, 0, FMT_X8R8G8B8, POOL_MANAGED, texture), OK);
    ASSERT_EQ(texture->GetLevelCount(), 4u);
    // One plain colour for each level, so that the pixel tells which level was read.
    const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (uint32_t level = 0; level < 4; ++level) {
        LockedRect locked;
        ASSERT_EQ(texture->LockRect(level, locked, nullptr, 0), OK);
        const uint32_t side = 8 >> level;
        // Rows are stepped by the pitch given by the lock, which need not equal the width times 4.
        for (uint32_t row = 0; row < side; ++row)
            for (uint32_t x = 0; x < side; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.myBits) + row * locked.myPitch)[x] = colours[level];
        texture->UnlockRect(level);
    }
    ShowTexture(device, texture.get());
    // An 8 x 8 texture over 4 x 4 pixels reads level 1 with a mip filter, level 0 without.
    const auto draw = [&] { return scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(9.5f, 9.5f, 13.5f, 13.5f, 0xFFFFFFFF)); };
    // The quad covers pixels 10 to 13. Two texels fall on each pixel in both directions, and
    // log2(2) = 1 picks level 1 once a mip filter is set. By default there is none.
    ASSERT_EQ(draw(), OK);
    EXPECT_EQ(scene.Pixel(11, 11), 0xFF0000u);
    device.SetTextureStageState(0, TSS_MIPFILTER, TEXF_POINT);
    ASSERT_EQ(draw(), OK);
    EXPECT_EQ(scene.Pixel(11, 11), 0x00FF00u);
    // Level 0 is the largest, so this forbids levels 0 and 1. The size on screen still asks for
    // level 1, and the limit moves it to 2.
    device.SetTextureStageState(0, TSS_MAXMIPLEVEL, 2);
    ASSERT_EQ(draw(), OK);
    EXPECT_EQ(scene.Pixel(11, 11), 0x0000FFu);
    LockedRect locked;
    // The levels are 0 to 3, so 4 is the first one refused.
    EXPECT_EQ(texture->LockRect(4, locked, nullptr, 0), ERR_INVALIDCALL);
}

// Screen vertices with a specular colour as well.
struct SpecularVertex {
    // Laid out as the format given to Draw says: position with rhw, diffuse, specular, one texture
    // pair.
    float myX, myY, myZ, myRhw;
    uint32_t myDiffuse;
    uint32_t mySpecular;
    float myU, myV;
};

// The stages over a texel (204, 102, 51, 128), a diffuse (128, 128, 255, 255), a specular
// (26, 51, 77) and a texture factor (64, 128, 191, 153).
struct StageCase {
    const char* myName;
    uint32_t myStages[2][3]; // colour operation, first and second argument per stage
    bool mySpecularAdd;
};

std::ostream& operator<<(std::ostream& out, const StageCase& c) { return out << c.myName; }

class GlTextureStageTest : public ::testing::TestWithParam<StageCase> {};

// The shift is 16 for red, 8 for green, 0 for blue and 24 for alpha.
double Channel(uint32_t value, int shift) { return ((value >> shift) & 0xFF) / 255.0; }

TEST_P(GlTextureStageTest, CombinesTheArgumentsAsTheOperationsSay)
{
    const StageCase& c = GetParam();
    constexpr uint32_t TEXEL = 0x80CC6633;
    constexpr uint32_t DIFFUSE = 0xFF8080FF;
    constexpr uint32_t SPECULAR = 0x001A334D;
    constexpr uint32_t FACTOR = 0x994080BF;
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    // A single texel, so every coordinate reads the same colour and only the stage arithmetic
    // decides the result.
    const auto texture = scene.MakeTexture(1, 1, FMT_A8R8G8B8, &TEXEL, 4);
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_TEXTUREFACTOR, FACTOR);
    device.SetRenderState(RS_SPECULARENABLE, c.mySpecularAdd);
    device.SetTexture(0, texture.get());
    device.SetTexture(1, texture.get());
    for (uint32_t stage = 0; stage < 2; ++stage) {
        device.SetTextureStageState(stage, TSS_COLOROP, c.myStages[stage][0]);
        device.SetTextureStageState(stage, TSS_COLORARG1, c.myStages[stage][1]);
        device.SetTextureStageState(stage, TSS_COLORARG2, c.myStages[stage][2]);
        // Alpha is fixed to the diffuse alpha in both stages, as only colour is compared.
        device.SetTextureStageState(stage, TSS_ALPHAOP, TOP_SELECTARG1);
        device.SetTextureStageState(stage, TSS_ALPHAARG1, TA_DIFFUSE);
        // Stage 1 would use coordinate set 1 by default, but these vertices have just set 0.
        device.SetTextureStageState(stage, TSS_TEXCOORDINDEX, 0);
    }
    std::vector<SpecularVertex> quad;
    for (const ScreenVertex& v : Scene::ScreenQuad(0, 0, 64, 64, DIFFUSE))
        quad.push_back({v.myX, v.myY, v.myZ, v.myRhw, v.myDiffuse, SPECULAR, v.myU, v.myV});
    ASSERT_EQ(scene.Draw(FVF_XYZRHW | FVF_DIFFUSE | FVF_SPECULAR | FVF_TEX1, quad), OK);

    // The same arithmetic, channel by channel.
    double expected[3];
    // Works out the expected pixel from the same case table that set up the device, red first.
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        // Before any stage has run, the current value is the diffuse colour. It is also the result
        // when stage 0 is disabled.
        double current = Channel(DIFFUSE, shift);
        for (uint32_t stage = 0; stage < 2; ++stage) {
            const uint32_t op = c.myStages[stage][0];
            // This leaves the stage loop and not just this stage, so a disabled first stage keeps
            // the second from running although its operation is set.
            if (op == TOP_DISABLE)
                break;
            const auto value = [&](uint32_t code) {
                double v = current;
                // The low four bits name the source. Complement and alpha replicate are flags
                // above them and can be joined to any source.
                const uint32_t which = code & 0xF;
                const uint32_t source = which == TA_DIFFUSE   ? DIFFUSE
                                        : which == TA_TEXTURE ? TEXEL
                                        : which == TA_TFACTOR ? FACTOR
                                        : which == TA_SPECULAR ? SPECULAR
                                                               : 0;
                // TA_CURRENT has no packed colour, so it keeps the running value from the stage
                // before. Alpha replicate reads bits 24 to 31 for all three channels, which turns
                // the texel into a grey of 128.
                if (which != TA_CURRENT)
                    v = Channel(source, (code & TA_ALPHAREPLICATE) ? 24 : shift);
                // The complement comes last, so it also applies to a replicated alpha. The texel
                // (204, 102, 51) becomes (51, 153, 204).
                return (code & TA_COMPLEMENT) ? 1.0 - v : v;
            };
            // Both arguments are read before the current value is overwritten, as the lambda sees
            // it by reference.
            const double a = value(c.myStages[stage][1]);
            const double b = value(c.myStages[stage][2]);
            switch (op) {
            case TOP_SELECTARG1:
                current = a;
                break;
            case TOP_SELECTARG2:
                current = b;
                break;
            case TOP_MODULATE:
                current = a * b;
                break;
            case TOP_MODULATE2X:
                current = std::fmin(2 * a * b, 1.0);
                break;
            case TOP_ADD:
                current = std::fmin(a + b, 1.0);
                break;
            case TOP_SUBTRACT:
                // Texel minus diffuse gives 204 - 128 = 76 in red, while green (102 - 128) and
                // blue (51 - 255) stop at 0. The sums above stop at 1 in the same way, as 204 +
                // 128 does for red.
                current = std::fmax(a - b, 0.0);
                break;
            }
        }
        // Specular is added after the last stage and is not an argument of one: (204, 102, 51)
        // plus (26, 51, 77) gives (230, 153, 128).
        if (c.mySpecularAdd)
            current = std::fmin(current + Channel(SPECULAR, shift), 1.0);
        expected[i] = current;
    }
    EXPECT_TRUE(Near(scene.Pixel(32, 32), Rgb(expected[0], expected[1], expected[2])));
}

// A second stage that does nothing. The cases list its three elements one by one because an array
// cannot be initialised from another array.
constexpr uint32_t OFF[3] = {TOP_DISABLE, TA_TEXTURE, TA_CURRENT};

// With the second stage on, the texel times the factor gives 204 x 64 / 255, about 51, in red.
// When the first stage is disabled, the diffuse colour must show and not the factor chosen by the
// second stage.
INSTANTIATE_TEST_SUITE_P(
    Operations, GlTextureStageTest,
    ::testing::Values(StageCase{"SelectTexture", {{TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE}, {OFF[0], OFF[1], OFF[2]}}, false},
                      StageCase{"SelectDiffuse", {{TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE}, {OFF[0], OFF[1], OFF[2]}}, false},
                      StageCase{"Modulate", {{TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE}, {OFF[0], OFF[1], OFF[2]}}, false},
                      StageCase{"ModulateTwice", {{TOP_MODULATE2X, TA_TEXTURE, TA_DIFFUSE}, {OFF[0], OFF[1], OFF[2]}}, false},
                      StageCase{"Add", {{TOP_ADD, TA_TEXTURE, TA_DIFFUSE}, {OFF[0], OFF[1], OFF[2]}}, false},
                      StageCase{"Subtract", {{TOP_SUBTRACT, TA_TEXTURE, TA_DIFFUSE}, {OFF[0], OFF[1], OFF[2]}}, false},
                      StageCase{"Complement", {{TOP_SELECTARG1, TA_TEXTURE | TA_COMPLEMENT, TA_DIFFUSE}, {OFF[0], OFF[1], OFF[2]}}, false},
                      StageCase{"AlphaReplicate", {{TOP_SELECTARG1, TA_TEXTURE | TA_ALPHAREPLICATE, TA_DIFFUSE}, {OFF[0], OFF[1], OFF[2]}}, false},
                      StageCase{"Factor", {{TOP_SELECTARG1, TA_TFACTOR, TA_DIFFUSE}, {OFF[0], OFF[1], OFF[2]}}, false},
                      StageCase{"Specular", {{TOP_SELECTARG1, TA_SPECULAR, TA_DIFFUSE}, {OFF[0], OFF[1], OFF[2]}}, false},
                      StageCase{"SecondStageOverCurrent", {{TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE}, {TOP_MODULATE, TA_CURRENT, TA_TFACTOR}}, false},
                      StageCase{"DisabledFirstStageEndsTheCascade", {{TOP_DISABLE, TA_TEXTURE, TA_DIFFUSE}, {TOP_SELECTARG1, TA_TFACTOR, TA_CURRENT}}, false},
                      StageCase{"SpecularAdded", {{TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE}, {OFF[0], OFF[1], OFF[2]}}, true}),
    [](const ::testing::TestParamInfo<StageCase>& info) { return std::string(info.param.myName); });

} // namespace
