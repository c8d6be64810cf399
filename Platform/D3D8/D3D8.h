// The hardware graphics layer: the graphics object, its device and the device's resources,
// shaped after the calls the hardware display device makes. Creation calls fill their out
// argument only on success; every call reports by result and none throws.
#pragma once
#include <functional>
#include <memory>
#include "Platform/D3D8/D3D8Types.h"

namespace Platform::D3D8 {

// A texture with its mip levels.
class ITexture {
public:
    virtual ~ITexture() = default;
    virtual uint32_t GetLevelCount() = 0;
    // Locks a level (the whole level when area is null) for writing.
    virtual Result LockRect(uint32_t level, LockedRect& out, const Rect* area, uint32_t flags) = 0;
    virtual Result UnlockRect(uint32_t level) = 0;
};

// A plain surface: the back buffer or an image surface.
class ISurface {
public:
    virtual ~ISurface() = default;
    virtual Result GetDesc(SurfaceDesc& out) = 0;
    virtual Result LockRect(LockedRect& out, const Rect* area, uint32_t flags) = 0;
    virtual Result UnlockRect() = 0;
};

class IVertexBuffer {
public:
    virtual ~IVertexBuffer() = default;
    // Locks size bytes from offset (size 0: to the end).
    virtual Result Lock(uint32_t offset, uint32_t size, void*& out, uint32_t flags) = 0;
    virtual Result Unlock() = 0;
};

class IIndexBuffer {
public:
    virtual ~IIndexBuffer() = default;
    virtual Result Lock(uint32_t offset, uint32_t size, void*& out, uint32_t flags) = 0;
    virtual Result Unlock() = 0;
};

// The rendering device made on a window.
class IDirect3DDevice {
public:
    virtual ~IDirect3DDevice() = default;
    // OK, ERR_DEVICELOST while lost, ERR_DEVICENOTRESET when a Reset would succeed.
    virtual Result TestCooperativeLevel() = 0;
    virtual Result Reset(const PresentParameters& parameters) = 0;
    // Shows the back buffer; ERR_DEVICELOST when the device was lost.
    virtual Result Present() = 0;
    virtual Result GetBackBuffer(uint32_t index, uint32_t type, std::shared_ptr<ISurface>& out) = 0;
    virtual void SetGammaRamp(uint32_t flags, const GammaRamp& ramp) = 0;
    virtual void GetGammaRamp(GammaRamp& out) = 0;
    // Levels 0 makes a full chain.
    virtual Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                 uint32_t pool, std::shared_ptr<ITexture>& out) = 0;
    virtual Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t vertexFormat, uint32_t pool,
                                      std::shared_ptr<IVertexBuffer>& out) = 0;
    virtual Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, uint32_t pool,
                                     std::shared_ptr<IIndexBuffer>& out) = 0;
    virtual Result CreateImageSurface(uint32_t width, uint32_t height, Format format,
                                      std::shared_ptr<ISurface>& out) = 0;
    // Copies count rectangles (the whole surface when rects is null) to the points given.
    virtual Result CopyRects(ISurface& source, const Rect* rects, uint32_t count, ISurface& destination,
                             const Point* points) = 0;
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    // Clears count rectangles (the viewport when rects is null).
    virtual Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                         uint32_t stencil) = 0;
    virtual Result SetTransform(TransformKind kind, const Matrix& matrix) = 0;
    virtual Result SetViewport(const Viewport& viewport) = 0;
    virtual Result SetMaterial(const Material& material) = 0;
    virtual Result SetLight(uint32_t index, const Light& light) = 0;
    virtual Result LightEnable(uint32_t index, bool enable) = 0;
    virtual Result SetRenderState(RenderState state, uint32_t value) = 0;
    // A null texture unsets the stage.
    virtual Result SetTexture(uint32_t stage, ITexture* texture) = 0;
    virtual Result SetTextureStageState(uint32_t stage, StageState state, uint32_t value) = 0;
    virtual Result SetPaletteEntries(uint32_t paletteNumber, const PaletteEntry* entries) = 0;
    virtual Result GetPaletteEntries(uint32_t paletteNumber, PaletteEntry* out) = 0;
    // The palette through which palette-index textures are drawn (0 until set).
    virtual Result SetCurrentTexturePalette(uint32_t paletteNumber) = 0;
    virtual Result GetCurrentTexturePalette(uint32_t& out) = 0;
    virtual Result DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual Result DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                        uint32_t primitiveCount) = 0;
    // Selects the vertex layout by its vertex-format code.
    virtual Result SetVertexShader(uint32_t vertexFormat) = 0;
    virtual Result SetStreamSource(uint32_t stream, IVertexBuffer* buffer, uint32_t stride) = 0;
    virtual Result SetIndices(IIndexBuffer* buffer, uint32_t baseVertex) = 0;
};

// The graphics object: adapters, their modes and capabilities, and device creation.
class IDirect3D {
public:
    virtual ~IDirect3D() = default;
    virtual uint32_t GetAdapterCount() = 0;
    virtual Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& out) = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t adapter) = 0;
    virtual Result EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode& out) = 0;
    virtual Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) = 0;
    virtual Result CheckDeviceType(uint32_t adapter, uint32_t deviceType, Format displayFormat,
                                   Format backBufferFormat, bool windowed) = 0;
    virtual Result CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, Format adapterFormat, uint32_t usage,
                                     uint32_t resourceType, Format checkFormat) = 0;
    virtual Result CheckDepthStencilMatch(uint32_t adapter, uint32_t deviceType, Format adapterFormat,
                                          Format renderTargetFormat, Format depthStencilFormat) = 0;
    virtual Result GetDeviceCaps(uint32_t adapter, uint32_t deviceType, Caps& out) = 0;
    virtual Result CreateDevice(uint32_t adapter, uint32_t deviceType, WindowHandle focusWindow,
                                uint32_t behaviourFlags, const PresentParameters& parameters,
                                std::unique_ptr<IDirect3DDevice>& out) = 0;
};

// Makes the graphics object for the version asked; null when none can be made.
using Creator = std::function<std::unique_ptr<IDirect3D>(uint32_t sdkVersion)>;

// The graphics object from the installed creator; null when there is none or it fails.
std::unique_ptr<IDirect3D> Direct3DCreate8(uint32_t sdkVersion);

// Installs the creator (the real layer, or a test's recording one); returns the old one.
Creator SetCreator(Creator creator);

} // namespace Platform::D3D8
