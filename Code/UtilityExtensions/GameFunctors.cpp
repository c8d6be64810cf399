// The game's functors: transformed models and power-of-two textures without mip-map choice.
#include "Code/UtilityExtensions/GameFunctors.h"

#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/TextureFormats.h"

using namespace Vandrel;

// Prepares models and textures for the engine's factory: a model takes the listed transforms one
// after another, so their order matters, and a texture goes from lookup through loading, checking
// and fitting to creation on the factory's display.
void Fn_VandrelModelScale::Adjust(Model& model)
{
    for (const Matrix4& transform : myTransforms)
        model.Transform(transform);
}

void Fn_VandrelTextureNoMipMap::Create(RefPtr<TextureResource>& texture, const std::string& fileName)
{
    Display& display = myFactory.GetDisplay();
    // With a suffix the lookup is skipped, so each call loads the file and asks for a new texture
    // under the suffixed name.
    if (mySuffix.empty()) {
        texture = display.FindTexture(fileName);
        if (texture)
            return;
    }
    std::unique_ptr<Image> image;
    myFactory.GetImageHandler().Load(fileName, image, LoadFlags::TEXTURE);
    // Checked before FitToDisplay, so the file's own size is judged and not the fitted one.
    if (!Utility::IsTextureSide(image->myWidth) || !Utility::IsTextureSide(image->myHeight))
        THROW_EXCEPTION("'%s' is not a power-of-two size", fileName.c_str());
    Utility::FitToDisplay(display, myFactory.GetImageHandler(), *image);
    int32_t code = PIXEL_OTHER;
    if (!Utility::CodeForPixelFormat(image->myFormat, code) || !display.IsTextureFormatSupported(code))
        THROW_EXCEPTION("Texture '%s' has an unsupported pixel format.", fileName.c_str());
    const std::string name = fileName + mySuffix;
    texture = display.CreateTexture(Utility::DescriptionOf(*image, code, 0), name);
    if (!texture)
        THROW_EXCEPTION("Display::CreateTexture() failed for '%s'", fileName.c_str());
}
