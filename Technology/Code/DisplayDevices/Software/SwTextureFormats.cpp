// The software device's texture formats and their matching.
#include "Technology/Code/DisplayDevices/Software/SwTextureFormats.h"
#include <algorithm>
#include "Technology/Code/DisplayDevices/Device/ScreenMaths.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;

// Turns engine format numbers into DDraw7 pixel formats and picks the device's offered format for
// each. Build must run first: it collects the offered formats that FindFormat searches, and before
// it the list is empty. Both rest on Describe for the wanted format and on the two match tests,
// the exact one being the loose one plus equal masks.
bool SwTextureFormats::Describe(const int32_t format, DDraw7::PixelFormat& out)
{
    out = DDraw7::PixelFormat();
    if (format == PIXEL_P8) {
        out.myFlags = DDraw7::PF_RGB | DDraw7::PF_PALETTEINDEXED8;
        out.myBitCount = 8;
        return true;
    }
    // The range test relies on the format numbers from PIXEL_A8R8G8B8 to PIXEL_X4R4G4B4 being
    // consecutive. On failure out has already been reset.
    if (format < PIXEL_A8R8G8B8 || format > PIXEL_X4R4G4B4)
        return false;
    const ChannelMasks masks = ChannelMasksForFormat(format);
    out.myFlags = DDraw7::PF_RGB | (masks.myAlphaMask ? DDraw7::PF_ALPHAPIXELS : 0);
    out.myBitCount = masks.myBitsPerPixel;
    out.myRedMask = masks.myRedMask;
    out.myGreenMask = masks.myGreenMask;
    out.myBlueMask = masks.myBlueMask;
    out.myAlphaMask = masks.myAlphaMask;
    return true;
}

bool SwTextureFormats::MatchesLoosely(const DDraw7::PixelFormat& offered, const DDraw7::PixelFormat& wanted)
{
    constexpr uint32_t IGNORED = DDraw7::PF_BUMPLUMINANCE | DDraw7::PF_BUMPDUDV | DDraw7::PF_LUMINANCE | DDraw7::PF_FOURCC;
    if ((offered.myFlags & IGNORED) || offered.myBitCount < 8)
        return false;
    const bool offeredAlpha = offered.myFlags & DDraw7::PF_ALPHAPIXELS;
    const bool wantedAlpha = wanted.myFlags & DDraw7::PF_ALPHAPIXELS;
    // Masks are not compared, so two 16-bit formats without alpha match even when their channels
    // are laid out differently.
    return offered.myBitCount == wanted.myBitCount && offeredAlpha == wantedAlpha;
}

bool SwTextureFormats::MatchesExactly(const DDraw7::PixelFormat& offered, const DDraw7::PixelFormat& wanted)
{
    return MatchesLoosely(offered, wanted) && offered.myRedMask == wanted.myRedMask &&
           offered.myGreenMask == wanted.myGreenMask && offered.myBlueMask == wanted.myBlueMask &&
           offered.myAlphaMask == wanted.myAlphaMask;
}

void SwTextureFormats::Build(DDraw7::IDirect3DDevice& device, const DDraw7::DeviceDesc& rasteriser)
{
    // The list and the table both start afresh, so a second Build keeps nothing of the previous
    // device.
    myOffered.clear();
    device.EnumTextureFormats([this](const DDraw7::PixelFormat& format) {
        myOffered.push_back(format);
        return true;
    });
    myTable = TextureFormatTable();
    // The minimum is taken unsigned, before the cast, so a huge reported size cannot turn
    // negative: 2048 gives 256, and 128 stays 128.
    myTable.myMaxWidth = static_cast<int32_t>(std::min<uint32_t>(rasteriser.myMaxTextureWidth, MAX_TEXTURE_SIZE));
    myTable.myMaxHeight = static_cast<int32_t>(std::min<uint32_t>(rasteriser.myMaxTextureHeight, MAX_TEXTURE_SIZE));
    for (int32_t format = 0; format < TEXTURE_FORMAT_COUNT; ++format) {
        DDraw7::PixelFormat wanted;
        if (!Describe(format, wanted))
            continue;
        // Only exact matches count here, while FindFormat also accepts loose ones, so a format
        // marked unusable in the table may still be found there.
        myTable.myTexture[format] = std::any_of(myOffered.begin(), myOffered.end(), [&wanted](const auto& offered) {
            return MatchesExactly(offered, wanted);
        });
    }
}

bool SwTextureFormats::FindFormat(const int32_t format, DDraw7::PixelFormat& out) const
{
    DDraw7::PixelFormat wanted;
    if (!Describe(format, wanted))
        return false;
    // The whole list is searched for an exact match before any loose one is considered; otherwise
    // a loose match listed earlier would win over an exact one.
    for (const auto matches : {&MatchesExactly, &MatchesLoosely}) {
        const auto found = std::find_if(myOffered.begin(), myOffered.end(),
                                        [&](const auto& offered) { return matches(offered, wanted); });
        if (found != myOffered.end()) {
            // The caller gets the device's own description, whose masks may differ from the wanted
            // ones after a loose match.
            out = *found;
            return true;
        }
    }
    return false;
}

} // namespace Vandrel
