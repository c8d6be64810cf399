// The recording software graphics layer.
#include "Platform/DDraw7/RecordingDDraw7.h"
#include <algorithm>

namespace Platform::DDraw7 {

namespace {

// Answers DirectDraw and Direct3D calls by logging them and reading one RecordingTables object,
// which the objects made here share through shared_ptr. A scope installs a creator, the creator
// makes the surface manager, and that makes surfaces, palettes, clippers and the Direct3D object,
// which in turn makes devices and vertex buffers. Calls that can be refused mostly write their log
// line first and ask ShouldFail after, so the refusal still shows in the log. Ids come from one
// counter that starts at 1 and runs on across tables, which leaves 0 to mean null or an object of
// another class.
uint32_t NextId()
{
    static uint32_t theNextId = 0;
    return ++theNextId;
}

// Its entries live in the tables' palette map, under its id.
class RecordingPalette : public IPalette {
public:
    // A null entries pointer leaves 256 cleared entries in the tables; otherwise exactly 256 are
    // read from it. Since the copy lives in the map and not here, it can still be read through the
    // tables after the palette is gone.
    RecordingPalette(std::shared_ptr<RecordingTables> tables, const PaletteEntry* entries)
        : myTables(std::move(tables)), myId(NextId())
    {
        auto& stored = myTables->myPalettes[myId];
        stored = {};
        if (entries)
            std::copy(entries, entries + 256, stored.begin());
    }
    uint32_t Id() const { return myId; }
    Result SetEntries(uint32_t flags, uint32_t first, uint32_t count, const PaletteEntry* entries) override
    {
        myTables->Record(Call("Palette.SetEntries", myId, flags, first, count));
        // Testing first before the subtraction keeps 256 - first from wrapping below zero. With
        // first 250, a count of 6 passes and fills entries 250 to 255, while 7 is refused and
        // changes nothing.
        if (first > 256 || count > 256 - first)
            return ERR_INVALIDPARAMS;
        std::copy(entries, entries + count, myTables->myPalettes[myId].begin() + first);
        return OK;
    }

private:
    std::shared_ptr<RecordingTables> myTables;
    uint32_t myId;
};

// Holds no window: SetHWnd logs the flags and drops the handle, and a blit to a surface with this
// clipper is logged just as it is without one.
class RecordingClipper : public IClipper {
public:
    explicit RecordingClipper(std::shared_ptr<RecordingTables> tables) : myTables(std::move(tables)) {}
    Result SetHWnd(uint32_t flags, WindowHandle) override
    {
        myTables->Record(Call("Clipper.SetHWnd", flags));
        return OK;
    }

private:
    std::shared_ptr<RecordingTables> myTables;
};

// The ramp lives in the shared tables, so a ramp set through one control is what another control
// over the same tables reads back, even when they came from different surfaces.
class RecordingGammaControl : public IGammaControl {
public:
    explicit RecordingGammaControl(std::shared_ptr<RecordingTables> tables) : myTables(std::move(tables)) {}
    Result SetGammaRamp(uint32_t flags, const GammaRamp& ramp) override
    {
        myTables->Record(Call("SetGammaRamp", flags));
        myTables->myGammaRamp = ramp;
        return OK;
    }
    Result GetGammaRamp(uint32_t flags, GammaRamp& out) override
    {
        myTables->Record(Call("GetGammaRamp", flags));
        out = myTables->myGammaRamp;
        return OK;
    }

private:
    std::shared_ptr<RecordingTables> myTables;
};

// Rounds bits up to whole bytes with a floor of one: 15 and 16 bits give 2, 8 bits give 1, and a
// bit count of 0 still gives 1.
uint32_t BytesPerPixel(const PixelFormat& format) { return std::max(1u, (format.myBitCount + 7) / 8); }

class RecordingSurface : public ISurface {
public:
    // Works out the pitch here and disregards one passed in. Rows have no padding: 640 pixels at
    // 16 bits give a pitch of 1280, and 480 such rows take 614400 bytes, which start as zero.
    RecordingSurface(std::shared_ptr<RecordingTables> tables, const SurfaceDesc& desc)
        : myTables(std::move(tables)), myId(NextId()), myDesc(desc)
    {
        myDesc.myPitch = static_cast<int32_t>(desc.myWidth * BytesPerPixel(desc.myPixelFormat));
        myBytes.resize(static_cast<size_t>(myDesc.myPitch) * desc.myHeight);
        // The stored description carries no pixel address. Lock puts it into the caller's copy, so
        // GetSurfaceDesc answers null for it.
        myDesc.mySurface = nullptr;
    }
    uint32_t Id() const { return myId; }
    // Attaches without logging a call: the chain a complex surface is made with.
    void AttachAtCreation(std::shared_ptr<ISurface> surface) { myAttached.push_back(std::move(surface)); }

