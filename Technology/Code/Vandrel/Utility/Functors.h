// The factory's creation functors: one per resource kind, each registering what it makes under
// the requested name plus its suffix.
#pragma once
#include "Technology/Code/Vandrel/Utility/Factory.h"

#include <string>

struct Image;

namespace Utility {

class Factory::Fn_Base {
public:
    // A functor with a non-empty suffix never looks up first: it always creates.
    Fn_Base(Factory& factory, const std::string& suffix);
    virtual ~Fn_Base();
    Fn_Base(const Fn_Base&) = delete;
    Fn_Base& operator=(const Fn_Base&) = delete;

    Factory& GetFactory() const { return myFactory; }
    const std::string& GetSuffix() const { return mySuffix; }

protected:
    Factory& myFactory;
    std::string mySuffix;
};

class Factory::Fn_VandrelModel : public Fn_Base {
public:
    using Fn_Base::Fn_Base;

    // The mesh of the model file, shared by name; the file services' and the model reader's
    // exceptions pass. Null when the display makes none.
    virtual void Create(Vandrel::RefPtr<Vandrel::Mesh>& mesh, const std::string& fileName);

protected:
    // Called between the loading of the model and the making of its mesh; nothing here.
    virtual void Adjust(Vandrel::Model& model);
};

class Factory::Fn_VandrelTexture : public Fn_Base {
public:
    using Fn_Base::Fn_Base;

    // The texture of the image file; never null: every failure throws.
    virtual void Create(Vandrel::RefPtr<Vandrel::TextureResource>& texture, const std::string& fileName);

    bool mySprite = false;
    bool myDisplayFormat = false;

protected:
    int32_t ChooseFormat(const std::string& fileName) const;
    void Prepare(Image& image, int32_t code, const std::string& fileName) const;
    // Makes the texture from the prepared image and gives it the image's palette.
    Vandrel::RefPtr<Vandrel::TextureResource> Make(const Image& image, const std::string& name) const;
};

class Factory::Fn_VandrelMaterial : public Fn_Base {
public:
    using Fn_Base::Fn_Base;

    // The material of the material file with its passes' textures taken from entries; a file that
    // does not exist gives a default material of random colours. Null only when the display made
    // none.
    virtual void Create(Vandrel::RefPtr<Vandrel::Material>& material, const std::string& fileName,
        const TextureEntries& entries, bool loadTextures);

private:
    Vandrel::RefPtr<Vandrel::Material> ReadFile(const std::string& fileName, const TextureEntries& entries,
        bool loadTextures) const;
    void AddPass(Vandrel::Material& material, const PassBlock& block, const std::string& fileName,
        const TextureEntries& entries, bool loadTextures) const;
    void AddAnimation(Vandrel::Material& material, int32_t pass, const TextureAnimBlock& block,
        const std::string& fileName, const TextureEntries& entries) const;
    Vandrel::RefPtr<Vandrel::Material> MakeDefault() const;
};

} // namespace Utility
