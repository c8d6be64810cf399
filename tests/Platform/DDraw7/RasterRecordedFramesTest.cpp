// Frames of the rasteriser over the combinations of states the game draws with (targets of 16
// and 32 bits, depth compares, flat and Gouraud colours, affine and perspective-correct
// textures of one and two stages, blending, alpha test, specular, fog, filters and address
// modes), pinned by digests of their colour and depth buffers recorded from the rasteriser as
// it was before its span loops were specialised: the faster loops must draw the same pixels.
#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include "Platform/DDraw7/RasterWorkers.h"
#include "RasterFixture.h"

namespace {

using namespace RasterTesting;

// Renders pseudo-random triangles under a table of state combinations and reduces each result to a
// 64-bit digest that must equal the recorded one. DrawCase() builds its own fixture and generator,
// so a case does not depend on those before it. It sets the states, draws, hashes the colours,
// then resets the states and probes the depth buffer with flat sheets. The test runs the table on
// one thread and on four, against the same digests. Textures and vertices share one random
// sequence, so adding, dropping or reordering a call to it changes all that follows and
// invalidates the digests.
constexpr uint32_t FULL_FORMAT = 0x4 | 0x40 | 0x80 | 0x200; // x, y, z, 1/w, diffuse, specular, two sets of u, v

// Ten 4-byte values, 40 bytes, in the order FULL_FORMAT describes; the vertices are copied raw, so
// the layout must not change.
struct FullVertex {
    float myX;
    float myY;
    float myZ;
    float myRhw;
    uint32_t myDiffuse;
    uint32_t mySpecular; // its alpha is the fog factor
    float myU0;
    float myV0;
    float myU1;
    float myV1;
};

// A linear congruential generator with a fixed seed, whose unsigned overflow wraps by definition.
// The distributions of the standard library may give different values on different platforms,
// which would change the recorded frames.
class Random {
public:
    float Next(const float low, const float high)
    {
        mySeed = mySeed * 1103515245u + 12345u;
        // Uses bits 8 to 23, since the lowest bits of such a generator repeat quickly. Both ends
        // can occur: for Next(-10, 82), 0 gives -10 and 65535 gives 82.
        return low + (high - low) * static_cast<float>((mySeed >> 8) & 0xFFFF) / 65535.0f;
    }
    uint32_t Word()
    {
        mySeed = mySeed * 1103515245u + 12345u;
        // Folds the upper half into the lower one. Bit 0 of the seed alone simply alternates
        // between calls, which would leave a pattern in the lowest colour channel.
        return mySeed ^ (mySeed >> 16);
    }

private:
    uint32_t mySeed = 77;
};

// Chooses how the texture stages combine, and has no effect when myTexture is 0. MODULATE
// multiplies colours but takes alpha from the texture; MODULATE_BOTH_ALPHA multiplies alpha as
// well.
enum Stages { NONE, SELECT, MODULATE, MODULATE_BOTH_ALPHA, TWO_STAGES, SPECULAR_ARGUMENT };

// Rows of CASES fill this by position, so a field inserted here must be inserted at the same place
// in each row.
struct Case {
    const char* myName;
    int myFormat;        // 0 X8R8G8B8, 1 A8R8G8B8, 2 R5G6B5
    uint32_t myDepthFunc; // 0: no depth test
    bool myDepthWrite;
    bool myFlat;
    int myTexture;       // 0 none, 1 affine, 2 perspective-correct
    Stages myStages;
    uint32_t mySourceBlend; // 0: no blending
    uint32_t myDestinationBlend;
    uint32_t myAlphaRef;    // 0: no alpha test; otherwise GREATER than it
    bool mySpecular;
    bool myFog;
    bool myLinear;
    uint32_t myAddress;
    bool myOddSize;      // a texture of sides that are not powers of two
    bool myWrapU;
    uint64_t myDigest;
};

// Each case is drawn as two draws of 60 triangles of random corners, depths, colours and
// coordinates (some reaching past the target's edges), over a target cleared to a colour.
uint64_t DrawCase(const Case& c)
{
    // The order is that of the numbers in Case::myFormat.
    const PixelFormat formats[] = {X8R8G8B8, A8R8G8B8, R5G6B5};
    RasterFixture fixture(72, 56, formats[c.myFormat]);
    IDirect3DDevice& device = fixture.Device();
    // Depth starts at 0.75 so that both kinds of compare pass in some places and fail in others.
    // Starting from 1.0, the CMP_GREATER case would draw nothing, because no corner lies deeper
    // than 1.
    device.Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0x80406080, 0.75f, 0);
    // Created anew for each case, so the sequence starts from the same seed whatever ran before.
    Random random;
    const auto texels = [&](const int count) {
        std::vector<uint32_t> out;
        for (int i = 0; i < count; ++i)
            out.push_back(random.Word());
        return out;
    };
    // An odd-sized texture is 6 by 5 and uses 30 random words instead of 64, so those cases also
    // get different triangles. Both textures are made even for untextured cases, which keeps the
    // sequence in step with the textured ones of the usual size.
    const uint32_t side = c.myOddSize ? 6 : 8;
    const auto first = fixture.Texture(side, c.myOddSize ? 5 : 8, texels(static_cast<int>(side * (c.myOddSize ? 5 : 8))));
    const auto second = fixture.Texture(4, 4, texels(16));
    // Without a texture, stage 0 stays disabled as the fixture left it, and the filter, address
    // and wrap fields are ignored.
    if (c.myTexture) {
        device.SetTexture(0, first.get());
        device.SetRenderState(RS_TEXTUREPERSPECTIVE, c.myTexture == 2);
        for (uint32_t stage = 0; stage < 2; ++stage) {
            device.SetTextureStageState(stage, TSS_MAGFILTER, c.myLinear ? TFG_LINEAR : TFG_POINT);
            device.SetTextureStageState(stage, TSS_MINFILTER, c.myLinear ? TFN_LINEAR : TFN_POINT);
            device.SetTextureStageState(stage, TSS_ADDRESSU, c.myAddress);
            device.SetTextureStageState(stage, TSS_ADDRESSV, c.myAddress);
        }
        device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
        device.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
        device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
        device.SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
        const bool select = c.myStages == SELECT;
        device.SetTextureStageState(0, TSS_COLOROP, select ? TOP_SELECTARG1 : TOP_MODULATE);
        // Apart from MODULATE_BOTH_ALPHA, stage 0 passes on the texture's alpha alone, so alpha
        // tests and blends then ignore the diffuse alpha unless a second stage changes it.
        device.SetTextureStageState(0, TSS_ALPHAOP, c.myStages == MODULATE_BOTH_ALPHA ? TOP_MODULATE : TOP_SELECTARG1);
        // Replaces the diffuse argument set above, so it has to come after it.
        if (c.myStages == SPECULAR_ARGUMENT)
            device.SetTextureStageState(0, TSS_COLORARG2, TA_SPECULAR);
        // The second stage reads the second coordinate set, adds its texture to the colour from
        // stage 0 and multiplies the alphas.
        if (c.myStages == TWO_STAGES) {
            device.SetTexture(1, second.get());
            device.SetTextureStageState(1, TSS_TEXCOORDINDEX, 1);
            device.SetTextureStageState(1, TSS_COLOROP, TOP_ADD);
            device.SetTextureStageState(1, TSS_COLORARG1, TA_TEXTURE);
            device.SetTextureStageState(1, TSS_COLORARG2, TA_CURRENT);
            device.SetTextureStageState(1, TSS_ALPHAOP, TOP_MODULATE);
            device.SetTextureStageState(1, TSS_ALPHAARG1, TA_TEXTURE);
            device.SetTextureStageState(1, TSS_ALPHAARG2, TA_CURRENT);
        }
        // The value 1 wraps u but not v: from 0.9 to 0.1 the coordinate runs 0.2 forward through
        // 1.0 instead of 0.8 back.
        if (c.myWrapU)
            device.SetRenderState(RS_WRAP0, 1);
    }
    device.SetRenderState(RS_ZENABLE, c.myDepthFunc != 0);
    device.SetRenderState(RS_ZFUNC, c.myDepthFunc ? c.myDepthFunc : CMP_ALWAYS);
    device.SetRenderState(RS_ZWRITEENABLE, c.myDepthWrite);
    device.SetRenderState(RS_SHADEMODE, c.myFlat ? SHADE_FLAT : SHADE_GOURAUD);
    device.SetRenderState(RS_ALPHABLENDENABLE, c.mySourceBlend != 0);
    device.SetRenderState(RS_SRCBLEND, c.mySourceBlend ? c.mySourceBlend : BLEND_ONE);
    // Cases with BLEND_BOTHSRCALPHA leave the destination at 0, because that source factor sets
    // both sides of the blend itself.
    device.SetRenderState(RS_DESTBLEND, c.myDestinationBlend ? c.myDestinationBlend : BLEND_ZERO);
    device.SetRenderState(RS_ALPHATESTENABLE, c.myAlphaRef != 0);
    // The compare is strict: with a reference of 0x7F, alpha 0x80 is drawn and 0x7F is dropped.
    device.SetRenderState(RS_ALPHAFUNC, CMP_GREATER);
    device.SetRenderState(RS_ALPHAREF, c.myAlphaRef);
    device.SetRenderState(RS_SPECULARENABLE, c.mySpecular);
    device.SetRenderState(RS_FOGENABLE, c.myFog);
    // A fog factor of 255 keeps the pixel's colour and 0 replaces it with this one.
    device.SetRenderState(RS_FOGCOLOR, 0x00C0A040);
    device.SetRenderState(RS_FOGVERTEXMODE, FOG_LINEAR); // pre-transformed: the specular alpha
    // The second batch continues the random sequence and lands on the colours and depths left by
    // the first, so blending and depth tests meet drawn pixels as well as cleared ones.
    for (int draw = 0; draw < 2; ++draw) {
        std::vector<FullVertex> vertices;
        for (int i = 0; i < 60; ++i) {
            // Centres lie up to 10 pixels outside the 72 by 56 target and corners up to 30
            // further, so x ranges from -40 to 112 and clipping at the edges is exercised.
            const float x = random.Next(-10, 82);
            const float y = random.Next(-10, 66);
            const float size = random.Next(2, 30);
            // The braces matter: a braced list is evaluated from left to right, so the random
            // values reach the same members with any compiler. Arguments in parentheses would have
            // no such guarantee.
            for (int corner = 0; corner < 3; ++corner)
                vertices.push_back(FullVertex{x + random.Next(-size, size), y + random.Next(-size, size),
                                              random.Next(0, 1), random.Next(0.2f, 1), random.Word(), random.Word(),
                                              random.Next(-1.5f, 2.5f), random.Next(-1.5f, 2.5f), random.Next(-1, 2),
                                              random.Next(-1, 2)});
        }
        EXPECT_EQ(fixture.Draw(FULL_FORMAT, vertices), OK);
    }
    // FNV-1a over the colour pixels, then over what sheets at a few depths leave drawn: the
    // depth buffer shows where a LESS test lets them through.
    uint64_t digest = 14695981039346656037ull;
    // Feeds the low byte first by shifting, so the digest does not depend on the machine's byte
    // order. The multiplication is meant to wrap at 64 bits.
    const auto add = [&](const uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            digest ^= (word >> shift) & 0xFF;
            digest *= 1099511628211ull;
        }
    };
    for (const uint32_t pixel : fixture.Pixels())
        add(pixel);
    device.SetTexture(0, nullptr);
    device.SetTexture(1, nullptr);
    // Disabling stage 0 also ends the chain for stage 1, which may still be set to add after a
    // two-stage case.
    device.SetTextureStageState(0, TSS_COLOROP, TOP_DISABLE);
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
    device.SetRenderState(RS_ALPHATESTENABLE, 0);
    device.SetRenderState(RS_SPECULARENABLE, 0);
    device.SetRenderState(RS_FOGENABLE, 0);
    device.SetRenderState(RS_ZENABLE, 1);
    // The sheets must not write depth, or the first one, at 0.125, would hide the three behind it.
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    device.SetRenderState(RS_ZFUNC, CMP_LESS);
    // A sheet shows white where the stored depth is greater than its own. A stored 0.5 gives
    // white, white, black, black; an untouched 0.75 gives white three times, then black. Depth
    // changes that cross none of these four values do not alter the digest.
    for (const float z : {0.125f, 0.375f, 0.625f, 0.875f}) {
        // Clears the colours alone, as the depth buffer is what is being measured.
        device.Clear(0, nullptr, CLEAR_TARGET, 0, 1.0f, 0);
        // Edges at half coordinates enclose the pixel centres 0 to 71 and 0 to 55, which is the
        // whole target.
        fixture.DrawRect(-0.5f, -0.5f, 71.5f, 55.5f, z, 0xFFFFFFFF);
        for (const uint32_t pixel : fixture.Pixels())
            add(pixel);
    }
    return digest;
}

