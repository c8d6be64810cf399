// How the software device draws a sprite set: each sprite clipped to the viewport and copied
// from its texture into the locked back buffer by a span blit, or through the colour ramp of
// its colour index by a palette blit when the set has a colour table.
#pragma once
#include <cstdint>
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/DisplayDevices/Common/ColourTable.h"
#include "Technology/Code/DisplayDevices/Common/DrawObject.h"
#include "Technology/Code/DisplayDevices/Software/SwTexture.h"

namespace Vandrel {

// Draws the sprites in order and answers how many were drawn. Nothing is drawn without a
// texture. A sprite is skipped when it is empty or outside the viewport once clipped, when its
// source (clipped to the texture) is empty, when a lock fails, when the texture's pixels are
// not the back buffer's size (span blits) or not palette indices (palette blits), or when its
// colour index is outside the colour table. The texture's colour key turns on the blitters' key.
int32_t BlitSpriteSet(const SpriteSet& sprites, const SwTexture* texture, const SwColourTable* colourTable,
                      Platform::DDraw7::ISurface& backBuffer, const PixelViewport& viewport);

} // namespace Vandrel
