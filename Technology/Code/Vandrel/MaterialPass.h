// What a material is built from: its passes and the modifiers that animate a pass's texture.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <cstdint>
#include <string>

namespace Vandrel {

// One pass: its texture (the file name and the texture, as a NamedTexture holds them) followed by
// every device setting of the pass.
struct PassDesc : PassSettings {
    std::string myTextureName;
    RefPtr<TextureResource> myTexture;
};

// The base of material modifiers; a material keeps only texture animations.
class IMaterialModifier {
public:
    explicit IMaterialModifier(const int32_t kind) : myKind(kind) {}
    virtual ~IMaterialModifier() = default;

    bool myEnabled = true;
    int32_t myKind;

protected:
    IMaterialModifier(const IMaterialModifier&) = default;
    IMaterialModifier& operator=(const IMaterialModifier&) = default;
};

// A texture animation: the first frameCount frames take turns on the first stage of a pass.
class TextureAnimDesc : public IMaterialModifier {
public:
    TextureAnimDesc() : IMaterialModifier(MODIFIER_KIND_TEXTURE_ANIMATION) {}
    TextureAnimDesc(const TextureAnimDesc&) = default;
    TextureAnimDesc& operator=(const TextureAnimDesc&) = default;

    // The animated pass.
    int32_t myPass = 0;
    // ANIMATION_CYCLIC, ANIMATION_ONE_TIME or ANIMATION_PING_PONG.
    int32_t myStyle = ANIMATION_CYCLIC;
    // Cycles a second.
    float myFrequency = 1.0f;
    // Frames in use, at most MAX_ANIMATION_FRAMES.
    int32_t myFrameCount = 0;
    RefPtr<TextureResource> myFrames[MAX_ANIMATION_FRAMES];
};

} // namespace Vandrel
