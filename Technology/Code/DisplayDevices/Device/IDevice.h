// The display device interface: the one seam between the engine and a rendering back-end.
// Every operation runs on the main thread, reports by its result and never throws. Handles
// are 32-bit ids, 0 meaning none; create operations answer 0 on failure, operations given a
// 0 handle ignore it, and release operations set the caller's handle to 0.
#pragma once
#include <cstdint>
#include <string>
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"
#include "Technology/Code/DisplayDevices/Device/LightDesc.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"
#include "Technology/Code/DisplayDevices/Device/MeshDesc.h"
#include "Technology/Code/DisplayDevices/Device/RenderInfo.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

struct Image;

namespace Vandrel {

class IDevice {
public:
    // Releases everything the device created.
    virtual ~IDevice() = default;

    // Opens the device on the window; false when it cannot (the factory then destroys it).
    virtual bool Initialise(const DeviceSettings& settings, WindowHandle window) = 0;
    // Lists adapters and modes without opening a device; the device can then answer the mode
    // and format questions but cannot render. False when no usable mode exists.
    virtual bool Enumerate(const DeviceSettings& settings, WindowHandle window) = 0;
    // Whether the mode can be set; colourType is a PixelFormatId 0 to 6.
    virtual bool CheckMode(bool fullscreen, int32_t width, int32_t height, int32_t colourType, int32_t depthMode,
                           bool lastDevice) = 0;
    // Sets the mode (depthMode 1: no depth buffer); false leaves the old mode drawing.
    virtual bool ChangeMode(bool fullscreen, int32_t width, int32_t height, int32_t colourType, int32_t depthMode,
                            bool lastDevice) = 0;
    // The back buffer's size in pixels.
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    // The display's format as a PixelFormatId 0 to 6, or PIXEL_OTHER.
    virtual int32_t GetColourFormat() = 0;
    // 32 or 16 from the desktop's format; 0 for other formats (hardware).
    virtual int32_t GetBitsPerPixel() = 0;
    // The back buffer's channel masks (windowed: the desktop's), into out and answered.
    virtual ChannelMasks GetPixelFormat(ChannelMasks& out) = 0;
    // From the format table built at mode set.
    virtual bool IsTextureFormatSupported(int32_t format) = 0;
    virtual int32_t GetMaxTextureWidth() = 0;
    virtual int32_t GetMaxTextureHeight() = 0;
    // While suspended the frame operations do nothing.
    virtual void SuspendRendering() = 0;
    virtual void ResumeRendering() = 0;
    // Debug switches 0, 1, 2 and 7 (7 hardware only); other options read false.
    virtual bool GetRenderOption(int32_t option) = 0;
    // Other options are ignored.
    virtual void SetRenderOption(int32_t option, bool value) = 0;
    // Kept for the next BeginFrame clear and RenderView.
    virtual void SetViewport(const ViewportRect& rect) = 0;
    // Software: a new texture holding that rectangle of the back buffer; hardware: 0.
    virtual TextureHandle CopyBackBufferRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // Software: a texture copy of the whole back buffer; hardware: 0.
    virtual TextureHandle CopyBackBuffer() = 0;
    // Software: a texture wrapping the live back buffer (not owned by it); hardware: 0.
    virtual TextureHandle GetBackBufferTexture() = 0;
    // As the back-buffer forms, for the depth buffer (0 without one).
    virtual TextureHandle CopyDepthBufferRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual TextureHandle CopyDepthBuffer() = 0;
    virtual TextureHandle GetDepthBufferTexture() = 0;
    // True on the hardware device.
    virtual bool IsHardware() = 0;
    virtual void SetGammaRamp(const GammaRamp& ramp) = 0;
    // The current ramp into out.
    virtual void GetGammaRamp(GammaRamp& out) = 0;
    // The colour of frame clears and of ShowImageCentred's background (0.3 each at first).
    virtual void SetClearColour(const Colour& colour) = 0;
    // 1 (the first mode) makes BeginFrame clear the back buffer.
    virtual void SetClearMode(int32_t mode) = 0;
    // Clears (clear mode 1), begins the scene and resets the per-frame state.
    virtual void BeginFrame() = 0;
    // 1 (the first mode) queues in submission order; any other value classifies the draws.
    virtual void SetQueueMode(int32_t mode) = 0;
    // Orders the queues (queue mode 0 only).
    virtual void SortQueues() = 0;
    // Applies the viewport, clears depth and stencil as asked, draws and empties the queue,
    // then the queued lines.
    virtual void RenderView(bool clearDepth, bool clearStencil) = 0;
    // Draws the queued text, ends the scene and presents; false when presenting failed.
    virtual bool EndFrame() = 0;
    // Discards the queued text and ends the scene without presenting.
    virtual bool EndFrameNoPresent() = 0;
    // Shows image centred on a cleared back buffer and presents at once; text is not drawn.
    virtual void ShowImageCentred(const Image& image, const std::string& text) = 0;
    // How many lights, textures, palettes, colour tables, materials, meshes and draw objects
    // made on the device are not yet released.
    virtual uint32_t CountLiveResources() = 0;
    // 0 on failure.
    virtual LightHandle CreateLight(const LightDesc& desc) = 0;
    virtual void ReleaseLight(LightHandle& light) = 0;
    // Refills the device light.
    virtual void SetLight(LightHandle light, const LightDesc& desc) = 0;
    // 0 for a format above 12, the compressed formats and (hardware) P8 with other than one level.
    virtual TextureHandle CreateTexture(const TextureDesc& desc) = 0;
    virtual void ReleaseTexture(TextureHandle& texture) = 0;
    // Software: clipped copy of sourceRect onto destinationRect; hardware: nothing. value unused.
    virtual void CopyTextureRect(TextureHandle destination, const PixelRect& destinationRect, TextureHandle source,
                                 const PixelRect& sourceRect, int32_t value) = 0;
    // Software: whole-surface copy; hardware: nothing. value unused.
    virtual void CopyTexture(TextureHandle destination, TextureHandle source, int32_t value) = 0;
    // Software: every value of a depth texture (a depth buffer's copy) made steps nearer, stopping
    // at the nearest; other textures and the hardware device are left as they are.
    virtual void MoveDepthNearer(TextureHandle /*texture*/, uint32_t /*steps*/) {}
    // Attaches a palette to a palette-index texture; false for other textures.
    virtual bool SetTexturePalette(TextureHandle texture, PaletteHandle palette) = 0;
    // Software: sets (key) or clears (null) the source colour key; hardware: sets or clears
    // the texture's alpha-test flag for sprites.
    virtual void SetTextureColourKey(TextureHandle texture, const uint32_t* key) = 0;
    // Software: the key; hardware: 0.
    virtual int32_t GetTextureColourKey(TextureHandle texture) = 0;
    virtual int32_t GetTextureWidth(TextureHandle texture) = 0;
    virtual int32_t GetTextureHeight(TextureHandle texture) = 0;
    // 0 when no palette can be made (hardware: all palette numbers 1 to 16383 in use).
    virtual PaletteHandle CreatePalette(const PaletteDesc& desc) = 0;
    virtual void ReleasePalette(PaletteHandle& palette) = 0;
    // Loads entries first to first + count - 1; entries past 255 are ignored.
    virtual void SetPaletteEntries(PaletteHandle palette, int32_t first, int32_t count,
                                   const ColourEntry* entries) = 0;
    // A copy of the description's entries.
    virtual ColourTableHandle CreateColourTable(const ColourTableDesc& desc) = 0;
    virtual void ReleaseColourTable(ColourTableHandle& table) = 0;
    // Replaces the values for the table's existing count.
    virtual void SetColourTableEntries(ColourTableHandle table, const ColourEntry* entries) = 0;
    // A material with the description's properties and no passes.
    virtual MaterialHandle CreateMaterialFromDesc(const MaterialDesc& desc) = 0;
    // A complete copy of source, with its passes and texture animations.
    virtual MaterialHandle CreateMaterial(MaterialHandle source) = 0;
    virtual void ReleaseMaterial(MaterialHandle& material) = 0;
    // Appends a pass; a type-2 pass becomes a further stage of the last pass where the device
    // has more than one texture stage.
    virtual void AddMaterialPass(MaterialHandle material, const DevicePass& pass) = 0;
    // Replaces the pass at index (with the same stage rule).
    virtual void SetMaterialPass(MaterialHandle material, int32_t index, const DevicePass& pass) = 0;
    // Does nothing on either device.
    virtual void ReservedMaterialCall(MaterialHandle material, int32_t value) = 0;
    // Keeps a copy of a texture animation (kind 4); other kinds are ignored.
    virtual void AddMaterialModifier(MaterialHandle material, const ModifierDesc& modifier) = 0;
    // While enabled, the texture animations run from startTime (milliseconds of the time word).
    virtual void SetMaterialAnimation(MaterialHandle material, bool enabled, uint32_t startTime) = 0;
    // The first stage's texture of the pass at passIndex.
    virtual void SetPassTexture(MaterialHandle material, TextureHandle texture, int32_t passIndex) = 0;
    virtual void SetColourVertex(MaterialHandle material, bool value) = 0;
    virtual void SetAmbient(MaterialHandle material, const Colour& colour) = 0;
    virtual void SetDiffuse(MaterialHandle material, const Colour& colour) = 0;
    virtual void SetSpecular(MaterialHandle material, const Colour& colour) = 0;
    virtual void SetEmissive(MaterialHandle material, const Colour& colour) = 0;
    virtual void SetSpecularEnable(MaterialHandle material, bool value) = 0;
    virtual void SetPower(MaterialHandle material, float power) = 0;
    virtual void SetOrthographic(MaterialHandle material, const OrthographicBlock& block) = 0;
    virtual void SetFogOptions(MaterialHandle material, const FogOptions& options) = 0;
    virtual void SetBillboard(MaterialHandle material, const MaterialParams& billboard) = 0;
    virtual void SetSortBias(MaterialHandle material, float bias) = 0;
    // A mesh with no buffers until vertices and indices are given (or, for usage 1, filled by
    // its callback holder at each draw).
    virtual MeshHandle CreateMesh(const MeshDesc& desc) = 0;
    virtual void ReleaseMesh(MeshHandle& mesh) = 0;
    // The size of the dynamic vertex buffers (hardware 8000 at first, software 4000).
    virtual void SetVertexBatchLimit(int32_t vertices) = 0;
    // The index batch limit (not the vertex limit).
    virtual int32_t GetBatchLimit() = 0;
    // The size of the dynamic index buffer (hardware 30000 at first, software 16000).
    virtual void SetIndexBatchLimit(int32_t indices) = 0;
    virtual int32_t GetIndexBatchLimit() = 0;
    // Copies the indices (the buffer grows when too small); false for a mesh with dynamic indices.
    virtual bool SetMeshIndices(MeshHandle mesh, int32_t count, const uint16_t* indices) = 0;
    // Draws count / 3 triangles (up to the buffer's size).
    virtual void SetMeshIndexCount(MeshHandle mesh, int32_t count) = 0;
    // Copies count vertices of the mesh's format into the frame's stream; false for a mesh with
    // dynamic vertices.
    virtual bool SetMeshVertices(MeshHandle mesh, int32_t count, const void* data, int32_t frame) = 0;
    // The number of vertices to use (up to the buffer's size).
    virtual void SetMeshVertexCount(MeshHandle mesh, int32_t count) = 0;
    // Keeps copies of the model's draw records: count levels of detail, chosen by a draw's detail.
    virtual void SetMeshDrawRecords(MeshHandle mesh, int32_t count, const Model::DrawRecord* records) = 0;
    // 1: the vertices are filled by the callback holder at every draw.
    virtual void SetMeshDynamicVertices(MeshHandle mesh, int32_t flag) = 0;
    // 1: the indices are filled by the callback holder at every draw.
    virtual void SetMeshDynamicIndices(MeshHandle mesh, int32_t flag) = 0;
    virtual void SetMeshCallback(MeshHandle mesh, MeshCallbackHolder* holder) = 0;
    // Null when none was set.
    virtual MeshCallbackHolder* GetMeshCallback(MeshHandle mesh) = 0;
    // Write access to the frame's whole vertex buffer; out is null when it cannot be locked.
    virtual void LockMeshVertices(MeshHandle mesh, void** out, int32_t frame) = 0;
    virtual void UnlockMeshVertices(MeshHandle mesh, int32_t frame) = 0;
    // Write access to the index buffer; out is null when it cannot be locked.
    virtual void LockMeshIndices(MeshHandle mesh, uint16_t** out) = 0;
    virtual void UnlockMeshIndices(MeshHandle mesh) = 0;
    // Kind 1 a sprite set, any other kind a mesh instance (no material or mesh; frame 0, 0, 1.0).
    virtual DrawObjectHandle CreateDrawObject(int32_t kind) = 0;
    virtual void ReleaseDrawObject(DrawObjectHandle& object) = 0;
    // Queues one draw with a copy of info; answers the new item count.
    virtual int32_t SubmitDrawObject(DrawObjectHandle object, const RenderInfo& info) = 0;
    // Kept with the object; palette-index textures are drawn with it (software).
    virtual void SetDrawObjectPalette(DrawObjectHandle object, PaletteHandle palette) = 0;
    // Mesh instances only (other kinds are left as they are); answers the object's kind.
    virtual int32_t SetDrawObjectMaterial(DrawObjectHandle object, MaterialHandle material) = 0;
    virtual void SetDrawObjectMesh(DrawObjectHandle object, MeshHandle mesh) = 0;
    // frame selects the mesh's vertex frame; the two values are kept with the instance.
    virtual void SetMeshInstanceFrame(DrawObjectHandle object, int32_t frame, int32_t value, float value2) = 0;
    // Sprite sets only: a new count replaces the sprites by zeroed ones (0 leaves none).
    virtual void SetSpriteCount(DrawObjectHandle object, int32_t count) = 0;
    // Sprite sets only; sprite 0's depth is the set's sort depth.
    virtual void SetSpriteDepth(DrawObjectHandle object, int32_t index, float depth) = 0;
    // Sprite sets only; a set without a texture draws nothing.
    virtual void SetSpriteTexture(DrawObjectHandle object, TextureHandle texture) = 0;
    // Sprite sets only: the source rectangle in texels.
    virtual void SetSpriteSourceRect(DrawObjectHandle object, int32_t index, int32_t left, int32_t top, int32_t right,
                                     int32_t bottom) = 0;
    // Sprite sets only: the screen rectangle in pixels within the viewport.
    virtual void SetSpriteDestRect(DrawObjectHandle object, int32_t index, int32_t left, int32_t top, int32_t right,
                                   int32_t bottom) = 0;
    // Sprite sets only: SPRITE_MIRROR_LEFT_RIGHT, SPRITE_MIRROR_TOP_BOTTOM.
    virtual void SetSpriteFlags(DrawObjectHandle object, int32_t index, int32_t flags) = 0;
    // Sprite sets only; mesh instances ignore it.
    virtual void SetSpriteColourTable(DrawObjectHandle object, ColourTableHandle table) = 0;
    // Sprite sets only: the sprite's entry of the colour table (white outside it).
    virtual void SetSpriteColourIndex(DrawObjectHandle object, int32_t index, int32_t colourIndex) = 0;
    // See ScreenMaths.h.
    virtual void ProjectToScreen(const Camera& camera, const Vector& point, float radius, float& x, float& y,
                                 float& depth, float& screenRadius, bool orthographic) = 0;
    virtual void UnprojectFromScreen(const Camera& camera, float x, float y, Vector& origin, Vector& direction) = 0;
    // On this device's back buffer.
    virtual void NormalisedToPixel(float x, float y, int32_t& px, int32_t& py) = 0;
    virtual void PixelToNormalised(int32_t px, int32_t py, float& x, float& y) = 0;
    // Answers 2.
    virtual int32_t ReservedQuery() = 0;
    // Queues a 3D line, drawn after the view's queue and then discarded.
    virtual void AddLine(const Vector& from, const Vector& to, const Colour& colourFrom, const Colour& colourTo) = 0;
    // Queues a text drawn at pixel (x, y) on top of the frame.
    virtual void QueueText(float x, float y, const std::string& text) = 0;
    // Triangles drawn in the last presented frame.
    virtual int32_t GetTriangleCount() = 0;
    // The other two counters of the last presented frame (kept at 0).
    virtual int32_t GetFrameStatistic2() = 0;
    virtual int32_t GetFrameStatistic3() = 0;
};

} // namespace Vandrel
