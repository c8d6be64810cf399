// The recording hardware graphics layer.
#include "Platform/D3D8/RecordingD3D8.h"
#include <algorithm>
#include <cstring>

namespace Platform::D3D8 {

namespace {

// Stands in for the Direct3D 8 object, its device and their resources, with one shared
// RecordingTables holding both the scripted answers and the log. A creator makes the object, the
// object makes devices, and devices make textures, surfaces and buffers; each holds the tables by
// shared pointer, so the tables outlive whatever still uses them. A typical call first writes its
// name and arguments to the log, then checks its arguments and the scripted failures, and only
// then fills its out argument. Nothing is drawn: locks hand out plain memory, and resources appear
// in the log by number.
uint32_t NextId()
{
    static uint32_t theNextId = 0;
    // Counting up before returning makes the first number 1, which leaves 0 free for IdOf to mean
    // "no resource". The counter is shared by all kinds of resource and does not restart with new
    // tables, so a number depends on everything created earlier in the process.
    return ++theNextId;
}

// Counts the levels from the larger side down to 1, halving and rounding down. For 640x480 the
// sizes are 640, 320, 160, 80, 40, 20, 10, 5, 2 and 1, so the result is 10. A size of 0 or 1 gives
// 1.
uint32_t FullChain(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    for (uint32_t size = std::max(width, height); size > 1; size >>= 1)
        ++levels;
    return levels;
}

// Memory that a lock hands out.
class Memory {
public:
    // A format without a fixed pixel size reports 0 bytes, which is raised to 1 so that a lock
    // still has a row to point at. A 640 pixel row at 4 bytes gives a pitch of 2560. myPitch must
    // stay declared before myBytes, because the size of myBytes is computed from it. The bytes
    // start as zero.
    Memory(uint32_t width, uint32_t height, uint32_t bytesPerPixel)
        : myPitch(width * std::max(bytesPerPixel, 1u)), myBytes(static_cast<size_t>(myPitch) * height)
    {
    }
    // The pointer stays valid for as long as this memory exists, since the vector is never resized
    // after construction. No lock state is kept, so repeated locks return the same address.
    LockedRect Lock() { return LockedRect{static_cast<int32_t>(myPitch), myBytes.data()}; }

private:
    uint32_t myPitch;
    std::vector<uint8_t> myBytes;
};

// A texture whose levels are separate blocks of memory, all allocated at construction.
class RecordingTexture : public ITexture {
public:
    RecordingTexture(std::shared_ptr<RecordingTables> tables, uint32_t width, uint32_t height, uint32_t levels,
                     Format format)
        : myTables(std::move(tables)), myId(NextId())
    {
        // Zero levels asks for the full chain, and a larger request is cut to it: 9 levels for an
        // 8x2 texture become 4.
        const uint32_t count = levels == 0 ? FullChain(width, height) : std::min(levels, FullChain(width, height));
        // Each side stops at 1 while the other keeps halving, so 8x2 gives 8x2, 4x1, 2x1 and 1x1.
        for (uint32_t level = 0; level < count; ++level)
            myLevels.emplace_back(std::max(1u, width >> level), std::max(1u, height >> level), BytesPerPixel(format));
    }
    uint32_t Id() const { return myId; }
    uint32_t GetLevelCount() override { return static_cast<uint32_t>(myLevels.size()); }
    // The rectangle is neither logged nor applied: the result points at the first byte of the
    // level, whatever area was named.
    Result LockRect(uint32_t level, LockedRect& out, const Rect*, uint32_t flags) override
    {
        myTables->Record(Call("Texture.LockRect", myId, level, flags));
        // The level is tested first, so a level out of range returns before the scripted failure
        // is consulted. Both cases leave out untouched, but the attempt is already in the log.
        if (level >= myLevels.size() || myTables->ShouldFail("Texture.LockRect"))
            return ERR_INVALIDCALL;
        out = myLevels[level].Lock();
        return OK;
    }
    // Only logs. Writes made through the lock went straight into the level's memory, so there is
    // nothing to send on, and the level is not checked.
    Result UnlockRect(uint32_t level) override
    {
        myTables->Record(Call("Texture.UnlockRect", myId, level));
        return OK;
    }

private:
    std::shared_ptr<RecordingTables> myTables;
    uint32_t myId;
    std::vector<Memory> myLevels;
};

// Serves both as the device's back buffer and as an image surface; the description passed in is
// what tells the two apart.
class RecordingSurface : public ISurface {
public:
    RecordingSurface(std::shared_ptr<RecordingTables> tables, const SurfaceDesc& desc)
        : myTables(std::move(tables)), myId(NextId()), myDesc(desc),
          myMemory(desc.myWidth, desc.myHeight, BytesPerPixel(desc.myFormat))
    {
    }
    uint32_t Id() const { return myId; }
    // Answers from the stored description and leaves no line in the log.
    Result GetDesc(SurfaceDesc& out) override
    {
        out = myDesc;
        return OK;
    }
    // As with textures, the rectangle is ignored and the pointer is to the surface's first byte.
    Result LockRect(LockedRect& out, const Rect*, uint32_t flags) override
    {
        myTables->Record(Call("Surface.LockRect", myId, flags));
        if (myTables->ShouldFail("Surface.LockRect"))
            return ERR_INVALIDCALL;
        out = myMemory.Lock();
        return OK;
    }
    Result UnlockRect() override
    {
        myTables->Record(Call("Surface.UnlockRect", myId));
        return OK;
    }

private:
    std::shared_ptr<RecordingTables> myTables;
    uint32_t myId;
    SurfaceDesc myDesc;
    Memory myMemory;
};

// A vertex or index buffer of plain bytes.
template <class Interface>
class RecordingBuffer : public Interface {
public:
    // The kind, such as "VertexBuffer", is joined with ".Lock" or ".Unlock" to form both the name
    // in the log and the name under which a failure is scripted.
    RecordingBuffer(std::shared_ptr<RecordingTables> tables, const char* kind, uint32_t length)
        : myTables(std::move(tables)), myKind(kind), myId(NextId()), myBytes(length)
    {
    }
    uint32_t Id() const { return myId; }
    Result Lock(uint32_t offset, uint32_t size, void*& out, uint32_t flags) override
    {
        myTables->Record(Call((myKind + ".Lock").c_str(), myId, offset, size, flags));
        // The offset is tested first so that the subtraction cannot wrap, and the size is compared
        // with what remains instead of adding the two, as a 32-bit sum could overflow. With 16
        // bytes, offset 12 and size 8 fails because only 4 remain; offset 16 with size 0 passes.
        if (offset > myBytes.size() || size > myBytes.size() - offset || myTables->ShouldFail(myKind + ".Lock"))
            return ERR_INVALIDCALL;
        out = myBytes.data() + offset;
        return OK;
    }
    Result Unlock() override
    {
        myTables->Record(Call((myKind + ".Unlock").c_str(), myId));
        return OK;
    }

private:
    std::shared_ptr<RecordingTables> myTables;
    std::string myKind;
    uint32_t myId;
    std::vector<uint8_t> myBytes;
};

using RecordingVertexBuffer = RecordingBuffer<IVertexBuffer>;
using RecordingIndexBuffer = RecordingBuffer<IIndexBuffer>;

// Turns an interface pointer into the number used in the log. A null pointer, or an object that is
// not of the Recording type, gives 0, which no resource carries. Callers name Recording
// explicitly, and Interface is deduced from the argument.
template <class Recording, class Interface>
uint32_t IdOf(Interface* object)
{
    const auto* recording = dynamic_cast<Recording*>(object);
    return recording ? recording->Id() : 0;
}

// The device keeps little of its own: state that callers set goes into the shared tables, where it
// can be inspected and where it outlasts the device. Only the back buffer belongs to the device.
class RecordingDevice : public IDirect3DDevice {
public:
    RecordingDevice(std::shared_ptr<RecordingTables> tables, const PresentParameters& parameters)
        : myTables(std::move(tables))
    {
        // Needs myTables to be set already, as it stores the parameters there and hands the tables
        // to the new back buffer.
        UseParameters(parameters);
    }

