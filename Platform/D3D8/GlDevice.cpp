// The OpenGL rendering device: state keeping, resources, clears, copies and presentation.
// Drawing lives in GlDeviceDraw.cpp.
#include "Platform/D3D8/GlDevice.h"
#include "Platform/Direct3D/StageDefaults.h"
#include <algorithm>
#include <cstring>
#include "Platform/D3D8/GlResources.h"

namespace Platform::D3D8 {

namespace {

// Only the diagonal is written, so the other twelve elements must already be zero in a
// default-made Matrix.
Matrix Identity()
{
    Matrix matrix;
    for (int i = 0; i < 4; ++i)
        matrix.myM[i][i] = 1.0f;
    return matrix;
}

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool IsBackBufferFormat(Format format)
{
    switch (format) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
    case FMT_R5G6B5:
    case FMT_X1R5G5B5:
    case FMT_A1R5G5B5:
    case FMT_A4R4G4B4:
    case FMT_X4R4G4B4:
        return true;
    default:
        return false;
    }
}

bool IsDepthFormat(Format format)
{
    return format == FMT_D16 || format == FMT_D24S8 || format == FMT_D24X4S4 || format == FMT_D15S1;
}

// A rectangle of the surface that CopyRects reads or writes, checked against its size.
struct SurfaceAccess {
    // At most one of the two pointers is set. When neither is, the surface is of some other class,
    // its description is not asked for and Valid is false.
    GlImageSurface* myImage = nullptr;
    GlBackBufferSurface* myBackBuffer = nullptr;
    SurfaceDesc myDesc;

    explicit SurfaceAccess(ISurface& surface)
        : myImage(dynamic_cast<GlImageSurface*>(&surface)), myBackBuffer(dynamic_cast<GlBackBufferSurface*>(&surface))
    {
        if (myImage || myBackBuffer)
            surface.GetDesc(myDesc);
    }
    bool Valid() const { return myImage || myBackBuffer; }
    // The signs are tested before the casts, and two non-negative 32-bit values cannot overflow an
    // unsigned sum. On a surface 640 wide, left 600 with width 40 fits and width 41 does not.
    // Empty and inverted rectangles are refused as well.
    bool Holds(int32_t left, int32_t top, int32_t width, int32_t height) const
    {
        return left >= 0 && top >= 0 && width > 0 && height > 0 &&
               static_cast<uint32_t>(left) + static_cast<uint32_t>(width) <= myDesc.myWidth &&
               static_cast<uint32_t>(top) + static_cast<uint32_t>(height) <= myDesc.myHeight;
    }
    // An image's rows are returned packed, without the gaps of its pitch, so that Write can place
    // them on a surface with another pitch.
    std::vector<uint8_t> Read(int32_t left, int32_t top, int32_t width, int32_t height) const
    {
        if (myBackBuffer)
            return myBackBuffer->Target().Read(left, top, width, height);
        const uint32_t bytesPerPixel = FindGlPixelFormat(myDesc.myFormat)->myBytesPerPixel;
        const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
        std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(height));
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(rows.data() + rowBytes * static_cast<size_t>(row),
                        myImage->Bytes() + static_cast<size_t>(top + row) * myImage->Pitch() +
                            static_cast<size_t>(left) * bytesPerPixel,
                        rowBytes);
        return rows;
    }
    void Write(int32_t left, int32_t top, int32_t width, int32_t height, const std::vector<uint8_t>& rows) const
    {
        if (myBackBuffer) {
            // The rows are passed with the back buffer's format, which CopyRects has checked to be
            // the source's format too.
            myBackBuffer->Target().Write(left, top, width, height, rows.data(), myDesc.myFormat);
            return;
        }
        const uint32_t bytesPerPixel = FindGlPixelFormat(myDesc.myFormat)->myBytesPerPixel;
        const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
        LockedRect locked;
        // The whole surface is locked, so each row's place is worked out from its first byte: with
        // a pitch of 64 and 2 bytes a pixel, top 2 and left 3 start at 2 * 64 + 6 = 134.
        myImage->LockRect(locked, nullptr, 0);
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(static_cast<uint8_t*>(locked.myBits) + static_cast<size_t>(top + row) * myImage->Pitch() +
                            static_cast<size_t>(left) * bytesPerPixel,
                        rows.data() + rowBytes * static_cast<size_t>(row), rowBytes);
    }
};

} // namespace