    Result GetAttachedSurface(uint32_t caps, std::shared_ptr<ISurface>& out) override
    {
        myTables->Record(Call("Surface.GetAttachedSurface", myId, caps));
        // Takes the first attachment that has all the asked bits; extra bits do not matter, and
        // caps of 0 match the first one. GetSurfaceDesc of a recording surface writes no log line,
        // so the search adds nothing to the log.
        for (const auto& attached : myAttached) {
            SurfaceDesc desc;
            attached->GetSurfaceDesc(desc);
            if ((desc.myCaps & caps) == caps) {
                out = attached;
                return OK;
            }
        }
        return ERR_NOTFOUND;
    }
    Result AddAttachedSurface(std::shared_ptr<ISurface> surface) override
    {
        // The id is read before the surface is moved below, and IdOf gives 0 for null, so a
        // refused null attachment is logged too.
        myTables->Record(Call("Surface.AddAttachedSurface", myId, IdOf(surface.get())));
        if (!surface)
            return ERR_INVALIDPARAMS;
        myAttached.push_back(std::move(surface));
        return OK;
    }
    Result SetClipper(std::shared_ptr<IClipper> clipper) override
    {
        myTables->Record(Call("Surface.SetClipper", myId));
        myClipper = std::move(clipper);
        return OK;
    }
    // A failure from ShouldFail is reported as a lost surface, but myPrimaryLost stays as it was,
    // so a following IsLost may still answer OK. Success exchanges no buffers.
    Result Flip(ISurface* override, uint32_t flags) override
    {
        myTables->Record(Call("Surface.Flip", myId, IdOf(override), flags));
        return myTables->ShouldFail("Surface.Flip") ? ERR_SURFACELOST : OK;
    }
    Result Blt(const Rect* destination, ISurface* source, const Rect* sourceRect, uint32_t flags,
               const BltFx* effects) override
    {
        // The optional rectangles are appended to the same line, so a blit is one log entry
        // whatever it passes. No pixels are copied: a later Lock of the destination shows what was
        // written through earlier locks.
        std::string line = Call("Surface.Blt", myId, IdOf(source), flags, effects ? effects->myEffects : 0u);
        if (destination)
            line += Call("", destination->myLeft, destination->myTop, destination->myRight, destination->myBottom);
        if (sourceRect)
            line += Call(" from", sourceRect->myLeft, sourceRect->myTop, sourceRect->myRight, sourceRect->myBottom);
        myTables->Record(line);
        return myTables->ShouldFail("Surface.Blt") ? ERR_SURFACELOST : OK;
    }
    // Hands out the whole surface whatever rectangle is passed, so mySurface points at its
    // top-left pixel. myBytes keeps its size after construction, so the address stays good while
    // the surface lives, even after Unlock.
    Result Lock(const Rect*, SurfaceDesc& out, uint32_t flags) override
    {
        myTables->Record(Call("Surface.Lock", myId, flags));
        if (myTables->ShouldFail("Surface.Lock"))
            return ERR_SURFACELOST;
        out = myDesc;
        out.myFlags |= SD_PITCH | SD_LPSURFACE;
        out.mySurface = myBytes.data();
        return OK;
    }
    Result Unlock(const Rect*) override
    {
        myTables->Record(Call("Surface.Unlock", myId));
        return OK;
    }
    Result GetSurfaceDesc(SurfaceDesc& out) override
    {
        out = myDesc;
        return OK;
    }
    // Answers from the tables' flag without logging, so polling does not fill the log. Surfaces
    // without the primary bit, such as the back buffer CreateSurface makes, answer OK even while
    // the primary is lost.
    Result IsLost() override
    {
        return (myDesc.myCaps & SCAPS_PRIMARYSURFACE) && myTables->myPrimaryLost ? ERR_SURFACELOST : OK;
    }
    Result Restore() override
    {
        myTables->Record(Call("Surface.Restore", myId));
        // While myFailRestore is set the loss stays in place. Otherwise a primary surface clears
        // the shared flag, and restoring another surface answers OK but leaves the primary lost.
        if (myTables->myFailRestore)
            return ERR_SURFACELOST;
        if (myDesc.myCaps & SCAPS_PRIMARYSURFACE)
            myTables->myPrimaryLost = false;
        return OK;
    }
    Result SetColorKey(uint32_t flags, const ColourKey* key) override
    {
        myTables->Record(Call("Surface.SetColorKey", myId, flags, key ? key->myLow : 0u));
        // A null key takes the key away. myHasKey decides what GetColorKey answers, because the
        // old value stays behind in myDesc.
        myHasKey = key != nullptr;
        if (key)
            myDesc.mySourceKey = *key;
        return OK;
    }
    Result GetColorKey(uint32_t flags, ColourKey& out) override
    {
        myTables->Record(Call("Surface.GetColorKey", myId, flags));
        if (!myHasKey)
            return ERR_NOTFOUND;
        out = myDesc.mySourceKey;
        return OK;
    }
    Result SetPalette(std::shared_ptr<IPalette> palette) override
    {
        // The id is looked up before the palette is moved into the member. Null or a palette of
        // another class logs 0, and null also detaches the old palette.
        const auto* recording = dynamic_cast<const RecordingPalette*>(palette.get());
        myTables->Record(Call("Surface.SetPalette", myId, recording ? recording->Id() : 0u));
        myPalette = std::move(palette);
        return OK;
    }
    Result GetGammaControl(std::shared_ptr<IGammaControl>& out) override
    {
        myTables->Record(Call("Surface.GetGammaControl", myId));
        out = std::make_shared<RecordingGammaControl>(myTables);
        return OK;
    }

