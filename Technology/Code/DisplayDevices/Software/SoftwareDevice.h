// The software display device: the software graphics layer owns the screen, the back buffer
// and the depth buffer; sprite sets are copied into the back buffer by the device's own
// blitters. This part holds the modes (start-up on the window, mode lists, checks and
// changes, the window style), the surfaces, the frame cycle with its presentation, gamma,
// the loading image, the queries and the resources. Mesh items are drawn by the software
// renderer, debug lines after each view and queued text at the end of the frame.
#pragma once
#include <cstdint>
#include <string>
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Common/DrawQueue.h"
#include "Technology/Code/DisplayDevices/Common/QueuedText.h"
#include "Technology/Code/DisplayDevices/Common/ResourceDevice.h"
#include "Technology/Code/DisplayDevices/Software/SwResourceTable.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/DisplayDevices/Software/SwDisplayContext.h"
#include "Technology/Code/DisplayDevices/Software/SwGlyphAtlas.h"
#include "Technology/Code/DisplayDevices/Software/SwLineBatch.h"
#include "Technology/Code/DisplayDevices/Software/SwRenderer.h"
#include "Technology/Code/DisplayDevices/Software/SwStateSeam.h"

namespace Vandrel {

class SwDevice final : public ResourceDevice, private IDrawItemDrawer {
public:
    static constexpr int32_t VERTEX_BATCH_LIMIT = 4000;
    static constexpr int32_t INDEX_BATCH_LIMIT = 16000;
    // The debug text's font.
    static constexpr const char* TEXT_FONT = "Arial";
    static constexpr int32_t TEXT_POINTS = 12;

    // The frame counters: triangles drawn and two counters kept at 0.
    struct FrameCounters {
        int32_t myTriangles = 0;
        int32_t mySecond = 0;
        int32_t myThird = 0;
    };

    SwDevice() = default;
    ~SwDevice() override;
    SwDevice(const SwDevice&) = delete;
    SwDevice& operator=(const SwDevice&) = delete;

    bool IsReady() const { return myReady; }
    bool IsRenderingEnabled() const { return myRenderingEnabled; }
    bool IsFullscreen() const { return myFullscreen; }
    const SwDisplayContext& GetContext() const { return myContext; }
    bool HasRangeFog() const { return myRangeFog; }

    bool Initialise(const DeviceSettings& settings, WindowHandle window) override;
    // False when the software graphics layer cannot start.
    bool Enumerate(const DeviceSettings& settings, WindowHandle window) override;
    // The depth mode and last-device arguments are not used.
    bool CheckMode(bool fullscreen, int32_t width, int32_t height, int32_t colourType, int32_t depthMode,
                   bool lastDevice) override;
    // The last-device preference is refused. A device that a failed change left without
    // surfaces tries again at the next change.
    bool ChangeMode(bool fullscreen, int32_t width, int32_t height, int32_t colourType, int32_t depthMode,
                    bool lastDevice) override;
    int32_t GetWidth() override { return myWidth; }
    int32_t GetHeight() override { return myHeight; }
    int32_t GetColourFormat() override;
    int32_t GetBitsPerPixel() override { return static_cast<int32_t>(myContext.GetDesktop().myPixelFormat.myBitCount); }
    ChannelMasks GetPixelFormat(ChannelMasks& out) override;
    bool IsTextureFormatSupported(int32_t format) override
    {
        return myResources.GetTextureFormats().IsTextureFormatSupported(format);
    }
    int32_t GetMaxTextureWidth() override { return myResources.GetTextureFormats().myMaxWidth; }
    int32_t GetMaxTextureHeight() override { return myResources.GetTextureFormats().myMaxHeight; }
    void SuspendRendering() override { myRenderingEnabled = false; }
    void ResumeRendering() override { myRenderingEnabled = true; }
    // Options 0, 1 and 2 only.
    bool GetRenderOption(int32_t option) override;
    void SetRenderOption(int32_t option, bool value) override;
    void SetViewport(const ViewportRect& rect) override { myViewport = rect; }
    TextureHandle CopyBackBufferRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    TextureHandle CopyBackBuffer() override;
    TextureHandle GetBackBufferTexture() override;
    TextureHandle CopyDepthBufferRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    TextureHandle CopyDepthBuffer() override;
    TextureHandle GetDepthBufferTexture() override;
    void MoveDepthNearer(TextureHandle texture, uint32_t steps) override;
    bool IsHardware() override { return false; }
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
    // Draws only on a 640 x 480 back buffer, and only an image of its pixel size: the image,
    // cut to 640 x 480, centred on the clear colour.
    void ShowImageCentred(const Image& image, const std::string& text) override;

