// The wrapper that loses devices on demand.
#include "Platform/D3D8/DeviceLoss.h"

namespace Platform::D3D8 {

// Wraps a graphics object and its devices so that device loss can be played out on request, while
// the real work goes on in the wrapped objects. A scope installs a wrapping creator; graphics
// objects made through it hand out wrapped devices, and all of them share one switch. While the
// switch says lost, the cooperative test, reset and present answer from it instead of going
// straight to the inner device. A successful reset ends the loss. Everything else is forwarded,
// lost or not.
class LossyDevice final : public IDirect3DDevice {
public:
    // Takes over the inner device, which must not be null: the calls below use it unchecked.
    // CreateDevice makes the wrapper only once it holds a device.
    LossyDevice(std::unique_ptr<IDirect3DDevice> inner, std::shared_ptr<DeviceLossSwitch> lossSwitch)
        : myInner(std::move(inner)), mySwitch(std::move(lossSwitch))
    {
    }

    // Each call during a loss uses up one of the counted tests, so polling is what moves the loss
    // forward. With myLostTests at 2, the first two calls answer ERR_DEVICELOST and the third
    // ERR_DEVICENOTRESET, which then repeats until a Reset succeeds.
    Result TestCooperativeLevel() override
    {
        // With no loss under way the inner device answers, so a loss of its own still reaches the
        // caller. A count left in myLostTests has no effect here.
        if (!mySwitch->myLost)
            return myInner->TestCooperativeLevel();
        if (mySwitch->myLostTests > 0) {
            --mySwitch->myLostTests;
            return ERR_DEVICELOST;
        }
        return ERR_DEVICENOTRESET;
    }
    // Resetting does not use up a counted test: a caller that only retries Reset, without calling
    // TestCooperativeLevel, stays lost as long as the count is above zero.
    Result Reset(const PresentParameters& parameters) override
    {
        // Refused before the inner device is touched, so its state and the reset count stay as
        // they were.
        if (mySwitch->myLost && mySwitch->myLostTests > 0)
            return ERR_DEVICELOST;
        const Result result = myInner->Reset(parameters);
        // Only a reset that the inner device accepted ends the loss; after a failed one myLost
        // stays set and the caller can try again. The count also rises for resets made while
        // nothing was lost.
        if (Succeeded(result)) {
            mySwitch->myLost = false;
            ++mySwitch->myResets;
        }
        return result;
    }
    // A lost frame never reaches the inner device. The switch is only read here, so presenting
    // does not bring the end of the loss nearer.
    Result Present() override { return mySwitch->myLost ? ERR_DEVICELOST : myInner->Present(); }

    // From here on the calls ignore the switch: creating, locking through the inner resources and
    // drawing give the inner device's own results even during a loss.
    Result GetBackBuffer(uint32_t index, uint32_t type, std::shared_ptr<ISurface>& out) override
    {
        return myInner->GetBackBuffer(index, type, out);
    }
    void SetGammaRamp(uint32_t flags, const GammaRamp& ramp) override { myInner->SetGammaRamp(flags, ramp); }
    void GetGammaRamp(GammaRamp& out) override { myInner->GetGammaRamp(out); }
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, uint32_t pool,
                         std::shared_ptr<ITexture>& out) override
    {
        return myInner->CreateTexture(width, height, levels, usage, format, pool, out);
    }
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t vertexFormat, uint32_t pool,
                              std::shared_ptr<IVertexBuffer>& out) override
    {
        return myInner->CreateVertexBuffer(length, usage, vertexFormat, pool, out);
    }
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, uint32_t pool,
                             std::shared_ptr<IIndexBuffer>& out) override
    {
        return myInner->CreateIndexBuffer(length, usage, format, pool, out);
    }
    Result CreateImageSurface(uint32_t width, uint32_t height, Format format, std::shared_ptr<ISurface>& out) override
    {
        return myInner->CreateImageSurface(width, height, format, out);
    }
    Result CopyRects(ISurface& source, const Rect* rects, uint32_t count, ISurface& destination,
                     const Point* points) override
    {
        return myInner->CopyRects(source, rects, count, destination, points);
    }
    Result BeginScene() override { return myInner->BeginScene(); }
    Result EndScene() override { return myInner->EndScene(); }
    Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t colour, float z, uint32_t stencil) override
    {
        return myInner->Clear(count, rects, flags, colour, z, stencil);
    }
    Result SetTransform(TransformKind kind, const Matrix& matrix) override
    {
        return myInner->SetTransform(kind, matrix);
    }
    Result SetViewport(const Viewport& viewport) override { return myInner->SetViewport(viewport); }
    Result SetMaterial(const Material& material) override { return myInner->SetMaterial(material); }
    Result SetLight(uint32_t index, const Light& light) override { return myInner->SetLight(index, light); }
    Result LightEnable(uint32_t index, bool enable) override { return myInner->LightEnable(index, enable); }
    Result SetRenderState(RenderState state, uint32_t value) override { return myInner->SetRenderState(state, value); }
    Result SetTexture(uint32_t stage, ITexture* texture) override { return myInner->SetTexture(stage, texture); }
    Result SetTextureStageState(uint32_t stage, StageState state, uint32_t value) override
    {
        return myInner->SetTextureStageState(stage, state, value);
    }
    Result SetPaletteEntries(uint32_t paletteNumber, const PaletteEntry* entries) override
    {
        return myInner->SetPaletteEntries(paletteNumber, entries);
    }
    Result GetPaletteEntries(uint32_t paletteNumber, PaletteEntry* out) override
    {
        return myInner->GetPaletteEntries(paletteNumber, out);
    }
    Result SetCurrentTexturePalette(uint32_t paletteNumber) override
    {
        return myInner->SetCurrentTexturePalette(paletteNumber);
    }
    Result GetCurrentTexturePalette(uint32_t& out) override { return myInner->GetCurrentTexturePalette(out); }
    Result DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override
    {
        return myInner->DrawPrimitive(type, startVertex, primitiveCount);
    }
    Result DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                uint32_t primitiveCount) override
    {
        return myInner->DrawIndexedPrimitive(type, minIndex, vertexCount, startIndex, primitiveCount);
    }
    Result SetVertexShader(uint32_t vertexFormat) override { return myInner->SetVertexShader(vertexFormat); }
    Result SetStreamSource(uint32_t stream, IVertexBuffer* buffer, uint32_t stride) override
    {
        return myInner->SetStreamSource(stream, buffer, stride);
    }
    Result SetIndices(IIndexBuffer* buffer, uint32_t baseVertex) override
    {
        return myInner->SetIndices(buffer, baseVertex);
    }