    Result TestCooperativeLevel() override
    {
        myTables->Record("TestCooperativeLevel");
        // Takes the next scripted result. With one ERR_DEVICELOST queued, the first call reports
        // the loss and the following one reports OK.
        return Next(myTables->myCooperativeResults);
    }
    Result Reset(const PresentParameters& parameters) override
    {
        myTables->Record(Call("Reset", parameters.myBackBufferWidth, parameters.myBackBufferHeight,
                              parameters.myBackBufferFormat, parameters.myWindowed));
        // A failed reset returns before anything changes, so the earlier parameters and back
        // buffer stay in force.
        if (myTables->ShouldFail("Reset"))
            return ERR_DEVICELOST;
        // Replaces the back buffer with a new surface that has a new number. A caller still
        // holding the old one keeps it alive, but it is no longer what GetBackBuffer returns.
        UseParameters(parameters);
        return OK;
    }
    Result Present() override
    {
        myTables->Record("Present");
        return Next(myTables->myPresentResults);
    }
    Result GetBackBuffer(uint32_t index, uint32_t type, std::shared_ptr<ISurface>& out) override
    {
        myTables->Record(Call("GetBackBuffer", index, type));
        // Index and type only reach the log; the single back buffer is the answer to any of them.
        out = myBackBuffer;
        return OK;
    }
    void SetGammaRamp(uint32_t flags, const GammaRamp& ramp) override
    {
        myTables->Record(Call("SetGammaRamp", flags));
        // The ramp lives in the tables, so it survives a reset and is what GetGammaRamp reads
        // back.
        myTables->myGammaRamp = ramp;
    }
    void GetGammaRamp(GammaRamp& out) override
    {
        myTables->Record("GetGammaRamp");
        out = myTables->myGammaRamp;
    }
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, uint32_t pool,
                         std::shared_ptr<ITexture>& out) override
    {
        myTables->Record(Call("CreateTexture", width, height, levels, usage, format, pool));
        // An empty size is refused before the scripted failure is consulted; the other creation
        // calls below follow the same order. out is assigned only on success.
        if (width == 0 || height == 0 || myTables->ShouldFail("CreateTexture"))
            return ERR_INVALIDCALL;
        // Usage and pool are logged but not passed on, so they have no effect on the texture made.
        out = std::make_shared<RecordingTexture>(myTables, width, height, levels, format);
        return OK;
    }
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t vertexFormat, uint32_t pool,
                              std::shared_ptr<IVertexBuffer>& out) override
    {
        myTables->Record(Call("CreateVertexBuffer", length, usage, vertexFormat, pool));
        // A zero length is refused here, so a buffer made by the device has at least one byte.
        if (length == 0 || myTables->ShouldFail("CreateVertexBuffer"))
            return ERR_INVALIDCALL;
        out = std::make_shared<RecordingVertexBuffer>(myTables, "VertexBuffer", length);
        return OK;
    }
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, uint32_t pool,
                             std::shared_ptr<IIndexBuffer>& out) override
    {
        myTables->Record(Call("CreateIndexBuffer", length, usage, format, pool));
        if (length == 0 || myTables->ShouldFail("CreateIndexBuffer"))
            return ERR_INVALIDCALL;
        out = std::make_shared<RecordingIndexBuffer>(myTables, "IndexBuffer", length);
        return OK;
    }
    Result CreateImageSurface(uint32_t width, uint32_t height, Format format, std::shared_ptr<ISurface>& out) override
    {
        myTables->Record(Call("CreateImageSurface", width, height, format));
        if (width == 0 || height == 0 || myTables->ShouldFail("CreateImageSurface"))
            return ERR_INVALIDCALL;
        // The system memory pool marks this as an image surface, whereas the back buffer made in
        // UseParameters carries the render target usage instead.
        SurfaceDesc desc;
        desc.myFormat = format;
        desc.myType = RTYPE_SURFACE;
        desc.myPool = POOL_SYSTEMMEM;
        desc.myWidth = width;
        desc.myHeight = height;
        out = std::make_shared<RecordingSurface>(myTables, desc);
        return OK;
    }
    // Only the request is recorded; no pixels move between the two surfaces. The line starts with
    // the numbers of source and destination, 0 standing for a surface of another type.
    Result CopyRects(ISurface& source, const Rect* rects, uint32_t count, ISurface& destination,
                     const Point* points) override
    {
        std::string line = Call("CopyRects", IdOf<RecordingSurface>(&source), IdOf<RecordingSurface>(&destination));
        // A null rectangle list adds nothing to the line, whatever the count says.
        for (uint32_t i = 0; rects && i < count; ++i) {
            // Without points a rectangle keeps its own position. Left 8, top 4, right 64, bottom
            // 32 is then logged as those four numbers followed by 8 and 4.
            const Point at = points ? points[i] : Point{rects[i].myLeft, rects[i].myTop};
            // Formatting with an empty name reuses the number formatting of Call; its first
            // character is dropped and a space put in its place.
            line += ' ' + Call("", rects[i].myLeft, rects[i].myTop, rects[i].myRight, rects[i].myBottom, at.myX, at.myY)
                              .substr(1);
        }
        myTables->Record(line);
        return OK;
    }
    Result BeginScene() override { return Simple("BeginScene"); }
    Result EndScene() override { return Simple("EndScene"); }
    Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                 uint32_t stencil) override
    {
        std::string line = Call("Clear", flags, colour, z, stencil);
        // As in CopyRects, the count matters only when there is a list to read. No memory of the
        // back buffer is cleared.
        for (uint32_t i = 0; rects && i < count; ++i)
            line += Call("", rects[i].myLeft, rects[i].myTop, rects[i].myRight, rects[i].myBottom);
        myTables->Record(line);
        return OK;
    }
    Result SetTransform(TransformKind kind, const Matrix& matrix) override
    {
        myTables->RecordTransform(kind, matrix);
        return OK;
    }
    Result SetViewport(const Viewport& viewport) override
    {
        myTables->RecordViewport(viewport);
        return OK;
    }
    Result SetMaterial(const Material& material) override
    {
        myTables->RecordMaterial(material);
        return OK;
    }
    Result SetLight(uint32_t index, const Light& light) override
    {
        // The tables decide whether the value is accepted, and a refusal becomes ERR_INVALIDCALL.
        // The other state setters that can fail use the same mapping.
        return myTables->RecordLight(index, light) ? OK : ERR_INVALIDCALL;
    }
    Result LightEnable(uint32_t index, bool enable) override
    {
        return myTables->RecordLightEnable(index, enable) ? OK : ERR_INVALIDCALL;
    }
    Result SetRenderState(RenderState state, uint32_t value) override
    {
        return myTables->RecordRenderState(state, value) ? OK : ERR_INVALIDCALL;
    }
    Result SetTexture(uint32_t stage, ITexture* texture) override
    {
        // Both the pointer and the number are handed over. A null texture, which unsets the stage,
        // has the number 0.
        return myTables->RecordTexture(stage, texture, IdOf<RecordingTexture>(texture)) ? OK : ERR_INVALIDCALL;
    }
    Result SetTextureStageState(uint32_t stage, StageState state, uint32_t value) override
    {
        return myTables->RecordStageState(stage, state, value) ? OK : ERR_INVALIDCALL;
    }
    Result SetPaletteEntries(uint32_t paletteNumber, const PaletteEntry* entries) override
    {
        myTables->Record(Call("SetPaletteEntries", paletteNumber));
        // Reads exactly 256 entries, so the caller must supply that many. The first use of a
        // palette number creates its slot, and later uses overwrite it.
        std::copy(entries, entries + 256, myTables->myPalettes[paletteNumber].begin());
        return OK;
    }
    Result GetPaletteEntries(uint32_t paletteNumber, PaletteEntry* out) override
    {
        myTables->Record(Call("GetPaletteEntries", paletteNumber));
        const auto found = myTables->myPalettes.find(paletteNumber);
        // A number that was never set is an error and leaves out untouched; looking it up with
        // find avoids creating an empty palette. On success out must have room for 256 entries.
        if (found == myTables->myPalettes.end())
            return ERR_INVALIDCALL;
        std::copy(found->second.begin(), found->second.end(), out);
        return OK;
    }
    Result SetCurrentTexturePalette(uint32_t paletteNumber) override
    {
        myTables->Record(Call("SetCurrentTexturePalette", paletteNumber));
        // The number is stored without checking that such a palette was set.
        myTables->myCurrentPalette = paletteNumber;
        return OK;
    }
    // Unlike the setter, this leaves no line in the log.
    Result GetCurrentTexturePalette(uint32_t& out) override
    {
        out = myTables->myCurrentPalette;
        return OK;
    }
    // Draws are checked against nothing, neither buffers nor counts, and report OK.
    Result DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override
    {
        myTables->Record(Call("DrawPrimitive", type, startVertex, primitiveCount));
        return OK;
    }
    Result DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                uint32_t primitiveCount) override
    {
        myTables->Record(Call("DrawIndexedPrimitive", type, minIndex, vertexCount, startIndex, primitiveCount));
        return OK;
    }
    Result SetVertexShader(uint32_t vertexFormat) override
    {
        myTables->Record(Call("SetVertexShader", vertexFormat));
        return OK;
    }
    Result SetStreamSource(uint32_t stream, IVertexBuffer* buffer, uint32_t stride) override
    {
        // A null buffer is logged as 0.
        myTables->Record(Call("SetStreamSource", stream, IdOf<RecordingVertexBuffer>(buffer), stride));
        return OK;
    }
    Result SetIndices(IIndexBuffer* buffer, uint32_t baseVertex) override
    {
        myTables->Record(Call("SetIndices", IdOf<RecordingIndexBuffer>(buffer), baseVertex));
        return OK;
    }