std::unique_ptr<GlDevice> GlDevice::Create(WindowHandle window, const PresentParameters& parameters)
{
    // A windowed back buffer may come with a size of 0, which no window can have, so at least 1 x
    // 1 is asked for. MakeTarget settles the real size.
    const auto context = GlContext::Create(window, std::max(1u, parameters.myBackBufferWidth),
                                           std::max(1u, parameters.myBackBufferHeight));
    if (!context)
        return nullptr;
    std::unique_ptr<GlDevice> device(new GlDevice(context));
    const GlFunctions& gl = context->Gl();
    gl.glGenVertexArrays(1, &device->myVertexArray);
    gl.glBindVertexArray(device->myVertexArray);
    gl.glGenSamplers(GlProgramKey::STAGES, device->mySamplers);
    // GL's default alignment of 4 would expect padding after rows such as three 16-bit pixels, 6
    // bytes long, and shift every later row. With 1, rows are taken as packed.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Flat shading takes the colour of a triangle's first vertex.
    gl.glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // One program made now shows that the shaders compile on this GL.
    if (!device->ProgramFor(GlProgramKey()) || !device->MakeTarget(parameters))
        return nullptr;
    // The starting ramp is the identity. Multiplying by 257 spreads 8 bits over 16 exactly: 0
    // stays 0, 128 becomes 32896 and 255 becomes 65535.
    for (uint32_t i = 0; i < 256; ++i)
        device->myGammaRamp.myRed[i] = device->myGammaRamp.myGreen[i] = device->myGammaRamp.myBlue[i] =
            static_cast<uint16_t>(i * 257);
    // This has to follow MakeTarget, as the default viewport takes its size from the target.
    device->ResetState();
    return device;
}

GlDevice::~GlDevice()
{
    // Another device's context may be current, and the deletions below would then hit that one's
    // objects.
    myContext->Use();
    const GlFunctions& gl = myContext->Gl();
    gl.glDeleteSamplers(GlProgramKey::STAGES, mySamplers);
    gl.glDeleteVertexArrays(1, &myVertexArray);
    // There is no fence until the first Present.
    if (myFrameDrawn)
        gl.glDeleteSync(myFrameDrawn);
}

bool GlDevice::MakeTarget(const PresentParameters& parameters)
{
    // A count of 0 is accepted like 1, and myParameters records 1 in either case.
    if (!IsBackBufferFormat(parameters.myBackBufferFormat) || parameters.myBackBufferCount > 1)
        return false;
    // FMT_UNKNOWN stands for no depth buffer; Clear later tests for it.
    const Format depth = parameters.myEnableAutoDepthStencil ? parameters.myAutoDepthStencilFormat : FMT_UNKNOWN;
    if (parameters.myEnableAutoDepthStencil && !IsDepthFormat(depth))
        return false;
    SDL_Window* const window = myContext->Window();
    uint32_t width = parameters.myBackBufferWidth;
    uint32_t height = parameters.myBackBufferHeight;
    if (width == 0 || height == 0) {
        // A windowed back buffer of no size takes the window's.
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
        // Each side is filled in by itself: 800 x 0 on a window of 1024 x 768 becomes 800 x 768.
        width = width ? width : static_cast<uint32_t>(std::max(windowWidth, 1));
        height = height ? height : static_cast<uint32_t>(std::max(windowHeight, 1));
    }
    // The context's own hidden window simply follows the back buffer's size. A caller's window is
    // resized only through its display mode in full screen, and is otherwise just taken out of
    // full screen.
    if (myContext->OwnsWindow()) {
        SDL_SetWindowSize(window, static_cast<int>(width), static_cast<int>(height));
    } else if (!parameters.myWindowed) {
        SDL_DisplayMode mode{};
        // Starting from the window's present mode keeps its pixel format and refresh rate. The new
        // size is set before entering full screen, because SDL picks the mode on entry.
        SDL_GetWindowDisplayMode(window, &mode);
        mode.w = static_cast<int>(width);
        mode.h = static_cast<int>(height);
        SDL_SetWindowDisplayMode(window, &mode);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    } else {
        SDL_SetWindowFullscreen(window, 0);
    }
    const bool immediate = parameters.myWindowed || parameters.myFullScreenPresentationInterval == PRESENT_INTERVAL_IMMEDIATE;
    // Only a full-screen device that did not ask for immediate presentation waits for the
    // display's refresh.
    SDL_GL_SetSwapInterval(immediate ? 0 : 1);
    // The new target is built apart and replaces the old one only when complete, so after a
    // failure the device still has its former target and parameters.
    std::shared_ptr<GlRenderTarget> target =
        GlRenderTarget::Create(myContext, width, height, parameters.myBackBufferFormat, depth,
                               parameters.mySwapEffect == SWAPEFFECT_DISCARD);
    if (!target)
        return false;
    // Surfaces handed out by GetBackBuffer share the target, so an old one lives on until they are
    // released too.
    myTarget = std::move(target);
    myParameters = parameters;
    // The sizes actually used are recorded, not the zeros that may have been passed.
    myParameters.myBackBufferWidth = width;
    myParameters.myBackBufferHeight = height;
    myParameters.myBackBufferCount = 1;
    return true;
}

