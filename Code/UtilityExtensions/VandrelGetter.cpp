// The game's texture loaders and the owner of its functors.
#include "Code/UtilityExtensions/VandrelGetter.h"

#include "Code/Preferences/SetupInfo.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/TextureFormats.h"

using namespace Vandrel;

namespace {

// Loads image files into textures on the global display and owns the functors built over the
// global factory. Both loaders first look for a texture held under the file name, then load the
// image, settle its pixel format and create the texture. The member loader fits the image to the
// display, while the free one follows the set-up's colour depth.
constexpr uint32_t SIXTEEN_BIT_DEPTH = 16;

std::unique_ptr<Image> LoadImage(ImageHandler& handler, const std::string& fileName)
{
    std::unique_ptr<Image> image;
    handler.Load(fileName, image, LoadFlags::TEXTURE);
    return image;
}

// The texture held under the file name, else a new one from the description.
RefPtr<TextureResource> FindOrCreate(const TextureDesc& desc, const std::string& fileName)
{
    if (RefPtr<TextureResource> found = theDisplay->FindTexture(fileName))
        return found;
    return theDisplay->CreateTexture(desc, fileName);
}

// The 16-bit format of the free loader: alpha where the hardware device offers it.
int32_t SixteenBitCode()
{
    // A software device gets the format without alpha, whatever else it supports.
    if (!theDisplay->GetDevice()->IsHardware())
        return PIXEL_R5G6B5;
    // Order is preference: one bit of alpha with finer colour comes before four bits of alpha.
    for (const int32_t code : { PIXEL_A1R5G5B5, PIXEL_A4R4G4B4 })
        if (theDisplay->IsTextureFormatSupported(code))
            return code;
    return PIXEL_R5G6B5;
}

} // namespace

// Dereferences theFactory three times, so the factory must exist already.
VandrelGetter::VandrelGetter()
    : myModel(std::make_unique<Fn_VandrelModelScale>(*theFactory, std::string()))
    , myTexture(std::make_unique<Fn_VandrelTextureNoMipMap>(*theFactory, std::string()))
    , myMaterial(std::make_unique<Fn_VandrelMaterialAnim>(*theFactory, std::string()))
{
}

VandrelGetter::~VandrelGetter()
{
    // The explicit resets free the model functor first; left to themselves, the members would go
    // in the reverse order.
    myModel.reset();
    myTexture.reset();
    myMaterial.reset();
}

// The name alone is the key, so a texture already held comes back as it was first made and
// mipMapped then has no effect.
RefPtr<TextureResource> VandrelGetter::LoadTexture(const std::string& fileName, const bool mipMapped)
{
    // A level's pellets and shadows ask for the same few files hundreds of times.
    if (RefPtr<TextureResource> held = theDisplay->FindTexture(fileName))
        return held;
    ImageHandler handler(ImageScale {}, NO_SIZE_LIMIT, NO_SIZE_LIMIT);
    const std::unique_ptr<Image> image = LoadImage(handler, fileName);
    const int32_t code = Utility::FitToDisplay(*theDisplay, handler, *image);
    return FindOrCreate(Utility::DescriptionOf(*image, code, mipMapped ? 0 : 1), fileName);
}

RefPtr<TextureResource> LoadTexture(const std::string& fileName)
{
    if (RefPtr<TextureResource> held = theDisplay->FindTexture(fileName))
        return held;
    ImageHandler handler(ImageScale {}, NO_SIZE_LIMIT, NO_SIZE_LIMIT);
    const std::unique_ptr<Image> image = LoadImage(handler, fileName);
    int32_t code = PIXEL_A8R8G8B8;
    if (SetupInfo::Instance().GetDepth() == SIXTEEN_BIT_DEPTH) {
        code = SixteenBitCode();
        PixelFormat format;
        Utility::PixelFormatForCode(code, format);
        // The pixels must be converted to match the code, since the description below is made from
        // both.
        Utility::ConvertImage(handler, *image, format, image->myWidth, image->myHeight);
    }
    return FindOrCreate(Utility::DescriptionOf(*image, code, 0), fileName);
}