    // dynamic_cast of a null pointer gives null, so null and a surface of another class both come
    // out as 0 and callers can log either without a check.
    static uint32_t IdOf(ISurface* surface)
    {
        const auto* recording = dynamic_cast<const RecordingSurface*>(surface);
        return recording ? recording->Id() : 0;
    }

private:
    std::shared_ptr<RecordingTables> myTables;
    uint32_t myId;
    SurfaceDesc myDesc;
    std::vector<uint8_t> myBytes;
    std::vector<std::shared_ptr<ISurface>> myAttached;
    std::shared_ptr<IClipper> myClipper;
    std::shared_ptr<IPalette> myPalette;
    bool myHasKey = false;
};

class RecordingVertexBuffer : public IVertexBuffer {
public:
    // Allocates the vertex count times VertexSize, zeroed: 100 vertices of a 32-byte format take
    // 3200 bytes. CreateVertexBuffer refuses a zero count or a zero vertex size before it gets
    // here.
    RecordingVertexBuffer(std::shared_ptr<RecordingTables> tables, const VertexBufferDesc& desc)
        : myTables(std::move(tables)), myId(NextId()),
          myBytes(static_cast<size_t>(desc.myVertexCount) * VertexSize(desc.myVertexFormat))
    {
    }
    uint32_t Id() const { return myId; }
    // Gives the whole buffer whatever the flags, at the same address on repeated locks, since
    // myBytes is not resized. On failure out and size are left untouched.
    Result Lock(uint32_t flags, void*& out, uint32_t& size) override
    {
        myTables->Record(Call("VertexBuffer.Lock", myId, flags));
        if (myTables->ShouldFail("VertexBuffer.Lock"))
            return FAIL;
        out = myBytes.data();
        size = static_cast<uint32_t>(myBytes.size());
        return OK;
    }
    Result Unlock() override
    {
        myTables->Record(Call("VertexBuffer.Unlock", myId));
        return OK;
    }

private:
    std::shared_ptr<RecordingTables> myTables;
    uint32_t myId;
    std::vector<uint8_t> myBytes;
};

uint32_t BufferId(IVertexBuffer& buffer)
{
    // The cast is on a pointer for a reason: a buffer of another class gives null and so id 0,
    // where a cast of the reference would throw std::bad_cast.
    const auto* recording = dynamic_cast<const RecordingVertexBuffer*>(&buffer);
    return recording ? recording->Id() : 0;
}

// Draws nothing. State setters pass to the tables, where a false answer becomes ERR_INVALIDPARAMS,
// and scene and draw calls become log lines. The device has no state of its own, so devices over
// the same tables share it.
class RecordingDevice : public IDirect3DDevice {
public:
    explicit RecordingDevice(std::shared_ptr<RecordingTables> tables) : myTables(std::move(tables)) {}

