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
#include "Technology/Code/DisplayDevices/Common/ScreenMathsDevice.h"
#include "Technology/Code/DisplayDevices/Common/SwResourceTable.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/DisplayDevices/Software/SwDisplayContext.h"
#include "Technology/Code/DisplayDevices/Software/SwGlyphAtlas.h"
#include "Technology/Code/DisplayDevices/Software/SwLineBatch.h"
#include "Technology/Code/DisplayDevices/Software/SwRenderer.h"
#include "Technology/Code/DisplayDevices/StateCache/RenderStateCache.h"

namespace Vandrel {

class SwDevice final : public ScreenMathsDevice, private IDrawItemDrawer {
public:
    static constexpr int32_t VERTEX_BATCH_LIMIT = 4000;
    static constexpr int32_t INDEX_BATCH_LIMIT = 16000;
    // The only back-buffer size ShowImageCentred draws on.
    static constexpr uint32_t IMAGE_WIDTH = 640;
    static constexpr uint32_t IMAGE_HEIGHT = 480;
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

    LightHandle CreateLight(const LightDesc& desc) override { return myResources.CreateLight(desc); }
    void ReleaseLight(LightHandle& light) override { myResources.ReleaseLight(light); }
    void SetLight(LightHandle light, const LightDesc& desc) override { myResources.SetLight(light, desc); }
    TextureHandle CreateTexture(const TextureDesc& desc) override { return myResources.CreateTexture(desc); }
    void ReleaseTexture(TextureHandle& texture) override { myResources.ReleaseTexture(texture); }
    void CopyTextureRect(TextureHandle destination, const PixelRect& destinationRect, TextureHandle source,
                         const PixelRect& sourceRect, int32_t value) override
    {
        myResources.CopyTextureRect(destination, destinationRect, source, sourceRect, value);
    }
    void CopyTexture(TextureHandle destination, TextureHandle source, int32_t value) override
    {
        myResources.CopyTexture(destination, source, value);
    }
    bool SetTexturePalette(TextureHandle texture, PaletteHandle palette) override
    {
        return myResources.SetTexturePalette(texture, palette);
    }
    void SetTextureColourKey(TextureHandle texture, const uint32_t* key) override
    {
        myResources.SetTextureColourKey(texture, key);
    }
    int32_t GetTextureColourKey(TextureHandle texture) override { return myResources.GetTextureColourKey(texture); }
    int32_t GetTextureWidth(TextureHandle texture) override { return myResources.GetTextureWidth(texture); }
    int32_t GetTextureHeight(TextureHandle texture) override { return myResources.GetTextureHeight(texture); }
    PaletteHandle CreatePalette(const PaletteDesc& desc) override { return myResources.CreatePalette(desc); }
    void ReleasePalette(PaletteHandle& palette) override { myResources.ReleasePalette(palette); }
    void SetPaletteEntries(PaletteHandle palette, int32_t first, int32_t count, const ColourEntry* entries) override
    {
        myResources.SetPaletteEntries(palette, first, count, entries);
    }
    ColourTableHandle CreateColourTable(const ColourTableDesc& desc) override
    {
        return myResources.CreateColourTable(desc);
    }
    void ReleaseColourTable(ColourTableHandle& table) override { myResources.ReleaseColourTable(table); }
    void SetColourTableEntries(ColourTableHandle table, const ColourEntry* entries) override
    {
        myResources.SetColourTableEntries(table, entries);
    }
    MaterialHandle CreateMaterialFromDesc(const MaterialDesc& desc) override
    {
        return myResources.CreateMaterialFromDesc(desc);
    }
    MaterialHandle CreateMaterial(MaterialHandle source) override { return myResources.CreateMaterial(source); }
    void ReleaseMaterial(MaterialHandle& material) override { myResources.ReleaseMaterial(material); }
    void AddMaterialPass(MaterialHandle material, const DevicePass& pass) override
    {
        myResources.AddMaterialPass(material, pass);
    }
    void SetMaterialPass(MaterialHandle material, int32_t index, const DevicePass& pass) override
    {
        myResources.SetMaterialPass(material, index, pass);
    }
    void ReservedMaterialCall(MaterialHandle material, int32_t value) override
    {
        myResources.ReservedMaterialCall(material, value);
    }
    void AddMaterialModifier(MaterialHandle material, const ModifierDesc& modifier) override
    {
        myResources.AddMaterialModifier(material, modifier);
    }
    void SetMaterialAnimation(MaterialHandle material, bool enabled, uint32_t startTime) override
    {
        myResources.SetMaterialAnimation(material, enabled, startTime);
    }
    void SetPassTexture(MaterialHandle material, TextureHandle texture, int32_t passIndex) override
    {
        myResources.SetPassTexture(material, texture, passIndex);
    }
    void SetColourVertex(MaterialHandle material, bool value) override { myResources.SetColourVertex(material, value); }
    void SetAmbient(MaterialHandle material, const Colour& colour) override { myResources.SetAmbient(material, colour); }
    void SetDiffuse(MaterialHandle material, const Colour& colour) override { myResources.SetDiffuse(material, colour); }
    void SetSpecular(MaterialHandle material, const Colour& colour) override
    {
        myResources.SetSpecular(material, colour);
    }
    void SetEmissive(MaterialHandle material, const Colour& colour) override
    {
        myResources.SetEmissive(material, colour);
    }
    void SetSpecularEnable(MaterialHandle material, bool value) override
    {
        myResources.SetSpecularEnable(material, value);
    }
    void SetPower(MaterialHandle material, float power) override { myResources.SetPower(material, power); }
    void SetOrthographic(MaterialHandle material, const OrthographicBlock& block) override
    {
        myResources.SetOrthographic(material, block);
    }
    void SetFogOptions(MaterialHandle material, const FogOptions& options) override
    {
        myResources.SetFogOptions(material, options);
    }
    void SetBillboard(MaterialHandle material, const MaterialParams& billboard) override
    {
        myResources.SetBillboard(material, billboard);
    }
    void SetSortBias(MaterialHandle material, float bias) override { myResources.SetSortBias(material, bias); }
    MeshHandle CreateMesh(const MeshDesc& desc) override { return myResources.CreateMesh(desc); }
    void ReleaseMesh(MeshHandle& mesh) override { myResources.ReleaseMesh(mesh); }
    void SetVertexBatchLimit(int32_t vertices) override { myRenderer.SetVertexBatchLimit(vertices); }
    int32_t GetBatchLimit() override { return myRenderer.GetIndexBatchLimit(); }
    void SetIndexBatchLimit(int32_t indices) override { myRenderer.SetIndexBatchLimit(indices); }
    int32_t GetIndexBatchLimit() override { return myRenderer.GetIndexBatchLimit(); }
    int32_t GetVertexBatchLimit() const { return myRenderer.GetVertexBatchLimit(); }
    bool SetMeshIndices(MeshHandle mesh, int32_t count, const uint16_t* indices) override
    {
        return myResources.SetMeshIndices(mesh, count, indices);
    }
    void SetMeshIndexCount(MeshHandle mesh, int32_t count) override { myResources.SetMeshIndexCount(mesh, count); }
    bool SetMeshVertices(MeshHandle mesh, int32_t count, const void* data, int32_t frame) override
    {
        return myResources.SetMeshVertices(mesh, count, data, frame);
    }
    void SetMeshVertexCount(MeshHandle mesh, int32_t count) override { myResources.SetMeshVertexCount(mesh, count); }
    void SetMeshDrawRecords(MeshHandle mesh, int32_t count, const Model::DrawRecord* records) override
    {
        myResources.SetMeshDrawRecords(mesh, count, records);
    }
    void SetMeshDynamicVertices(MeshHandle mesh, int32_t flag) override { myResources.SetMeshDynamicVertices(mesh, flag); }
    void SetMeshDynamicIndices(MeshHandle mesh, int32_t flag) override { myResources.SetMeshDynamicIndices(mesh, flag); }
    void SetMeshCallback(MeshHandle mesh, MeshCallbackHolder* holder) override
    {
        myResources.SetMeshCallback(mesh, holder);
    }
    MeshCallbackHolder* GetMeshCallback(MeshHandle mesh) override { return myResources.GetMeshCallback(mesh); }
    void LockMeshVertices(MeshHandle mesh, void** out, int32_t frame) override
    {
        myResources.LockMeshVertices(mesh, out, frame);
    }
    void UnlockMeshVertices(MeshHandle mesh, int32_t frame) override { myResources.UnlockMeshVertices(mesh, frame); }
    void LockMeshIndices(MeshHandle mesh, uint16_t** out) override { myResources.LockMeshIndices(mesh, out); }
    void UnlockMeshIndices(MeshHandle mesh) override { myResources.UnlockMeshIndices(mesh); }
    DrawObjectHandle CreateDrawObject(int32_t kind) override { return myResources.CreateDrawObject(kind); }
    void ReleaseDrawObject(DrawObjectHandle& object) override { myResources.ReleaseDrawObject(object); }
    int32_t SubmitDrawObject(DrawObjectHandle object, const RenderInfo& info) override
    {
        return myResources.SubmitDrawObject(myQueue, object, info);
    }
    void SetDrawObjectPalette(DrawObjectHandle object, PaletteHandle palette) override
    {
        myResources.SetDrawObjectPalette(object, palette);
    }
    int32_t SetDrawObjectMaterial(DrawObjectHandle object, MaterialHandle material) override
    {
        return myResources.SetDrawObjectMaterial(object, material);
    }
    void SetDrawObjectMesh(DrawObjectHandle object, MeshHandle mesh) override
    {
        myResources.SetDrawObjectMesh(object, mesh);
    }
    void SetMeshInstanceFrame(DrawObjectHandle object, int32_t frame, int32_t value, float value2) override
    {
        myResources.SetMeshInstanceFrame(object, frame, value, value2);
    }
    void SetSpriteCount(DrawObjectHandle object, int32_t count) override { myResources.SetSpriteCount(object, count); }
    void SetSpriteDepth(DrawObjectHandle object, int32_t index, float depth) override
    {
        myResources.SetSpriteDepth(object, index, depth);
    }
    void SetSpriteTexture(DrawObjectHandle object, TextureHandle texture) override
    {
        myResources.SetSpriteTexture(object, texture);
    }
    void SetSpriteSourceRect(DrawObjectHandle object, int32_t index, int32_t left, int32_t top, int32_t right,
                             int32_t bottom) override
    {
        myResources.SetSpriteSourceRect(object, index, left, top, right, bottom);
    }
    void SetSpriteDestRect(DrawObjectHandle object, int32_t index, int32_t left, int32_t top, int32_t right,
                           int32_t bottom) override
    {
        myResources.SetSpriteDestRect(object, index, left, top, right, bottom);
    }
    void SetSpriteFlags(DrawObjectHandle object, int32_t index, int32_t flags) override
    {
        myResources.SetSpriteFlags(object, index, flags);
    }
    void SetSpriteColourTable(DrawObjectHandle object, ColourTableHandle table) override
    {
        myResources.SetSpriteColourTable(object, table);
    }
    void SetSpriteColourIndex(DrawObjectHandle object, int32_t index, int32_t colourIndex) override
    {
        myResources.SetSpriteColourIndex(object, index, colourIndex);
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