private:
    std::unique_ptr<IDirect3DDevice> myInner;
    // Shared with the graphics object that made this device and with its other devices, so a loss
    // strikes them together and one successful Reset ends it for all.
    std::shared_ptr<DeviceLossSwitch> mySwitch;
};

namespace {

// Forwards the adapter queries unchanged and steps in only at device creation, where the loss
// behaviour is added.
class LossyDirect3D final : public IDirect3D {
public:
    LossyDirect3D(std::unique_ptr<IDirect3D> inner, std::shared_ptr<DeviceLossSwitch> lossSwitch)
        : myInner(std::move(inner)), mySwitch(std::move(lossSwitch))
    {
    }

    uint32_t GetAdapterCount() override { return myInner->GetAdapterCount(); }
    Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& out) override
    {
        return myInner->GetAdapterIdentifier(adapter, flags, out);
    }
    uint32_t GetAdapterModeCount(uint32_t adapter) override { return myInner->GetAdapterModeCount(adapter); }
    Result EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode& out) override
    {
        return myInner->EnumAdapterModes(adapter, mode, out);
    }
    Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) override
    {
        return myInner->GetAdapterDisplayMode(adapter, out);
    }
    Result CheckDeviceType(uint32_t adapter, uint32_t deviceType, Format displayFormat, Format backBufferFormat,
                           bool windowed) override
    {
        return myInner->CheckDeviceType(adapter, deviceType, displayFormat, backBufferFormat, windowed);
    }
    Result CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, Format adapterFormat, uint32_t usage,
                             uint32_t resourceType, Format checkFormat) override
    {
        return myInner->CheckDeviceFormat(adapter, deviceType, adapterFormat, usage, resourceType, checkFormat);
    }
    Result CheckDepthStencilMatch(uint32_t adapter, uint32_t deviceType, Format adapterFormat,
                                  Format renderTargetFormat, Format depthStencilFormat) override
    {
        return myInner->CheckDepthStencilMatch(adapter, deviceType, adapterFormat, renderTargetFormat,
                                               depthStencilFormat);
    }
    Result GetDeviceCaps(uint32_t adapter, uint32_t deviceType, Caps& out) override
    {
        return myInner->GetDeviceCaps(adapter, deviceType, out);
    }
    Result CreateDevice(uint32_t adapter, uint32_t deviceType, WindowHandle focusWindow, uint32_t behaviourFlags,
                        const PresentParameters& parameters, std::unique_ptr<IDirect3DDevice>& out) override
    {
        // The inner device lands in a local first, so out is written only after success and never
        // holds an unwrapped device.
        std::unique_ptr<IDirect3DDevice> inner;
        const Result result =
            myInner->CreateDevice(adapter, deviceType, focusWindow, behaviourFlags, parameters, inner);
        if (Succeeded(result) && inner)
            out = std::make_unique<LossyDevice>(std::move(inner), mySwitch);
        // The inner result goes back unchanged, so callers see the same failure codes as without
        // the wrapper.
        return result;
    }

private:
    std::unique_ptr<IDirect3D> myInner;
    std::shared_ptr<DeviceLossSwitch> mySwitch;
};

} // namespace

// The returned creator owns the inner one and a share of the switch. It may be called repeatedly;
// each graphics object it makes gets its own wrapper but the same switch.
Creator LossyCreator(Creator inner, std::shared_ptr<DeviceLossSwitch> lossSwitch)
{
    return [inner = std::move(inner),
            lossSwitch = std::move(lossSwitch)](uint32_t sdkVersion) -> std::unique_ptr<IDirect3D> {
        // An empty inner creator and one that fails both end as null, matching what
        // Direct3DCreate8 gives when no object can be made.
        std::unique_ptr<IDirect3D> object = inner ? inner(sdkVersion) : nullptr;
        if (!object)
            return nullptr;
        return std::make_unique<LossyDirect3D>(std::move(object), lossSwitch);
    };
}

// Graphics objects made before the scope starts are not wrapped; only those created while its
// creator is installed are.
DeviceLossScope::DeviceLossScope() : mySwitch(std::make_shared<DeviceLossSwitch>())
{
    // Installing an empty creator is how the current one is fetched, since SetCreator hands back
    // the one it replaces. Until the next line runs, Direct3DCreate8 would give null.
    myOld = SetCreator({});
    // myOld is copied into the wrapper, not moved, because the destructor needs it to restore the
    // previous creator.
    SetCreator(LossyCreator(myOld, mySwitch));
}

// Puts back whatever was installed at the start, so nested scopes must end in reverse order.
// Devices that outlive the scope keep working, as they hold the switch themselves.
DeviceLossScope::~DeviceLossScope() { SetCreator(std::move(myOld)); }

} // namespace Platform::D3D8
