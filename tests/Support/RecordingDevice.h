// A recording display device: every call is logged as a line of text, handles are small
// integers counted per kind from 1, and what the engine reads back answers from what it set.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/DisplayDevices/Common/ScreenMathsDevice.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"

namespace Support {

// Stands in for a real display device in tests: it takes the engine's calls, logs them as text in
// myCalls and keeps what was set in public maps that a test can read directly. Creating a resource
// yields a handle, and the handle's id is the key to its entry in the map for that kind. Submitted
// draw objects gather in mySubmissions until RenderView empties the list. RecordingDeviceKinds
// lets the device factory produce these devices and lists them in myMade, so a test can reach a
// device that the engine asked for.
class RecordingDevice : public Vandrel::ScreenMathsDevice {
public:
    struct Texture {
        Vandrel::TextureDesc myDesc;
        Vandrel::PaletteHandle myPalette;
        // Read this before myColourKey: a key of 0 looks the same as the default, so the value
        // alone can't tell a set key from none.
        bool myHasColourKey = false;
        uint32_t myColourKey = 0;
    };
    struct Material {
        Vandrel::MaterialDesc myDesc;
        // SetMaterialPass and SetPassTexture address a pass by its index, so the order in which
        // passes were added matters.
        std::vector<Vandrel::DevicePass> myPasses;
        std::vector<Vandrel::ModifierDesc> myModifiers;
        Vandrel::FogOptions myFog;
        bool myAnimationEnabled = false;
        uint32_t myAnimationStart = 0;
    };
    struct Mesh {
        Vandrel::MeshDesc myDesc;
        int32_t myDynamicVertices = 0;
        int32_t myDynamicIndices = 0;
        // One index list serves the whole mesh, whereas vertex data is held per frame. At 16 bits
        // an index reaches vertex 65535 at most.
        std::vector<uint16_t> myIndices;
        // The outer index is the frame, the inner vector that frame's vertex data as plain bytes.
        // A pointer into a frame's bytes goes stale once that frame's vector reallocates.
        std::vector<std::vector<uint8_t>> myFrames;
        // Only the number of draw records is held here, not the records, so a test can't check
        // their contents through this struct.
        int32_t myDrawRecordCount = 0;
    };
    // One struct serves mesh objects and sprite sets alike, with myKind to tell them apart. A
    // handle that was never set keeps its default value.
    struct DrawObject {
        int32_t myKind = 0;
        Vandrel::MaterialHandle myMaterial;
        Vandrel::MeshHandle myMesh;
        Vandrel::TextureHandle myTexture;
        Vandrel::ColourTableHandle myColourTable;
        Vandrel::PaletteHandle myPalette;
        // Depths, rectangles, flags and colour indices of single sprites have no field here; a
        // test finds those calls in myCalls.
        int32_t mySpriteCount = 0;
    };
    // The render info is a copy taken at submission, but the object is only a handle. Looking it
    // up in myDrawObjects later shows its state at that moment, not as it was when submitted.
    struct Submission {
        Vandrel::DrawObjectHandle myObject;
        Vandrel::RenderInfo myInfo;
    };

    // kind 0 answers IsHardware true; the back buffer is width x height.
    explicit RecordingDevice(int32_t kind = Vandrel::DEVICE_KIND_HARDWARE, int32_t width = 640, int32_t height = 480);
    // The bool behind myAliveFlag must outlive the device, because it is written from here.
    ~RecordingDevice() override;

    // Every call, as "Name arg arg ..."; handles show as their ids.
    std::vector<std::string> myCalls;
    // The calls whose name is name.
    std::vector<std::string> CallsNamed(const std::string& name) const;

    // What Initialise and Enumerate answer.
    bool myInitialiseResult = true;
    // Kept apart from myInitialiseResult so that a test can let one of the two calls fail while
    // the other succeeds.
    bool myEnumerateResult = true;
    // Set to false by the destructor, when given.
    bool* myAliveFlag = nullptr;

    // What the device holds, by handle id.
    std::map<uint32_t, Vandrel::LightDesc> myLights;
    // Ids are counted per kind, so texture 1 and palette 1 can both exist. An id therefore means
    // something only together with the map it belongs to.
    std::map<uint32_t, Texture> myTextures;
    std::map<uint32_t, std::vector<Vandrel::ColourEntry>> myPalettes;
    std::map<uint32_t, std::vector<Vandrel::ColourEntry>> myColourTables;
    std::map<uint32_t, Material> myMaterials;
    std::map<uint32_t, Mesh> myMeshes;
    std::map<uint32_t, DrawObject> myDrawObjects;
    std::vector<Submission> mySubmissions; // of the current view, emptied by RenderView
    int32_t myQueueMode = Vandrel::QUEUE_MODE_IN_ORDER;
    int32_t myClearMode = Vandrel::CLEAR_MODE_CLEAR;
    // All four channels start at 0.3, alpha included, so a test that expects an opaque or black
    // clear has to set it first.
    Vandrel::Colour myClearColour{0.3f, 0.3f, 0.3f, 0.3f};
    Vandrel::ViewportRect myViewport;
    Vandrel::GammaRamp myGammaRamp;
    int32_t myLineCount = 0;
    std::vector<std::string> myTexts;

