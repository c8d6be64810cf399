// The resource factory: meshes, textures, materials, fonts and mesh visuals made by name from the
// installation's files, through one replaceable creation functor per resource kind.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/Font.h"
#include "Technology/Code/Vandrel/Material.h"
#include "Technology/Code/Vandrel/Mesh.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ImageHandler;

namespace Vandrel {
class Display;
class IElement;
class Visual;
} // namespace Vandrel

namespace Utility {

// Made over an open display, which must outlive it. Main thread only. Every failure throws
// Exception; nothing made before a failure is kept.
class Factory {
public:
    class Fn_Base;
    class Fn_VandrelModel;
    class Fn_VandrelTexture;
    class Fn_VandrelMaterial;
    struct TextureEntry;
    class MaterialBlock;
    class PassBlock;
    class TextureAnimBlock;
    class VisualResource;
    class VisualBlock;
    class SurfaceBlock;
    class VisualResourceManager;
    using TextureEntries = std::vector<TextureEntry>;

    // Visual resources nobody uses stay cached up to this many.
    static constexpr uint32_t VISUAL_UNUSED_LIMIT = 64;

    explicit Factory(Vandrel::Display& display);
    virtual ~Factory();
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    // A mesh visual on element built from visual block index of the visual file name. Throws when
    // the file has no such block or a surface cannot be built; the visual is then released.
    Vandrel::Visual* CreateVisual(const std::string& name, uint32_t index, Vandrel::IElement* element);
    // The current texture functor's texture with the two flags set for this one creation; the
    // default functor is current afterwards.
    Vandrel::RefPtr<Vandrel::TextureResource> CreateTexture(const std::string& name, bool sprite, bool displayFormat);
    // Throws "Could not create material '%s'." when the current functor gives none.
    Vandrel::RefPtr<Vandrel::Material> CreateMaterial(const std::string& name, const TextureEntries& entries,
        bool loadTextures);
    // The font of a 16 x 16 glyph-grid image; with namedByMetrics the metrics join its name, and
    // a font held under that name is returned without reading the file.
    Vandrel::RefPtr<Vandrel::Font> CreateFont(const std::string& fileName, const Vandrel::FontMetrics& metrics,
        bool namedByMetrics);

    Vandrel::Display& GetDisplay() const { return myDisplay; }
    ImageHandler& GetImageHandler() const { return *myImageHandler; }
    VisualResourceManager& GetVisualResources() const { return *myVisualResources; }
    Fn_VandrelModel& GetDefaultModelFunctor() const { return *myDefaultModel; }
    Fn_VandrelTexture& GetDefaultTextureFunctor() const { return *myDefaultTexture; }
    Fn_VandrelMaterial& GetDefaultMaterialFunctor() const { return *myDefaultMaterial; }
    // Makes the three defaults current again.
    void RestoreDefaultFunctors();

    // The functors the next creation of each kind uses (not owned). Install another one for one
    // creation; the factory puts the default back.
    Fn_VandrelModel* myModelFunctor = nullptr;
    Fn_VandrelTexture* myTextureFunctor = nullptr;
    Fn_VandrelMaterial* myMaterialFunctor = nullptr;

private:
    void BuildVisual(Vandrel::Visual& visual, const VisualBlock& block);

    Vandrel::Display& myDisplay;
    std::unique_ptr<Fn_VandrelModel> myDefaultModel;
    std::unique_ptr<Fn_VandrelTexture> myDefaultTexture;
    std::unique_ptr<Fn_VandrelMaterial> myDefaultMaterial;
    std::unique_ptr<ImageHandler> myImageHandler;
    std::unique_ptr<VisualResourceManager> myVisualResources;
};

} // namespace Utility