    Result EnumTextureFormats(const std::function<bool(const PixelFormat&)>& callback) override
    {
        myTables->Record("EnumTextureFormats");
        // A callback that returns false ends the enumeration early, and the result is still OK.
        for (const PixelFormat& format : myTables->myTextureFormats)
            if (!callback(format))
                break;
        return OK;
    }
    Result SetRenderTarget(std::shared_ptr<ISurface> target, uint32_t flags) override
    {
        // The target is logged by id and its pointer is then dropped, so the device does not keep
        // the surface alive.
        myTables->Record(Call("SetRenderTarget", RecordingSurface::IdOf(target.get()), flags));
        return OK;
    }
    Result BeginScene() override { return Simple("BeginScene"); }
    Result EndScene() override { return Simple("EndScene"); }
    Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                 uint32_t stencil) override
    {
        std::string line = Call("Clear", flags, colour, z, stencil);
        // A null rects skips the loop whatever count says. Otherwise the four edges of the
        // rectangles are appended to the one Clear line in order.
        for (uint32_t i = 0; rects && i < count; ++i)
            line += Call("", rects[i].myLeft, rects[i].myTop, rects[i].myRight, rects[i].myBottom);
        myTables->Record(line);
        return OK;
    }
    Result SetViewport(const Viewport& viewport) override
    {
        myTables->RecordViewport(viewport);
        return OK;
    }
    Result SetTransform(TransformKind kind, const Matrix& matrix) override
    {
        myTables->RecordTransform(kind, matrix);
        return OK;
    }
    Result SetMaterial(const Material& material) override
    {
        myTables->RecordMaterial(material);
        return OK;
    }
    Result SetLight(uint32_t index, const Light& light) override
    {
        return myTables->RecordLight(index, light) ? OK : ERR_INVALIDPARAMS;
    }
    Result LightEnable(uint32_t index, bool enable) override
    {
        return myTables->RecordLightEnable(index, enable) ? OK : ERR_INVALIDPARAMS;
    }
    Result SetRenderState(RenderState state, uint32_t value) override
    {
        return myTables->RecordRenderState(state, value) ? OK : ERR_INVALIDPARAMS;
    }
    Result SetTexture(uint32_t stage, ISurface* texture) override
    {
        // The id goes along with the pointer because the tables know textures as plain ISurface,
        // while IdOf needs the recording class. A null texture is passed on with id 0.
        return myTables->RecordTexture(stage, texture, RecordingSurface::IdOf(texture)) ? OK : ERR_INVALIDPARAMS;
    }
    Result SetTextureStageState(uint32_t stage, StageState state, uint32_t value) override
    {
        return myTables->RecordStageState(stage, state, value) ? OK : ERR_INVALIDPARAMS;
    }
    Result DrawPrimitiveVB(uint32_t type, IVertexBuffer& buffer, uint32_t startVertex, uint32_t vertexCount,
                           uint32_t flags) override
    {
        myTables->Record(Call("DrawPrimitiveVB", type, BufferId(buffer), startVertex, vertexCount, flags));
        return OK;
    }
    Result DrawIndexedPrimitiveVB(uint32_t type, IVertexBuffer& buffer, uint32_t startVertex, uint32_t vertexCount,
                                  const uint16_t*, uint32_t indexCount, uint32_t flags) override
    {
        // The index list is not read; its count goes into the log, but the indices themselves do
        // not.
        myTables->Record(
            Call("DrawIndexedPrimitiveVB", type, BufferId(buffer), startVertex, vertexCount, indexCount, flags));
        return OK;
    }

private:
    Result Simple(const char* name)
    {
        // The name is both the log line and the key given to ShouldFail, so a failure is asked for
        // under the text seen in the log.
        myTables->Record(name);
        return myTables->ShouldFail(name) ? FAIL : OK;
    }