// Used by both Create and Reset. Palettes and the gamma ramp are not touched here, so they outlive
// a Reset.
void GlDevice::ResetState()
{
    // States not listed below start at 0, which turns the on-off ones off.
    myRenderStates.fill(0);
    const auto state = [this](RenderState which, uint32_t value) { myRenderStates[which] = value; };
    // Depth testing starts on only when the device was given a depth buffer of its own.
    state(RS_ZENABLE, myParameters.myEnableAutoDepthStencil ? ZB_TRUE : ZB_FALSE);
    state(RS_FILLMODE, FILL_SOLID);
    state(RS_SHADEMODE, SHADE_GOURAUD);
    state(RS_ZWRITEENABLE, 1);
    state(RS_SRCBLEND, BLEND_ONE);
    state(RS_DESTBLEND, BLEND_ZERO);
    state(RS_CULLMODE, CULL_CCW);
    state(RS_ZFUNC, CMP_LESSEQUAL);
    state(RS_ALPHAFUNC, CMP_ALWAYS);
    state(RS_FOGEND, FloatBits(1.0f));
    state(RS_STENCILFAIL, STENCILOP_KEEP);
    state(RS_STENCILZFAIL, STENCILOP_KEEP);
    state(RS_STENCILPASS, STENCILOP_KEEP);
    state(RS_STENCILFUNC, CMP_ALWAYS);
    state(RS_STENCILMASK, 0xFFFFFFFF);
    state(RS_STENCILWRITEMASK, 0xFFFFFFFF);
    state(RS_TEXTUREFACTOR, 0xFFFFFFFF);
    state(RS_CLIPPING, 1);
    state(RS_LIGHTING, 1);
    state(RS_COLORVERTEX, 1);
    state(RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1);
    state(RS_SPECULARMATERIALSOURCE, MCS_COLOR2);
    for (uint32_t stage = 0; stage < STAGES; ++stage) {
        std::array<uint32_t, STAGE_STATES>& states = myStageStates[stage];
        states.fill(0);
        SetStageDefaults(states, stage);
        // The filters are set after the shared stage defaults, so these values win whatever those
        // put there.
        states[TSS_MAGFILTER] = TEXF_POINT;
        states[TSS_MINFILTER] = TEXF_POINT;
        states[TSS_MIPFILTER] = TEXF_NONE;
    }
    // The live marks can stay as they are: a pointer that differs from the null stored here starts
    // again from 0 in SetTexture.
    myTextures.fill(nullptr);
    myWorld = myView = myProjection = Identity();
    myTextureMatrices.fill(Identity());
    myViewport = Viewport{0, 0, myTarget->Width(), myTarget->Height(), 0.0f, 1.0f};
    myMaterial = Material{};
    myLights.fill(Light{});
    myLightsEnabled.fill(false);
    myVertexFormat = 0;
    myStream = nullptr;
    myStride = 0;
    myIndices = nullptr;
    myBaseVertex = 0;
    // A scene left open before a Reset is forgotten, so the next BeginScene succeeds.
    myInScene = false;
}

