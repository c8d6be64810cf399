// Font textures for devices that tint only palette-index sprites: the glyph image's alpha-indexed copy.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <string>

namespace Vandrel {
class Display;
}

namespace Utility {

// An 8-bit texture whose index for each pixel is that pixel's alpha (A8R8G8B8 or A4R4G4B4
// glyphs), with a palette whose entry i is the first pixel's colour with alpha i. It has no name,
// so it is never found under the glyph image's name. Null for another format or when the display
// refuses it.
Vandrel::RefPtr<Vandrel::TextureResource> MakeAlphaIndexedTexture(Vandrel::Display& display,
    const Vandrel::TextureDesc& glyphs);

// The name a font is kept under: the file name, with the four metrics when namedByMetrics.
std::string FontName(const std::string& fileName, const float metrics[4], bool namedByMetrics);

} // namespace Utility
