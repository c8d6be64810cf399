// The display facade: the one object through which the program renders, over the display device
// it opens, with the scene renderer and the resource manager.
#pragma once
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"
#include "Technology/Code/DisplayDevices/Device/LightDesc.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"
#include "Technology/Code/DisplayDevices/Device/RenderInfo.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/Environs.h"
#include "Technology/Code/Vandrel/Font.h"
#include "Technology/Code/Vandrel/IntArray.h"
#include "Technology/Code/Vandrel/Light.h"
#include "Technology/Code/Vandrel/Material.h"
#include "Technology/Code/Vandrel/Mesh.h"
#include "Technology/Code/Vandrel/Palette.h"
#include "Technology/Code/Vandrel/ResourceManager.h"
#include "Technology/Code/Vandrel/SceneRenderer.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <cstdint>
#include <string>

struct Image;

namespace Vandrel {

class IDevice;
class IElement;
class ParticleSystemManager;

// Clear modes of RenderScene: which of the depth and stencil buffers a view clears first.
constexpr int32_t VIEW_CLEAR_DEPTH_AND_STENCIL = 0;
constexpr int32_t VIEW_CLEAR_DEPTH = 1;
constexpr int32_t VIEW_CLEAR_STENCIL = 2;
constexpr int32_t VIEW_CLEAR_NONE = 3;

// Made once by the application shell, opened on the game window, closed and deleted at shutdown.
// Until Open succeeds (and after Close) there is no device: only Open and OpenForEnumeration may
// be called; after OpenForEnumeration only the mode and format questions. Every resource, light
// and visual must be released before Close. Main thread only.
class Display {
public:
    // No device yet.
    Display() = default;
    // Closes a device still open, then the resource manager and the scene renderer go.
    virtual ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Opens the device of kind (DEVICE_KIND_HARDWARE or DEVICE_KIND_SOFTWARE) on the window and
    // routes the debug texts to this display. A device already held is closed first. False for a
    // null window, and while anything made on the device held (but the lights only this display
    // keeps) is alive: the device held stays as it was. False, with no device, when the new
    // device cannot be made or opened.
    virtual bool Open(WindowHandle window, int32_t kind, bool fullscreen);
    // Makes a device of kind that only answers the mode and format questions. False as Open is.
    virtual bool OpenForEnumeration(WindowHandle window, int32_t kind);
    // Lets go of the renderer's lights and particles and destroys the device.
    virtual void Close();