// Success puts every render state, transform, light and bound resource back to its default, so the
// caller must set them again. A refusal comes before ResetState and leaves them as they were.
Result GlDevice::Reset(const PresentParameters& parameters)
{
    myContext->Use();
    if (!MakeTarget(parameters))
        return ERR_INVALIDCALL;
    ResetState();
    return OK;
}

// A present lets the program run at most one frame ahead of the drawing, as display drivers
// do: the next frame is built while this one is drawn, and a driver that queues frames without
// waiting (Mesa's on an offscreen window) neither piles them up nor lets the input lag behind.
Result GlDevice::Present()
{
    myTarget->Present();
    const GlFunctions& gl = myContext->Gl();
    // The fence waited for here is the previous frame's: the third Present hands over frame 3,
    // then waits until frame 2 is drawn, and leaves a new fence for the fourth.
    if (myFrameDrawn) {
        constexpr GLuint64 A_SECOND = 1000000000;
        // The flush bit makes sure that the fence reaches the driver, or the wait might never end.
        // The result is not looked at: after a second without an answer the program goes on.
        gl.glClientWaitSync(myFrameDrawn, GL_SYNC_FLUSH_COMMANDS_BIT, A_SECOND);
        gl.glDeleteSync(myFrameDrawn);
    }
    myFrameDrawn = gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return OK;
}

// Each call makes a new surface object over the same target, so callers must not tell back buffers
// apart by pointer.
Result GlDevice::GetBackBuffer(uint32_t index, uint32_t type, std::shared_ptr<ISurface>& out)
{
    if (index != 0 || type != BACKBUFFER_TYPE_MONO)
        return ERR_INVALIDCALL;
    out = std::make_shared<GlBackBufferSurface>(myTarget);
    return OK;
}

void GlDevice::SetGammaRamp(uint32_t, const GammaRamp& ramp)
{
    myGammaRamp = ramp;
    // Not every video driver has ramps (the offscreen one has none); the ramp is kept anyway.
    SDL_SetWindowGammaRamp(myContext->Window(), ramp.myRed, ramp.myGreen, ramp.myBlue);
}

// Textures to render into are refused. The unnamed argument is ignored, and out is written only on
// success.
Result GlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                               uint32_t, std::shared_ptr<ITexture>& out)
{
    if (usage & (USAGE_RENDERTARGET | USAGE_DEPTHSTENCIL))
        return ERR_INVALIDCALL;
    std::shared_ptr<ITexture> texture = GlTexture::Create(myContext, width, height, levels, format, MAX_TEXTURE_SIZE);
    if (!texture)
        return ERR_INVALIDCALL;
    out = std::move(texture);
    return OK;
}

// Of the usage flags only USAGE_DYNAMIC matters here; it is handed on to the buffer. The two
// unnamed arguments have no effect.
Result GlDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t, uint32_t,
                                    std::shared_ptr<IVertexBuffer>& out)
{
    std::shared_ptr<IVertexBuffer> buffer =
        GlVertexBuffer::Create(myContext, GL_ARRAY_BUFFER, length, (usage & USAGE_DYNAMIC) != 0);
    if (!buffer)
        return ERR_INVALIDCALL;
    out = std::move(buffer);
    return OK;
}

Result GlDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, uint32_t,
                                   std::shared_ptr<IIndexBuffer>& out)
{
    // Only 16-bit indices are supported.
    if (format != FMT_INDEX16)
        return ERR_INVALIDCALL;
    std::shared_ptr<IIndexBuffer> buffer =
        GlIndexBuffer::Create(myContext, GL_ELEMENT_ARRAY_BUFFER, length, (usage & USAGE_DYNAMIC) != 0);
    if (!buffer)
        return ERR_INVALIDCALL;
    out = std::move(buffer);
    return OK;
}

Result GlDevice::CreateImageSurface(uint32_t width, uint32_t height, Format format, std::shared_ptr<ISurface>& out)
{
    std::shared_ptr<ISurface> surface = GlImageSurface::Create(width, height, format);
    if (!surface)
        return ERR_INVALIDCALL;
    out = std::move(surface);
    return OK;
}

