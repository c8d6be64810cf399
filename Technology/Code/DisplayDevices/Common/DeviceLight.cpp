// The conversion of light descriptions to the platforms' light records.
#include "Technology/Code/DisplayDevices/Common/DeviceLight.h"

namespace Vandrel {

namespace {

// Both public functions run the one Convert template, which takes its colour and vector types from
// the fields of the light record it fills. ToColourValue and Flipped fill those field by field, so
// any record with the same member names would fit.
template <class ColourValue>
ColourValue ToColourValue(const Colour& colour)
{
    ColourValue value;
    value.myRed = colour.r;
    value.myGreen = colour.g;
    value.myBlue = colour.b;
    value.myAlpha = colour.a;
    return value;
}

// Negating z mirrors between right-handed and left-handed space: (1, 2, 3) becomes (1, 2, -3).
template <class Vector3>
Vector3 Flipped(const Vector& vector)
{
    Vector3 value;
    value.myX = vector.x;
    value.myY = vector.y;
    value.myZ = -vector.z;
    return value;
}

// Both platforms number their light types 1 point, 2 spot, 3 directional.
template <class Light>
Light Convert(const LightDesc& desc)
{
    using ColourValue = decltype(Light::myDiffuse);
    using Vector3 = decltype(Light::myPosition);
    Light light;
    // Any kind that is neither point nor spot becomes directional.
    light.myType = desc.myKind == LIGHT_KIND_POINT ? 1u : desc.myKind == LIGHT_KIND_SPOT ? 2u : 3u;
    light.myDiffuse = ToColourValue<ColourValue>(desc.myDiffuse);
    light.mySpecular = ToColourValue<ColourValue>(desc.mySpecular);
    light.myAmbient = ToColourValue<ColourValue>(desc.myAmbient);
    // Position and direction must be flipped together, or a spot light would stand in the mirrored
    // scene but shine the wrong way.
    light.myPosition = Flipped<Vector3>(desc.myPosition);
    light.myDirection = Flipped<Vector3>(desc.myDirection);
    // Distances, attenuations and angles are the same in a mirrored space, so the rest is copied
    // unchanged.
    light.myRange = desc.myRange;
    light.myFalloff = desc.myFalloff;
    light.myAttenuation0 = desc.myAttenuation0;
    light.myAttenuation1 = desc.myAttenuation1;
    light.myAttenuation2 = desc.myAttenuation2;
    light.myTheta = desc.myTheta;
    light.myPhi = desc.myPhi;
    return light;
}

// Convert writes the types as bare numbers; this stops the build if the platform's constants ever
// differ from them.
static_assert(Platform::Direct3D::LIGHT_POINT == 1 && Platform::Direct3D::LIGHT_SPOT == 2 &&
              Platform::Direct3D::LIGHT_DIRECTIONAL == 3);

} // namespace

Platform::Direct3D::Light HardwareLight(const LightDesc& desc) { return Convert<Platform::Direct3D::Light>(desc); }

Platform::Direct3D::Light SoftwareLight(const LightDesc& desc) { return Convert<Platform::Direct3D::Light>(desc); }

} // namespace Vandrel