private:
    // Hands out queued results in order and then OK once the queue is empty. The queue is taken by
    // reference because each answer is used up.
    static Result Next(std::deque<Result>& results)
    {
        if (results.empty())
            return OK;
        // The result is copied before the pop, which destroys the element that front refers to.
        const Result result = results.front();
        results.pop_front();
        return result;
    }
    // For calls without arguments: one name serves the log and the scripted failure alike.
    Result Simple(const char* name)
    {
        myTables->Record(name);
        return myTables->ShouldFail(name) ? ERR_INVALIDCALL : OK;
    }
    // Shared by construction and Reset, so both leave the tables and the back buffer in agreement.
    // The surface takes its size and format from the parameters as given.
    void UseParameters(const PresentParameters& parameters)
    {
        myTables->myPresentParameters = parameters;
        SurfaceDesc desc;
        desc.myFormat = parameters.myBackBufferFormat;
        desc.myType = RTYPE_SURFACE;
        desc.myUsage = USAGE_RENDERTARGET;
        desc.myWidth = parameters.myBackBufferWidth;
        desc.myHeight = parameters.myBackBufferHeight;
        myBackBuffer = std::make_shared<RecordingSurface>(myTables, desc);
    }

    std::shared_ptr<RecordingTables> myTables;
    std::shared_ptr<ISurface> myBackBuffer;
};

