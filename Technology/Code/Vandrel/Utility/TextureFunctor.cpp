// The texture functor: image files as display textures in a format the display supports.
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/Functors.h"
#include "Technology/Code/Vandrel/Utility/TextureFormats.h"

namespace Utility {

using namespace Vandrel;

namespace {

// Turns an image file into a display texture in three steps: a supported format code is chosen,
// the loaded image is converted and fitted to the display, and the texture is created from what
// the image then holds. Create runs the steps in that order, and a step that cannot go on throws.
// The chosen code is not handed to the last step, which derives it again from the image's final
// format. The list is tried from front to back, so an earlier entry wins over a later one.
constexpr int32_t FORMAT_PREFERENCE[] = { PIXEL_A8R8G8B8, PIXEL_A1R5G5B5, PIXEL_A4R4G4B4, PIXEL_X8R8G8B8,
    PIXEL_X1R5G5B5, PIXEL_X4R4G4B4, PIXEL_R5G6B5 };

} // namespace

void Factory::Fn_VandrelTexture::Create(RefPtr<TextureResource>& texture, const std::string& fileName)
{
    // The ending keeps a sprite apart from the plain texture of the same file: "a.tga" is found
    // under "a.tga_sprite" when loaded as a sprite.
    const std::string name = mySprite ? fileName + "_sprite" : fileName;
    Display& display = myFactory.GetDisplay();
    // The lookup uses the name without the suffix, so only a request with an empty suffix can
    // share an existing texture; with a suffix the file is loaded again each time.
    if (mySuffix.empty()) {
        texture = display.FindTexture(name);
        if (texture)
            return;
    }
    const int32_t code = ChooseFormat(fileName);
    std::unique_ptr<Image> image;
    myFactory.GetImageHandler().Load(fileName, image, LoadFlags::TEXTURE);
    Prepare(*image, code, fileName);
    texture = Make(*image, name);
}

int32_t Factory::Fn_VandrelTexture::ChooseFormat(const std::string& fileName) const
{
    for (const int32_t code : FORMAT_PREFERENCE)
        if (myFactory.GetDisplay().IsTextureFormatSupported(code))
            return code;
    THROW_EXCEPTION("Texture '%s' has an unsupported conversion pixel format.", fileName.c_str());
}

void Factory::Fn_VandrelTexture::Prepare(Image& image, const int32_t code, const std::string& fileName) const
{
    Display& display = myFactory.GetDisplay();
    ImageHandler& handler = myFactory.GetImageHandler();
    const bool displayLayout = mySprite && myDisplayFormat;
    PixelFormat target = Argb8888();
    if (!displayLayout) {
        if (!PixelFormatForCode(code, target))
            THROW_EXCEPTION("Unable to convert texture format.");
        if (image.myFormat != target)
            ConvertImage(handler, image, target, image.myWidth, image.myHeight);
    }
    // Tested before the fitting, so an oversized image must have power-of-two sides too: 256 x 100
    // is refused whatever the display's limit.
    if (!IsTextureSide(image.myWidth) || !IsTextureSide(image.myHeight))
        THROW_EXCEPTION("'%s' is not a power-of-two size", fileName.c_str());
    bool fallback = false;
    if (!display.IsTextureFormatSupported(code)) {
        target = Argb4444();
        fallback = true;
    }
    FitImage(handler, image, target, TextureLimit(display.GetMaxTextureWidth()), TextureLimit(display.GetMaxTextureHeight()),
        fallback);
    // This path skipped the first conversion, so an image within the limits may still have its
    // palette here; its pixels are then indices, not colours to repack.
    if (displayLayout && !image.HasPalette()) {
        ChannelMasks layout;
        display.GetPixelFormat(layout);
        ConvertToDisplayLayout(layout, image);
    }
}

RefPtr<TextureResource> Factory::Fn_VandrelTexture::Make(const Image& image, const std::string& name) const
{
    Display& display = myFactory.GetDisplay();
    int32_t code = PIXEL_OTHER;
    if (!CodeForPixelFormat(image.myFormat, code) || !display.IsTextureFormatSupported(code))
        THROW_EXCEPTION("Texture '%s' has an unsupported pixel format.", name.c_str());
    const std::string registered = name + mySuffix;
    RefPtr<TextureResource> texture =
        display.CreateTexture(DescriptionOf(image, code, image.HasPalette() ? 1 : 0), registered);
    if (!texture)
        THROW_EXCEPTION("Display::CreateTexture() failed for '%s'", registered.c_str());
    if (image.HasPalette()) {
        const std::vector<ColourEntry> entries = DevicePaletteOf(image);
        if (!entries.empty())
            texture->SetPalette(display.CreatePalette(PaletteDesc { entries.data() }));
    }
    return texture;
}

} // namespace Utility
