// The resource factory: its functors' lifetimes, the model functor, textures, materials and
// the building of mesh visuals from visual blocks.
#include "Technology/Code/Vandrel/Utility/Factory.h"

#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/Utility/Functors.h"
#include "Technology/Code/Vandrel/Utility/MaterialFile.h"
#include "Technology/Code/Vandrel/Utility/TextureFormats.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"

namespace Utility {

using namespace Vandrel;

namespace {

// Gives a visual resource back to its cache, kept when unused, however the build ends.
struct ResourceHold {
    Factory::VisualResourceManager& myCache;
    Factory::VisualResource* myResource;
    ~ResourceHold() { myCache.Release(myResource, true); }
};

} // namespace

// ---- functor base and model functor ----

Factory::Fn_Base::Fn_Base(Factory& factory, const std::string& suffix)
    : myFactory(factory)
    , mySuffix(suffix)
{
}

Factory::Fn_Base::~Fn_Base() = default;

void Factory::Fn_VandrelModel::Create(RefPtr<Mesh>& mesh, const std::string& fileName)
{
    Display& display = myFactory.GetDisplay();
    // Only an unsuffixed functor may share the mesh already held under the plain file name; a
    // suffixed one goes on to load the model and run Adjust.
    if (mySuffix.empty()) {
        mesh = display.FindMesh(fileName);
        if (mesh)
            return;
    }
    const std::unique_ptr<Os::StdioFile> stream = FileServices::Instance().OpenFile(fileName);
    Model model(0);
    model.Load(*stream);
    Adjust(model);
    // The suffix joins the name, so an adjusted mesh is not kept under the plain file name that
    // the lookup above uses.
    mesh = display.GetMeshFromModel(model, 0, 0, fileName + mySuffix, false);
}

// An override belongs with a non-empty suffix: with an empty one, a mesh already held under the
// file name returns from Create before Adjust is reached.
void Factory::Fn_VandrelModel::Adjust(Model&)
{
}

// ---- factory ----

Factory::Factory(Display& display)
    : myDisplay(display)
{
    myImageHandler = std::make_unique<ImageHandler>(ImageScale {}, TextureLimit(display.GetMaxTextureWidth()),
        TextureLimit(display.GetMaxTextureHeight()));
    myVisualResources = std::make_unique<VisualResourceManager>(VISUAL_UNUSED_LIMIT);
    myDefaultModel = std::make_unique<Fn_VandrelModel>(*this, std::string());
    myDefaultTexture = std::make_unique<Fn_VandrelTexture>(*this, std::string());
    myDefaultMaterial = std::make_unique<Fn_VandrelMaterial>(*this, std::string());
    // The three current functor pointers are null until this call, and every creation goes through
    // them unchecked.
    RestoreDefaultFunctors();
}

Factory::~Factory()
{
    // The current pointers are not owned and may point at the defaults, so they are cleared before
    // the defaults are destroyed. The cache and the image handler, which functors can reach
    // through the factory, go after them.
    myModelFunctor = nullptr;
    myTextureFunctor = nullptr;
    myMaterialFunctor = nullptr;
    myDefaultModel.reset();
    myDefaultTexture.reset();
    myDefaultMaterial.reset();
    myVisualResources.reset();
    myImageHandler.reset();
}

void Factory::RestoreDefaultFunctors()
{
    // A functor installed by a caller is only forgotten here, not deleted; it stays its owner's.
    myModelFunctor = myDefaultModel.get();
    myTextureFunctor = myDefaultTexture.get();
    myMaterialFunctor = myDefaultMaterial.get();
}

Visual* Factory::CreateVisual(const std::string& name, const uint32_t index, IElement* const element)
{
    // The hold is made before any check, so the resource goes back to the cache on each throw
    // below as well as on return. It also keeps the visual block alive while BuildVisual reads it.
    const ResourceHold hold { *myVisualResources, myVisualResources->Get(name) };
    if (index >= hold.myResource->myVisualBlocks.size())
        THROW_EXCEPTION("Visual resource '%s' contains insufficient visual blocks.", name.c_str());
    // The cast gives null both when the display makes no visual and when it makes one of another
    // type, so one test covers both.
    auto* const visual = dynamic_cast<Visual*>(myDisplay.CreateVisual(element, VISUAL_MESH));
    if (!visual)
        THROW_EXCEPTION("Could not create visual in Display.");
    try {
        BuildVisual(*visual, *hold.myResource->myVisualBlocks[index]);
    } catch (...) {
        // A half-built visual would stay on the element with entries that have no material.
        visual->Release();
        // BuildVisual restores the defaults only when it reaches its end, so a build that throws
        // needs it done here.
        RestoreDefaultFunctors();
        throw;
    }
    return visual;
}

void Factory::BuildVisual(Visual& visual, const VisualBlock& block)
{
    // Each surface adds one mesh entry and then its material. The same functors serve all
    // surfaces, so an installed functor applies to the whole visual.
    for (const auto& surface : block.mySurfaces) {
        RefPtr<Mesh> mesh;
        myModelFunctor->Create(mesh, surface->myModelPath);
        // The surface number comes from the file: one the mesh lacks would be read past its end.
        if (!mesh || surface->myModelParameter >= mesh->GetSurfaceCount())
            THROW_EXCEPTION("Could not create new mesh in Display.");
        // The entry has no material until SetMaterial below. If the material fails in between, the
        // exception reaches CreateVisual, which releases the whole visual.
        const int32_t entry = visual.AddMesh(mesh, static_cast<int32_t>(surface->myModelParameter), 0);
        RefPtr<Material> material;
        myMaterialFunctor->Create(material, surface->myMaterialPath, surface->myTextures, true);
        if (!material)
            THROW_EXCEPTION("Could not create material '%s'\n", surface->myMaterialPath.c_str());
        visual.SetMaterial(entry, material);
    }
    // This stands after the loop because restoring inside it would leave an installed functor in
    // use for the first surface only.
    RestoreDefaultFunctors();
}

RefPtr<TextureResource> Factory::CreateTexture(const std::string& name, const bool sprite, const bool displayFormat)
{
    const bool savedSprite = myTextureFunctor->mySprite;
    const bool savedDisplayFormat = myTextureFunctor->myDisplayFormat;
    // Create takes only the name, so the two choices travel as fields of the functor and must be
    // set before the call.
    myTextureFunctor->mySprite = sprite;
    myTextureFunctor->myDisplayFormat = displayFormat;
    RefPtr<TextureResource> texture;
    try {
        myTextureFunctor->Create(texture, name);
    } catch (...) {
        // The flags go back on the functor that was used, which is still the current one here,
        // before the same exception goes on.
        myTextureFunctor->mySprite = savedSprite;
        myTextureFunctor->myDisplayFormat = savedDisplayFormat;
        throw;
    }
    myTextureFunctor = myDefaultTexture.get();
    myTextureFunctor->mySprite = savedSprite;
    myTextureFunctor->myDisplayFormat = savedDisplayFormat;
    return texture;
}

RefPtr<Material> Factory::CreateMaterial(const std::string& name, const TextureEntries& entries,
    const bool loadTextures)
{
    RefPtr<Material> material;
    // A functor may throw or leave the material null; null is turned into an exception below, so
    // callers do not receive a null material.
    myMaterialFunctor->Create(material, name, entries, loadTextures);
    if (!material)
        THROW_EXCEPTION("Could not create material '%s'.", name.c_str());
    myMaterialFunctor = myDefaultMaterial.get();
    return material;
}

} // namespace Utility