    bool Initialise(const Vandrel::DeviceSettings& settings, Vandrel::WindowHandle window) override;
    bool Enumerate(const Vandrel::DeviceSettings& settings, Vandrel::WindowHandle window) override;
    bool CheckMode(bool fullscreen, int32_t width, int32_t height, int32_t colourType, int32_t depthMode,
                   bool lastDevice) override;
    bool ChangeMode(bool fullscreen, int32_t width, int32_t height, int32_t colourType, int32_t depthMode,
                    bool lastDevice) override;
    int32_t GetWidth() override;
    int32_t GetHeight() override;
    int32_t GetColourFormat() override;
    int32_t GetBitsPerPixel() override;
    // The masks go back twice, through out and as a returned copy; changing the copy leaves out
    // untouched.
    Vandrel::ChannelMasks GetPixelFormat(Vandrel::ChannelMasks& out) override;
    bool IsTextureFormatSupported(int32_t format) override;
    int32_t GetMaxTextureWidth() override;
    int32_t GetMaxTextureHeight() override;
    void SuspendRendering() override;
    void ResumeRendering() override;
    bool GetRenderOption(int32_t option) override;
    void SetRenderOption(int32_t option, bool value) override;
    void SetViewport(const Vandrel::ViewportRect& rect) override;
    Vandrel::TextureHandle CopyBackBufferRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    Vandrel::TextureHandle CopyBackBuffer() override;
    Vandrel::TextureHandle GetBackBufferTexture() override;
    Vandrel::TextureHandle CopyDepthBufferRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    Vandrel::TextureHandle CopyDepthBuffer() override;
    Vandrel::TextureHandle GetDepthBufferTexture() override;
    bool IsHardware() override;
    void SetGammaRamp(const Vandrel::GammaRamp& ramp) override;
    void GetGammaRamp(Vandrel::GammaRamp& out) override;
    void SetClearColour(const Vandrel::Colour& colour) override;
    void SetClearMode(int32_t mode) override;
    void BeginFrame() override;
    void SetQueueMode(int32_t mode) override;
    void SortQueues() override;
    // Look at mySubmissions before this call. With several views in a frame, each one starts from
    // an empty list, so what an earlier view drew has to be saved by the test or read from the
    // log.
    void RenderView(bool clearDepth, bool clearStencil) override;
    bool EndFrame() override;
    bool EndFrameNoPresent() override;
    void ShowImageCentred(const Image& image, const std::string& text) override;
    uint32_t CountLiveResources() override;
    Vandrel::LightHandle CreateLight(const Vandrel::LightDesc& desc) override;
    // The handle comes by reference, so the caller's own variable can be changed. Copies of the
    // handle held elsewhere keep the old id.
    void ReleaseLight(Vandrel::LightHandle& light) override;
    void SetLight(Vandrel::LightHandle light, const Vandrel::LightDesc& desc) override;
    Vandrel::TextureHandle CreateTexture(const Vandrel::TextureDesc& desc) override;
    void ReleaseTexture(Vandrel::TextureHandle& texture) override;
    void CopyTextureRect(Vandrel::TextureHandle destination, const Vandrel::PixelRect& destinationRect,
                         Vandrel::TextureHandle source, const Vandrel::PixelRect& sourceRect, int32_t value) override;
    void CopyTexture(Vandrel::TextureHandle destination, Vandrel::TextureHandle source, int32_t value) override;
    bool SetTexturePalette(Vandrel::TextureHandle texture, Vandrel::PaletteHandle palette) override;
    // The key is passed by pointer, which lets a missing key be told apart from a key whose value
    // is 0.
    void SetTextureColourKey(Vandrel::TextureHandle texture, const uint32_t* key) override;
    int32_t GetTextureColourKey(Vandrel::TextureHandle texture) override;
    int32_t GetTextureWidth(Vandrel::TextureHandle texture) override;
    int32_t GetTextureHeight(Vandrel::TextureHandle texture) override;
    Vandrel::PaletteHandle CreatePalette(const Vandrel::PaletteDesc& desc) override;
    void ReleasePalette(Vandrel::PaletteHandle& palette) override;
    void SetPaletteEntries(Vandrel::PaletteHandle palette, int32_t first, int32_t count,
                           const Vandrel::ColourEntry* entries) override;
    Vandrel::ColourTableHandle CreateColourTable(const Vandrel::ColourTableDesc& desc) override;
    void ReleaseColourTable(Vandrel::ColourTableHandle& table) override;
    void SetColourTableEntries(Vandrel::ColourTableHandle table, const Vandrel::ColourEntry* entries) override;
    Vandrel::MaterialHandle CreateMaterialFromDesc(const Vandrel::MaterialDesc& desc) override;
    Vandrel::MaterialHandle CreateMaterial(Vandrel::MaterialHandle source) override;
    void ReleaseMaterial(Vandrel::MaterialHandle& material) override;
    void AddMaterialPass(Vandrel::MaterialHandle material, const Vandrel::DevicePass& pass) override;
    void SetMaterialPass(Vandrel::MaterialHandle material, int32_t index, const Vandrel::DevicePass& pass) override;
    void ReservedMaterialCall(Vandrel::MaterialHandle material, int32_t value) override;
    void AddMaterialModifier(Vandrel::MaterialHandle material, const Vandrel::ModifierDesc& modifier) override;
    void SetMaterialAnimation(Vandrel::MaterialHandle material, bool enabled, uint32_t startTime) override;
    void SetPassTexture(Vandrel::MaterialHandle material, Vandrel::TextureHandle texture, int32_t passIndex) override;
    void SetColourVertex(Vandrel::MaterialHandle material, bool value) override;
    void SetAmbient(Vandrel::MaterialHandle material, const Vandrel::Colour& colour) override;
    void SetDiffuse(Vandrel::MaterialHandle material, const Vandrel::Colour& colour) override;
    void SetSpecular(Vandrel::MaterialHandle material, const Vandrel::Colour& colour) override;
    void SetEmissive(Vandrel::MaterialHandle material, const Vandrel::Colour& colour) override;
    void SetSpecularEnable(Vandrel::MaterialHandle material, bool value) override;
    void SetPower(Vandrel::MaterialHandle material, float power) override;
    void SetOrthographic(Vandrel::MaterialHandle material, const Vandrel::OrthographicBlock& block) override;
    void SetFogOptions(Vandrel::MaterialHandle material, const Vandrel::FogOptions& options) override;
    void SetBillboard(Vandrel::MaterialHandle material, const Vandrel::MaterialParams& billboard) override;
    void SetSortBias(Vandrel::MaterialHandle material, float bias) override;
    Vandrel::MeshHandle CreateMesh(const Vandrel::MeshDesc& desc) override;
    void ReleaseMesh(Vandrel::MeshHandle& mesh) override;
    void SetVertexBatchLimit(int32_t vertices) override;
    int32_t GetBatchLimit() override;
    void SetIndexBatchLimit(int32_t indices) override;
    int32_t GetIndexBatchLimit() override;
    bool SetMeshIndices(Vandrel::MeshHandle mesh, int32_t count, const uint16_t* indices) override;
    void SetMeshIndexCount(Vandrel::MeshHandle mesh, int32_t count) override;
    // The arguments carry no vertex size, so count alone does not say how many bytes lie behind
    // data.
    bool SetMeshVertices(Vandrel::MeshHandle mesh, int32_t count, const void* data, int32_t frame) override;
    void SetMeshVertexCount(Vandrel::MeshHandle mesh, int32_t count) override;
    void SetMeshDrawRecords(Vandrel::MeshHandle mesh, int32_t count, const Vandrel::Model::DrawRecord* records) override;
    void SetMeshDynamicVertices(Vandrel::MeshHandle mesh, int32_t flag) override;
    void SetMeshDynamicIndices(Vandrel::MeshHandle mesh, int32_t flag) override;
    void SetMeshCallback(Vandrel::MeshHandle mesh, Vandrel::MeshCallbackHolder* holder) override;
    Vandrel::MeshCallbackHolder* GetMeshCallback(Vandrel::MeshHandle mesh) override;
    // The address comes back through out and belongs to one frame; pass the same frame to
    // UnlockMeshVertices.
    void LockMeshVertices(Vandrel::MeshHandle mesh, void** out, int32_t frame) override;
    void UnlockMeshVertices(Vandrel::MeshHandle mesh, int32_t frame) override;
    // Takes no frame, unlike the vertex lock, because the indices are shared by the frames of a
    // mesh.
    void LockMeshIndices(Vandrel::MeshHandle mesh, uint16_t** out) override;
    void UnlockMeshIndices(Vandrel::MeshHandle mesh) override;
    Vandrel::DrawObjectHandle CreateDrawObject(int32_t kind) override;
    void ReleaseDrawObject(Vandrel::DrawObjectHandle& object) override;
    int32_t SubmitDrawObject(Vandrel::DrawObjectHandle object, const Vandrel::RenderInfo& info) override;
    void SetDrawObjectPalette(Vandrel::DrawObjectHandle object, Vandrel::PaletteHandle palette) override;
    int32_t SetDrawObjectMaterial(Vandrel::DrawObjectHandle object, Vandrel::MaterialHandle material) override;
    void SetDrawObjectMesh(Vandrel::DrawObjectHandle object, Vandrel::MeshHandle mesh) override;
    void SetMeshInstanceFrame(Vandrel::DrawObjectHandle object, int32_t frame, int32_t value, float value2) override;
    void SetSpriteCount(Vandrel::DrawObjectHandle object, int32_t count) override;
    void SetSpriteDepth(Vandrel::DrawObjectHandle object, int32_t index, float depth) override;
    void SetSpriteTexture(Vandrel::DrawObjectHandle object, Vandrel::TextureHandle texture) override;
    void SetSpriteSourceRect(Vandrel::DrawObjectHandle object, int32_t index, int32_t left, int32_t top, int32_t right,
                             int32_t bottom) override;
    void SetSpriteDestRect(Vandrel::DrawObjectHandle object, int32_t index, int32_t left, int32_t top, int32_t right,
                           int32_t bottom) override;
    void SetSpriteFlags(Vandrel::DrawObjectHandle object, int32_t index, int32_t flags) override;
    void SetSpriteColourTable(Vandrel::DrawObjectHandle object, Vandrel::ColourTableHandle table) override;
    void SetSpriteColourIndex(Vandrel::DrawObjectHandle object, int32_t index, int32_t colourIndex) override;
    int32_t ReservedQuery() override;
    void AddLine(const Vector& from, const Vector& to, const Vandrel::Colour& colourFrom,
                 const Vandrel::Colour& colourTo) override;
    void QueueText(float x, float y, const std::string& text) override;
    int32_t GetTriangleCount() override;
    int32_t GetFrameStatistic2() override;
    int32_t GetFrameStatistic3() override;

private:
    // Only declared here: the body must be visible wherever the template is instantiated, and
    // since it is private, that means the code of this class. Each argument keeps its own type, so
    // handles and numbers can be written differently.
    template <class... Args>
    void Log(const char* name, const Args&... args);
    // The result points into myMaterials. A std::map leaves its other entries in place on insert
    // and erase, so the pointer stays good until this very material is erased.
    Material* FindMaterial(Vandrel::MaterialHandle material);
    Mesh* FindMesh(Vandrel::MeshHandle mesh);
    // Sprite sets live in myDrawObjects beside the other kinds, hence the general DrawObject type
    // of the result.
    DrawObject* FindSpriteSet(Vandrel::DrawObjectHandle object);

