// The OpenGL rendering device's draws: the device's state turned into GL state, the key of the
// program that draws it and that program's uniforms, the vertex layout into attributes, and
// the draw call.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Platform/D3D8/GlDevice.h"
#include "Platform/D3D8/GlResources.h"

namespace Platform::D3D8 {

namespace {

// Row-vector product a * b.
Matrix Multiply(const Matrix& a, const Matrix& b)
{
    // The sums go into a local, so the result may be assigned over either operand. With row
    // vectors a acts first and b second, which is why world times view is written
    // Multiply(myWorld, myView).
    Matrix product;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.myM[row][k] * b.myM[k][column];
            product.myM[row][column] = sum;
        }
    return product;
}

// Treats the point as a row vector with w = 1, so row 3 of m adds its translation. The w column is
// ignored and nothing is divided by it, so this suits view matrices, not projections.
Vector3 TransformPoint(const Vector3& point, const Matrix& m)
{
    return Vector3{point.myX * m.myM[0][0] + point.myY * m.myM[1][0] + point.myZ * m.myM[2][0] + m.myM[3][0],
                   point.myX * m.myM[0][1] + point.myY * m.myM[1][1] + point.myZ * m.myM[2][1] + m.myM[3][1],
                   point.myX * m.myM[0][2] + point.myY * m.myM[1][2] + point.myZ * m.myM[2][2] + m.myM[3][2]};
}

// As TransformPoint but with w = 0: row 3 is left out, because moving the camera must not turn a
// direction. Any scale in m stays in the result.
Vector3 TransformDirection(const Vector3& direction, const Matrix& m)
{
    return Vector3{direction.myX * m.myM[0][0] + direction.myY * m.myM[1][0] + direction.myZ * m.myM[2][0],
                   direction.myX * m.myM[0][1] + direction.myY * m.myM[1][1] + direction.myZ * m.myM[2][1],
                   direction.myX * m.myM[0][2] + direction.myY * m.myM[1][2] + direction.myZ * m.myM[2][2]};
}

Vector3 Normalised(const Vector3& v)
{
    const float length = std::sqrt(v.myX * v.myX + v.myY * v.myY + v.myZ * v.myZ);
    // A zero vector comes back unchanged, as dividing by its length would give NaN components.
    return length > 0.0f ? Vector3{v.myX / length, v.myY / length, v.myZ / length} : v;
}

// The matrix that carries normals as m carries points: the inverse transpose of its 3 x 3
// part, which is its cofactor matrix over its determinant.
void NormalMatrix(const Matrix& m, float out[9])
{
    const auto at = [&m](int row, int column) { return m.myM[row][column]; };
    float cofactor[3][3];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Taking the other rows and columns cyclically builds the cofactor's sign into the
            // order of the products. Row 0, column 1 uses rows 1, 2 and columns 2, 0, giving m12 *
            // m20 - m10 * m22, which is already the negated minor.
            const int r0 = (row + 1) % 3, r1 = (row + 2) % 3, c0 = (column + 1) % 3, c1 = (column + 2) % 3;
            cofactor[row][column] = at(r0, c0) * at(r1, c1) - at(r0, c1) * at(r1, c0);
        }
    // Expanding along row 0 reuses the cofactors. A scale of 2 along x alone has determinant 2 and
    // cofactors 1, 2, 2 on the diagonal, so normals are scaled by 0.5, 1, 1. A matrix that
    // flattens space has determinant 0 and no inverse; its own 3 x 3 part is then used instead.
    const float determinant = at(0, 0) * cofactor[0][0] + at(0, 1) * cofactor[0][1] + at(0, 2) * cofactor[0][2];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out[3 * row + column] = determinant != 0.0f ? cofactor[row][column] / determinant : at(row, column);
}

// Unpacks a colour with alpha in the top byte into red, green, blue, alpha from 0 to 1. 0x80FF0000
// becomes 1, 0, 0 and about 0.502.
void ColourOf(uint32_t argb, float out[4])
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

// Callers read four floats from this pointer, so ColourValue must keep its four components
// adjacent with red first.
const float* Values(const ColourValue& colour) { return &colour.myRed; }

GLenum Comparison(uint32_t function)
{
    // GL numbers its eight comparisons consecutively from GL_NEVER to GL_ALWAYS in the same order
    // as the CMP values, so an offset converts them. A value outside that range passes everything.
    return function >= CMP_NEVER && function <= CMP_ALWAYS ? GL_NEVER + (function - CMP_NEVER) : GL_ALWAYS;
}

