// A material: lighting properties and passes, every change mirrored at once onto its device material.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"
#include "Technology/Code/Vandrel/MaterialPass.h"

#include <memory>
#include <string>
#include <vector>

namespace Vandrel {

class IDevice;
class ResourceManager;

class Material : public RefCounted {
public:
    // The default properties, no device, no passes, no modifiers.
    Material() = default;
    // A copy of source with a copy of its device material (passes and texture animations
    // included), holding its own references to the same textures. Never cached.
    Material(const Material& source);
    // Leaves the manager's cache and releases the device material and the pass textures.
    ~Material();
    Material& operator=(const Material&) = delete;

    // Takes the properties and makes the device material from them; always true, also when the
    // device made no material (its null handle is then ignored by the device).
    bool InitFromProperties(ResourceManager* manager, IDevice* device, const MaterialDesc& properties);

    // Appends a copy of the pass and sends it to the device material.
    void AddPass(const PassDesc& pass);
    int32_t GetPassCount() const { return static_cast<int32_t>(myPasses.size()); }
    // The pass at index; the first pass for an index outside the list, and a default pass when
    // there is none.
    const PassDesc& GetPass(int32_t index) const;
    // The texture name of GetPass (index).
    std::string GetPassTextureName(int32_t index) const;
    // The pass's texture; null for an index outside the list.
    RefPtr<TextureResource> GetPassTexture(int32_t index) const;
    // Replaces the pass at index, names and texture included; nothing for an index outside the list.
    void SetPass(int32_t index, const PassDesc& pass);
    // Puts texture on the first stage of the pass at index; nothing for an index outside the
    // list. A null texture leaves the stage without one.
    void SetPassTexture(const RefPtr<TextureResource>& texture, int32_t index);

    // Keeps a texture animation (kind 4) and sends it to the device material; any other kind is
    // ignored. More than MAX_ANIMATION_FRAMES frames are cut to that many.
    void AddModifier(const IMaterialModifier& modifier);
    int32_t GetModifierCount() const { return static_cast<int32_t>(myModifiers.size()); }
    const TextureAnimDesc& GetModifier(int32_t index) const { return *myModifiers[index]; }
    // While enabled, the texture animations run with times measured from startTime.
    void SetTextureAnimation(bool enabled, uint32_t startTime);

    // Each setter stores one property and sends it to the device material.
    void SetUseVertexColours(bool value);
    void SetAmbient(const Colour& colour);
    void SetDiffuse(const Colour& colour);
    void SetSpecular(const Colour& colour);
    void SetEmissive(const Colour& colour);
    void SetSpecularEnabled(bool value);
    void SetSharpness(float sharpness);
    void SetOrthographic(const OrthographicBlock& block);
    void SetFog(bool enabled, float factor);
    void SetBillboard(const MaterialParams& billboard);
    void SetDepthOffset(float offset);

    // True when the first pass blends (a source blend other than one or a destination blend other
    // than zero) or alpha-tests; false without passes.
    bool IsBlended() const;

    const MaterialDesc& GetProperties() const { return myProperties; }
    MaterialHandle GetHandle() const { return myHandle; }
    IDevice* GetDevice() const { return myDevice; }

private:
    friend class ResourceManager;

    bool HasPass(int32_t index) const { return index >= 0 && index < GetPassCount(); }
    void AppendAnimation(const TextureAnimDesc& source);

    IDevice* myDevice = nullptr;
    ResourceManager* myManager = nullptr;
    // Set while the manager's cache holds this material.
    bool myIsCached = false;
    MaterialHandle myHandle;
    MaterialDesc myProperties;
    std::vector<PassDesc> myPasses;
    std::vector<std::unique_ptr<TextureAnimDesc>> myModifiers;
};

} // namespace Vandrel