Result GlDevice::CopyRects(ISurface& source, const Rect* rects, uint32_t count, ISurface& destination,
                           const Point* points)
{
    const SurfaceAccess from(source);
    const SurfaceAccess to(destination);
    // Bytes are copied without conversion, so both surfaces must have the same format.
    if (!from.Valid() || !to.Valid() || from.myDesc.myFormat != to.myDesc.myFormat)
        return ERR_INVALIDCALL;
    const Rect whole{0, 0, static_cast<int32_t>(from.myDesc.myWidth), static_cast<int32_t>(from.myDesc.myHeight)};
    // Without rectangles the whole source is copied once and count is ignored.
    const uint32_t copies = rects ? count : 1;
    // Every rectangle is checked before anything is copied.
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t i = 0; i < copies; ++i) {
            const Rect& rect = rects ? rects[i] : whole;
            // Without points a rectangle keeps its own place in the destination. A rectangle from
            // (10, 20) to (42, 36) with the point (0, 0) moves 32 x 16 pixels to the top left
            // corner.
            const Point at = points ? points[i] : Point{rect.myLeft, rect.myTop};
            const int32_t width = rect.myRight - rect.myLeft;
            const int32_t height = rect.myBottom - rect.myTop;
            if (pass == 0) {
                // A bad third rectangle therefore leaves the first two uncopied as well.
                if (!from.Holds(rect.myLeft, rect.myTop, width, height) || !to.Holds(at.myX, at.myY, width, height))
                    return ERR_INVALIDCALL;
                continue;
            }
            myContext->Use();
            // Read fills a buffer of its own before Write starts, so a rectangle may overlap its
            // destination on the same surface.
            to.Write(at.myX, at.myY, width, height, from.Read(rect.myLeft, rect.myTop, width, height));
        }
    }
    return OK;
}

Result GlDevice::BeginScene()
{
    // Scenes do not nest: a second BeginScene fails until EndScene, and an EndScene without a
    // scene fails too.
    if (myInScene)
        return ERR_INVALIDCALL;
    myInScene = true;
    return OK;
}

Result GlDevice::EndScene()
{
    if (!myInScene)
        return ERR_INVALIDCALL;
    myInScene = false;
    return OK;
}

Result GlDevice::Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t colour, float z, uint32_t stencil)
{
    const bool depth = myTarget->GetDepthFormat() != FMT_UNKNOWN;
    // Asking for a buffer that the target lacks refuses the whole call, before the colour is
    // cleared.
    if (((flags & CLEAR_ZBUFFER) && !depth) || ((flags & CLEAR_STENCIL) && !myTarget->HasStencil()))
        return ERR_INVALIDCALL;
    myTarget->Bind();
    const GlFunctions& gl = myContext->Gl();
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        // Formats without alpha read it as 1 when blending, so they keep 1 there.
        const float alpha = myTarget->HasAlpha() ? static_cast<float>(colour >> 24) / 255.0f : 1.0f;
        // The colour is 0xAARRGGBB: 0x80FF4000 gives red 1, green 64 / 255 or about 0.25, blue 0
        // and, where the format has alpha, about 0.5.
        gl.glClearColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                        static_cast<float>((colour >> 8) & 0xFF) / 255.0f, static_cast<float>(colour & 0xFF) / 255.0f,
                        alpha);
        // glClear obeys the write masks, so one left closed by earlier drawing would keep the old
        // contents. The depth and stencil masks are opened below for the same reason.
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    if (flags & CLEAR_ZBUFFER) {
        mask |= GL_DEPTH_BUFFER_BIT;
        gl.glClearDepth(std::clamp(z, 0.0f, 1.0f));
        gl.glDepthMask(GL_TRUE);
    }
    if (flags & CLEAR_STENCIL) {
        mask |= GL_STENCIL_BUFFER_BIT;
        // The stencil buffer has 8 bits, so higher bits of the value are dropped.
        gl.glClearStencil(static_cast<GLint>(stencil & 0xFF));
        gl.glStencilMask(0xFF);
    }
    if (mask == 0)
        return OK;
    // Clears stay inside the viewport.
    const int32_t viewLeft = static_cast<int32_t>(myViewport.myX);
    const int32_t viewTop = static_cast<int32_t>(myViewport.myY);
    const int32_t viewRight = viewLeft + static_cast<int32_t>(myViewport.myWidth);
    const int32_t viewBottom = viewTop + static_cast<int32_t>(myViewport.myHeight);
    const Rect viewport{viewLeft, viewTop, viewRight, viewBottom};
    // glClear ignores GL's viewport, so the scissor rectangle is what limits it.
    gl.glEnable(GL_SCISSOR_TEST);
    const uint32_t clears = rects ? count : 1;
    for (uint32_t i = 0; i < clears; ++i) {
        const Rect& rect = rects ? rects[i] : viewport;
        // Each rectangle is cut to the viewport. One that lies wholly outside comes out empty or
        // inverted and is skipped, as glScissor rejects negative sizes.
        const int32_t left = std::max(rect.myLeft, viewLeft);
        const int32_t top = std::max(rect.myTop, viewTop);
        const int32_t right = std::min(rect.myRight, viewRight);
        const int32_t bottom = std::min(rect.myBottom, viewBottom);
        if (left >= right || top >= bottom)
            continue;
        // The scissor counts from the bottom: on a target 480 high, top 100 and bottom 200 become
        // y = 280 with a height of 100.
        gl.glScissor(left, static_cast<GLint>(myTarget->Height()) - bottom, right - left, bottom - top);
        gl.glClear(mask);
    }
    return OK;
}

