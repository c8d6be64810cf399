// The defaults of the software device's states.
#include "Platform/DDraw7/DeviceStates.h"
#include <xmmintrin.h>
#include "Platform/Direct3D/StageDefaults.h"

namespace Platform::DDraw7 {

namespace {

// Sets up what a new software device starts from and supplies the matrix helpers that go with it.
// The constructor writes over arrays the header has zero-filled, so a state it does not name stays
// 0. Float-valued states share the array of 32-bit words with the integer ones: FloatBits puts
// them in and DeviceStates::Float takes them out, both copying bits, not converting.
uint32_t FloatBits(const float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

Matrix IdentityMatrix()
{
    Matrix matrix;
    for (int i = 0; i < 4; ++i)
        matrix.myM[i][i] = 1.0f;
    return matrix;
}

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    // A row's four columns side by side, each summed from 0 in the order of k.
    Matrix out;
#pragma GCC unroll 4
    for (int row = 0; row < 4; ++row) {
        __m128 sum = _mm_setzero_ps();
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(a.myM[row][k]), _mm_loadu_ps(b.myM[k])));
        _mm_storeu_ps(out.myM[row], sum);
    }
    return out;
}

DeviceStates::DeviceStates(const bool hasDepthBuffer)
    : myWorld(IdentityMatrix()), myView(IdentityMatrix()), myProjection(IdentityMatrix())
{
    myTextureMatrices.fill(IdentityMatrix());
    auto& rs = myRenderStates;
    rs[RS_TEXTUREPERSPECTIVE] = 1;
    rs[RS_ZENABLE] = hasDepthBuffer ? ZB_TRUE : ZB_FALSE;
    rs[RS_FILLMODE] = FILL_SOLID;
    rs[RS_SHADEMODE] = SHADE_GOURAUD;
    rs[RS_ZWRITEENABLE] = 1;
    rs[RS_SRCBLEND] = BLEND_ONE;
    rs[RS_DESTBLEND] = BLEND_ZERO;
    rs[RS_CULLMODE] = CULL_CCW;
    rs[RS_ZFUNC] = CMP_LESSEQUAL;
    rs[RS_ALPHAFUNC] = CMP_ALWAYS;
    rs[RS_FOGSTART] = FloatBits(0.0f);
    // Kept as the bit pattern 0x3F800000; a plain 1 would read back through Float() as a tiny
    // denormal.
    rs[RS_FOGEND] = FloatBits(1.0f);
    rs[RS_TEXTUREFACTOR] = 0xFFFFFFFF;
    rs[RS_CLIPPING] = 1;
    rs[RS_LIGHTING] = 1;
    rs[RS_COLORVERTEX] = 1;
    rs[RS_DIFFUSEMATERIALSOURCE] = MCS_COLOR1;
    rs[RS_SPECULARMATERIALSOURCE] = MCS_COLOR2;
    rs[RS_AMBIENTMATERIALSOURCE] = MCS_MATERIAL;
    rs[RS_EMISSIVEMATERIALSOURCE] = MCS_MATERIAL;
    for (uint32_t stage = 0; stage < STAGES; ++stage) {
        auto& ss = myStageStates[stage];
        // The general defaults go first so that the filters below, in this layer's own numbering
        // (no mip filter is 1, not 0), have the last word.
        SetStageDefaults(ss, stage);
        ss[TSS_MAGFILTER] = TFG_POINT;
        ss[TSS_MINFILTER] = TFN_POINT;
        ss[TSS_MIPFILTER] = TFP_NONE;
    }
}

} // namespace Platform::DDraw7