    int32_t myKind;
    int32_t myWidth;
    int32_t myHeight;
    // Eight flags, indexed 0 to 7, that start out false.
    bool myRenderOptions[8] = {};
    // Neither batch limit has an initial value here, so both must be assigned before anything
    // reads them.
    int32_t myVertexBatchLimit;
    int32_t myIndexBatchLimit;
    // Keyed by a kind's name. Looking up a new name with operator[] gives 0, so raising the count
    // once yields 1, the first id of that kind.
    std::map<std::string, uint32_t> myNextIds;
};

// Registers makers of recording devices under kinds 0 and 1 for its lifetime; the devices
// made are listed (the factory or the test owns them).
class RecordingDeviceKinds {
public:
    // Create this object before the code under test asks the factory for a device, since the
    // makers are registered only while it lives.
    RecordingDeviceKinds();
    // These pointers own nothing. An entry dangles once the device's owner destroys it, so set
    // myAliveFlag on a device if the test must learn when that happens.
    std::vector<RecordingDevice*> myMade;
    // What the next devices made answer to Initialise and Enumerate.
    bool myInitialiseResult = true;
    // Set this before the device is made. To change the answer of an existing device, set the
    // field of the same name on that device through myMade.
    bool myEnumerateResult = true;

private:
    // Ownership leaves through the result, and only as an IDevice. The entry in myMade is what
    // still gives a test the RecordingDevice type and its fields.
    std::unique_ptr<Vandrel::IDevice> Make(int32_t kind);

    // The two registrations are declared last on purpose of order: members are destroyed in
    // reverse, so both end before myMade and the result flags go away, and no maker can run
    // against a dead list.
    Vandrel::ScopedDeviceKind myHardware;
    Vandrel::ScopedDeviceKind mySoftware;
};

} // namespace Support