GLenum StencilOperation(uint32_t operation)
{
    // The SAT forms stop at the ends of the stencil range, while plain INCR and DECR wrap round,
    // hence GL's separate WRAP operations. An unknown operation leaves the stencil value as it is.
    switch (operation) {
    case STENCILOP_ZERO:
        return GL_ZERO;
    case STENCILOP_REPLACE:
        return GL_REPLACE;
    case STENCILOP_INCRSAT:
        return GL_INCR;
    case STENCILOP_DECRSAT:
        return GL_DECR;
    case STENCILOP_INVERT:
        return GL_INVERT;
    case STENCILOP_INCR:
        return GL_INCR_WRAP;
    case STENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

// Without destination alpha in the target, destination alpha reads 1.
GLenum BlendFactor(uint32_t factor, bool destinationAlpha)
{
    // Factors without a case of their own become GL_ONE.
    switch (factor) {
    case BLEND_ZERO:
        return GL_ZERO;
    case BLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA:
        return destinationAlpha ? GL_DST_ALPHA : GL_ONE;
    case BLEND_INVDESTALPHA:
        return destinationAlpha ? GL_ONE_MINUS_DST_ALPHA : GL_ZERO;
    case BLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

GLint Address(uint32_t mode)
{
    // Modes other than mirror and clamp repeat the texture.
    switch (mode) {
    case TADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case TADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

GLint MinificationFilter(uint32_t filter, uint32_t mipFilter)
{
    // GL names the filter within a level and the one between levels in a single value, so the two
    // settings are combined here. Anisotropic filtering is treated as linear.
    const bool linear = filter == TEXF_LINEAR || filter == TEXF_ANISOTROPIC;
    // Without a mip filter the choice must be one of GL's two plain filters, which sample only the
    // base level. Past the next test, any mip filter other than point blends between two levels.
    if (mipFilter == TEXF_NONE)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mipFilter == TEXF_POINT)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

void SetEnabled(const GlFunctions& gl, GLenum capability, bool enabled)
{
    if (enabled)
        gl.glEnable(capability);
    else
        gl.glDisable(capability);
}

} // namespace

Result GlDevice::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount)
{
    return Submit(type, primitiveCount, startVertex, false);
}

// The caller's lowest index and vertex count go unused: VerticesInside finds the highest vertex
// from the indices themselves.
Result GlDevice::DrawIndexedPrimitive(uint32_t type, uint32_t, uint32_t, uint32_t startIndex, uint32_t primitiveCount)
{
    return Submit(type, primitiveCount, startIndex, true);
}

// Shared path of both draw calls. It checks the call against the device's state, finds the program
// for that state, then sends raster state, uniforms, textures and attributes before drawing. Each
// rejection returns before this function sends any state for the draw.
Result GlDevice::Submit(uint32_t type, uint32_t primitiveCount, uint32_t first, bool indexed)
{
    Draw draw;
    draw.myFirst = first;
    draw.myIndexed = indexed;
    if (type == PT_TRIANGLELIST) {
        draw.myMode = GL_TRIANGLES;
        // Counts up to the limit of 0x1000000 primitives tested below give at most 50331648
        // vertices, which fits GLsizei. A larger count may wrap here, but that test rejects it
        // before the product is used.
        draw.myCount = 3 * primitiveCount;
    } else if (type == PT_LINELIST) {
        draw.myMode = GL_LINES;
        draw.myCount = 2 * primitiveCount;
    } else {
        return ERR_INVALIDCALL;
    }
    const VertexLayout layout = DecodeVertexFormat(myVertexFormat);
    // The device holds plain pointers to its stream and indices, so the context's live sets are
    // asked whether each still exists before it is dereferenced.
    const bool streamLive = myStream && myContext->LiveVertexBuffers().Holds(myStream, myStreamLiveAt);
    const bool indicesLive = myIndices && myContext->LiveIndexBuffers().Holds(myIndices, myIndicesLiveAt);
    // These checks must come before VerticesInside, which casts and reads both buffers and divides
    // by the stride. Indices matter only to an indexed draw, so a plain draw may go ahead with
    // none set.
    if (!myInScene || !layout.myValid || !streamLive || myStride < layout.mySize || (indexed && !indicesLive) ||
        primitiveCount > 0x1000000)
        return ERR_INVALIDCALL;
    // An empty draw succeeds, but only after the checks above: outside a scene it is still an
    // invalid call.
    if (primitiveCount == 0)
        return OK;
    if (!VerticesInside(layout, draw))
        return ERR_INVALIDCALL;

    // The key is worked out once and handed to the uniform and stage steps, so that what they send
    // matches what the program was made for.
    const GlProgramKey key = ProgramKeyFor(layout);
    GlProgram* const program = ProgramFor(key);
    if (!program)
        return ERR_NOTAVAILABLE;
    myTarget->Bind();
    const GlFunctions& gl = myContext->Gl();
    gl.glUseProgram(program->Id());
    ApplyRaster(layout.myPretransformed);
    ApplyVertexUniforms(*program, key);
    ApplyStages(*program, key);
    ApplyAttributes(layout);
    if (indexed) {
        // The element buffer binding is part of the vertex array object, so it must follow
        // ApplyAttributes, which binds that object. Bound earlier, it would be recorded in
        // whichever vertex array was current.
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GlIndexBuffer*>(myIndices)->Id());
        // GL takes the start as a byte offset and indices are 16 bits wide, so start index 6
        // becomes offset 12. GL adds the base vertex to each index after fetching it.
        gl.glDrawElementsBaseVertex(draw.myMode, static_cast<GLsizei>(draw.myCount), GL_UNSIGNED_SHORT,
                                    reinterpret_cast<const void*>(static_cast<uintptr_t>(draw.myFirst) * 2),
                                    static_cast<GLint>(myBaseVertex));
    } else {
        gl.glDrawArrays(draw.myMode, static_cast<GLint>(draw.myFirst), static_cast<GLsizei>(draw.myCount));
    }
    return OK;
}

// Whether every vertex the draw reads lies inside the stream (GL would read past it).
bool GlDevice::VerticesInside(const VertexLayout& layout, const Draw& draw) const
{
    const GlVertexBuffer& stream = *static_cast<const GlVertexBuffer*>(myStream);
    // The last vertex needs only its own bytes, not a full stride. With 100 bytes, a 24-byte
    // vertex and a stride of 32 this gives 76 / 32 + 1 = 3 vertices, the last ending at byte 88.
    // The first test keeps the subtraction from wrapping on a short buffer.
    const uint64_t vertices = stream.Length() < layout.mySize ? 0 : (stream.Length() - layout.mySize) / myStride + 1;
    // The sums here are made in 64 bits, so a huge start cannot wrap round to a small number and
    // pass.
    if (!draw.myIndexed)
        return uint64_t{draw.myFirst} + draw.myCount <= vertices;
    const GlIndexBuffer& indices = *static_cast<const GlIndexBuffer*>(myIndices);
    // The index range itself is checked first, since the loop below reads those bytes.
    if ((uint64_t{draw.myFirst} + draw.myCount) * 2 > indices.Length())
        return false;
    const uint8_t* const bytes = indices.Bytes() + static_cast<size_t>(draw.myFirst) * 2;
    uint32_t highest = 0;
    // Each index is put together from its low and high byte. The loop covers every index of the
    // draw, so its cost grows with the index count. Only the highest matters, because neither
    // indices nor base vertex can be negative.
    for (uint32_t i = 0; i < draw.myCount; ++i)
        highest = std::max<uint32_t>(highest, static_cast<uint32_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
    // Strictly less, as this compares a position with a count: highest index 99 on base vertex 100
    // reads vertex 199 and needs 200 vertices.
    return uint64_t{highest} + myBaseVertex < vertices;
}

// Sends the whole raster state at each draw without remembering what was sent before, so it does
// not depend on what GL state an earlier call left behind.
void GlDevice::ApplyRaster(bool pretransformed)
{
    const GlFunctions& gl = myContext->Gl();
    const auto state = [this](RenderState which) { return myRenderStates[which]; };
    const GLint targetHeight = static_cast<GLint>(myTarget->Height());
    // The viewport's Y counts down from the top, GL's up from the bottom. In a target 480 high, a
    // viewport at Y 100 with height 200 starts at 480 - 300 = 180 in GL.
    const GLint viewportBottom = targetHeight - static_cast<GLint>(myViewport.myY + myViewport.myHeight);
    // Screen-space vertices are placed on the whole target; the viewport still clips them.
    if (pretransformed) {
        gl.glViewport(0, 0, static_cast<GLsizei>(myTarget->Width()), targetHeight);
        // Pretransformed depth is already a final depth, so the viewport's depth range must not be
        // applied to it again.
        gl.glDepthRange(0.0, 1.0);
    } else {
        gl.glViewport(static_cast<GLint>(myViewport.myX), viewportBottom, static_cast<GLsizei>(myViewport.myWidth),
                      static_cast<GLsizei>(myViewport.myHeight));
        gl.glDepthRange(myViewport.myMinZ, myViewport.myMaxZ);
    }
    // The scissor does the clipping for pretransformed vertices, whose GL viewport is the whole
    // target.
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glScissor(static_cast<GLint>(myViewport.myX), viewportBottom, static_cast<GLsizei>(myViewport.myWidth),
                 static_cast<GLsizei>(myViewport.myHeight));

    // A target without a depth format turns the test off whatever the render state asks for.
    const bool depth = myTarget->GetDepthFormat() != FMT_UNKNOWN && state(RS_ZENABLE) != ZB_FALSE;
    SetEnabled(gl, GL_DEPTH_TEST, depth);
    gl.glDepthFunc(Comparison(state(RS_ZFUNC)));
    gl.glDepthMask(state(RS_ZWRITEENABLE) ? GL_TRUE : GL_FALSE);
    const int32_t bias = static_cast<int32_t>(state(RS_ZBIAS));
    SetEnabled(gl, GL_POLYGON_OFFSET_FILL, bias != 0);
    SetEnabled(gl, GL_POLYGON_OFFSET_LINE, bias != 0);
    // A larger bias brings the surface nearer, while GL's positive units push it away, hence the
    // minus. Bias 4 becomes -4 units. The zero factor makes the shift independent of the polygon's
    // slope.
    gl.glPolygonOffset(0.0f, -static_cast<float>(bias));

    SetEnabled(gl, GL_STENCIL_TEST, state(RS_STENCILENABLE) != 0 && myTarget->HasStencil());
    gl.glStencilFunc(Comparison(state(RS_STENCILFUNC)), static_cast<GLint>(state(RS_STENCILREF) & 0xFF),
                     state(RS_STENCILMASK));
    gl.glStencilOp(StencilOperation(state(RS_STENCILFAIL)), StencilOperation(state(RS_STENCILZFAIL)),
                   StencilOperation(state(RS_STENCILPASS)));
    gl.glStencilMask(state(RS_STENCILWRITEMASK));

    // A target without alpha must behave as if its alpha were 1: BlendFactor replaces the factors
    // that would read it, and the colour mask below stops writes to it.
    const bool destinationAlpha = myTarget->HasAlpha();
    SetEnabled(gl, GL_BLEND, state(RS_ALPHABLENDENABLE) != 0);
    gl.glBlendFunc(BlendFactor(state(RS_SRCBLEND), destinationAlpha), BlendFactor(state(RS_DESTBLEND), destinationAlpha));
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, destinationAlpha ? GL_TRUE : GL_FALSE);

    // Clockwise and counter-clockwise as seen on the screen, which GL's window space keeps.
    const uint32_t cull = state(RS_CULLMODE);
    // Other cull modes draw both sides.
    SetEnabled(gl, GL_CULL_FACE, cull == CULL_CW || cull == CULL_CCW);
    gl.glFrontFace(GL_CCW);
    // With counter-clockwise faces declared as front, clockwise ones are GL's back faces, so
    // CULL_CW drops GL_BACK and CULL_CCW drops GL_FRONT.
    gl.glCullFace(cull == CULL_CW ? GL_BACK : GL_FRONT);
    const uint32_t fill = state(RS_FILLMODE);
    gl.glPolygonMode(GL_FRONT_AND_BACK, fill == FILL_POINT ? GL_POINT : fill == FILL_WIREFRAME ? GL_LINE : GL_FILL);
    SetEnabled(gl, GL_LINE_SMOOTH, state(RS_EDGEANTIALIAS) != 0);
}

// Gathers the parts of the state that change the program itself; plain values such as colours and
// matrices are sent as uniforms. Fields that do not matter to a draw are left untouched, so states
// that differ only there share one program.
GlProgramKey GlDevice::ProgramKeyFor(const VertexLayout& layout) const
{
    const auto state = [this](RenderState which) { return myRenderStates[which]; };
    GlProgramKey key;
    key.myFlat = state(RS_SHADEMODE) == SHADE_FLAT;
    key.myPretransformed = layout.myPretransformed;
    // Pretransformed vertices skip normalisation and lighting, so the lighting block below is
    // passed over for them too.
    if (!layout.myPretransformed) {
        key.myNormalize = state(RS_NORMALIZENORMALS) != 0;
        key.myLighting = state(RS_LIGHTING) != 0;
    }
    if (key.myLighting) {
        key.mySpecularLight = state(RS_SPECULARENABLE) != 0;
        // A colour source names a vertex colour only when the vertices carry it.
        const bool colourVertex = state(RS_COLORVERTEX) != 0;
        const RenderState sourceStates[4] = {RS_DIFFUSEMATERIALSOURCE, RS_SPECULARMATERIALSOURCE,
                                             RS_AMBIENTMATERIALSOURCE, RS_EMISSIVEMATERIALSOURCE};
        // The sources run diffuse, specular, ambient, emissive, the order in which
        // ApplyVertexUniforms packs the material; both must change together. A source that matches
        // neither branch keeps the key's initial value.
        for (int i = 0; i < 4; ++i) {
            const uint32_t source = colourVertex ? state(sourceStates[i]) : MCS_MATERIAL;
            if (source == MCS_COLOR1 && layout.myDiffuse != VertexLayout::ABSENT)
                key.myMaterialSource[i] = 1;
            else if (source == MCS_COLOR2 && layout.mySpecular != VertexLayout::ABSENT)
                key.myMaterialSource[i] = 2;
        }
        for (uint32_t index = 0; index < LIGHTS; ++index)
            if (myLightsEnabled[index]) {
                const uint32_t type = myLights[index].myType;
                // Enabled lights are packed without gaps: lights 2 and 5 take slots 0 and 1.
                // ApplyLights walks them in the same order, so each type meets its own values.
                key.myLightType[key.myLightCount++] =
                    static_cast<uint8_t>(type == LIGHT_POINT || type == LIGHT_SPOT ? type : LIGHT_DIRECTIONAL);
            }
    }
    // Vertex fog: linear from the camera-space depth (or distance), or the specular alpha.
    if (state(RS_FOGENABLE) != 0) {
        // Mode 2 takes the fog amount from the specular alpha and mode 1 computes it linearly.
        // Without a specular colour, mode 2 has no source and fog stays off, even though the
        // render state enables it.
        if (layout.myPretransformed || state(RS_FOGVERTEXMODE) != FOG_LINEAR)
            key.myFogMode = layout.mySpecular != VertexLayout::ABSENT ? 2 : 0;
        else
            key.myFogMode = 1;
    }
    // Distance in place of depth matters only to computed fog, so other modes leave it out of the
    // key.
    key.myRangeFog = key.myFogMode == 1 && state(RS_RANGEFOGENABLE) != 0;
    key.myFogEnable = key.myFogMode != 0;
    key.mySpecularAdd = state(RS_SPECULARENABLE) != 0;
    key.myAlphaTest = state(RS_ALPHATESTENABLE) != 0;
    // Clamped before narrowing to a byte, since a plain cast would turn 261 into 5, a different
    // function.
    if (key.myAlphaTest)
        key.myAlphaFunction = static_cast<uint8_t>(std::min<uint32_t>(state(RS_ALPHAFUNC), 255));
    // A disabled stage ends the cascade: the stages after it are left out of the key.
    bool reached = true;
    for (int stage = 0; stage < GlProgramKey::STAGES; ++stage) {
        const std::array<uint32_t, STAGE_STATES>& states = myStageStates[stage];
        // Once false this stays false, so stage 1 is off whenever stage 0 is, whatever its own
        // states say.
        reached = reached && states[TSS_COLOROP] != TOP_DISABLE;
        if (!reached) {
            key.myColourOp[stage] = TOP_DISABLE;
            continue;
        }
        key.myColourOp[stage] = states[TSS_COLOROP];
        key.myAlphaOp[stage] = states[TSS_ALPHAOP];
        key.myColourArgument[2 * stage] = states[TSS_COLORARG1];
        key.myColourArgument[2 * stage + 1] = states[TSS_COLORARG2];
        // With the alpha operation disabled its arguments have no effect, so they are kept out of
        // the key and do not multiply programs.
        if (states[TSS_ALPHAOP] != TOP_DISABLE) {
            key.myAlphaArgument[2 * stage] = states[TSS_ALPHAARG1];
            key.myAlphaArgument[2 * stage + 1] = states[TSS_ALPHAARG2];
        }
        // A texture that was set but no longer exists counts as no texture.
        key.myHasTexture[stage] = LiveTexture(static_cast<uint32_t>(stage)) != nullptr;
        if (!key.myHasTexture[stage])
            continue;
        // The low half names the coordinate set and the high half how coordinates are generated:
        // 0x00020001 means set 1 with generation mode 2.
        const uint32_t index = states[TSS_TEXCOORDINDEX];
        key.myCoordinateSet[stage] =
            static_cast<uint8_t>(std::min<uint32_t>(index & 0xFFFF, VertexLayout::MAX_TEXTURE_SETS - 1));
        // A set the vertices do not carry is taken to have two coordinates. The range test uses
        // the unclamped number, so the size of another set is not picked up by mistake.
        key.myCoordinateSize[stage] =
            static_cast<uint8_t>((index & 0xFFFF) < layout.myTextureSets ? layout.myTextureSize[index & 0xFFFF] : 2);
        if (layout.myPretransformed)
            continue;
        key.myTextureGeneration[stage] = static_cast<uint8_t>(std::min<uint32_t>(index >> 16, 3));
        const uint32_t flags = states[TSS_TEXTURETRANSFORMFLAGS];
        // The low byte is how many coordinates the texture matrix yields, at most 4; 0 means no
        // transform, and then the projection flag is ignored as well.
        key.myTransformCount[stage] = static_cast<uint8_t>(std::min<uint32_t>(flags & 0xFF, 4));
        key.myTransformProjected[stage] = key.myTransformCount[stage] > 0 && (flags & TTFF_PROJECTED) != 0;
    }
    return key;
}

GlProgram* GlDevice::ProgramFor(const GlProgramKey& key)
{
    // A program that could not be made is not remembered, so the next draw with this key tries
    // again. The map owns the programs through pointers, so a returned one stays valid as more are
    // added.
    const auto found = myPrograms.find(key);
    if (found != myPrograms.end())
        return found->second.get();
    std::unique_ptr<GlProgram> program = GlProgram::Create(*myContext, key);
    if (!program)
        return nullptr;
    return myPrograms.emplace(key, std::move(program)).first->second.get();
}

void GlDevice::ApplyVertexUniforms(GlProgram& program, const GlProgramKey& key)
{
    const auto state = [this](RenderState which) { return myRenderStates[which]; };
    // Sends only what the key's kind of vertex needs: the pixel scale for screen-space vertices,
    // matrices for the others.
    if (key.myPretransformed) {
        // The scale from pixels to clip space, which is 2 units wide. At a width of 640 it is
        // 0.003125 per pixel, and 640 pixels span the full 2 units.
        const float screen[2] = {2.0f / static_cast<float>(myTarget->Width()),
                                 2.0f / static_cast<float>(myTarget->Height())};
        program.Set(GlUniform::SCREEN, 1, screen);
    } else {
        // World and view are joined but projection stays apart, because lighting and fog work in
        // camera space.
        const Matrix worldView = Multiply(myWorld, myView);
        float normal[9];
        NormalMatrix(worldView, normal);
        program.Set(GlUniform::WORLD_VIEW, 1, &worldView.myM[0][0]);
        program.Set(GlUniform::PROJECTION, 1, &myProjection.myM[0][0]);
        program.Set(GlUniform::NORMAL_MATRIX, 1, normal);
        const float viewport[2] = {static_cast<float>(myViewport.myWidth), static_cast<float>(myViewport.myHeight)};
        program.Set(GlUniform::VIEWPORT_SIZE, 1, viewport);
    }
    if (key.myLighting) {
        float material[16];
        const ColourValue* colours[4] = {&myMaterial.myDiffuse, &myMaterial.mySpecular, &myMaterial.myAmbient,
                                         &myMaterial.myEmissive};
        for (int i = 0; i < 4; ++i)
            std::copy(Values(*colours[i]), Values(*colours[i]) + 4, material + 4 * i);
        program.Set(GlUniform::MATERIAL, 4, material);
        program.Set(GlUniform::POWER, 1, &myMaterial.myPower);
        float ambient[4];
        ColourOf(state(RS_AMBIENT), ambient);
        program.Set(GlUniform::GLOBAL_AMBIENT, 1, ambient);
        ApplyLights(program);
    }
    // Only computed fog needs a start and an end; fog from the specular alpha carries its amount
    // in the vertex.
    if (key.myFogMode == 1) {
        const float range[2] = {StateFloat(RS_FOGSTART), StateFloat(RS_FOGEND)};
        program.Set(GlUniform::FOG_RANGE, 1, range);
    }
}

void GlDevice::ApplyLights(GlProgram& program)
{
    float positions[3 * LIGHTS] = {};
    float directions[3 * LIGHTS] = {};
    float diffuse[4 * LIGHTS] = {};
    float specular[4 * LIGHTS] = {};
    float ambient[4 * LIGHTS] = {};
    float attenuation[4 * LIGHTS] = {};
    float spot[3 * LIGHTS] = {};
    // Counts the enabled lights and is also the next free slot in each array; it must advance just
    // as the light count does in ProgramKeyFor.
    int count = 0;
    for (uint32_t index = 0; index < LIGHTS; ++index) {
        if (!myLightsEnabled[index])
            continue;
        // Lights are given in world space and lit in camera space.
        const Light& light = myLights[index];
        const Vector3 position = TransformPoint(light.myPosition, myView);
        // Normalised after the transform, so that neither the length given by the caller nor a
        // scale in the view affects the lighting.
        const Vector3 direction = Normalised(TransformDirection(light.myDirection, myView));
        std::copy(&position.myX, &position.myX + 3, positions + 3 * count);
        std::copy(&direction.myX, &direction.myX + 3, directions + 3 * count);
        std::copy(Values(light.myDiffuse), Values(light.myDiffuse) + 4, diffuse + 4 * count);
        std::copy(Values(light.mySpecular), Values(light.mySpecular) + 4, specular + 4 * count);
        std::copy(Values(light.myAmbient), Values(light.myAmbient) + 4, ambient + 4 * count);
        // The range travels as the fourth component beside the three attenuation factors.
        const float values[4] = {light.myAttenuation0, light.myAttenuation1, light.myAttenuation2, light.myRange};
        std::copy(values, values + 4, attenuation + 4 * count);
        // Theta and phi are full cone angles, so their halves are the angles from the axis. A phi
        // of 90 degrees gives cos 45, about 0.707. Cosines fall as angles grow, so the inner cone
        // has the larger value.
        spot[3 * count] = std::cos(light.myTheta / 2.0f);
        spot[3 * count + 1] = std::cos(light.myPhi / 2.0f);
        spot[3 * count + 2] = light.myFalloff;
        ++count;
    }
    program.Set(GlUniform::LIGHT_POSITION, count, positions);
    program.Set(GlUniform::LIGHT_DIRECTION, count, directions);
    program.Set(GlUniform::LIGHT_DIFFUSE, count, diffuse);
    program.Set(GlUniform::LIGHT_SPECULAR, count, specular);
    program.Set(GlUniform::LIGHT_AMBIENT, count, ambient);
    program.Set(GlUniform::LIGHT_ATTENUATION, count, attenuation);
    program.Set(GlUniform::LIGHT_SPOT, count, spot);
}

void GlDevice::ApplyStages(GlProgram& program, const GlProgramKey& key)
{
    const GlFunctions& gl = myContext->Gl();
    const auto palette = myPalettes.find(myCurrentPalette);
    for (int stage = 0; stage < GlProgramKey::STAGES; ++stage) {
        // Follows the key rather than the state alone: a stage the cascade never reaches gets
        // texture 0 even if a texture is set on it.
        GlTexture* const texture = key.myHasTexture[stage] ? LiveTexture(static_cast<uint32_t>(stage)) : nullptr;
        gl.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
        gl.glBindTexture(GL_TEXTURE_2D, texture ? texture->Id() : 0);
        if (texture && texture->HoldsPaletteIndices()) {
            // Palette number and contents name what the copy was expanded through.
            static const std::array<PaletteEntry, 256> theBlack = {};
            const bool known = palette != myPalettes.end();
            // Generation 0 goes with the all-zero entries used when the current palette was never
            // set; myNextGeneration starts at 1.
            texture->ExpandThrough(known ? palette->second.myEntries.data() : theBlack.data(),
                                   known ? palette->second.myGeneration : 0);
        }
        if (texture)
            ApplySampler(static_cast<uint32_t>(stage));
    }
    // Leaves unit 0 selected, so that a later texture bind does not land on the last stage's unit.
    gl.glActiveTexture(GL_TEXTURE0);
    // If either stage transforms its coordinates the matrices of both are sent in one array, which
    // keeps each at its stage's index.
    if (key.myTransformCount[0] > 0 || key.myTransformCount[1] > 0) {
        float matrices[16 * GlProgramKey::STAGES];
        for (int stage = 0; stage < GlProgramKey::STAGES; ++stage)
            std::copy(&myTextureMatrices[stage].myM[0][0], &myTextureMatrices[stage].myM[0][0] + 16,
                      matrices + 16 * stage);
        program.Set(GlUniform::TEXTURE_MATRIX, GlProgramKey::STAGES, matrices);
    }
    const auto state = [this](RenderState which) { return myRenderStates[which]; };
    float factor[4];
    ColourOf(state(RS_TEXTUREFACTOR), factor);
    program.Set(GlUniform::TEXTURE_FACTOR, 1, factor);
    if (key.myFogEnable) {
        float fogColour[4];
        ColourOf(state(RS_FOGCOLOR), fogColour);
        program.Set(GlUniform::FOG_COLOUR, 1, fogColour);
    }
    // The reference stays a whole number from 0 to 255 and is not scaled to 0 to 1 as colours are.
    if (key.myAlphaTest)
        program.Set(GlUniform::ALPHA_REFERENCE, static_cast<int>(state(RS_ALPHAREF) & 0xFF));
}

// Sampler objects belong to the device alone, so their parameters are sent only when the
// stage's filter or address states change.
void GlDevice::ApplySampler(uint32_t stage)
{
    const GlFunctions& gl = myContext->Gl();
    const std::array<uint32_t, STAGE_STATES>& states = myStageStates[stage];
    const GLuint sampler = mySamplers[stage];
    // The level bias is compared by its bits as an integer, so even a NaN matches itself and is
    // not sent again at each draw.
    const SamplerStates applied = {states[TSS_MAGFILTER], states[TSS_MINFILTER],       states[TSS_MIPFILTER],
                                   states[TSS_ADDRESSU],  states[TSS_ADDRESSV],        states[TSS_MIPMAPLODBIAS],
                                   states[TSS_MAXMIPLEVEL]};
    // The flag makes the first use send everything; without it, states that are all zero would
    // match the initial record and the sampler would keep GL's defaults.
    if (!mySamplerApplied[stage] || mySamplerStates[stage] != applied) {
        mySamplerApplied[stage] = true;
        mySamplerStates[stage] = applied;
        const uint32_t magnification = states[TSS_MAGFILTER];
        gl.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                               magnification == TEXF_LINEAR || magnification == TEXF_ANISOTROPIC ? GL_LINEAR : GL_NEAREST);
        gl.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                               MinificationFilter(states[TSS_MINFILTER], states[TSS_MIPFILTER]));
        gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, Address(states[TSS_ADDRESSU]));
        gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, Address(states[TSS_ADDRESSV]));
        float bias;
        // The state holds the bits of a float, not a number to convert: 0xBF000000 is -0.5.
        // Infinities and NaN are replaced by no bias.
        std::memcpy(&bias, &states[TSS_MIPMAPLODBIAS], sizeof bias);
        gl.glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, std::isfinite(bias) ? bias : 0.0f);
        // The largest level allowed is the most detailed one drawn.
        gl.glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD,
                               static_cast<float>(std::min<uint32_t>(states[TSS_MAXMIPLEVEL], 16)));
    }
    // Outside the test above, since the binding is renewed even when the parameters are unchanged.
    gl.glBindSampler(stage, sampler);
}

