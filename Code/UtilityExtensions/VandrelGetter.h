// The game's texture loading over the global display, and the owner of its three functors.
#pragma once
#include "Code/UtilityExtensions/GameFunctors.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <memory>
#include <string>

// Made over the global factory right after it, deleted before it.
class VandrelGetter {
public:
    VandrelGetter();
    virtual ~VandrelGetter();
    VandrelGetter(const VandrelGetter&) = delete;
    VandrelGetter& operator=(const VandrelGetter&) = delete;

    // Any size of image, fitted to the display's largest texture, shared by the file name. Null
    // when the display makes no texture; image errors throw.
    Vandrel::RefPtr<Vandrel::TextureResource> LoadTexture(const std::string& fileName, bool mipMapped);

    Fn_VandrelModelScale& GetModelFunctor() const { return *myModel; }
    Fn_VandrelTextureNoMipMap& GetTextureFunctor() const { return *myTexture; }
    Fn_VandrelMaterialAnim& GetMaterialFunctor() const { return *myMaterial; }

private:
    std::unique_ptr<Fn_VandrelModelScale> myModel;
    std::unique_ptr<Fn_VandrelTextureNoMipMap> myTexture;
    std::unique_ptr<Fn_VandrelMaterialAnim> myMaterial;
};

// The texture of an image file in a 16-bit format with alpha where the display and the set-up's
// colour depth of 16 allow it, else as loaded; shared by the file name, null when the display
// makes none.
Vandrel::RefPtr<Vandrel::TextureResource> LoadTexture(const std::string& fileName);