    std::shared_ptr<RecordingTables> myTables;
};

class RecordingDirect3D : public IDirect3D {
public:
    explicit RecordingDirect3D(std::shared_ptr<RecordingTables> tables) : myTables(std::move(tables)) {}

    Result EnumDevices(const std::function<bool(const DeviceDesc&)>& callback) override
    {
        myTables->Record("EnumDevices");
        for (const DeviceDesc& device : myTables->myDevices)
            if (!callback(device))
                break;
        return OK;
    }
    Result CreateDevice(DeviceId device, std::shared_ptr<ISurface> target,
                        std::unique_ptr<IDirect3DDevice>& out) override
    {
        myTables->Record(Call("CreateDevice", device, RecordingSurface::IdOf(target.get())));
        const bool known = std::any_of(myTables->myDevices.begin(), myTables->myDevices.end(),
                                       [device](const DeviceDesc& desc) { return desc.myId == device; });
        // The tests stop at the first one that holds, so ShouldFail is not asked when the device
        // id is missing from myDevices or the target is null.
        if (!known || !target || myTables->ShouldFail("CreateDevice"))
            return FAIL;
        out = std::make_unique<RecordingDevice>(myTables);
        return OK;
    }
    Result CreateVertexBuffer(const VertexBufferDesc& desc, uint32_t flags,
                              std::shared_ptr<IVertexBuffer>& out) override
    {
        myTables->Record(Call("CreateVertexBuffer", desc.myCaps, desc.myVertexFormat, desc.myVertexCount, flags));
        // A vertex size of 0 means the format has no base part and would give an empty buffer. A
        // failure from ShouldFail also comes back as ERR_INVALIDPARAMS here, unlike the FAIL of
        // CreateDevice.
        if (desc.myVertexCount == 0 || VertexSize(desc.myVertexFormat) == 0 || myTables->ShouldFail("CreateVertexBuffer"))
            return ERR_INVALIDPARAMS;
        out = std::make_shared<RecordingVertexBuffer>(myTables, desc);
        return OK;
    }
    Result EnumZBufferFormats(DeviceId device, const std::function<bool(const PixelFormat&)>& callback) override
    {
        myTables->Record(Call("EnumZBufferFormats", device));
        // Offers the same formats for whatever device id is passed, even one missing from
        // myDevices.
        for (const PixelFormat& format : myTables->myZBufferFormats)
            if (!callback(format))
                break;
        return OK;
    }

private:
    std::shared_ptr<RecordingTables> myTables;
};

class RecordingDirectDraw : public IDirectDraw {
public:
    explicit RecordingDirectDraw(std::shared_ptr<RecordingTables> tables) : myTables(std::move(tables)) {}

