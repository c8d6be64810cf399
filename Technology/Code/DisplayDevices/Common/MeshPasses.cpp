// The fog of a pass, shared by both renderers' pass set-up.
#include "Technology/Code/DisplayDevices/Common/MeshPasses.h"

namespace Vandrel {

namespace {

// These continue the numbering of the engine's blend factors, the same as the positions in
// HwMappings::BlendFactor's table.
constexpr int32_t BLEND_SOURCE_COLOUR = 2;
constexpr int32_t BLEND_DESTINATION_COLOUR = 6;

// Passes that add to the frame fog towards black, passes that multiply it towards white.
bool AddsToTheFrame(const BlendRecord& blend)
{
    const int32_t s = blend.mySource;
    const int32_t d = blend.myDestination;
    // With one and one, a source fogged to black adds nothing, so the frame shows through
    // unchanged.
    return (s == BLEND_ONE && d == BLEND_ONE) || (s == BLEND_ONE && d == BLEND_SOURCE_COLOUR) ||
           (s == BLEND_DESTINATION_COLOUR && d == BLEND_ONE);
}

bool MultipliesTheFrame(const BlendRecord& blend)
{
    const int32_t s = blend.mySource;
    const int32_t d = blend.myDestination;
    // With zero and source colour, a source fogged to white multiplies the frame by 1 and leaves
    // it as it was.
    return (s == BLEND_ZERO && d == BLEND_SOURCE_COLOUR) ||
           (s == BLEND_DESTINATION_COLOUR && d == BLEND_SOURCE_COLOUR) ||
           (s == BLEND_DESTINATION_COLOUR && d == BLEND_ZERO);
}

} // namespace

FogSettings PassFog(const FogSettings& itemFog, const DeviceMaterial& material, const PassRecord& pass,
                    const bool darkenFog)
{
    FogSettings fog = itemFog;
    // Comes first, so that no fog overrides the rest; ApplyFog reads neither distances nor colour
    // once fog is off.
    if (material.myFog.myNoFog != 0) {
        fog.myEnabled = false;
        fog.myRangeBased = false;
        return fog;
    }
    if (material.myFog.myFogScale != 1.0f) {
        // Start 10 and end 100 at scale 0.5 become 5 and 50, so the fog closes in.
        fog.myStart *= material.myFog.myFogScale;
        fog.myEnd *= material.myFog.myFogScale;
    }
    if (AddsToTheFrame(pass.myBlend))
        fog.myColour = Colour(0.0f, 0.0f, 0.0f, 0.0f);
    else if (MultipliesTheFrame(pass.myBlend))
        fog.myColour = Colour(1.0f, 1.0f, 1.0f, 1.0f);
    // Follows the choice of colour, so it darkens that result: white becomes 0.75 grey, black
    // stays black, and alpha is kept.
    if (darkenFog && material.myFogDarkening) {
        fog.myColour.r *= FOG_DARKENING;
        fog.myColour.g *= FOG_DARKENING;
        fog.myColour.b *= FOG_DARKENING;
    }
    return fog;
}

} // namespace Vandrel