// Answers questions about adapters from the tables at the time of each call, so a change to the
// tables takes effect with the next query.
class RecordingDirect3D : public IDirect3D {
public:
    explicit RecordingDirect3D(std::shared_ptr<RecordingTables> tables) : myTables(std::move(tables)) {}

    uint32_t GetAdapterCount() override
    {
        myTables->Record("GetAdapterCount");
        return static_cast<uint32_t>(myTables->myAdapters.size());
    }
    Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& out) override
    {
        myTables->Record(Call("GetAdapterIdentifier", adapter, flags));
        if (!Exists(adapter))
            return ERR_INVALIDCALL;
        out = myTables->myAdapters[adapter].myIdentifier;
        return OK;
    }
    uint32_t GetAdapterModeCount(uint32_t adapter) override
    {
        myTables->Record(Call("GetAdapterModeCount", adapter));
        // An unknown adapter has no modes, which ends a loop over the count without an error.
        return Exists(adapter) ? static_cast<uint32_t>(myTables->myAdapters[adapter].myModes.size()) : 0;
    }
    Result EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode& out) override
    {
        myTables->Record(Call("EnumAdapterModes", adapter, mode));
        // The adapter is tested before its mode list is indexed; swapping the two would read
        // beyond the adapters.
        if (!Exists(adapter) || mode >= myTables->myAdapters[adapter].myModes.size())
            return ERR_INVALIDCALL;
        out = myTables->myAdapters[adapter].myModes[mode];
        return OK;
    }
    Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) override
    {
        myTables->Record(Call("GetAdapterDisplayMode", adapter));
        if (!Exists(adapter))
            return ERR_INVALIDCALL;
        out = myTables->myAdapters[adapter].myDesktop;
        return OK;
    }
    Result CheckDeviceType(uint32_t adapter, uint32_t type, Format display, Format backBuffer, bool windowed) override
    {
        myTables->Record(Call("CheckDeviceType", adapter, type, display, backBuffer, windowed));
        const auto& check = myTables->myCheckDeviceType;
        // The device must exist before the check function is asked, so the function never sees an
        // unknown adapter or type. An empty function accepts; the two checks below work the same
        // way.
        return HasDevice(adapter, type) && (!check || check(adapter, type, display, backBuffer, windowed))
                   ? OK
                   : ERR_NOTAVAILABLE;
    }
    Result CheckDeviceFormat(uint32_t adapter, uint32_t type, Format adapterFormat, uint32_t usage,
                             uint32_t resourceType, Format format) override
    {
        myTables->Record(Call("CheckDeviceFormat", adapter, type, adapterFormat, usage, resourceType, format));
        const auto& check = myTables->myCheckDeviceFormat;
        return HasDevice(adapter, type) && (!check || check(adapter, type, adapterFormat, usage, resourceType, format))
                   ? OK
                   : ERR_NOTAVAILABLE;
    }
    Result CheckDepthStencilMatch(uint32_t adapter, uint32_t type, Format adapterFormat, Format target,
                                  Format depth) override
    {
        myTables->Record(Call("CheckDepthStencilMatch", adapter, type, adapterFormat, target, depth));
        const auto& check = myTables->myCheckDepthStencilMatch;
        return HasDevice(adapter, type) && (!check || check(adapter, type, adapterFormat, target, depth))
                   ? OK
                   : ERR_NOTAVAILABLE;
    }
    Result GetDeviceCaps(uint32_t adapter, uint32_t type, Caps& out) override
    {
        myTables->Record(Call("GetDeviceCaps", adapter, type));
        if (!HasDevice(adapter, type))
            return ERR_NOTAVAILABLE;
        // HasDevice has already limited the type to HAL or REF, which keeps this index inside the
        // two entries.
        out = myTables->myAdapters[adapter].myDevices[type - 1].myCaps;
        return OK;
    }
    // The window handle is neither used nor logged, so no window is needed.
    Result CreateDevice(uint32_t adapter, uint32_t type, WindowHandle, uint32_t behaviourFlags,
                        const PresentParameters& parameters, std::unique_ptr<IDirect3DDevice>& out) override
    {
        myTables->Record(Call("CreateDevice", adapter, type, behaviourFlags, parameters.myBackBufferWidth,
                              parameters.myBackBufferHeight, parameters.myBackBufferFormat, parameters.myWindowed));
        if (!HasDevice(adapter, type) || myTables->myFailCreateDevice)
            return ERR_NOTAVAILABLE;
        // The device shares these tables, so its calls continue the same log, and it may outlive
        // this object.
        out = std::make_unique<RecordingDevice>(myTables, parameters);
        return OK;
    }