    Result GetAvailableVidMem(uint32_t caps, uint32_t& total, uint32_t& free) override
    {
        myTables->Record(Call("GetAvailableVidMem", caps));
        // Total and free are the same number, so creating surfaces does not lower the free memory.
        // The texture bit picks the texture total even when other bits are set with it.
        total = free = (caps & SCAPS_TEXTURE) ? myTables->myTextureMemTotal : myTables->myVidMemTotal;
        return OK;
    }
    Result GetCaps(Caps& driver, Caps& emulation) override
    {
        myTables->Record("GetCaps");
        driver = myTables->myDriverCaps;
        emulation = myTables->myEmulationCaps;
        return OK;
    }
    Result GetDisplayMode(SurfaceDesc& out) override
    {
        myTables->Record("GetDisplayMode");
        out = myTables->myDesktop;
        return OK;
    }
    Result EnumDisplayModes(uint32_t flags, const std::function<bool(const SurfaceDesc&)>& callback) override
    {
        myTables->Record(Call("EnumDisplayModes", flags));
        for (const SurfaceDesc& mode : myTables->myModes)
            if (!callback(mode))
                break;
        return OK;
    }
    Result SetCooperativeLevel(WindowHandle, uint32_t flags) override
    {
        myTables->Record(Call("SetCooperativeLevel", flags));
        if (myTables->ShouldFail("SetCooperativeLevel"))
            return FAIL;
        // Stored after the failure test, so a refused call leaves the last accepted level in the
        // tables.
        myTables->myCooperativeLevel = flags;
        return OK;
    }
    Result SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t refreshRate,
                          uint32_t flags) override
    {
        myTables->Record(Call("SetDisplayMode", width, height, bitsPerPixel, refreshRate, flags));
        if (myTables->ShouldFail("SetDisplayMode"))
            return FAIL;
        // The size is remembered for primary surfaces created later; those already made keep
        // theirs. Depth and refresh rate go into the log alone.
        myCurrentMode.myWidth = width;
        myCurrentMode.myHeight = height;
        return OK;
    }
    Result CreateSurface(const SurfaceDesc& desc, std::shared_ptr<ISurface>& out) override
    {
        myTables->Record(Call("CreateSurface", desc.myFlags, desc.myCaps, desc.myWidth, desc.myHeight,
                              desc.myPixelFormat.myBitCount));
        if (myTables->ShouldFail("CreateSurface"))
            return FAIL;
        // Filling in a copy keeps the request as it was passed, which the back buffer and pixel
        // format tests below still read.
        SurfaceDesc made = desc;
        if (desc.myCaps & SCAPS_PRIMARYSURFACE) {
            // A primary surface takes the display's size, not the one in desc. A width or height
            // of 0 in the current mode falls back to the desktop's.
            made.myWidth = myCurrentMode.myWidth ? myCurrentMode.myWidth : myTables->myDesktop.myWidth;
            made.myHeight = myCurrentMode.myHeight ? myCurrentMode.myHeight : myTables->myDesktop.myHeight;
        }
        if (!(desc.myFlags & SD_PIXELFORMAT))
            made.myPixelFormat = myTables->myDesktop.myPixelFormat;
        made.myFlags |= SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT | SD_CAPS;
        // The count is 0 for a surface that is not a mipmap and 1 for a top level alone; in both
        // cases the loop below makes no further surfaces.
        const uint32_t levels = MipLevels(desc);
        if (levels) {
            made.myMipMapCount = levels;
            made.myFlags |= SD_MIPMAPCOUNT;
        }
        auto surface = std::make_shared<RecordingSurface>(myTables, made);
        // A mipmap is a chain: each level holds the next, reached as SCAPS_TEXTURE | SCAPS_MIPMAP.
        RecordingSurface* previous = surface.get();
        // For a 256x64 surface with 9 levels, level 3 is 32x8 with a count of 6 and level 8 is
        // 1x1. The max holds the short side at 1 where the shift would give 0, as at level 7,
        // which is 2x1.
        for (uint32_t level = 1; level < levels; ++level) {
            SurfaceDesc sub = made;
            sub.myWidth = std::max(1u, made.myWidth >> level);
            sub.myHeight = std::max(1u, made.myHeight >> level);
            sub.myMipMapCount = levels - level;
            sub.myCaps = made.myCaps & ~SCAPS_COMPLEX;
            auto next = std::make_shared<RecordingSurface>(myTables, sub);
            previous->AttachAtCreation(next);
            // The raw pointer stays good after next goes out of scope, since the level above holds
            // a shared_ptr to this one.
            previous = next.get();
        }
        // A back buffer count above zero gives one attached back buffer, whatever the number.
        // Without the primary bit, its Restore does not clear the primary's loss.
        if ((desc.myCaps & SCAPS_FLIP) && desc.myBackBufferCount > 0) {
            SurfaceDesc back = made;
            back.myCaps = (made.myCaps & ~(SCAPS_PRIMARYSURFACE | SCAPS_FLIP | SCAPS_COMPLEX)) | SCAPS_BACKBUFFER;
            back.myBackBufferCount = 0;
            // This goes through the logging call, so a flip chain adds a
            // Surface.AddAttachedSurface line after the CreateSurface line, while the mip levels
            // add none.
            surface->AddAttachedSurface(std::make_shared<RecordingSurface>(myTables, back));
        }
        out = surface;
        return OK;
    }
    Result CreateClipper(uint32_t flags, std::shared_ptr<IClipper>& out) override
    {
        myTables->Record(Call("CreateClipper", flags));
        out = std::make_shared<RecordingClipper>(myTables);
        return OK;
    }
    Result CreatePalette(uint32_t flags, const PaletteEntry* entries, std::shared_ptr<IPalette>& out) override
    {
        // The palette must exist before its id can be logged, so the failure test comes first
        // here. A refused call is logged without an id, uses none up and adds nothing to
        // myPalettes.
        if (myTables->ShouldFail("CreatePalette")) {
            myTables->Record(Call("CreatePalette", flags));
            return FAIL;
        }
        auto palette = std::make_shared<RecordingPalette>(myTables, entries);
        myTables->Record(Call("CreatePalette", flags, palette->Id()));
        out = std::move(palette);
        return OK;
    }
    Result GetDirect3D(std::unique_ptr<IDirect3D>& out) override
    {
        myTables->Record("GetDirect3D");
        if (myTables->ShouldFail("GetDirect3D"))
            return FAIL;
        out = std::make_unique<RecordingDirect3D>(myTables);
        return OK;
    }

private:
    // The levels of a mipmap surface (the count asked, else a full chain); 0 for other surfaces.
    static uint32_t MipLevels(const SurfaceDesc& desc)
    {
        if (!(desc.myCaps & SCAPS_MIPMAP) || desc.myWidth == 0 || desc.myHeight == 0)
            return 0;
        // Halving the longer side down to 1 counts the full chain: 640x480 goes 640, 320, 160, 80,
        // 40, 20, 10, 5, 2, 1, which is 10 levels. A request for 12 is cut to 10, and a request
        // for 0 gives the full chain even with the flag set.
        uint32_t full = 1;
        for (uint32_t size = std::max(desc.myWidth, desc.myHeight); size > 1; size >>= 1)
            ++full;
        const bool asked = (desc.myFlags & SD_MIPMAPCOUNT) && desc.myMipMapCount > 0;
        return asked ? std::min(desc.myMipMapCount, full) : full;
    }