    virtual bool CheckMode(bool fullscreen, int32_t width, int32_t height, int32_t colourFormat, int32_t depthMode,
        bool option);
    virtual bool ChangeMode(bool fullscreen, int32_t width, int32_t height, int32_t colourFormat, int32_t depthMode,
        bool option);
    virtual int32_t GetColourFormat();
    virtual int32_t GetBitsPerPixel();
    virtual ChannelMasks GetPixelFormat(ChannelMasks& out);
    virtual bool IsTextureFormatSupported(int32_t format);
    virtual int32_t GetMaxTextureWidth();
    virtual int32_t GetMaxTextureHeight();
    virtual bool GetRenderOption(int32_t option);
    virtual void SetRenderOption(int32_t option, bool value);
    virtual void SetClearColour(const Colour& colour);
    // The buffer copies and buffers as uncached textures; null where the device gives none (the
    // hardware device gives none).
    virtual RefPtr<TextureResource> CopyBackBufferRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual RefPtr<TextureResource> CopyBackBuffer();
    virtual RefPtr<TextureResource> GetBackBuffer();
    virtual RefPtr<TextureResource> CopyDepthBufferRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual RefPtr<TextureResource> CopyDepthBuffer();
    virtual RefPtr<TextureResource> GetDepthBuffer();
    // Software: the values of a depth copy made steps nearer (IDevice::MoveDepthNearer).
    void MoveDepthNearer(const RefPtr<TextureResource>& depth, uint32_t steps);
    virtual void SetGammaRamp(const GammaRamp& ramp);
    // Returns out.
    virtual GammaRamp& GetGammaRamp(GammaRamp& out);
    // The view of the next scene renders, following element when one is given. Always true.
    virtual bool SetView(IElement* element, const ViewDesc& desc);
    virtual void SetClearMode(int32_t mode);
    // Always true.
    virtual bool BeginFrame();
    // One view of the frame: the environs' lights and visuals drawn at time, in submission order
    // with queueMode QUEUE_MODE_IN_ORDER and sorted with QUEUE_MODE_CLASSIFY, after clearing the
    // buffers clearMode (VIEW_CLEAR_...) names.
    virtual void RenderScene(uint32_t time, IEnvirons* environs, int32_t queueMode, int32_t clearMode);
    // Draws the queued texts and presents; false when presenting failed.
    virtual bool EndFrame();
    virtual bool EndFrameNoPresent();
    virtual void SetFog(const FogSettings& fog);
    virtual void SetAmbientColour(const Colour& colour);
    virtual void SetViewport(const ViewportRect& rect);
    virtual ParticleSystemManager* GetParticleSystemManager();
    virtual void SetParticlesEnabled(bool enabled);
    virtual bool GetParticlesEnabled();
    // Lets go of every light AddLight kept.
    virtual void ClearLights();
    // Keeps a reference; the light is enabled for every draw from the next frame on.
    virtual void AddLight(const RefPtr<Light>& light);
    // A light on element (which then carries it as its light component) or, without an element,
    // where desc puts it. Null when it cannot be made.
    virtual RefPtr<Light> CreateLight(IElement* element, const LightDesc& desc);
    virtual RefPtr<TextureResource> CreateTexture(const TextureDesc& desc, const std::string& name);
    virtual RefPtr<TextureResource> FindTexture(const std::string& name);
    virtual RefPtr<Palette> CreatePalette(const PaletteDesc& desc);
    virtual RefPtr<IntArray> CreateIntArray(const ColourTableDesc& desc);
    virtual RefPtr<Material> GetMaterial(const MaterialDesc& properties, const std::string& name);
    // An uncached copy of source.
    virtual RefPtr<Material> CreateMaterial(const RefPtr<Material>& source);
    virtual RefPtr<Material> FindMaterial(const std::string& name);
    // An empty font under name (or the one cached there): the caller builds it.
    virtual RefPtr<Font> GetFont(const FontMetrics& metrics, const std::string& name);
    virtual RefPtr<Font> FindFont(const std::string& name);
    virtual RefPtr<Mesh> GetMesh(const Model& model, int32_t vertexUsage, int32_t indexUsage, const uint8_t* keepFlags,
        const std::string& name);
    virtual RefPtr<Mesh> GetMeshFromModel(const Model& model, int32_t vertexUsage, int32_t indexUsage,
        const std::string& name, bool keepTriangles);
    virtual void SetVertexBatchLimit(int32_t vertices);
    virtual int32_t GetBatchLimit();
    virtual void SetIndexBatchLimit(int32_t indices);
    virtual int32_t GetIndexBatchLimit();
    virtual RefPtr<Mesh> FindMesh(const std::string& name);
    // The projected mesh of the model's surface under the rectangle (uncached).
    virtual RefPtr<Mesh> CreateMesh(const Vector& position, const Quaternion& orientation, float width, float height,
        const Model& model, uint32_t surface, const Vector& modelPosition, const Quaternion& modelOrientation);
    // A new visual of type (VISUAL_MESH, VISUAL_CONSOLE, VISUAL_PARTICLE, VISUAL_ICON or
    // VISUAL_TEXT) initialised on element, which then carries it; null for another type or when it
    // refuses (the element is then left as it was). The visual ends through its Release.
    virtual IVisual* CreateVisual(IElement* element, int32_t type);
    // Initialises visual on element, which then carries it; returns what its Init answered.
    virtual bool AttachComponent(IElement* element, IVisual* visual);
    virtual void AddLine(const Vector& from, const Vector& to, const Colour& colourFrom, const Colour& colourTo);
    virtual void AddLineOneColour(const Vector& from, const Vector& to, const Colour& colour);
    // Text drawn at pixel (x, y) on top of the next presented frame.
    virtual void QueueText(float x, float y, const std::string& text);
    // The counters of the last presented frame.
    virtual int32_t GetTrianglesDrawn();
    virtual int32_t GetFrameStatistic2();
    virtual int32_t GetFrameStatistic3();

    // Where point (and a sphere of radius about it) lands on the screen for the current camera,
    // in normalised screen units.
    void ProjectToScreen(const Vector& point, float radius, float& x, float& y, float& depth, float& screenRadius,
        bool orthographic);
    // The view ray through normalised screen point (x, y) for the current camera.
    void UnprojectFromScreen(float x, float y, Vector& direction, Vector& origin);
    void NormalisedToPixel(float x, float y, int32_t& px, int32_t& py);
    void PixelToNormalised(int32_t px, int32_t py, float& x, float& y);
    // Shows image centred on a cleared screen at once (the loading screen's welcome picture).
    void ShowImageCentred(const Image& image, const std::string& text);

    // Null until opened.
    IDevice* GetDevice() const { return myDevice; }

private:
    // Closes the device held unless something made on it would outlive it (false then).
    bool LetGoOfDevice();
    // A device texture as an uncached texture resource; null for a null handle.
    RefPtr<TextureResource> WrapBuffer(TextureHandle handle, const std::string& name);
    static IVisual* MakeVisual(int32_t type, ParticleSystemManager* particles);

    IDevice* myDevice = nullptr;
    SceneRenderer myRenderer;
    ResourceManager myResources;
};

} // namespace Vandrel
