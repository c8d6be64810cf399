// The texture formats of the software device: the pixel-format description of each engine
// format, the formats its rasteriser offers, the matching between the two and the format table.
#pragma once
#include <vector>
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/DisplayDevices/Common/TextureFormatTable.h"

namespace Vandrel {

class SwTextureFormats {
public:
    // The largest texture side the software device takes, whatever its rasteriser offers.
    static constexpr int32_t MAX_TEXTURE_SIZE = 256;

    // Lists the device's texture formats and fills the table: formats 0 to 6 and 12 are usable
    // when an offered format matches exactly; the compressed formats never are; nothing is a
    // render target. The maximum sizes are the rasteriser's, each clamped to MAX_TEXTURE_SIZE.
    void Build(Platform::DDraw7::IDirect3DDevice& device, const Platform::DDraw7::DeviceDesc& rasteriser);

    const TextureFormatTable& GetTable() const { return myTable; }

    // The offered format a texture of the engine format is made in: an exact match, else one of
    // the same bit count and alpha presence. False when neither is offered, and for the
    // compressed formats and formats outside 0 to 12.
    bool FindFormat(int32_t format, Platform::DDraw7::PixelFormat& out) const;

    // The description of formats 0 to 6 (RGB, with ALPHAPIXELS and the alpha mask where the
    // format has alpha) and 12 (RGB | PALETTEINDEXED8, 8 bits); false for the others.
    static bool Describe(int32_t format, Platform::DDraw7::PixelFormat& out);
    // Whether an offered format can hold the wanted one: not a bump, luminance or four-character
    // format, at least 8 bits, the wanted bit count, alpha exactly when the wanted has alpha.
    static bool MatchesLoosely(const Platform::DDraw7::PixelFormat& offered,
                               const Platform::DDraw7::PixelFormat& wanted);
    // A loose match with equal red, green, blue and alpha masks.
    static bool MatchesExactly(const Platform::DDraw7::PixelFormat& offered,
                               const Platform::DDraw7::PixelFormat& wanted);

private:
    std::vector<Platform::DDraw7::PixelFormat> myOffered;
    TextureFormatTable myTable;
};

} // namespace Vandrel