    std::shared_ptr<RecordingTables> myTables;
    SurfaceDesc myCurrentMode;
};

// PF_ALPHAPIXELS is set exactly when the alpha mask is nonzero, so the flag and the mask agree.
PixelFormat Rgb(uint32_t bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha = 0)
{
    PixelFormat format;
    format.myFlags = PF_RGB | (alpha ? PF_ALPHAPIXELS : 0);
    format.myBitCount = bits;
    format.myRedMask = red;
    format.myGreenMask = green;
    format.myBlueMask = blue;
    format.myAlphaMask = alpha;
    return format;
}

SurfaceDesc Mode(uint32_t width, uint32_t height, const PixelFormat& format)
{
    SurfaceDesc desc;
    desc.myFlags = SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
    desc.myWidth = width;
    desc.myHeight = height;
    desc.myPixelFormat = format;
    return desc;
}

} // namespace

RecordingTables RecordingTables::Default()
{
    RecordingTables tables;
    const PixelFormat rgb32 = Rgb(32, 0xFF0000, 0xFF00, 0xFF);
    const PixelFormat rgb16 = Rgb(16, 0xF800, 0x07E0, 0x001F);
    PixelFormat indexed8;
    indexed8.myFlags = PF_RGB | PF_PALETTEINDEXED8;
    indexed8.myBitCount = 8;
    tables.myDesktop = Mode(1024, 768, rgb32);
    // Makes nine modes, grouped by depth with the sizes rising inside a group. EnumDisplayModes
    // offers them in this order.
    for (const PixelFormat& format : {indexed8, rgb16, rgb32})
        for (const auto& [width, height] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}})
            tables.myModes.push_back(Mode(width, height, format));
    DeviceDesc rgb;
    rgb.myId = DEVICE_RGB;
    rgb.myName = "RGB Emulation";
    rgb.myDescription = "Recording RGB device";
    rgb.myTriangleRasterCaps = PRASTERCAPS_FOGRANGE;
    rgb.myRenderBitDepths = DEPTH_16 | DEPTH_32;
    rgb.myMaxTextureWidth = 2048;
    rgb.myMaxTextureHeight = 2048;
    tables.myDevices.push_back(rgb);
    tables.myTextureFormats = {rgb16,
                               Rgb(16, 0x7C00, 0x03E0, 0x001F),
                               Rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000),
                               Rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000),
                               Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),
                               rgb32,
                               indexed8};
    PixelFormat depth16;
    depth16.myFlags = PF_ZBUFFER;
    depth16.myBitCount = 16;
    tables.myZBufferFormats = {depth16};
    return tables;
}