void GlDevice::ApplyAttributes(const VertexLayout& layout)
{
    const GlFunctions& gl = myContext->Gl();
    // The vertex array must be bound before the attribute calls, because it is what records them.
    gl.glBindVertexArray(myVertexArray);
    // glVertexAttribPointer takes the buffer bound here as the attribute's source, so this bind
    // has to come first as well. The pointers it is given are then byte offsets into that buffer.
    gl.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GlVertexBuffer*>(myStream)->Id());
    const GLsizei stride = static_cast<GLsizei>(myStride);
    const auto offset = [](uint32_t bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); };
    const auto attribute = [&](GLuint location, uint32_t at, GLint size, GLenum type, bool normalised,
                               const float (&absent)[4]) {
        // A component the vertices lack is read as one constant for the whole draw. Its array must
        // be disabled, or GL would go on fetching through the pointer of an earlier layout.
        if (at == VertexLayout::ABSENT) {
            gl.glDisableVertexAttribArray(location);
            gl.glVertexAttrib4f(location, absent[0], absent[1], absent[2], absent[3]);
            return;
        }
        gl.glEnableVertexAttribArray(location);
        gl.glVertexAttribPointer(location, size, type, normalised ? GL_TRUE : GL_FALSE, stride, offset(at));
    };
    static const float theZero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    static const float theWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    static const float theOrigin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The position is at offset 0 in every layout. When it has three components GL fills in w = 1.
    attribute(0, 0, static_cast<GLint>(layout.myPositionSize), GL_FLOAT, false, theOrigin);
    attribute(1, layout.myNormal, 3, GL_FLOAT, false, theZero);
    // Packed colours are A, R, G, B from the top byte down: B, G, R, A in memory.
    attribute(2, layout.myDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, true, theWhite);
    // A missing specular colour is zero, so adding it changes nothing, while a missing diffuse
    // colour is white.
    attribute(3, layout.mySpecular, GL_BGRA, GL_UNSIGNED_BYTE, true, theZero);
    // Texture sets take the locations from 4 up. GL accepts sizes 1 to 4 only, so a size of 0 is
    // raised to 1.
    for (uint32_t set = 0; set < VertexLayout::MAX_TEXTURE_SETS; ++set)
        attribute(4 + set, layout.myTexture[set], static_cast<GLint>(std::max(1u, layout.myTextureSize[set])), GL_FLOAT,
                  false, theOrigin);
}

} // namespace Platform::D3D8