// The matrix is only stored here. TS_WORLD + 1 to TS_WORLD + 255 are answered with OK but dropped,
// while other unknown kinds fail.
Result GlDevice::SetTransform(TransformKind kind, const Matrix& matrix)
{
    if (kind == TS_WORLD)
        myWorld = matrix;
    else if (kind == TS_VIEW)
        myView = matrix;
    else if (kind == TS_PROJECTION)
        myProjection = matrix;
    else if (kind >= TS_TEXTURE0 && kind < TS_TEXTURE0 + STAGES)
        myTextureMatrices[kind - TS_TEXTURE0] = matrix;
    else if (kind <= TS_WORLD || kind > TS_WORLD + 255) // further world matrices: no vertex blending here
        return ERR_INVALIDCALL;
    return OK;
}

Result GlDevice::SetViewport(const Viewport& viewport)
{
    // The viewport must not be empty or leave the target: on one 640 wide, x = 600 with width 40
    // just fits and 41 is refused. The old viewport then stays.
    if (viewport.myWidth == 0 || viewport.myHeight == 0 || viewport.myX + viewport.myWidth > myTarget->Width() ||
        viewport.myY + viewport.myHeight > myTarget->Height() || viewport.myX >= myTarget->Width() ||
        viewport.myY >= myTarget->Height())
        return ERR_INVALIDCALL;
    myViewport = viewport;
    return OK;
}

Result GlDevice::SetMaterial(const Material& material)
{
    myMaterial = material;
    return OK;
}

Result GlDevice::SetLight(uint32_t index, const Light& light)
{
    if (index >= LIGHTS)
        return ERR_INVALIDCALL;
    myLights[index] = light;
    return OK;
}

Result GlDevice::LightEnable(uint32_t index, bool enable)
{
    // A light may be enabled before it is set; it then has the default values from ResetState.
    if (index >= LIGHTS)
        return ERR_INVALIDCALL;
    myLightsEnabled[index] = enable;
    return OK;
}

Result GlDevice::SetRenderState(RenderState state, uint32_t value)
{
    // Only the state's number is checked; the value is stored as it comes.
    if (state >= myRenderStates.size())
        return ERR_INVALIDCALL;
    myRenderStates[state] = value;
    return OK;
}

Result GlDevice::SetTexture(uint32_t stage, ITexture* texture)
{
    if (stage >= STAGES)
        return ERR_INVALIDCALL;
    // Setting the same texture again keeps its mark, so Holds can answer without a look-up. After
    // 3 releases the mark of a live texture is 4; one more release makes Holds want 5 and look
    // again. Another pointer starts from 0, which never matches.
    uint64_t liveAt = texture == myTextures[stage] ? myTexturesLiveAt[stage] : 0;
    if (texture && !myContext->LiveTextures().Holds(texture, liveAt))
        return ERR_INVALIDCALL;
    // The device does not keep the texture alive. LiveTexture checks again before the pointer is
    // used.
    myTextures[stage] = texture;
    myTexturesLiveAt[stage] = liveAt;
    return OK;
}

