// The hardware display device: adapters, device types and display modes of the hardware
// graphics layer, the device on the game window with its mode changes and window style, the
// frame cycle with lost-device recovery, gamma and the loading image. Drawing is the
// renderer's (HwRenderer) fed by the draw queue; resources live in the resource table;
// lines and text are HwLineBatch, QueuedText and HwGlyphAtlas.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "Platform/D3D8/D3D8.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Common/DrawQueue.h"
#include "Technology/Code/DisplayDevices/Hardware/HwResourceTable.h"
#include "Technology/Code/DisplayDevices/Common/QueuedText.h"
#include "Technology/Code/DisplayDevices/Common/ResourceDevice.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/DisplayDevices/Hardware/HwGlyphAtlas.h"
#include "Technology/Code/DisplayDevices/Hardware/HwLineBatch.h"
#include "Technology/Code/DisplayDevices/Hardware/HwRenderer.h"

namespace Vandrel {

class HwDevice final : public ResourceDevice {
public:
    // A device record keeps at most this many modes; further modes are not recorded.
    static constexpr size_t MAX_MODES = 150;
    // Smaller display modes are not offered.
    static constexpr uint32_t MIN_MODE_WIDTH = 320;
    static constexpr uint32_t MIN_MODE_HEIGHT = 200;

    struct ModeRecord {
        uint32_t myWidth = 0;
        uint32_t myHeight = 0;
        Platform::D3D8::Format myFormat = Platform::D3D8::FMT_UNKNOWN;
        uint32_t myBehaviour = 0; // device-creation flags
        Platform::D3D8::Format myDepthFormat = Platform::D3D8::FMT_UNKNOWN;
        friend bool operator==(const ModeRecord&, const ModeRecord&) = default;
    };
    struct DeviceRecord {
        uint32_t myType = 0; // DEVTYPE_HAL, DEVTYPE_REF
        Platform::D3D8::Caps myCaps;
        std::string myName;
        bool myCanRenderWindowed = false;
        std::vector<ModeRecord> myModes;
    };
    struct AdapterRecord {
        Platform::D3D8::AdapterIdentifier myIdentifier;
        Platform::D3D8::DisplayMode myDesktop;
        int32_t myDevicesWithModes = 0;
        DeviceRecord myDevices[2]; // HAL, REF
    };
    // The frame counters: triangles drawn and two counters kept at 0.
    struct FrameCounters {
        int32_t myTriangles = 0;
        int32_t mySecond = 0;
        int32_t myThird = 0;
    };

    HwDevice();
    ~HwDevice() override;
    HwDevice(const HwDevice&) = delete;
    HwDevice& operator=(const HwDevice&) = delete;

    // What enumeration found (empty before Initialise or Enumerate, and after a failed reset).
    const std::vector<AdapterRecord>& GetAdapters() const { return myAdapters; }
    // The video-memory estimate in bytes; 0 when unknown (no mode is then refused for its size).
    uint32_t GetVideoMemoryEstimate() const { return myVideoMemory; }
    bool IsReady() const { return myReady; }
    bool IsFullscreen() const { return myFullscreen; }
    const Platform::D3D8::PresentParameters& GetPresentParameters() const { return myParameters; }
    // The platform device; null before Initialise and after a failed reset.
    Platform::D3D8::IDirect3DDevice* GetPlatformDevice() const { return myDevice.get(); }

    bool Initialise(const DeviceSettings& settings, WindowHandle window) override;
    bool Enumerate(const DeviceSettings& settings, WindowHandle window) override;
    bool CheckMode(bool fullscreen, int32_t width, int32_t height, int32_t colourType, int32_t depthMode,
                   bool lastDevice) override;
    bool ChangeMode(bool fullscreen, int32_t width, int32_t height, int32_t colourType, int32_t depthMode,
                    bool lastDevice) override;
    int32_t GetWidth() override { return myWidth; }
    int32_t GetHeight() override { return myHeight; }
    int32_t GetColourFormat() override;
    int32_t GetBitsPerPixel() override;
    ChannelMasks GetPixelFormat(ChannelMasks& out) override;
    bool IsTextureFormatSupported(int32_t format) override;
    int32_t GetMaxTextureWidth() override;
    int32_t GetMaxTextureHeight() override;
    void SuspendRendering() override { myRenderingEnabled = false; }
    void ResumeRendering() override { myRenderingEnabled = true; }
    bool GetRenderOption(int32_t option) override { return myRenderer.GetRenderOption(option); }
    void SetRenderOption(int32_t option, bool value) override { myRenderer.SetRenderOption(option, value); }
    void SetViewport(const ViewportRect& rect) override { myViewport = rect; }
    TextureHandle CopyBackBufferRect(int32_t, int32_t, int32_t, int32_t) override { return {}; }
    TextureHandle CopyBackBuffer() override { return {}; }
    TextureHandle GetBackBufferTexture() override { return {}; }
    TextureHandle CopyDepthBufferRect(int32_t, int32_t, int32_t, int32_t) override { return {}; }
    TextureHandle CopyDepthBuffer() override { return {}; }
    TextureHandle GetDepthBufferTexture() override { return {}; }
    bool IsHardware() override { return true; }
    void SetGammaRamp(const GammaRamp& ramp) override;
    void GetGammaRamp(GammaRamp& out) override;
    void SetClearColour(const Colour& colour) override { myClearColour = colour; }
    void SetClearMode(int32_t mode) override { myClearMode = mode; }
    void BeginFrame() override;
    void SetQueueMode(int32_t mode) override { myQueue.SetMode(mode); }
    void SortQueues() override { myQueue.Sort(); }
    void RenderView(bool clearDepth, bool clearStencil) override;
    bool EndFrame() override;
    bool EndFrameNoPresent() override;
    void ShowImageCentred(const Image& image, const std::string& text) override;

