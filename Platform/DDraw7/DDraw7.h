// The software graphics layer: the surface manager with its surfaces, clipper, palettes and
// gamma control, and the rasteriser object with its software device and vertex buffers,
// shaped after the calls the software display device makes. Creation calls fill their out
// argument only on success; every call reports by result and none throws.
#pragma once
#include <functional>
#include <memory>
#include "Platform/DDraw7/DDraw7Types.h"

namespace Platform::DDraw7 {

class IPalette {
public:
    virtual ~IPalette() = default;
    virtual Result SetEntries(uint32_t flags, uint32_t first, uint32_t count, const PaletteEntry* entries) = 0;
};

class IClipper {
public:
    virtual ~IClipper() = default;
    virtual Result SetHWnd(uint32_t flags, WindowHandle window) = 0;
};

class IGammaControl {
public:
    virtual ~IGammaControl() = default;
    virtual Result SetGammaRamp(uint32_t flags, const GammaRamp& ramp) = 0;
    virtual Result GetGammaRamp(uint32_t flags, GammaRamp& out) = 0;
};

class ISurface {
public:
    virtual ~ISurface() = default;
    virtual Result GetAttachedSurface(uint32_t caps, std::shared_ptr<ISurface>& out) = 0;
    virtual Result AddAttachedSurface(std::shared_ptr<ISurface> surface) = 0;
    virtual Result SetClipper(std::shared_ptr<IClipper> clipper) = 0;
    virtual Result Flip(ISurface* override, uint32_t flags) = 0;
    // Copies source (the whole surface when its rectangle is null) onto the destination
    // rectangle (the whole surface when null), scaled, keyed and mirrored as the flags say.
    virtual Result Blt(const Rect* destination, ISurface* source, const Rect* sourceRect, uint32_t flags,
                       const BltFx* effects) = 0;
    // Fills out's pitch and pixel pointer.
    virtual Result Lock(const Rect* area, SurfaceDesc& out, uint32_t flags) = 0;
    virtual Result Unlock(const Rect* area) = 0;
    virtual Result GetSurfaceDesc(SurfaceDesc& out) = 0;
    // OK, or ERR_SURFACELOST.
    virtual Result IsLost() = 0;
    virtual Result Restore() = 0;
    virtual Result SetColorKey(uint32_t flags, const ColourKey* key) = 0;
    virtual Result GetColorKey(uint32_t flags, ColourKey& out) = 0;
    virtual Result SetPalette(std::shared_ptr<IPalette> palette) = 0;
    virtual Result GetGammaControl(std::shared_ptr<IGammaControl>& out) = 0;
};

class IVertexBuffer {
public:
    virtual ~IVertexBuffer() = default;
    virtual Result Lock(uint32_t flags, void*& out, uint32_t& size) = 0;
    virtual Result Unlock() = 0;
};

// The software rasteriser device drawing into a surface.
class IDirect3DDevice {
public:
    virtual ~IDirect3DDevice() = default;
    // Calls back with each texture format offered until the callback answers false.
    virtual Result EnumTextureFormats(const std::function<bool(const PixelFormat&)>& callback) = 0;
    virtual Result SetRenderTarget(std::shared_ptr<ISurface> target, uint32_t flags) = 0;
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    virtual Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                         uint32_t stencil) = 0;
    virtual Result SetViewport(const Viewport& viewport) = 0;
    virtual Result SetTransform(TransformKind kind, const Matrix& matrix) = 0;
    virtual Result SetMaterial(const Material& material) = 0;
    virtual Result SetLight(uint32_t index, const Light& light) = 0;
    virtual Result LightEnable(uint32_t index, bool enable) = 0;
    virtual Result SetRenderState(RenderState state, uint32_t value) = 0;
    // A null surface unsets the stage.
    virtual Result SetTexture(uint32_t stage, ISurface* texture) = 0;
    virtual Result SetTextureStageState(uint32_t stage, StageState state, uint32_t value) = 0;
    virtual Result DrawPrimitiveVB(uint32_t type, IVertexBuffer& buffer, uint32_t startVertex, uint32_t vertexCount,
                                   uint32_t flags) = 0;
    virtual Result DrawIndexedPrimitiveVB(uint32_t type, IVertexBuffer& buffer, uint32_t startVertex,
                                          uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                          uint32_t flags) = 0;
};

// The rasteriser object.
class IDirect3D {
public:
    virtual ~IDirect3D() = default;
    // Calls back with each device until the callback answers false.
    virtual Result EnumDevices(const std::function<bool(const DeviceDesc&)>& callback) = 0;
    virtual Result CreateDevice(DeviceId device, std::shared_ptr<ISurface> target,
                                std::unique_ptr<IDirect3DDevice>& out) = 0;
    virtual Result CreateVertexBuffer(const VertexBufferDesc& desc, uint32_t flags,
                                      std::shared_ptr<IVertexBuffer>& out) = 0;
    virtual Result EnumZBufferFormats(DeviceId device, const std::function<bool(const PixelFormat&)>& callback) = 0;
};

// The surface manager: display modes, the screen and every surface.
class IDirectDraw {
public:
    virtual ~IDirectDraw() = default;
    virtual Result GetAvailableVidMem(uint32_t caps, uint32_t& total, uint32_t& free) = 0;
    virtual Result GetCaps(Caps& driver, Caps& emulation) = 0;
    virtual Result GetDisplayMode(SurfaceDesc& out) = 0;
    // Calls back with each mode (width, height, pixel format) until the callback answers false.
    virtual Result EnumDisplayModes(uint32_t flags, const std::function<bool(const SurfaceDesc&)>& callback) = 0;
    virtual Result SetCooperativeLevel(WindowHandle window, uint32_t flags) = 0;
    virtual Result SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t refreshRate,
                                  uint32_t flags) = 0;
    virtual Result CreateSurface(const SurfaceDesc& desc, std::shared_ptr<ISurface>& out) = 0;
    virtual Result CreateClipper(uint32_t flags, std::shared_ptr<IClipper>& out) = 0;
    virtual Result CreatePalette(uint32_t flags, const PaletteEntry* entries, std::shared_ptr<IPalette>& out) = 0;
    // The rasteriser object of this surface manager.
    virtual Result GetDirect3D(std::unique_ptr<IDirect3D>& out) = 0;
};

// Makes the surface manager; null when none can be made.
using Creator = std::function<std::unique_ptr<IDirectDraw>()>;

// The surface manager from the installed creator; null when there is none or it fails.
std::unique_ptr<IDirectDraw> DirectDrawCreateEx();

// Installs the creator (the real layer, or a test's recording one); returns the old one.
Creator SetCreator(Creator creator);

} // namespace Platform::DDraw7