    void SetVertexBatchLimit(int32_t vertices) override { myRenderer.SetVertexBatchLimit(vertices); }
    int32_t GetBatchLimit() override { return myRenderer.GetIndexBatchLimit(); }
    void SetIndexBatchLimit(int32_t indices) override { myRenderer.SetIndexBatchLimit(indices); }
    int32_t GetIndexBatchLimit() override { return myRenderer.GetIndexBatchLimit(); }
    int32_t GetVertexBatchLimit() const { return myRenderer.GetVertexBatchLimit(); }
    int32_t SubmitDrawObject(DrawObjectHandle object, const RenderInfo& info) override
    {
        return myResources.SubmitDrawObject(myQueue, object, info);
    }
    int32_t ReservedQuery() override { return 2; }
    // Drawn after the queue of the view (RenderView), then forgotten.
    void AddLine(const Vector& from, const Vector& to, const Colour& colourFrom, const Colour& colourTo) override
    {
        myLines.AddLine(from, to, colourFrom, colourTo);
    }
    // Drawn on top of the frame by EndFrame, the latest first.
    void QueueText(float x, float y, const std::string& text) override { myTexts.Queue(x, y, text); }
    int32_t GetTriangleCount() override { return myLastCounters.myTriangles; }
    int32_t GetFrameStatistic2() override { return myLastCounters.mySecond; }
    int32_t GetFrameStatistic3() override { return myLastCounters.myThird; }

private:
    ResourceTable& Resources() override { return myResources; }
    void DrawItem(const Vandrel::DrawItem& item) override;

    // Modes (SoftwareDeviceModes.cpp).
    bool StartContext(WindowHandle window);
    bool FindMode(bool fullscreen, int32_t width, int32_t height, int32_t colourType, bool lastDevice);
    int32_t SearchMode(bool fullscreen, int32_t width, int32_t height, int32_t colourType) const;
    void SetWindowStyle(bool fullscreen);
    bool CreateSurfaces();
    void PrepareRendering();
    // Frames (SoftwareDeviceFrames.cpp).
    bool Present();
    void ClearBackBuffer();
    Platform::DDraw7::Viewport FullViewport() const;
    SwContext Context() const;
    void ReleaseVideo();
    void RestoreVideo();

    WindowHandle myWindow = nullptr;
    Platform::Win32::Rect myWindowRect;
    Platform::Win32::Rect myClientRect;
    uint32_t mySavedStyle = 0;
    bool myRenderingEnabled = false;
    bool myReady = false;
    bool myBroken = false; // a mode change failed to make the surfaces again
    bool myFullscreen = false;
    int32_t myWidth = 0;
    int32_t myHeight = 0;
    int32_t myBitDepth = 0;
    bool myDepthBufferWanted = true;
    ViewportRect myViewport;
    int32_t myClearMode = CLEAR_MODE_CLEAR;
    Colour myClearColour{0.3f, 0.3f, 0.3f, 0.3f};
    SwDisplayContext myContext;
    SoftwareStateCache myStateCache;
    SwTextureFormats myFormats;
    bool myRangeFog = false;
    SwRenderer myRenderer{myStateCache};
    DrawQueue myQueue;
    SwResourceTable myResources;
    FrameCounters myLastCounters;
    FrameCounters myCurrentCounters;
    QueuedText myTexts;
    SwGlyphAtlas myAtlas;
    SwLineBatch myLines;
    bool myFlipParity = false;
    bool myInScene = false;
};

} // namespace Vandrel
