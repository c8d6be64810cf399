// The display facade: opening and closing the device, scene views, lights, visuals and the
// forwarding of everything else to the device, the renderer or the resource manager.
#include "Technology/Code/Vandrel/Display.h"

#include "Technology/Code/Debug/DebugPrint.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/ConsoleVisual.h"
#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/IconVisual.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/ParticleVisual.h"
#include "Technology/Code/Vandrel/TextVisual.h"

namespace Vandrel {

namespace {

// The display the debug texts go to: the one opened last, until it closes.
Display*& DebugTextDisplay()
{
    // Returned by reference, so Open and Close assign the pointer through this function.
    static Display* display = nullptr;
    return display;
}

// A free function, because the debug module is handed a plain function address; the display is
// looked up at each call, and text is dropped when there is none.
void QueueDebugText(const float x, const float y, const std::string& text)
{
    if (Display* const display = DebugTextDisplay())
        display->QueueText(x, y, text);
}

// Fields other than the kind and the fullscreen choice keep the defaults of DeviceSettings.
DeviceSettings SettingsFor(const int32_t kind, const bool fullscreen)
{
    DeviceSettings settings;
    settings.myKind = kind;
    settings.myFullscreen = fullscreen;
    return settings;
}

// Without an element the component simply stands alone, which is how a light gets its place from
// its description instead.
void Attach(IElement* const element, IComponent* const component, const int32_t type)
{
    if (!element)
        return;
    element->SetComponentType(type);
    element->SetComponent(component);
}

} // namespace

// Closing happens in the body, while the renderer and the resource manager still exist, since
// members are destroyed only after it. Inside a destructor the call reaches this class's own
// Close, even if a derived class overrides it.
Display::~Display()
{
    if (myDevice)
        Close();
}

// The window is checked before LetGoOfDevice, so a null window leaves a device already held
// untouched. The renderer and the debug text route are set up only once the new device is open.
bool Display::Open(const WindowHandle window, const int32_t kind, const bool fullscreen)
{
    if (!window || !LetGoOfDevice())
        return false;
    if (!CreateDisplayDevice(SettingsFor(kind, fullscreen), window, myDevice)) {
        // A device that was made but could not be opened is destroyed here, so a failed Open
        // leaves none behind.
        DestroyDisplayDevice(myDevice);
        return false;
    }
    myRenderer.SetDevice(myDevice);
    // Set before the queue function is installed, so that the first debug text already finds its
    // display. A display opened later takes the route over from an earlier one.
    DebugTextDisplay() = this;
    SetDebugTextQueue(&QueueDebugText);
    return true;
}

// Neither the renderer nor the debug texts are connected, because this device only answers
// questions. A later Open goes through LetGoOfDevice and replaces it.
bool Display::OpenForEnumeration(const WindowHandle window, const int32_t kind)
{
    if (!window || !LetGoOfDevice())
        return false;
    return CreateDisplayDeviceForEnumeration(SettingsFor(kind, false), window, myDevice);
}

bool Display::LetGoOfDevice()
{
    if (!myDevice)
        return true;
    // Anything made on the device that Close does not let go of would later release into a
    // deleted device.
    if (myDevice->CountLiveResources() > myRenderer.CountDeviceObjectsHeldAlone())
        return false;
    Close();
    return true;
}

// The order matters: debug texts stop first, as they would be queued on the device, then the
// renderer lets go of what it holds while the device still exists, and the device is destroyed
// last.
void Display::Close()
{
    // Another display may have taken the route since; its texts must keep flowing when this one
    // closes.
    if (DebugTextDisplay() == this) {
        SetDebugTextQueue(nullptr);
        DebugTextDisplay() = nullptr;
    }
    myRenderer.Clear();
    myRenderer.SetDevice(nullptr);
    DestroyDisplayDevice(myDevice);
}

// This and the plain forwards below use the device without checking for null, so one must be held.
bool Display::CheckMode(const bool fullscreen, const int32_t width, const int32_t height, const int32_t colourFormat,
    const int32_t depthMode, const bool option)
{
    return myDevice->CheckMode(fullscreen, width, height, colourFormat, depthMode, option);
}

bool Display::ChangeMode(const bool fullscreen, const int32_t width, const int32_t height, const int32_t colourFormat,
    const int32_t depthMode, const bool option)
{
    return myDevice->ChangeMode(fullscreen, width, height, colourFormat, depthMode, option);
}

int32_t Display::GetColourFormat()
{
    return myDevice->GetColourFormat();
}

int32_t Display::GetBitsPerPixel()
{
    return myDevice->GetBitsPerPixel();
}

// The masks come back twice, written to out and as the returned copy.
ChannelMasks Display::GetPixelFormat(ChannelMasks& out)
{
    return myDevice->GetPixelFormat(out);
}

bool Display::IsTextureFormatSupported(const int32_t format)
{
    return myDevice->IsTextureFormatSupported(format);
}

int32_t Display::GetMaxTextureWidth()
{
    return myDevice->GetMaxTextureWidth();
}

int32_t Display::GetMaxTextureHeight()
{
    return myDevice->GetMaxTextureHeight();
}

bool Display::GetRenderOption(const int32_t option)
{
    return myDevice->GetRenderOption(option);
}

void Display::SetRenderOption(const int32_t option, const bool value)
{
    myDevice->SetRenderOption(option, value);
}

void Display::SetClearColour(const Colour& colour)
{
    myDevice->SetClearColour(colour);
}

// The name is just a label: every copy of the back buffer is called "BackBufferCopy", and as these
// textures are not cached, equal names do not clash.
RefPtr<TextureResource> Display::WrapBuffer(const TextureHandle handle, const std::string& name)
{
    if (!handle)
        return RefPtr<TextureResource>();
    RefPtr<TextureResource> texture(new TextureResource);
    texture->InitFromHandle(&myResources, myDevice, handle, name);
    return texture;
}

RefPtr<TextureResource> Display::CopyBackBufferRect(const int32_t left, const int32_t top, const int32_t right,
    const int32_t bottom)
{
    return WrapBuffer(myDevice->CopyBackBufferRect(left, top, right, bottom), "BackBufferCopy");
}

RefPtr<TextureResource> Display::CopyBackBuffer()
{
    return WrapBuffer(myDevice->CopyBackBuffer(), "BackBufferCopy");
}

RefPtr<TextureResource> Display::GetBackBuffer()
{
    return WrapBuffer(myDevice->GetBackBufferTexture(), "BackBufferHandle");
}

RefPtr<TextureResource> Display::CopyDepthBufferRect(const int32_t left, const int32_t top, const int32_t right,
    const int32_t bottom)
{
    return WrapBuffer(myDevice->CopyDepthBufferRect(left, top, right, bottom), "DepthBufferCopy");
}

RefPtr<TextureResource> Display::CopyDepthBuffer()
{
    return WrapBuffer(myDevice->CopyDepthBuffer(), "DepthBufferCopy");
}

// Does nothing without a device or with a null texture.
void Display::MoveDepthNearer(const RefPtr<TextureResource>& depth, const uint32_t steps)
{
    if (myDevice && depth)
        myDevice->MoveDepthNearer(depth->GetHandle(), steps);
}

RefPtr<TextureResource> Display::GetDepthBuffer()
{
    return WrapBuffer(myDevice->GetDepthBufferTexture(), "DepthBufferHandle");
}

void Display::SetGammaRamp(const GammaRamp& ramp)
{
    myDevice->SetGammaRamp(ramp);
}

// The device fills out, and the same reference is handed back so the call can be used in an
// expression.
GammaRamp& Display::GetGammaRamp(GammaRamp& out)
{
    myDevice->GetGammaRamp(out);
    return out;
}

bool Display::SetView(IElement* const element, const ViewDesc& desc)
{
    return myRenderer.SetView(element, desc);
}

void Display::SetClearMode(const int32_t mode)
{
    myDevice->SetClearMode(mode);
}

bool Display::BeginFrame()
{
    myDevice->BeginFrame();
    return true;
}

// The steps depend on their order. The queue mode is set before the renderer submits anything,
// sorting waits until all submissions are in, and RenderView then draws the view. Call SetView
// beforehand, as the renderer uses the view it was last given.
void Display::RenderScene(const uint32_t time, IEnvirons* const environs, const int32_t queueMode,
    const int32_t clearMode)
{
    myDevice->SetQueueMode(queueMode);
    myRenderer.Render(myDevice, time, environs);
    // Only the classifying mode is sorted; the other keeps submission order.
    if (queueMode == QUEUE_MODE_CLASSIFY)
        myDevice->SortQueues();
    // Each flag is true for its own mode and for the combined one: mode 0 clears both, 1 depth, 2
    // stencil. Mode 3 and any unlisted value clear neither.
    const bool clearDepth = clearMode == VIEW_CLEAR_DEPTH_AND_STENCIL || clearMode == VIEW_CLEAR_DEPTH;
    const bool clearStencil = clearMode == VIEW_CLEAR_DEPTH_AND_STENCIL || clearMode == VIEW_CLEAR_STENCIL;
    myDevice->RenderView(clearDepth, clearStencil);
}

bool Display::EndFrame()
{
    return myDevice->EndFrame();
}

bool Display::EndFrameNoPresent()
{
    return myDevice->EndFrameNoPresent();
}

void Display::SetFog(const FogSettings& fog)
{
    myRenderer.SetFog(fog);
}

void Display::SetAmbientColour(const Colour& colour)
{
    myRenderer.SetAmbient(colour);
}

void Display::SetViewport(const ViewportRect& rect)
{
    myDevice->SetViewport(rect);
}

// The scene renderer itself serves as the particle manager, so the pointer is owned by this
// display and must not be deleted or kept beyond it.
ParticleSystemManager* Display::GetParticleSystemManager()
{
    return &myRenderer;
}

void Display::SetParticlesEnabled(const bool enabled)
{
    myRenderer.SetParticlesEnabled(enabled);
}

bool Display::GetParticlesEnabled()
{
    return myRenderer.GetParticlesEnabled();
}

void Display::ClearLights()
{
    myRenderer.ClearLights();
}

void Display::AddLight(const RefPtr<Light>& light)
{
    myRenderer.AddLight(light);
}

// The element receives the light only after Init has succeeded, so a refused light is deleted
// before anything points to it as a component.
RefPtr<Light> Display::CreateLight(IElement* const element, const LightDesc& desc)
{
    Light* const light = new Light;
    if (!light->Init(myDevice, element, desc)) {
        delete light;
        return RefPtr<Light>();
    }
    Attach(element, light, COMPONENT_LIGHT);
    return RefPtr<Light>(light);
}

// The resource manager is given the current device on each creating call, so what it makes belongs
// to the device held at that moment; the lookups by name need no device.
RefPtr<TextureResource> Display::CreateTexture(const TextureDesc& desc, const std::string& name)
{
    return myResources.CreateTexture(myDevice, desc, name);
}

RefPtr<TextureResource> Display::FindTexture(const std::string& name)
{
    return myResources.FindTexture(name);
}

RefPtr<Palette> Display::CreatePalette(const PaletteDesc& desc)
{
    return myResources.CreatePalette(myDevice, desc);
}

RefPtr<IntArray> Display::CreateIntArray(const ColourTableDesc& desc)
{
    return myResources.CreateIntArray(myDevice, desc);
}

RefPtr<Material> Display::GetMaterial(const MaterialDesc& properties, const std::string& name)
{
    return myResources.GetMaterial(myDevice, properties, name);
}

// No device is passed, unlike in GetMaterial: the source material is all the copy is made from.
RefPtr<Material> Display::CreateMaterial(const RefPtr<Material>& source)
{
    return myResources.CreateMaterial(source);
}

RefPtr<Material> Display::FindMaterial(const std::string& name)
{
    return myResources.FindMaterial(name);
}

RefPtr<Font> Display::GetFont(const FontMetrics& metrics, const std::string& name)
{
    return myResources.GetFont(myDevice, metrics, name);
}

RefPtr<Font> Display::FindFont(const std::string& name)
{
    return myResources.FindFont(name);
}

RefPtr<Mesh> Display::GetMesh(const Model& model, const int32_t vertexUsage, const int32_t indexUsage,
    const uint8_t* const keepFlags, const std::string& name)
{
    return myResources.GetMesh(myDevice, model, vertexUsage, indexUsage, keepFlags, name);
}

RefPtr<Mesh> Display::GetMeshFromModel(const Model& model, const int32_t vertexUsage, const int32_t indexUsage,
    const std::string& name, const bool keepTriangles)
{
    return myResources.GetMeshFromModel(myDevice, model, vertexUsage, indexUsage, name, keepTriangles);
}

void Display::SetVertexBatchLimit(const int32_t vertices)
{
    myDevice->SetVertexBatchLimit(vertices);
}

int32_t Display::GetBatchLimit()
{
    return myDevice->GetBatchLimit();
}

void Display::SetIndexBatchLimit(const int32_t indices)
{
    myDevice->SetIndexBatchLimit(indices);
}

int32_t Display::GetIndexBatchLimit()
{
    return myDevice->GetIndexBatchLimit();
}

RefPtr<Mesh> Display::FindMesh(const std::string& name)
{
    return myResources.FindMesh(name);
}

RefPtr<Mesh> Display::CreateMesh(const Vector& position, const Quaternion& orientation, const float width,
    const float height, const Model& model, const uint32_t surface, const Vector& modelPosition,
    const Quaternion& modelOrientation)
{
    return myResources.CreateMesh(myDevice, position, orientation, width, height, model, surface, modelPosition,
        modelOrientation);
}

// Only constructs: device objects come later, in Init. The particle visual alone needs the
// manager, so it takes it in its constructor. An unknown type gives null.
IVisual* Display::MakeVisual(const int32_t type, ParticleSystemManager* const particles)
{
    switch (type) {
    case VISUAL_MESH:
        return new Visual;
    case VISUAL_CONSOLE:
        return new ConsoleVisual;
    case VISUAL_PARTICLE:
        return new ParticleVisual(particles);
    case VISUAL_ICON:
        return new IconVisual;
    case VISUAL_TEXT:
        return new TextVisual;
    default:
        return nullptr;
    }
}

// Makes the visual, records its type, initialises it and only then attaches it, so the element
// never carries a visual that refused. With a null element the visual is still returned,
// unattached.
IVisual* Display::CreateVisual(IElement* const element, const int32_t type)
{
    IVisual* const visual = MakeVisual(type, &myRenderer);
    if (!visual)
        return nullptr;
    visual->SetVisualType(type);
    if (!visual->Init(myDevice, element)) {
        // Deleted directly and not through Release, which gives back device objects: a console
        // visual, for one, refuses before it has made any.
        delete visual;
        return nullptr;
    }
    Attach(element, visual, COMPONENT_VISUAL);
    return visual;
}

// Unlike CreateVisual, a refusal leaves the visual alive and in the caller's hands. The visual
// must not be null, and its type is not set here.
bool Display::AttachComponent(IElement* const element, IVisual* const visual)
{
    if (!visual->Init(myDevice, element))
        return false;
    Attach(element, visual, COMPONENT_VISUAL);
    return true;
}

void Display::AddLine(const Vector& from, const Vector& to, const Colour& colourFrom, const Colour& colourTo)
{
    myDevice->AddLine(from, to, colourFrom, colourTo);
}

// One colour at both ends leaves nothing to blend along the line.
void Display::AddLineOneColour(const Vector& from, const Vector& to, const Colour& colour)
{
    myDevice->AddLine(from, to, colour, colour);
}

// Debug texts arrive here too, through QueueDebugText, from the end of Open until Close.
void Display::QueueText(const float x, const float y, const std::string& text)
{
    myDevice->QueueText(x, y, text);
}

int32_t Display::GetTrianglesDrawn()
{
    return myDevice->GetTriangleCount();
}

int32_t Display::GetFrameStatistic2()
{
    return myDevice->GetFrameStatistic2();
}

int32_t Display::GetFrameStatistic3()
{
    return myDevice->GetFrameStatistic3();
}

// The camera comes from the renderer, so the answer follows the view the scene is drawn with; the
// results are written to the four reference parameters.
void Display::ProjectToScreen(const Vector& point, const float radius, float& x, float& y, float& depth,
    float& screenRadius, const bool orthographic)
{
    myDevice->ProjectToScreen(myRenderer.GetCamera(), point, radius, x, y, depth, screenRadius, orthographic);
}

void Display::UnprojectFromScreen(const float x, const float y, Vector& direction, Vector& origin)
{
    // The device takes origin before direction, the reverse of this method's own parameters. Both
    // are vectors, so the compiler would not notice a swap.
    myDevice->UnprojectFromScreen(myRenderer.GetCamera(), x, y, origin, direction);
}

void Display::NormalisedToPixel(const float x, const float y, int32_t& px, int32_t& py)
{
    myDevice->NormalisedToPixel(x, y, px, py);
}

void Display::PixelToNormalised(const int32_t px, const int32_t py, float& x, float& y)
{
    myDevice->PixelToNormalised(px, py, x, y);
}

// Goes straight to the device, without the renderer, so it needs no view or scene.
void Display::ShowImageCentred(const Image& image, const std::string& text)
{
    myDevice->ShowImageCentred(image, text);
}

} // namespace Vandrel