// Recorded from the rasteriser before its span loops were specialised.
const Case CASES[] = {
    {"flat colour", 0, 0, true, true, 0, NONE, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 16576727538107045792ull},
    {"gouraud with depth", 0, CMP_LESSEQUAL, true, false, 0, NONE, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 474715203334763156ull},
    {"gouraud, depth less, no write", 0, CMP_LESS, false, false, 0, NONE, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 8025333012299829082ull},
    {"gouraud, depth greater", 1, CMP_GREATER, true, false, 0, NONE, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 15080246630166832214ull},
    {"gouraud 16-bit", 2, CMP_LESSEQUAL, true, false, 0, NONE, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 5109656828037903567ull},
    {"affine select", 0, CMP_LESSEQUAL, true, false, 1, SELECT, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 2907032118200579997ull},
    {"affine modulate", 0, CMP_LESSEQUAL, true, false, 1, MODULATE, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 16142785066250652627ull},
    {"affine modulate, no depth", 0, 0, true, false, 1, MODULATE, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 9863606895096594938ull},
    {"affine modulate flat", 0, CMP_LESSEQUAL, true, true, 1, MODULATE, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 14458935155074549528ull},
    {"affine modulate both alpha, blended", 1, CMP_LESSEQUAL, false, false, 1, MODULATE_BOTH_ALPHA, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0, false, false, false, TADDRESS_WRAP, false, false, 10010297132818341624ull},
    {"affine modulate, additive", 0, CMP_LESSEQUAL, false, false, 1, MODULATE, BLEND_ONE, BLEND_ONE, 0, false, false, false, TADDRESS_WRAP, false, false, 15712196533441870703ull},
    {"affine modulate, both source alpha", 0, 0, true, false, 1, MODULATE, BLEND_BOTHSRCALPHA, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 10994151958025870563ull},
    {"affine select, alpha tested", 0, CMP_LESSEQUAL, true, false, 1, SELECT, 0, 0, 0x7F, false, false, false, TADDRESS_WRAP, false, false, 2543435654409314617ull},
    {"affine modulate 16-bit, blended", 2, CMP_LESSEQUAL, true, false, 1, MODULATE, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0, false, false, false, TADDRESS_WRAP, false, false, 5042548044779733697ull},
    {"affine modulate, clamped", 0, CMP_LESSEQUAL, true, false, 1, MODULATE, 0, 0, 0, false, false, false, TADDRESS_CLAMP, false, false, 1093420486661652404ull},
    {"affine modulate, mirrored odd size", 0, CMP_LESSEQUAL, true, false, 1, MODULATE, 0, 0, 0, false, false, false, TADDRESS_MIRROR, true, false, 10204794345946833558ull},
    {"affine modulate, wrapped odd size", 0, CMP_LESSEQUAL, true, false, 1, MODULATE, 0, 0, 0, false, false, false, TADDRESS_WRAP, true, false, 12994765174719549828ull},
    {"affine modulate, linear", 0, CMP_LESSEQUAL, true, false, 1, MODULATE, 0, 0, 0, false, false, true, TADDRESS_WRAP, false, false, 14553706095784852956ull},
    {"affine modulate, short way round", 0, CMP_LESSEQUAL, true, false, 1, MODULATE, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, true, 5349460326839767970ull},
    {"affine two stages", 0, CMP_LESSEQUAL, true, false, 1, TWO_STAGES, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 6346718228508090015ull},
    {"affine two stages, blended, fog", 1, CMP_LESSEQUAL, true, false, 1, TWO_STAGES, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0, false, true, false, TADDRESS_WRAP, false, false, 5026789028744336231ull},
    {"affine modulate, specular and fog", 0, CMP_LESSEQUAL, true, false, 1, MODULATE, 0, 0, 0, true, true, false, TADDRESS_WRAP, false, false, 5162270955922376956ull},
    {"affine specular argument", 0, CMP_LESSEQUAL, true, false, 1, SPECULAR_ARGUMENT, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 17176604623214958551ull},
    {"perspective select", 0, CMP_LESSEQUAL, true, false, 2, SELECT, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 6415506284816605775ull},
    {"perspective modulate", 0, CMP_LESSEQUAL, true, false, 2, MODULATE, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 928224466813563850ull},
    {"perspective modulate 16-bit", 2, CMP_LESSEQUAL, true, false, 2, MODULATE, 0, 0, 0, false, false, false, TADDRESS_WRAP, false, false, 1142262829924664847ull},
    {"perspective modulate, blended, alpha tested", 1, CMP_LESSEQUAL, false, false, 2, MODULATE, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0x20, false, false, false, TADDRESS_WRAP, false, false, 2098483866409645757ull},
    {"perspective two stages, linear", 0, CMP_LESSEQUAL, true, false, 2, TWO_STAGES, 0, 0, 0, false, false, true, TADDRESS_WRAP, false, false, 11178037198111196510ull},
    {"perspective modulate, clamped, fog", 0, CMP_LESSEQUAL, true, false, 2, MODULATE, 0, 0, 0, false, true, false, TADDRESS_CLAMP, false, false, 15135295954780894563ull},
    {"untextured, blended, specular", 0, CMP_LESSEQUAL, true, false, 0, NONE, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0, true, false, false, TADDRESS_WRAP, false, false, 12788081819877812424ull},
    {"untextured flat, fog, alpha tested", 2, CMP_LESSEQUAL, true, true, 0, NONE, 0, 0, 0x60, false, true, false, TADDRESS_WRAP, false, false, 2031490092146803446ull},
    {"affine modulate, fog", 0, CMP_LESSEQUAL, true, false, 1, MODULATE, 0, 0, 0, false, true, false, TADDRESS_WRAP, false, false, 9515603228246619057ull},
    {"affine select, alpha tested, blended", 1, CMP_LESSEQUAL, true, false, 1, SELECT, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0x40, false, false, false, TADDRESS_WRAP, false, false, 2122591872902776130ull},
    {"perspective modulate, fog, alpha tested", 0, CMP_LESSEQUAL, true, false, 2, MODULATE, 0, 0, 0x50, false, true, false, TADDRESS_WRAP, false, false, 10643023254940612559ull},
    {"untextured, depth less, fog, alpha tested", 0, CMP_LESS, true, false, 0, NONE, 0, 0, 0x30, false, true, false, TADDRESS_WRAP, false, false, 4183742032766383875ull},
    {"untextured flat, fog, blended", 1, CMP_LESSEQUAL, true, true, 0, NONE, BLEND_BOTHSRCALPHA, 0, 0, false, true, false, TADDRESS_WRAP, false, false, 13526302792736927800ull},
};

TEST(RasterRecordedFramesTest, EachCombinationDrawsItsRecordedFrameOnAnyNumberOfThreads)
{
    // Equal digests for both counts show that sharing the work among threads changes no pixel that
    // the digest sees.
    for (const int threads : {1, 4}) {
        SetRasterThreads(threads);
        // EXPECT lets the loop go on after a mismatch, so one run names all the cases that differ.
        for (const Case& c : CASES)
            EXPECT_EQ(DrawCase(c), c.myDigest) << c.myName << " on " << threads << " threads";
    }
    // The thread count is set outside the fixtures, so without this call it would stay at 4 for
    // tests that run later in the same process.
    SetRasterThreads(0);
}

} // namespace
