// The recording display device.
#include "tests/Support/RecordingDevice.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "Technology/Code/DisplayDevices/Device/ScreenMaths.h"
#include "Technology/Code/DisplayDevices/Device/VertexFormats.h"

namespace Support {

namespace {

using namespace Vandrel;

// Stands in for a display device: calls are written as lines of text to a log, and enough state is
// kept to answer later queries, with nothing drawn. The Text overloads turn arguments into log
// words, Log joins them, and Find and Release look up and drop resources in maps keyed by handle
// id. Create calls hand out the ids that later calls use. Submissions and lines gather until
// RenderView clears them, while queued texts last until a frame ends, so a test has to look at
// them before that point.
std::string Text(const int32_t value) { return std::to_string(value); }
std::string Text(const uint32_t value) { return std::to_string(value); }
std::string Text(const bool value) { return value ? "1" : "0"; }
// The %g format drops trailing zeros, so 1.0f is logged as 1 and 0.5f as 0.5. It keeps six
// significant digits, so close values can give the same text.
std::string Text(const float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
// Quotes mark where a string begins and ends, since the log separates arguments with spaces. A
// plain character pointer would choose the bool overload instead, because that conversion ranks
// above building a std::string, so text has to be passed as std::string.
std::string Text(const std::string& value) { return '"' + value + '"'; }
// A handle is logged as its bare id, which lets a test match a create line with the later calls on
// the same resource.
template <class Kind>
std::string Text(const DeviceHandle<Kind> handle)
{
    return std::to_string(handle.Id());
}
std::string Text(const Colour& c) { return "(" + Text(c.r) + "," + Text(c.g) + "," + Text(c.b) + "," + Text(c.a) + ")"; }
std::string Text(const Vector& v) { return "(" + Text(v.x) + "," + Text(v.y) + "," + Text(v.z) + ")"; }
std::string Text(const PixelRect& r)
{
    return "[" + Text(r.myLeft) + "," + Text(r.myTop) + "," + Text(r.myRight) + "," + Text(r.myBottom) + "]";
}

// Gives a pointer into the map, or null when the id is unknown or already released. The callers
// rely on the null to ignore calls on dead handles, and looking up this way does not insert an
// entry as operator[] would.
template <class Map, class Handle>
auto* Find(Map& map, const Handle handle)
{
    const auto found = map.find(handle.Id());
    return found == map.end() ? nullptr : &found->second;
}

// Erasing an id that is not in the map does nothing, so releasing an empty handle is harmless
// here. The caller's handle is reset as well, but other copies of it keep the old id and will
// simply fail to be found.
template <class Map, class Handle>
void Release(Map& map, Handle& handle)
{
    map.erase(handle.Id());
    handle = Handle();
}

} // namespace

// The batch limits depend on the kind: hardware starts with 8000 vertices and 30000 indices, and
// any other kind with 4000 and 16000. Both can be replaced later through the limit setters.
RecordingDevice::RecordingDevice(const int32_t kind, const int32_t width, const int32_t height)
    : myKind(kind), myWidth(width), myHeight(height), myVertexBatchLimit(kind == DEVICE_KIND_HARDWARE ? 8000 : 4000),
      myIndexBatchLimit(kind == DEVICE_KIND_HARDWARE ? 30000 : 16000)
{
}

// Lets a test see that the device was destroyed, which it could not learn from the device itself.
// The flag is optional, but when set it must outlive the device.
RecordingDevice::~RecordingDevice()
{
    if (myAliveFlag)
        *myAliveFlag = false;
}

std::vector<std::string> RecordingDevice::CallsNamed(const std::string& name) const
{
    std::vector<std::string> calls;
    // A call matches when the line is the bare name or the name followed by a space. Asking for
    // CopyTexture therefore does not also return the CopyTextureRect lines, which a plain prefix
    // test would.
    for (const std::string& call : myCalls)
        if (call == name || call.compare(0, name.size() + 1, name + ' ') == 0)
            calls.push_back(call);
    return calls;
}

// Builds one line from the name and the arguments, each after a space: SetQueueMode with 2 becomes
// "SetQueueMode 2". The Text overloads for plain types must be declared above this template, as
// argument-dependent lookup finds nothing for int, bool or float.
template <class... Args>
void RecordingDevice::Log(const char* name, const Args&... args)
{
    std::string line = name;
    ((line += ' ', line += Text(args)), ...);
    myCalls.push_back(std::move(line));
}

RecordingDevice::Material* RecordingDevice::FindMaterial(const MaterialHandle material)
{
    return Find(myMaterials, material);
}

RecordingDevice::Mesh* RecordingDevice::FindMesh(const MeshHandle mesh) { return Find(myMeshes, mesh); }

// Gives null for a mesh instance as well as for an unknown handle, so the sprite setters that use
// it leave other draw objects unchanged.
RecordingDevice::DrawObject* RecordingDevice::FindSpriteSet(const DrawObjectHandle object)
{
    DrawObject* const found = Find(myDrawObjects, object);
    return found && found->myKind == DRAW_OBJECT_SPRITE_SET ? found : nullptr;
}

// The result is whatever the test has put in myInitialiseResult, so a failing start can be played
// through without a real device. The call is logged in either case.
bool RecordingDevice::Initialise(const DeviceSettings& settings, WindowHandle)
{
    Log("Initialise", settings.myKind, settings.myFullscreen);
    return myInitialiseResult;
}

bool RecordingDevice::Enumerate(const DeviceSettings& settings, WindowHandle)
{
    Log("Enumerate", settings.myKind, settings.myFullscreen);
    return myEnumerateResult;
}

bool RecordingDevice::CheckMode(const bool fullscreen, const int32_t width, const int32_t height,
                                const int32_t colourType, const int32_t depthMode, const bool lastDevice)
{
    Log("CheckMode", fullscreen, width, height, colourType, depthMode, lastDevice);
    // Only the colour type decides: 0 to 6 pass, while -1 and 7 fail. The size, depth mode and
    // fullscreen flag are logged but not judged.
    return colourType >= 0 && colourType <= 6;
}

bool RecordingDevice::ChangeMode(const bool fullscreen, const int32_t width, const int32_t height,
                                 const int32_t colourType, const int32_t depthMode, const bool lastDevice)
{
    Log("ChangeMode", fullscreen, width, height, colourType, depthMode, lastDevice);
    // A refused mode returns before the size is stored, so GetWidth and GetHeight go on reporting
    // the last accepted mode.
    if (colourType < 0 || colourType > 6)
        return false;
    myWidth = width;
    myHeight = height;
    return true;
}

int32_t RecordingDevice::GetWidth() { return myWidth; }
int32_t RecordingDevice::GetHeight() { return myHeight; }
int32_t RecordingDevice::GetColourFormat() { return PIXEL_X8R8G8B8; }
int32_t RecordingDevice::GetBitsPerPixel() { return 32; }

// The masks are given both through the parameter and as the return value, and match the format
// that GetColourFormat reports.
ChannelMasks RecordingDevice::GetPixelFormat(ChannelMasks& out)
{
    out = ChannelMasksForFormat(PIXEL_X8R8G8B8);
    return out;
}

bool RecordingDevice::IsTextureFormatSupported(const int32_t format)
{
    // The compressed formats from PIXEL_DXT1 to PIXEL_DXT5 are reported as unsupported, in line
    // with CreateTexture, which refuses them.
    return format >= 0 && format < TEXTURE_FORMAT_COUNT && (format < PIXEL_DXT1 || format > PIXEL_DXT5);
}

int32_t RecordingDevice::GetMaxTextureWidth() { return myKind == DEVICE_KIND_HARDWARE ? 2048 : 256; }
int32_t RecordingDevice::GetMaxTextureHeight() { return GetMaxTextureWidth(); }
void RecordingDevice::SuspendRendering() { Log("SuspendRendering"); }
void RecordingDevice::ResumeRendering() { Log("ResumeRendering"); }

bool RecordingDevice::GetRenderOption(const int32_t option)
{
    // Options 0, 1 and 2 can be read on either kind and 7 only on hardware. The test also guards
    // the array, because the && below stops before indexing with an unknown or negative option.
    const bool known = option == 0 || option == 1 || option == 2 || (option == 7 && myKind == DEVICE_KIND_HARDWARE);
    return known && myRenderOptions[option];
}

void RecordingDevice::SetRenderOption(const int32_t option, const bool value)
{
    Log("SetRenderOption", option, value);
    // All eight slots can be written, though fewer can be read back: option 3 set to true is
    // stored, yet GetRenderOption still answers false for it.
    if (option >= 0 && option < 8)
        myRenderOptions[option] = value;
}

void RecordingDevice::SetViewport(const ViewportRect& rect)
{
    Log("SetViewport", rect.myLeft, rect.myTop, rect.myRight, rect.myBottom, rect.myNearDepth, rect.myFarDepth);
    myViewport = rect;
}

// The copy and buffer queries return an empty handle and create no texture, so they add nothing to
// CountLiveResources. Code under test has to cope with getting no texture back.
TextureHandle RecordingDevice::CopyBackBufferRect(const int32_t left, const int32_t top, const int32_t right,
                                                  const int32_t bottom)
{
    Log("CopyBackBufferRect", left, top, right, bottom);
    return {};
}

TextureHandle RecordingDevice::CopyBackBuffer()
{
    Log("CopyBackBuffer");
    return {};
}

TextureHandle RecordingDevice::GetBackBufferTexture()
{
    Log("GetBackBufferTexture");
    return {};
}

TextureHandle RecordingDevice::CopyDepthBufferRect(const int32_t left, const int32_t top, const int32_t right,
                                                   const int32_t bottom)
{
    Log("CopyDepthBufferRect", left, top, right, bottom);
    return {};
}

TextureHandle RecordingDevice::CopyDepthBuffer()
{
    Log("CopyDepthBuffer");
    return {};
}

TextureHandle RecordingDevice::GetDepthBufferTexture()
{
    Log("GetDepthBufferTexture");
    return {};
}

// Adds up the seven resource maps. Entries appear on create and go on release, so comparing the
// count before and after some work shows whether it left resources behind.
uint32_t RecordingDevice::CountLiveResources()
{
    return static_cast<uint32_t>(myLights.size() + myTextures.size() + myPalettes.size() + myColourTables.size() +
                                 myMaterials.size() + myMeshes.size() + myDrawObjects.size());
}

bool RecordingDevice::IsHardware() { return myKind == DEVICE_KIND_HARDWARE; }

// The ramp itself is not written to the log; a test reads it back through GetGammaRamp.
void RecordingDevice::SetGammaRamp(const GammaRamp& ramp)
{
    Log("SetGammaRamp");
    myGammaRamp = ramp;
}

void RecordingDevice::GetGammaRamp(GammaRamp& out) { out = myGammaRamp; }

void RecordingDevice::SetClearColour(const Colour& colour)
{
    Log("SetClearColour", colour);
    myClearColour = colour;
}

void RecordingDevice::SetClearMode(const int32_t mode)
{
    Log("SetClearMode", mode);
    myClearMode = mode;
}

void RecordingDevice::BeginFrame() { Log("BeginFrame"); }

void RecordingDevice::SetQueueMode(const int32_t mode)
{
    Log("SetQueueMode", mode);
    myQueueMode = mode;
}

void RecordingDevice::SortQueues() { Log("SortQueues"); }

// Ends the life of what was submitted for the view: submissions and the line count start again
// from zero, while queued texts stay until EndFrame or EndFrameNoPresent.
void RecordingDevice::RenderView(const bool clearDepth, const bool clearStencil)
{
    Log("RenderView", clearDepth, clearStencil);
    mySubmissions.clear();
    myLineCount = 0;
}

bool RecordingDevice::EndFrame()
{
    Log("EndFrame");
    // Submissions are left alone here and stay readable until the next RenderView, unlike the
    // texts.
    myTexts.clear();
    return true;
}

bool RecordingDevice::EndFrameNoPresent()
{
    Log("EndFrameNoPresent");
    myTexts.clear();
    return true;
}

// Only the text is logged; the image is ignored.
void RecordingDevice::ShowImageCentred(const Image&, const std::string& text) { Log("ShowImageCentred", text); }

LightHandle RecordingDevice::CreateLight(const LightDesc& desc)
{
    // Each resource type has its own counter, so a light and a texture may share a number without
    // clashing. The increment comes before use, which keeps 0 from being handed out as the first
    // id.
    const LightHandle light(++myNextIds["Light"]);
    Log("CreateLight", light, desc.myKind, desc.myPosition, desc.myDirection);
    myLights[light.Id()] = desc;
    return light;
}

void RecordingDevice::ReleaseLight(LightHandle& light)
{
    // Logged before the release, because Release resets the handle and the line would then no
    // longer show which light went. The other release methods keep the same order.
    Log("ReleaseLight", light);
    Release(myLights, light);
}

void RecordingDevice::SetLight(const LightHandle light, const LightDesc& desc)
{
    Log("SetLight", light, desc.myPosition, desc.myDirection);
    // Only a live light is updated; an unknown handle is logged but does not create one.
    if (LightDesc* const found = Find(myLights, light))
        *found = desc;
}

TextureHandle RecordingDevice::CreateTexture(const TextureDesc& desc)
{
    // Refuses formats outside the range up to PIXEL_P8, the compressed ones, and on hardware a
    // palette texture whose mip level count is not 1. A software device accepts that last case.
    const bool refused = desc.myFormat < 0 || desc.myFormat > PIXEL_P8 ||
                         (desc.myFormat >= PIXEL_DXT1 && desc.myFormat <= PIXEL_DXT5) ||
                         (desc.myFormat == PIXEL_P8 && desc.myMipLevelCount != 1 && myKind == DEVICE_KIND_HARDWARE);
    // A refused texture does not use up an id, so the next accepted one continues the sequence
    // without a gap. The refusal is still logged, with an empty handle.
    const TextureHandle texture = refused ? TextureHandle() : TextureHandle(++myNextIds["Texture"]);
    Log("CreateTexture", texture, desc.myWidth, desc.myHeight, desc.myFormat, desc.myMipLevelCount, desc.myFlags);
    if (texture)
        myTextures[texture.Id()].myDesc = desc;
    return texture;
}

void RecordingDevice::ReleaseTexture(TextureHandle& texture)
{
    Log("ReleaseTexture", texture);
    Release(myTextures, texture);
}

// Copies are recorded only: no pixels are kept for textures, and neither handle is checked for
// being alive.
void RecordingDevice::CopyTextureRect(const TextureHandle destination, const PixelRect& destinationRect,
                                      const TextureHandle source, const PixelRect& sourceRect, const int32_t value)
{
    Log("CopyTextureRect", destination, destinationRect, source, sourceRect, value);
}

void RecordingDevice::CopyTexture(const TextureHandle destination, const TextureHandle source, const int32_t value)
{
    Log("CopyTexture", destination, source, value);
}

bool RecordingDevice::SetTexturePalette(const TextureHandle texture, const PaletteHandle palette)
{
    Log("SetTexturePalette", texture, palette);
    Texture* const found = Find(myTextures, texture);
    // Only a live PIXEL_P8 texture takes a palette. The palette handle is stored as given, without
    // checking that it exists.
    if (!found || found->myDesc.myFormat != PIXEL_P8)
        return false;
    found->myPalette = palette;
    return true;
}

void RecordingDevice::SetTextureColourKey(const TextureHandle texture, const uint32_t* key)
{
    // Whether a key was given is logged apart from its value, so a key of 0 shows as "1 0" and a
    // removed key as "0 0".
    Log("SetTextureColourKey", texture, key != nullptr, key ? *key : 0u);
    if (Texture* const found = Find(myTextures, texture)) {
        found->myHasColourKey = key != nullptr;
        found->myColourKey = key ? *key : 0;
    }
}

int32_t RecordingDevice::GetTextureColourKey(const TextureHandle texture)
{
    const Texture* const found = Find(myTextures, texture);
    // Hardware answers 0 even when a key was stored. On the other kind 0 may mean an unknown
    // texture, no key or a key of 0, so the result alone does not tell these apart.
    return found && myKind != DEVICE_KIND_HARDWARE ? static_cast<int32_t>(found->myColourKey) : 0;
}

int32_t RecordingDevice::GetTextureWidth(const TextureHandle texture)
{
    const Texture* const found = Find(myTextures, texture);
    return found ? static_cast<int32_t>(found->myDesc.myWidth) : 0;
}

int32_t RecordingDevice::GetTextureHeight(const TextureHandle texture)
{
    const Texture* const found = Find(myTextures, texture);
    return found ? static_cast<int32_t>(found->myDesc.myHeight) : 0;
}

PaletteHandle RecordingDevice::CreatePalette(const PaletteDesc& desc)
{
    const PaletteHandle palette(++myNextIds["Palette"]);
    Log("CreatePalette", palette);
    auto& entries = myPalettes[palette.Id()];
    // Sized before the copy, so a palette made without entries still has PALETTE_SIZE default ones
    // that SetPaletteEntries can overwrite. When entries are given, PALETTE_SIZE of them must be
    // readable.
    entries.resize(PALETTE_SIZE);
    if (desc.myEntries)
        std::copy(desc.myEntries, desc.myEntries + PALETTE_SIZE, entries.begin());
    return palette;
}

void RecordingDevice::ReleasePalette(PaletteHandle& palette)
{
    Log("ReleasePalette", palette);
    Release(myPalettes, palette);
}

void RecordingDevice::SetPaletteEntries(const PaletteHandle palette, const int32_t first, const int32_t count,
                                        const ColourEntry* entries)
{
    Log("SetPaletteEntries", palette, first, count);
    auto* const found = Find(myPalettes, palette);
    if (!found || !entries || first < 0 || first >= PALETTE_SIZE)
        return;
    // Clips the range to the palette's end and treats a negative count as zero. With first at
    // PALETTE_SIZE - 2 and a count of 5, last becomes PALETTE_SIZE and only two entries are
    // copied.
    const int32_t last = std::min(PALETTE_SIZE, first + std::max(count, 0));
    std::copy(entries, entries + (last - first), found->begin() + first);
}

ColourTableHandle RecordingDevice::CreateColourTable(const ColourTableDesc& desc)
{
    const ColourTableHandle table(++myNextIds["ColourTable"]);
    Log("CreateColourTable", table, desc.myCount);
    auto& entries = myColourTables[table.Id()];
    // The count given here fixes the table's size for good, with default entries when none are
    // supplied.
    if (desc.myEntries)
        entries.assign(desc.myEntries, desc.myEntries + desc.myCount);
    else
        entries.resize(desc.myCount);
    return table;
}

void RecordingDevice::ReleaseColourTable(ColourTableHandle& table)
{
    Log("ReleaseColourTable", table);
    Release(myColourTables, table);
}

void RecordingDevice::SetColourTableEntries(const ColourTableHandle table, const ColourEntry* entries)
{
    Log("SetColourTableEntries", table);
    auto* const found = Find(myColourTables, table);
    // There is no count parameter: as many entries are read as the table was created with, so the
    // caller's array must be at least that long.
    if (found && entries)
        std::copy(entries, entries + found->size(), found->begin());
}

MaterialHandle RecordingDevice::CreateMaterialFromDesc(const MaterialDesc& desc)
{
    const MaterialHandle material(++myNextIds["Material"]);
    Log("CreateMaterialFromDesc", material);
    myMaterials[material.Id()].myDesc = desc;
    return material;
}

// Clones a live material with its passes, modifiers and other stored state; later changes to one
// do not alter the other's entry. An unknown source gives an empty handle and uses up no id.
MaterialHandle RecordingDevice::CreateMaterial(const MaterialHandle source)
{
    const Material* const found = FindMaterial(source);
    const MaterialHandle material = found ? MaterialHandle(++myNextIds["Material"]) : MaterialHandle();
    Log("CreateMaterial", material, source);
    // The right side of the assignment is evaluated first, so the copy is complete before the map
    // gains its new entry.
    if (found)
        myMaterials[material.Id()] = Material(*found);
    return material;
}

void RecordingDevice::ReleaseMaterial(MaterialHandle& material)
{
    Log("ReleaseMaterial", material);
    Release(myMaterials, material);
}

void RecordingDevice::AddMaterialPass(const MaterialHandle material, const DevicePass& pass)
{
    Log("AddMaterialPass", material, pass.myTexture, pass.myPassType, pass.mySrcBlend, pass.myDestBlend);
    if (Material* const found = FindMaterial(material))
        found->myPasses.push_back(pass);
}

void RecordingDevice::SetMaterialPass(const MaterialHandle material, const int32_t index, const DevicePass& pass)
{
    Log("SetMaterialPass", material, index, pass.myTexture, pass.myPassType, pass.mySrcBlend, pass.myDestBlend);
    Material* const found = FindMaterial(material);
    // Replaces an existing pass only. With two passes, index 2 is logged but ignored;
    // AddMaterialPass is the way to append.
    if (found && index >= 0 && static_cast<size_t>(index) < found->myPasses.size())
        found->myPasses[index] = pass;
}

void RecordingDevice::ReservedMaterialCall(const MaterialHandle material, const int32_t value)
{
    Log("ReservedMaterialCall", material, value);
}

void RecordingDevice::AddMaterialModifier(const MaterialHandle material, const ModifierDesc& modifier)
{
    Log("AddMaterialModifier", material, modifier.myKind, modifier.myPass, modifier.myStyle, modifier.myFrequency,
        modifier.myFrameCount);
    Material* const found = FindMaterial(material);
    // Every kind of modifier is logged, but only texture animations are kept on the material.
    if (found && modifier.myKind == MODIFIER_KIND_TEXTURE_ANIMATION)
        found->myModifiers.push_back(modifier);
}

void RecordingDevice::SetMaterialAnimation(const MaterialHandle material, const bool enabled, const uint32_t startTime)
{
    Log("SetMaterialAnimation", material, enabled, startTime);
    // The flag and start time are stored as they come; no animation frame is worked out from them.
    if (Material* const found = FindMaterial(material)) {
        found->myAnimationEnabled = enabled;
        found->myAnimationStart = startTime;
    }
}

void RecordingDevice::SetPassTexture(const MaterialHandle material, const TextureHandle texture, const int32_t passIndex)
{
    Log("SetPassTexture", material, texture, passIndex);
    Material* const found = FindMaterial(material);
    // Swaps just the texture and leaves the pass's type and blend settings as they were. An index
    // outside the existing passes changes nothing.
    if (found && passIndex >= 0 && static_cast<size_t>(passIndex) < found->myPasses.size())
        found->myPasses[passIndex].myTexture = texture;
}

// This setter and the ones after it write into the material's stored description, so a clone made
// by CreateMaterial afterwards carries the new values. A dead handle leaves only the log line.
void RecordingDevice::SetColourVertex(const MaterialHandle material, const bool value)
{
    Log("SetColourVertex", material, value);
    if (Material* const found = FindMaterial(material))
        found->myDesc.myUseVertexColours = value;
}

void RecordingDevice::SetAmbient(const MaterialHandle material, const Colour& colour)
{
    Log("SetAmbient", material, colour);
    if (Material* const found = FindMaterial(material))
        found->myDesc.myAmbient = colour;
}

void RecordingDevice::SetDiffuse(const MaterialHandle material, const Colour& colour)
{
    Log("SetDiffuse", material, colour);
    if (Material* const found = FindMaterial(material))
        found->myDesc.myDiffuse = colour;
}

void RecordingDevice::SetSpecular(const MaterialHandle material, const Colour& colour)
{
    Log("SetSpecular", material, colour);
    if (Material* const found = FindMaterial(material))
        found->myDesc.mySpecular = colour;
}

void RecordingDevice::SetEmissive(const MaterialHandle material, const Colour& colour)
{
    Log("SetEmissive", material, colour);
    if (Material* const found = FindMaterial(material))
        found->myDesc.myEmissive = colour;
}

void RecordingDevice::SetSpecularEnable(const MaterialHandle material, const bool value)
{
    Log("SetSpecularEnable", material, value);
    if (Material* const found = FindMaterial(material))
        found->myDesc.mySpecularEnabled = value;
}

void RecordingDevice::SetPower(const MaterialHandle material, const float power)
{
    Log("SetPower", material, power);
    if (Material* const found = FindMaterial(material))
        found->myDesc.mySharpness = power;
}

void RecordingDevice::SetOrthographic(const MaterialHandle material, const OrthographicBlock& block)
{
    Log("SetOrthographic", material, block.myEnabled, block.myWidth, block.myHeight, block.myNear, block.myFar);
    if (Material* const found = FindMaterial(material))
        found->myDesc.myOrthographic = block;
}

void RecordingDevice::SetFogOptions(const MaterialHandle material, const FogOptions& options)
{
    Log("SetFogOptions", material, options.myNoFog, options.myFogScale);
    if (Material* const found = FindMaterial(material))
        found->myFog = options;
}

void RecordingDevice::SetBillboard(const MaterialHandle material, const MaterialParams& billboard)
{
    Log("SetBillboard", material, billboard.myEnabled, billboard.myAxisLocked, billboard.myAxis);
    if (Material* const found = FindMaterial(material))
        found->myDesc.myBillboard = billboard;
}

void RecordingDevice::SetSortBias(const MaterialHandle material, const float bias)
{
    Log("SetSortBias", material, bias);
    if (Material* const found = FindMaterial(material))
        found->myDesc.myDepthOffset = bias;
}

MeshHandle RecordingDevice::CreateMesh(const MeshDesc& desc)
{
    const MeshHandle mesh(++myNextIds["Mesh"]);
    Log("CreateMesh", mesh, desc.myHasDrawRecords, desc.myVertexFormat, desc.myVertexCount, desc.myFrameCount,
        desc.myVertexUsage, desc.myIndexCount, desc.myIndexUsage);
    Mesh& made = myMeshes[mesh.Id()];
    made.myDesc = desc;
    // The usage values become the starting flags that decide whether SetMeshVertices and
    // SetMeshIndices accept data. They are held apart from the description so that they can change
    // later while it keeps the creation values.
    made.myDynamicVertices = desc.myVertexUsage;
    made.myDynamicIndices = desc.myIndexUsage;
    // The frames exist from the start but hold no bytes, so locking one gives null until
    // SetMeshVertices has filled it.
    made.myFrames.resize(desc.myFrameCount);
    return mesh;
}

void RecordingDevice::ReleaseMesh(MeshHandle& mesh)
{
    Log("ReleaseMesh", mesh);
    Release(myMeshes, mesh);
}

void RecordingDevice::SetVertexBatchLimit(const int32_t vertices)
{
    Log("SetVertexBatchLimit", vertices);
    myVertexBatchLimit = vertices;
}

int32_t RecordingDevice::GetBatchLimit() { return myIndexBatchLimit; }

void RecordingDevice::SetIndexBatchLimit(const int32_t indices)
{
    Log("SetIndexBatchLimit", indices);
    myIndexBatchLimit = indices;
}

int32_t RecordingDevice::GetIndexBatchLimit() { return myIndexBatchLimit; }

bool RecordingDevice::SetMeshIndices(const MeshHandle mesh, const int32_t count, const uint16_t* indices)
{
    Log("SetMeshIndices", mesh, count);
    Mesh* const found = FindMesh(mesh);
    // A flag of exactly 1 refuses the upload, as does a negative count or an unknown mesh. The
    // refused call is still in the log, so a test should check the result as well.
    if (!found || found->myDynamicIndices == 1 || count < 0)
        return false;
    // The whole list is replaced, not extended, and count values must be readable from the
    // pointer.
    found->myIndices.assign(indices, indices + count);
    return true;
}

// Logged only: the stored indices keep their length.
void RecordingDevice::SetMeshIndexCount(const MeshHandle mesh, const int32_t count)
{
    Log("SetMeshIndexCount", mesh, count);
}

bool RecordingDevice::SetMeshVertices(const MeshHandle mesh, const int32_t count, const void* data, const int32_t frame)
{
    Log("SetMeshVertices", mesh, count, frame);
    Mesh* const found = FindMesh(mesh);
    if (!found || found->myDynamicVertices == 1 || count < 0 || frame < 0 ||
        static_cast<size_t>(frame) >= found->myFrames.size())
        return false;
    const auto* const bytes = static_cast<const uint8_t*>(data);
    // The byte length follows from the vertex format the mesh was created with: 3 vertices at a
    // stride of 32 would store 96 bytes. The count is widened first so that the product is not
    // limited to 32 bits.
    found->myFrames[frame].assign(bytes, bytes + static_cast<size_t>(count) * VertexStride(found->myDesc.myVertexFormat));
    return true;
}

void RecordingDevice::SetMeshVertexCount(const MeshHandle mesh, const int32_t count)
{
    Log("SetMeshVertexCount", mesh, count);
}

// Only the number of records is kept; the records themselves are not read.
void RecordingDevice::SetMeshDrawRecords(const MeshHandle mesh, const int32_t count, const Model::DrawRecord*)
{
    Log("SetMeshDrawRecords", mesh, count);
    if (Mesh* const found = FindMesh(mesh))
        found->myDrawRecordCount = count;
}

void RecordingDevice::SetMeshDynamicVertices(const MeshHandle mesh, const int32_t flag)
{
    Log("SetMeshDynamicVertices", mesh, flag);
    if (Mesh* const found = FindMesh(mesh))
        found->myDynamicVertices = flag;
}

void RecordingDevice::SetMeshDynamicIndices(const MeshHandle mesh, const int32_t flag)
{
    Log("SetMeshDynamicIndices", mesh, flag);
    if (Mesh* const found = FindMesh(mesh))
        found->myDynamicIndices = flag;
}

void RecordingDevice::SetMeshCallback(const MeshHandle mesh, MeshCallbackHolder* holder)
{
    Log("SetMeshCallback", mesh, holder != nullptr);
    // The pointer is kept as it is and handed back by GetMeshCallback, so the holder must stay
    // alive for as long as something may use it.
    if (Mesh* const found = FindMesh(mesh))
        found->myDesc.myCallbackHolder = holder;
}

MeshCallbackHolder* RecordingDevice::GetMeshCallback(const MeshHandle mesh)
{
    const Mesh* const found = FindMesh(mesh);
    return found ? found->myDesc.myCallbackHolder : nullptr;
}

// Gives direct access to the stored bytes, so writes through the pointer change the mesh at once.
// A missing mesh, a frame out of range or an empty frame gives null. A later SetMeshVertices on
// that frame may reallocate the bytes and leave the pointer dangling.
void RecordingDevice::LockMeshVertices(const MeshHandle mesh, void** out, const int32_t frame)
{
    Log("LockMeshVertices", mesh, frame);
    Mesh* const found = FindMesh(mesh);
    const bool exists = found && frame >= 0 && static_cast<size_t>(frame) < found->myFrames.size();
    *out = exists && !found->myFrames[frame].empty() ? found->myFrames[frame].data() : nullptr;
}

void RecordingDevice::UnlockMeshVertices(const MeshHandle mesh, const int32_t frame)
{
    Log("UnlockMeshVertices", mesh, frame);
}

// Follows the same rule as the vertex lock: null when there is no such mesh or it has no indices
// yet, otherwise a pointer that the next SetMeshIndices may invalidate.
void RecordingDevice::LockMeshIndices(const MeshHandle mesh, uint16_t** out)
{
    Log("LockMeshIndices", mesh);
    Mesh* const found = FindMesh(mesh);
    *out = found && !found->myIndices.empty() ? found->myIndices.data() : nullptr;
}

void RecordingDevice::UnlockMeshIndices(const MeshHandle mesh) { Log("UnlockMeshIndices", mesh); }

DrawObjectHandle RecordingDevice::CreateDrawObject(const int32_t kind)
{
    const DrawObjectHandle object(++myNextIds["DrawObject"]);
    Log("CreateDrawObject", object, kind);
    // Any kind other than a sprite set is stored as a mesh instance, while the log line keeps the
    // kind that was asked for.
    myDrawObjects[object.Id()].myKind = kind == DRAW_OBJECT_SPRITE_SET ? DRAW_OBJECT_SPRITE_SET : DRAW_OBJECT_MESH_INSTANCE;
    return object;
}

void RecordingDevice::ReleaseDrawObject(DrawObjectHandle& object)
{
    Log("ReleaseDrawObject", object);
    Release(myDrawObjects, object);
}

int32_t RecordingDevice::SubmitDrawObject(const DrawObjectHandle object, const RenderInfo& info)
{
    Log("SubmitDrawObject", object, info.myTime, info.myLightSet.myLightCount);
    mySubmissions.push_back(Submission{object, info});
    // The result is the number of submissions since the last RenderView, this one included, so the
    // first gives 1. The object need not be alive to be recorded.
    return static_cast<int32_t>(mySubmissions.size());
}

void RecordingDevice::SetDrawObjectPalette(const DrawObjectHandle object, const PaletteHandle palette)
{
    Log("SetDrawObjectPalette", object, palette);
    if (DrawObject* const found = Find(myDrawObjects, object))
        found->myPalette = palette;
}

int32_t RecordingDevice::SetDrawObjectMaterial(const DrawObjectHandle object, const MaterialHandle material)
{
    Log("SetDrawObjectMaterial", object, material);
    DrawObject* const found = Find(myDrawObjects, object);
    if (!found)
        return 0;
    // A sprite set does not take the material, yet its kind is still returned. A result of 0 is
    // what an unknown object gives.
    if (found->myKind == DRAW_OBJECT_MESH_INSTANCE)
        found->myMaterial = material;
    return found->myKind;
}

void RecordingDevice::SetDrawObjectMesh(const DrawObjectHandle object, const MeshHandle mesh)
{
    Log("SetDrawObjectMesh", object, mesh);
    if (DrawObject* const found = Find(myDrawObjects, object))
        found->myMesh = mesh;
}

void RecordingDevice::SetMeshInstanceFrame(const DrawObjectHandle object, const int32_t frame, const int32_t value,
                                           const float value2)
{
    Log("SetMeshInstanceFrame", object, frame, value, value2);
}

void RecordingDevice::SetSpriteCount(const DrawObjectHandle object, const int32_t count)
{
    Log("SetSpriteCount", object, count);
    // A negative count is stored as 0, while the log shows the value that was passed: -3 is logged
    // as -3.
    if (DrawObject* const found = FindSpriteSet(object))
        found->mySpriteCount = std::max(count, 0);
}

// Settings of single sprites, here and in the source, destination, flag and colour index calls,
// are not stored; a test finds them in the log.
void RecordingDevice::SetSpriteDepth(const DrawObjectHandle object, const int32_t index, const float depth)
{
    Log("SetSpriteDepth", object, index, depth);
}

void RecordingDevice::SetSpriteTexture(const DrawObjectHandle object, const TextureHandle texture)
{
    Log("SetSpriteTexture", object, texture);
    if (DrawObject* const found = FindSpriteSet(object))
        found->myTexture = texture;
}

void RecordingDevice::SetSpriteSourceRect(const DrawObjectHandle object, const int32_t index, const int32_t left,
                                          const int32_t top, const int32_t right, const int32_t bottom)
{
    Log("SetSpriteSourceRect", object, index, left, top, right, bottom);
}

void RecordingDevice::SetSpriteDestRect(const DrawObjectHandle object, const int32_t index, const int32_t left,
                                        const int32_t top, const int32_t right, const int32_t bottom)
{
    Log("SetSpriteDestRect", object, index, left, top, right, bottom);
}

void RecordingDevice::SetSpriteFlags(const DrawObjectHandle object, const int32_t index, const int32_t flags)
{
    Log("SetSpriteFlags", object, index, flags);
}

void RecordingDevice::SetSpriteColourTable(const DrawObjectHandle object, const ColourTableHandle table)
{
    Log("SetSpriteColourTable", object, table);
    // Stored for sprite sets only, and without checking that the table is alive.
    if (DrawObject* const found = FindSpriteSet(object))
        found->myColourTable = table;
}

void RecordingDevice::SetSpriteColourIndex(const DrawObjectHandle object, const int32_t index, const int32_t colourIndex)
{
    Log("SetSpriteColourIndex", object, index, colourIndex);
}

int32_t RecordingDevice::ReservedQuery() { return 2; }

void RecordingDevice::AddLine(const Vector& from, const Vector& to, const Colour& colourFrom, const Colour& colourTo)
{
    Log("AddLine", from, to, colourFrom, colourTo);
    // Only the number of lines is kept as state; their ends and colours are in the log.
    ++myLineCount;
}

void RecordingDevice::QueueText(const float x, const float y, const std::string& text)
{
    Log("QueueText", x, y, text);
    // Kept without its position, which only the log line records.
    myTexts.push_back(text);
}

// Nothing is drawn, so the frame statistics are fixed at 0.
int32_t RecordingDevice::GetTriangleCount() { return 0; }
int32_t RecordingDevice::GetFrameStatistic2() { return 0; }
int32_t RecordingDevice::GetFrameStatistic3() { return 0; }

// Both factories capture this, so the object must stay in place and alive for as long as either
// kind can still make a device.
RecordingDeviceKinds::RecordingDeviceKinds()
    : myHardware(DEVICE_KIND_HARDWARE, [this] { return Make(DEVICE_KIND_HARDWARE); }),
      mySoftware(DEVICE_KIND_SOFTWARE, [this] { return Make(DEVICE_KIND_SOFTWARE); })
{
}

std::unique_ptr<IDevice> RecordingDeviceKinds::Make(const int32_t kind)
{
    auto device = std::make_unique<RecordingDevice>(kind);
    // Copied once, when the device is made: the results have to be set before then, and later
    // changes here do not reach devices that already exist.
    device->myInitialiseResult = myInitialiseResult;
    device->myEnumerateResult = myEnumerateResult;
    // A plain pointer for the test to inspect; the caller owns the device through the returned
    // unique_ptr. The entry is not removed when the device dies, so it must not be followed after
    // that.
    myMade.push_back(device.get());
    return device;
}

} // namespace Support
