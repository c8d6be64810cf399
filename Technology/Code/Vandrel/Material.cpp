// Materials: passes, texture animations and properties, each change sent to the device material.
#include "Technology/Code/Vandrel/Material.h"

#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/ResourceManager.h"

#include <algorithm>

namespace Vandrel {

namespace {

// Keeps each material's properties, passes and texture animations in memory and mirrors them onto
// a device material reached through a handle. A change is stored first and then sent if there is a
// device, so without one only the stored copy changes. Passes and animation frames hold texture
// references here, but the device is given texture handles instead. InitFromProperties sends the
// properties alone, so it has to come before passes and modifiers are added for these to reach the
// device.
DevicePass DevicePassOf(const PassDesc& pass)
{
    return DevicePass(HandleOf(pass.myTexture), pass);
}

} // namespace

// The reference count starts afresh instead of being copied, and myIsCached keeps its default of
// false, so destroying the copy leaves the manager's cache alone.
Material::Material(const Material& source)
    : RefCounted()
    , myDevice(source.myDevice)
    , myManager(source.myManager)
    , myProperties(source.myProperties)
    , myPasses(source.myPasses)
{
    // The device duplicates its own material from the source's handle, which is why the copied
    // passes and modifiers are not sent again.
    if (myDevice)
        myHandle = myDevice->CreateMaterial(source.myHandle);
    // Modifiers are held by unique_ptr, so each one needs a new object; its frames then share the
    // source's textures by reference.
    for (const auto& modifier : source.myModifiers)
        myModifiers.push_back(std::make_unique<TextureAnimDesc>(*modifier));
}

Material::~Material()
{
    // A cached material must have a manager, as the pointer is used without a test.
    if (myIsCached)
        myManager->UnregisterMaterial(this);
    myModifiers.clear();
    if (myDevice)
        myDevice->ReleaseMaterial(myHandle);
    // The passes go last, so their texture references are held until the device material that uses
    // them has been released.
    myPasses.clear();
}

// The device must not be null here, although every other method accepts a material without one.
bool Material::InitFromProperties(ResourceManager* const manager, IDevice* const device, const MaterialDesc& properties)
{
    myManager = manager;
    myDevice = device;
    // Replaces the whole stored set, so values from setters called earlier are lost.
    myProperties = properties;
    myHandle = device->CreateMaterialFromDesc(myProperties);
    return true;
}

void Material::AddPass(const PassDesc& pass)
{
    // The new pass takes the old pass count as its index, and later calls use that index on the
    // device too.
    myPasses.push_back(pass);
    if (myDevice)
        myDevice->AddMaterialPass(myHandle, DevicePassOf(pass));
}

// The reference points into myPasses, so a later AddPass may invalidate it. With two passes, index
// -1 or 5 gives pass 0.
const PassDesc& Material::GetPass(const int32_t index) const
{
    // Static, so that the returned reference stays valid after the call.
    static const PassDesc NO_PASS;
    if (myPasses.empty())
        return NO_PASS;
    return HasPass(index) ? myPasses[index] : myPasses.front();
}

std::string Material::GetPassTextureName(const int32_t index) const
{
    return GetPass(index).myTextureName;
}

RefPtr<TextureResource> Material::GetPassTexture(const int32_t index) const
{
    // There is no fallback to the first pass here: with two passes, index 2 gives a null texture,
    // while GetPassTextureName gives the name from pass 0.
    return HasPass(index) ? myPasses[index].myTexture : RefPtr<TextureResource>();
}

void Material::SetPass(const int32_t index, const PassDesc& pass)
{
    if (!HasPass(index))
        return;
    myPasses[index] = pass;
    if (myDevice)
        myDevice->SetMaterialPass(myHandle, index, DevicePassOf(pass));
}

void Material::SetPassTexture(const RefPtr<TextureResource>& texture, const int32_t index)
{
    if (!HasPass(index))
        return;
    // Only the reference changes; myTextureName keeps its value, unlike in SetPass, which replaces
    // both.
    myPasses[index].myTexture = texture;
    if (myDevice)
        myDevice->SetPassTexture(myHandle, HandleOf(texture), index);
}

void Material::AddModifier(const IMaterialModifier& modifier)
{
    // Both tests count: myKind is a public field that can differ from the real type, and the
    // frames can only be read through the derived type.
    const TextureAnimDesc* const animation = dynamic_cast<const TextureAnimDesc*>(&modifier);
    if (modifier.myKind != MODIFIER_KIND_TEXTURE_ANIMATION || !animation)
        return;
    AppendAnimation(*animation);
    // The record is filled from the stored copy, not the argument, because the copy's frame count
    // has been clamped and is a sound bound for the loop below.
    const TextureAnimDesc& kept = *myModifiers.back();
    ModifierDesc record;
    record.myEnabled = kept.myEnabled;
    record.myKind = kept.myKind;
    record.myPass = kept.myPass;
    record.myStyle = kept.myStyle;
    record.myFrequency = kept.myFrequency;
    record.myFrameCount = kept.myFrameCount;
    for (int32_t frame = 0; frame < kept.myFrameCount; ++frame)
        record.myFrames[frame] = HandleOf(kept.myFrames[frame]);
    if (myDevice)
        myDevice->AddMaterialModifier(myHandle, record);
}

void Material::AppendAnimation(const TextureAnimDesc& source)
{
    auto animation = std::make_unique<TextureAnimDesc>(source);
    // Keeps loops over myFrames inside its fixed array: a count of -3 becomes 0, and one above
    // MAX_ANIMATION_FRAMES becomes that maximum.
    animation->myFrameCount = std::clamp(animation->myFrameCount, 0, MAX_ANIMATION_FRAMES);
    myModifiers.push_back(std::move(animation));
}

// Nothing is stored, so without a device the call has no effect.
void Material::SetTextureAnimation(const bool enabled, const uint32_t startTime)
{
    if (myDevice)
        myDevice->SetMaterialAnimation(myHandle, enabled, startTime);
}

void Material::SetUseVertexColours(const bool value)
{
    myProperties.myUseVertexColours = value;
    if (myDevice)
        myDevice->SetColourVertex(myHandle, value);
}

void Material::SetAmbient(const Colour& colour)
{
    myProperties.myAmbient = colour;
    if (myDevice)
        myDevice->SetAmbient(myHandle, myProperties.myAmbient);
}

void Material::SetDiffuse(const Colour& colour)
{
    myProperties.myDiffuse = colour;
    if (myDevice)
        myDevice->SetDiffuse(myHandle, myProperties.myDiffuse);
}

void Material::SetSpecular(const Colour& colour)
{
    myProperties.mySpecular = colour;
    if (myDevice)
        myDevice->SetSpecular(myHandle, myProperties.mySpecular);
}

void Material::SetEmissive(const Colour& colour)
{
    myProperties.myEmissive = colour;
    if (myDevice)
        myDevice->SetEmissive(myHandle, myProperties.myEmissive);
}

void Material::SetSpecularEnabled(const bool value)
{
    myProperties.mySpecularEnabled = value;
    if (myDevice)
        myDevice->SetSpecularEnable(myHandle, value);
}

void Material::SetSharpness(const float sharpness)
{
    myProperties.mySharpness = sharpness;
    if (myDevice)
        myDevice->SetPower(myHandle, sharpness);
}

void Material::SetOrthographic(const OrthographicBlock& block)
{
    myProperties.myOrthographic = block;
    if (myDevice)
        myDevice->SetOrthographic(myHandle, myProperties.myOrthographic);
}

void Material::SetFog(const bool enabled, const float factor)
{
    myProperties.myFogEnabled = enabled ? 1 : 0;
    // The factor is kept even when fog is disabled, and both values always travel together.
    myProperties.myFogFactor = factor;
    if (myDevice)
        myDevice->SetFogOptions(myHandle, FogOptions { myProperties.myFogEnabled, myProperties.myFogFactor });
}

void Material::SetBillboard(const MaterialParams& billboard)
{
    myProperties.myBillboard = billboard;
    if (myDevice)
        myDevice->SetBillboard(myHandle, myProperties.myBillboard);
}

void Material::SetDepthOffset(const float offset)
{
    myProperties.myDepthOffset = offset;
    if (myDevice)
        myDevice->SetSortBias(myHandle, offset);
}

// Only the first pass decides. Source one with destination zero simply overwrites the target, so
// it counts as unblended unless the alpha test is on; a blending second pass changes nothing.
bool Material::IsBlended() const
{
    if (myPasses.empty())
        return false;
    const PassDesc& first = myPasses.front();
    return first.mySrcBlend != BLEND_ONE || first.myDestBlend != BLEND_ZERO || first.myAlphaTestEnabled;
}

} // namespace Vandrel