// The bits under 0xE pick a base size and the others add to it. For 0x112 the base is 12, 0x10
// adds 12 and a count of 1 in bits 8 to 11 adds 8, giving 32. For 0x1C4 the sum is 16 + 4 + 4 + 8,
// also 32.
uint32_t VertexSize(uint32_t vertexFormat)
{
    uint32_t size = 0;
    switch (vertexFormat & 0xE) {
    case 0x2: size = 12; break;
    case 0x4: size = 16; break;
    case 0x6: size = 16; break;
    case 0x8: size = 20; break;
    case 0xA: size = 24; break;
    case 0xC: size = 28; break;
    case 0xE: size = 32; break;
    // Without a base size the other bits are not counted, and the 0 makes CreateVertexBuffer
    // refuse the format.
    default: return 0;
    }
    if (vertexFormat & 0x10)
        size += 12;
    if (vertexFormat & 0x40)
        size += 4;
    if (vertexFormat & 0x80)
        size += 4;
    return size + ((vertexFormat >> 8) & 0xF) * 8;
}

std::unique_ptr<IDirectDraw> MakeRecordingDirectDraw(std::shared_ptr<RecordingTables> tables)
{
    return std::make_unique<RecordingDirectDraw>(std::move(tables));
}

Creator RecordingCreator(std::shared_ptr<RecordingTables> tables)
{
    // The lambda shares ownership of the tables, so the creator works for as long as it is held.
    // myFailCreate is read when the creator is called, so it can be switched between calls, and
    // the attempt is logged before a null answer.
    return [tables]() -> std::unique_ptr<IDirectDraw> {
        tables->Record("DirectDrawCreateEx");
        if (tables->myFailCreate)
            return nullptr;
        return MakeRecordingDirectDraw(tables);
    };
}

// myTables has to stay declared before myOld, because members are initialised in declaration order
// and the creator is built from it. Surface managers made during the scope share the tables and
// can outlive it.
RecordingScope::RecordingScope(RecordingTables tables)
    : myTables(std::make_shared<RecordingTables>(std::move(tables))), myOld(SetCreator(RecordingCreator(myTables)))
{
}

// Puts back the creator that was current when this scope began. Nested scopes must therefore end
// in reverse order, or the inner one reinstalls the creator of a scope that has already ended.
RecordingScope::~RecordingScope() { SetCreator(std::move(myOld)); }

} // namespace Platform::DDraw7