Result GlDevice::SetTextureStageState(uint32_t stage, StageState state, uint32_t value)
{
    if (stage >= STAGES || state >= STAGE_STATES)
        return ERR_INVALIDCALL;
    myStageStates[stage][state] = value;
    return OK;
}

Result GlDevice::SetPaletteEntries(uint32_t paletteNumber, const PaletteEntry* entries)
{
    if (paletteNumber >= PALETTES || !entries)
        return ERR_INVALIDCALL;
    // The first use of a number creates its palette, so GetPaletteEntries succeeds only for
    // palettes that were set. entries must point to a full palette, as all of it is copied.
    Palette& palette = myPalettes[paletteNumber];
    std::copy(entries, entries + palette.myEntries.size(), palette.myEntries.begin());
    // Every change takes a new number from one counter shared by all palettes, so a generation
    // seen before always means the same contents.
    palette.myGeneration = myNextGeneration++;
    return OK;
}

Result GlDevice::GetPaletteEntries(uint32_t paletteNumber, PaletteEntry* out)
{
    const auto found = myPalettes.find(paletteNumber);
    if (found == myPalettes.end() || !out)
        return ERR_INVALIDCALL;
    std::copy(found->second.myEntries.begin(), found->second.myEntries.end(), out);
    return OK;
}

Result GlDevice::SetCurrentTexturePalette(uint32_t paletteNumber)
{
    // Only the range is checked: a palette may be made current before its entries are set.
    if (paletteNumber >= PALETTES)
        return ERR_INVALIDCALL;
    myCurrentPalette = paletteNumber;
    return OK;
}

Result GlDevice::GetCurrentTexturePalette(uint32_t& out)
{
    out = myCurrentPalette;
    return OK;
}

Result GlDevice::SetVertexShader(uint32_t vertexFormat)
{
    myVertexFormat = vertexFormat;
    return OK;
}

Result GlDevice::SetStreamSource(uint32_t stream, IVertexBuffer* buffer, uint32_t stride)
{
    // The live mark works as in SetTexture. Only stream 0 exists, and a null buffer unbinds it
    // without a look-up.
    uint64_t liveAt = buffer == myStream ? myStreamLiveAt : 0;
    if (stream != 0 || (buffer && !myContext->LiveVertexBuffers().Holds(buffer, liveAt)))
        return ERR_INVALIDCALL;
    myStream = buffer;
    myStreamLiveAt = liveAt;
    myStride = stride;
    return OK;
}

Result GlDevice::SetIndices(IIndexBuffer* buffer, uint32_t baseVertex)
{
    // A released buffer is refused here, and the former buffer and base vertex then stay set.
    uint64_t liveAt = buffer == myIndices ? myIndicesLiveAt : 0;
    if (buffer && !myContext->LiveIndexBuffers().Holds(buffer, liveAt))
        return ERR_INVALIDCALL;
    myIndices = buffer;
    myIndicesLiveAt = liveAt;
    myBaseVertex = baseVertex;
    return OK;
}

// Gives null for an empty stage and for a texture released since it was set, so callers never
// follow a dangling pointer. The check may move the stage's mark forward although the method is
// const. The downcast relies on the live set holding nothing but GlTexture objects.
GlTexture* GlDevice::LiveTexture(uint32_t stage) const
{
    ITexture* const texture = myTextures[stage];
    return texture && myContext->LiveTextures().Holds(texture, myTexturesLiveAt[stage]) ? static_cast<GlTexture*>(texture)
                                                                                          : nullptr;
}

// The reverse of FloatBits: 0x3F800000 reads back as 1.0f. It is meant for states that hold float
// bits; an integer state would come out as an unrelated number.
float GlDevice::StateFloat(RenderState state) const
{
    float value;
    std::memcpy(&value, &myRenderStates[state], sizeof value);
    return value;
}

} // namespace Platform::D3D8
