// The game's own creation functors, installed as the factory's current ones for one creation.
#pragma once
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Vandrel/Utility/Functors.h"

#include <vector>

// The engine's model functor, with every transform of the list applied to the model in order
// before its mesh is made.
class Fn_VandrelModelScale : public Utility::Factory::Fn_VandrelModel {
public:
    using Fn_VandrelModel::Fn_VandrelModel;

    std::vector<Matrix4> myTransforms;

protected:
    void Adjust(Vandrel::Model& model) override;
};

// Textures at their own format without mip-maps: the sprite and display-format flags are not read.
class Fn_VandrelTextureNoMipMap : public Utility::Factory::Fn_VandrelTexture {
public:
    using Fn_VandrelTexture::Fn_VandrelTexture;

    // Throws "'%s' is not a power-of-two size", "Texture '%s' has an unsupported pixel format." and
    // "Display::CreateTexture() failed for '%s'".
    void Create(Vandrel::RefPtr<Vandrel::TextureResource>& texture, const std::string& fileName) override;
};

// The engine's material functor, which already reads texture animations.
class Fn_VandrelMaterialAnim : public Utility::Factory::Fn_VandrelMaterial {
public:
    using Fn_VandrelMaterial::Fn_VandrelMaterial;
};