private:
    bool Exists(uint32_t adapter) const { return adapter < myTables->myAdapters.size(); }
    // HAL is type 1 and REF is type 2, hence the subtraction: HAL reads entry 0 and REF entry 1.
    // The tests before it guard the index and must stay in front.
    bool HasDevice(uint32_t adapter, uint32_t type) const
    {
        return Exists(adapter) && (type == DEVTYPE_HAL || type == DEVTYPE_REF) &&
               myTables->myAdapters[adapter].myDevices[type - 1].myPresent;
    }

    std::shared_ptr<RecordingTables> myTables;
};

// Names the formats that the default format check turns down.
bool IsCompressed(Format format)
{
    return format == FMT_DXT1 || format == FMT_DXT2 || format == FMT_DXT3 || format == FMT_DXT4 || format == FMT_DXT5;
}

} // namespace

RecordingTables RecordingTables::Default()
{
    RecordingTables tables;
    Adapter adapter;
    adapter.myIdentifier.myDriver = "recording";
    adapter.myIdentifier.myDescription = "Recording adapter";
    adapter.myDesktop = DisplayMode{1024, 768, 60, FMT_X8R8G8B8};
    // Twelve modes, with the rate changing fastest and the format slowest. Mode 4 is 1024x768 at
    // 60 Hz in X8R8G8B8, the same as the desktop; mode 9 is 800x600 at 75 Hz in R5G6B5. Code that
    // picks modes by index depends on this order.
    for (const Format format : {FMT_X8R8G8B8, FMT_R5G6B5})
        for (const auto& [width, height] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}})
            for (const uint32_t rate : {60u, 75u})
                adapter.myModes.push_back(DisplayMode{width, height, rate, format});
    Caps& hal = adapter.myDevices[0].myCaps;
    hal.myDeviceType = DEVTYPE_HAL;
    hal.myCaps2 = CAPS2_CANRENDERWINDOWED;
    hal.myPresentationIntervals = PRESENT_INTERVAL_IMMEDIATE | 1;
    hal.myDevCaps = DEVCAPS_HWTRANSFORMANDLIGHT;
    hal.myRasterCaps = PRASTERCAPS_FOGRANGE;
    hal.myAlphaCmpCaps = PCMPCAPS_GREATER | PCMPCAPS_GREATEREQUAL;
    hal.myMaxTextureWidth = 2048;
    hal.myMaxTextureHeight = 2048;
    hal.myMaxTextureBlendStages = 8;
    Caps& ref = adapter.myDevices[1].myCaps;
    // Copies the finished HAL capabilities into the second entry, so the differences for REF must
    // be set after this line and later changes to hal do not reach it.
    ref = hal;
    ref.myDeviceType = DEVTYPE_REF;
    // Removes hardware transform and lighting, so callers can exercise the path for a device
    // without it.
    ref.myDevCaps = 0;
    // Stores a copy, so the adapter must be complete by now.
    tables.myAdapters.push_back(adapter);
    // Only the format check is filled in; the device type and depth stencil checks stay empty and
    // therefore accept.
    tables.myCheckDeviceFormat = [](uint32_t, uint32_t, Format, uint32_t, uint32_t, Format format) {
        return !IsCompressed(format);
    };
    return tables;
}

