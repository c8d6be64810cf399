// The material functor: materials from material files, their pass textures from a surface's
// texture list, and random-coloured defaults for files that do not exist.
#include "Technology/Code/Base/Geometry/Random.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Base/Os/Path.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/Functors.h"
#include "Technology/Code/Vandrel/Utility/MaterialFile.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"

#include <algorithm>

namespace Utility {

using namespace Vandrel;

namespace {

// The position of "colour" in the material file's colour-blend words; AddPass gives a pass with
// this value no texture.
constexpr int32_t COLOUR_BLEND_COLOUR = 0;

// The colours of default materials: one sequence for the whole process, the same in every run.
Maths::MinStandard_Random& DefaultColours()
{
    // The fixed seed makes the sequence repeatable. As the generator is shared, the colours a
    // default material gets depend on how many were made before it.
    static Maths::MinStandard_Random generator(1);
    return generator;
}

// The entry a pass or animation frame refers to; numbers come from the file, so each is checked.
const Factory::TextureEntry& EntryFor(const Factory::TextureEntries& entries, const uint32_t number,
    const std::string& fileName)
{
    // With three entries, numbers 0 to 2 pass and 3 throws. The file name serves the message
    // alone, and the returned reference lasts no longer than the caller's list.
    if (number >= entries.size())
        THROW_EXCEPTION("Material '%s' uses invalid textureid", fileName.c_str());
    return entries[number];
}

// The current texture functor's texture of path with the entry's flags for this one creation.
RefPtr<TextureResource> EntryTexture(Factory& factory, const Factory::TextureEntry& entry)
{
    // The functor is shared through the factory, so its two flags are borrowed: saved, replaced by
    // the entry's, and put back on both the normal and the throwing path. Otherwise later textures
    // would be created with this entry's flags.
    Factory::Fn_VandrelTexture& functor = *factory.myTextureFunctor;
    const bool sprite = functor.mySprite;
    const bool displayFormat = functor.myDisplayFormat;
    functor.mySprite = entry.mySprite;
    functor.myDisplayFormat = entry.myDisplayFormat;
    RefPtr<TextureResource> texture;
    try {
        functor.Create(texture, entry.myPath);
    } catch (...) {
        functor.mySprite = sprite;
        functor.myDisplayFormat = displayFormat;
        throw;
    }
    functor.mySprite = sprite;
    functor.myDisplayFormat = displayFormat;
    return texture;
}

} // namespace

// Tries three sources in turn: a material the display already has, the file, then a default. The
// display is asked only while no suffix is set. An error while reading an existing file leaves as
// an exception and does not lead to a default.
void Factory::Fn_VandrelMaterial::Create(RefPtr<Material>& material, const std::string& fileName,
    const TextureEntries& entries, const bool loadTextures)
{
    if (mySuffix.empty()) {
        material = myFactory.GetDisplay().FindMaterial(fileName);
        if (material)
            return;
    }
    if (FileServices::Instance().Exists(fileName))
        material = ReadFile(fileName, entries, loadTextures);
    if (!material)
        material = MakeDefault();
}

// Reads the whole file into blocks first, then creates the material from them, so a syntax error
// is raised before the display is asked for anything.
RefPtr<Material> Factory::Fn_VandrelMaterial::ReadFile(const std::string& fileName, const TextureEntries& entries,
    const bool loadTextures) const
{
    std::string directory;
    Os::GetDirectory(fileName, directory);
    // The directory becomes the block's name, which MaterialBlock passes on to its passes.
    MaterialBlock block(directory);
    {
        // The inner scope destroys the parser before any material or texture is created.
        Os::Parser parser(fileName);
        block.ReadFile(parser);
    }
    RefPtr<Material> material = myFactory.GetDisplay().GetMaterial(block.myMaterial, std::string());
    // A null result goes back to Create, which then makes the default material.
    if (!material)
        return material;
    for (size_t i = 0; i < block.myPasses.size(); ++i) {
        // The index doubles as the animation's pass number, so passes must be added in list order
        // with none skipped.
        const PassBlock& pass = block.myPasses[i];
        AddPass(*material, pass, fileName, entries, loadTextures);
        if (pass.myHasTextureAnim)
            AddAnimation(*material, static_cast<int32_t>(i), pass.myTextureAnim, fileName, entries);
    }
    return material;
}

void Factory::Fn_VandrelMaterial::AddPass(Material& material, const PassBlock& block, const std::string& fileName,
    const TextureEntries& entries, const bool loadTextures) const
{
    // A copy, since the block is const and the texture fields are filled in here.
    PassDesc pass = block.myPass;
    // A colour-only pass skips the lookup, so its texture number is not checked and may lie
    // outside the list.
    if (pass.myColourBlend != COLOUR_BLEND_COLOUR) {
        const TextureEntry& entry = EntryFor(entries, block.myTexture, fileName);
        pass.myTextureName = entry.myPath;
        pass.myTextureCoordIndex = static_cast<int32_t>(entry.myCoordIndex);
        // Without loading, the pass still carries the texture's name and coordinate index.
        if (loadTextures)
            pass.myTexture = EntryTexture(myFactory, entry);
    }
    material.AddPass(pass);
}

void Factory::Fn_VandrelMaterial::AddAnimation(Material& material, const int32_t pass, const TextureAnimBlock& block,
    const std::string& fileName, const TextureEntries& entries) const
{
    TextureAnimDesc animation;
    animation.myPass = pass;
    animation.myStyle = block.myAnimation.myStyle;
    animation.myFrequency = block.myAnimation.myFrequency;
    // The frame list comes from the file; the animation holds a fixed number of frames.
    const size_t count = std::min<size_t>(block.myFrames.size(), MAX_ANIMATION_FRAMES);
    // Frames beyond the limit are dropped before the lookup, so their numbers are not checked.
    animation.myFrameCount = static_cast<int32_t>(count);
    for (size_t j = 0; j < count; ++j) {
        const TextureEntry& entry = EntryFor(entries, block.myFrames[j], fileName);
        myFactory.myTextureFunctor->Create(animation.myFrames[j], entry.myPath);
    }
    material.AddModifier(animation);
}

RefPtr<Material> Factory::Fn_VandrelMaterial::MakeDefault() const
{
    MaterialDesc desc;
    Maths::MinStandard_Random& colours = DefaultColours();
    // Three draws per default material, used for both ambient and diffuse so that the two match.
    const float red = colours.Next();
    const float green = colours.Next();
    const float blue = colours.Next();
    // The alpha values are taken from the new description, so only red, green and blue are
    // replaced.
    desc.myAmbient = Colour { red, green, blue, desc.myAmbient.a };
    desc.myDiffuse = Colour { red, green, blue, desc.myDiffuse.a };
    desc.myEmissive = Colour { 0.0f, 0.0f, 0.0f, desc.myEmissive.a };
    desc.mySpecularEnabled = false;
    desc.mySharpness = 0.0f;
    desc.myUseVertexColours = false;
    return myFactory.GetDisplay().GetMaterial(desc, std::string());
}

} // namespace Utility