    void SetVertexBatchLimit(int32_t vertices) override { myRenderer.SetVertexBatchLimit(vertices); }
    int32_t GetBatchLimit() override { return myRenderer.GetIndexBatchLimit(); }
    void SetIndexBatchLimit(int32_t indices) override { myRenderer.SetIndexBatchLimit(indices); }
    int32_t GetIndexBatchLimit() override { return myRenderer.GetIndexBatchLimit(); }
    int32_t SubmitDrawObject(DrawObjectHandle object, const RenderInfo& info) override
    {
        return myResources.SubmitDrawObject(myQueue, object, info);
    }
    int32_t ReservedQuery() override { return 2; }
    void AddLine(const Vector& from, const Vector& to, const Colour& colourFrom, const Colour& colourTo) override
    {
        myLines.AddLine(from, to, colourFrom, colourTo);
    }
    void QueueText(float x, float y, const std::string& text) override { myTexts.Queue(x, y, text); }
    int32_t GetTriangleCount() override { return myLastCounters.myTriangles; }
    int32_t GetFrameStatistic2() override { return myLastCounters.mySecond; }
    int32_t GetFrameStatistic3() override { return myLastCounters.myThird; }

private:
    ResourceTable& Resources() override { return myResources; }
    // Indices of an adapter, one of its devices and one of that device's modes.
    struct ModeChoice {
        uint32_t myAdapter = 0;
        uint32_t myDevice = 0;
        uint32_t myMode = 0;
    };
    // Hands the queue's items to the renderer and adds up what each drew.
    class ItemDrawer;

    // HardwareDeviceModes.cpp
    bool EstimateVideoMemory();
    void ReadWindowRects();
    bool Open(Platform::Win32::HWND window);
    bool EnumerateAdapters();
    void EnumerateDevice(uint32_t adapter, uint32_t type, const std::vector<Platform::D3D8::DisplayMode>& modes,
                         const std::vector<Platform::D3D8::Format>& formats);
    bool FindDepthFormat(uint32_t adapter, uint32_t type, Platform::D3D8::Format display,
                         Platform::D3D8::Format backBuffer, Platform::D3D8::Format& preferred,
                         Platform::D3D8::Format& out);
    // The first mode record of the display format of colourType at the size (full screen) or
    // the adapter's desktop size (windowed) that accept takes.
    std::optional<ModeChoice>
    SearchModes(bool fullscreen, int32_t width, int32_t height, int32_t colourType, bool lastDevice,
                const std::function<bool(uint32_t adapter, const DeviceRecord& device)>& accept) const;
    bool FindMode(bool fullscreen, int32_t width, int32_t height, int32_t colourType, bool lastDevice);
    void SelectMode(const ModeChoice& choice);
    void SetWindowStyle(bool fullscreen);
    void PlaceWindow();
    void FillParameters(uint32_t width, uint32_t height, Platform::D3D8::Format format,
                        Platform::D3D8::Format depthFormat, uint32_t interval);
    void ReleaseEverything();
    const AdapterRecord* CurrentAdapter() const;
    const DeviceRecord* CurrentDevice() const;
    const ModeRecord* CurrentMode() const;
    Platform::D3D8::Format DisplayFormat() const;

    // HardwareDevice.cpp
    HwContext Context() const;
    void ReadBackBuffer();
    void ReleaseVideo();
    void RestoreVideo();
    bool CanRender() const { return myRenderingEnabled && myReady && myDevice; }
    bool Present();
    void ClearTarget();

    Platform::Win32::HWND myWindow = nullptr;
    std::unique_ptr<Platform::D3D8::IDirect3D> myDirect3D;
    std::unique_ptr<Platform::D3D8::IDirect3DDevice> myDevice;
    PixelViewport myPixelViewport;
    uint32_t myVideoMemory = 0;
    bool myHasDepthBuffer = false;
    std::vector<AdapterRecord> myAdapters;
    int32_t myUsableAdapters = 0;
    ModeChoice mySelection;
    bool myHasSelection = false;
    Platform::D3D8::PresentParameters myParameters;
    uint32_t mySavedStyle = 0;
    Platform::Win32::Rect myWindowRect;
    Platform::Win32::Rect myClientRect;
    Platform::D3D8::SurfaceDesc myBackBuffer;
    bool myRenderingEnabled = false;
    bool myReady = false;
    bool myFullscreen = false;
    int32_t myWidth = 0;
    int32_t myHeight = 0;
    bool myHalExists = false;
    bool myHalWindowed = false;
    bool myHalWindowedInDesktopFormat = false;
    ViewportRect myViewport;
    int32_t myClearMode = CLEAR_MODE_CLEAR;
    Colour myClearColour{0.3f, 0.3f, 0.3f, 0.3f};
    bool myDepthWanted = false;
    bool myLastDevice = false;
    bool myChangingMode = false;
    HwRenderer myRenderer;
    DrawQueue myQueue;
    HwResourceTable myResources;
    FrameCounters myLastCounters;
    FrameCounters myCounters;
    QueuedText myTexts;
    HwGlyphAtlas myAtlas;
    HwLineBatch myLines;
};

} // namespace Vandrel