// Sizes the memory behind textures and surfaces. Padding counts, so X8R8G8B8 takes 4 bytes.
// Formats not listed give 0, which Memory treats as 1.
uint32_t BytesPerPixel(Format format)
{
    switch (format) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
        return 4;
    case FMT_R8G8B8:
        return 3;
    case FMT_R5G6B5:
    case FMT_X1R5G5B5:
    case FMT_A1R5G5B5:
    case FMT_A4R4G4B4:
    case FMT_X4R4G4B4:
    case FMT_D16:
    case FMT_D15S1:
        return 2;
    case FMT_P8:
        return 1;
    case FMT_D24S8:
    case FMT_D24X4S4:
        return 4;
    default:
        return 0;
    }
}

std::unique_ptr<IDirect3D> MakeRecordingDirect3D(std::shared_ptr<RecordingTables> tables)
{
    return std::make_unique<RecordingDirect3D>(std::move(tables));
}

Creator RecordingCreator(std::shared_ptr<RecordingTables> tables)
{
    // The function holds its own share of the tables, so it stays usable for as long as it is
    // installed.
    return [tables](uint32_t sdkVersion) -> std::unique_ptr<IDirect3D> {
        // Logged before the refusal below, so a failed creation can be seen in the log too.
        tables->Record(Call("Direct3DCreate8", sdkVersion));
        // A version other than SDK_VERSION is refused with null, just as a scripted failure is.
        if (tables->myFailCreate || sdkVersion != SDK_VERSION)
            return nullptr;
        return MakeRecordingDirect3D(tables);
    };
}

// myTables must stay declared before myOld, because installing the creator uses the tables. The
// tables are moved into shared ownership, so objects made during the scope can keep them after it
// ends.
RecordingScope::RecordingScope(RecordingTables tables)
    : myTables(std::make_shared<RecordingTables>(std::move(tables))), myOld(SetCreator(RecordingCreator(myTables)))
{
}

// Puts back the creator that was installed before. Nested scopes must therefore end in reverse
// order, or an inner one would reinstall the creator of a scope already gone.
RecordingScope::~RecordingScope() { SetCreator(std::move(myOld)); }

} // namespace Platform::D3D8
