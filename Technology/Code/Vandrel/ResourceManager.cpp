// The resource manager: get-or-create by name, the uncached makers, and unregistering at teardown.
#include "Technology/Code/Vandrel/ResourceManager.h"

#include <memory>

namespace Vandrel {

// Serves named resources from one map per kind and makes those that are missing. A request runs
// through GetOrCreate, which asks Find, calls the maker on a miss and records the result with
// Enter. The maps hold plain pointers, so only the returned RefPtr keeps an object alive, and the
// object's teardown has to come back through the matching Unregister method before its pointer
// goes stale. Palettes, integer arrays, material copies and projected meshes skip the maps.
template <typename T>
RefPtr<T> ResourceManager::Find(const Cache<T>& cache, const std::string& name)
{
    if (name.empty())
        return RefPtr<T>();
    const auto found = cache.find(name);
    return found == cache.end() ? RefPtr<T>() : RefPtr<T>(found->second);
}

// The maker runs only on a miss, so a hit ignores whatever arguments the caller's lambda has
// captured. An empty name misses in Find and is skipped by Enter, so it makes a new object each
// time.
template <typename T, typename Make>
RefPtr<T> ResourceManager::GetOrCreate(Cache<T>& cache, const std::string& name, const Make& make)
{
    if (RefPtr<T> cached = Find(cache, name))
        return cached;
    // Ownership stays here until the release below, so the object is still deleted if inserting
    // into the map throws.
    std::unique_ptr<T> made = make();
    if (!made)
        return RefPtr<T>();
    Enter(cache, made.get(), name);
    return RefPtr<T>(made.release());
}

template <typename T>
void ResourceManager::Enter(Cache<T>& cache, T* const object, const std::string& name)
{
    if (name.empty())
        return;
    // The flag follows the insertion, so it is set only on an object that is in the map.
    cache[name] = object;
    object->myIsCached = true;
}

// Searches by address, since the caller passes no name; the cost grows with the size of the cache.
// Erasing ends the loop at once because it invalidates the iterator. An object that is not found
// changes nothing.
template <typename T>
void ResourceManager::Unregister(Cache<T>& cache, const T* const object)
{
    for (auto entry = cache.begin(); entry != cache.end(); ++entry) {
        if (entry->second == object) {
            cache.erase(entry);
            return;
        }
    }
}

// Deletes no object, since the cache owns none. Both fields must be cleared while the entries can
// still be walked, or a surviving object would keep pointing at a manager that is gone.
template <typename T>
void ResourceManager::ForgetAll(Cache<T>& cache)
{
    for (const auto& entry : cache) {
        entry.second->myIsCached = false;
        entry.second->myManager = nullptr;
    }
    cache.clear();
}

ResourceManager::~ResourceManager()
{
    ForgetAll(myTextures);
    ForgetAll(myMeshes);
    ForgetAll(myMaterials);
    ForgetAll(myFonts);
}

RefPtr<TextureResource> ResourceManager::CreateTexture(IDevice* const device, const TextureDesc& desc,
    const std::string& name)
{
    // The lambda may capture by reference because GetOrCreate calls it before returning and does
    // not store it.
    return GetOrCreate(myTextures, name, [&] {
        auto texture = std::make_unique<TextureResource>();
        // A failed Init turns into null here, which GetOrCreate passes on before Enter, so a later
        // request under the name tries again.
        if (!texture->Init(this, device, desc, name))
            texture.reset();
        return texture;
    });
}

RefPtr<TextureResource> ResourceManager::FindTexture(const std::string& name) const
{
    return Find(myTextures, name);
}

RefPtr<Palette> ResourceManager::CreatePalette(IDevice* const device, const PaletteDesc& desc)
{
    const RefPtr<Palette> palette(new Palette);
    // The result is not tested because Init always returns true; a caller that needs the device
    // palette must check the handle.
    palette->Init(this, device, desc);
    return palette;
}

RefPtr<IntArray> ResourceManager::CreateIntArray(IDevice* const device, const ColourTableDesc& desc)
{
    const RefPtr<IntArray> array(new IntArray);
    // The result of Init is not looked at, so the caller gets an array either way.
    array->Init(this, device, desc);
    return array;
}

RefPtr<Material> ResourceManager::GetMaterial(IDevice* const device, const MaterialDesc& properties,
    const std::string& name)
{
    return GetOrCreate(myMaterials, name, [&] {
        auto material = std::make_unique<Material>();
        if (!material->InitFromProperties(this, device, properties))
            material.reset();
        return material;
    });
}

RefPtr<Material> ResourceManager::CreateMaterial(const RefPtr<Material>& source)
{
    // The copy bypasses Enter, so no lookup by name leads to it.
    return source ? RefPtr<Material>(new Material(*source)) : RefPtr<Material>();
}

RefPtr<Material> ResourceManager::FindMaterial(const std::string& name) const
{
    return Find(myMaterials, name);
}

RefPtr<Font> ResourceManager::GetFont(IDevice* const device, const FontMetrics& metrics, const std::string& name)
{
    // This maker has no failure path. A second request under the name returns the font as it then
    // stands, and its metrics are ignored.
    return GetOrCreate(myFonts, name, [&] { return std::make_unique<Font>(this, device, metrics); });
}

RefPtr<Font> ResourceManager::FindFont(const std::string& name) const
{
    return Find(myFonts, name);
}

RefPtr<Mesh> ResourceManager::GetMesh(IDevice* const device, const Model& model, const int32_t vertexUsage,
    const int32_t indexUsage, const uint8_t* const keepFlags, const std::string& name)
{
    // Shares myMeshes with GetMeshFromModel, so the two makers compete for names: after GetMesh
    // has made "hull", GetMeshFromModel with "hull" returns that same mesh, whatever its
    // keepTriangles says.
    return GetOrCreate(myMeshes, name, [&] {
        auto mesh = std::make_unique<Mesh>();
        if (!mesh->InitFromModelSelective(this, device, model, vertexUsage, indexUsage, keepFlags))
            mesh.reset();
        return mesh;
    });
}

RefPtr<Mesh> ResourceManager::GetMeshFromModel(IDevice* const device, const Model& model, const int32_t vertexUsage,
    const int32_t indexUsage, const std::string& name, const bool keepTriangles)
{
    return GetOrCreate(myMeshes, name, [&] {
        auto mesh = std::make_unique<Mesh>();
        if (!mesh->InitFromModel(this, device, model, vertexUsage, indexUsage, keepTriangles))
            mesh.reset();
        return mesh;
    });
}

RefPtr<Mesh> ResourceManager::FindMesh(const std::string& name) const
{
    return Find(myMeshes, name);
}

RefPtr<Mesh> ResourceManager::CreateMesh(IDevice* const device, const Vector& position, const Quaternion& orientation,
    const float width, const float height, const Model& model, const uint32_t surface, const Vector& modelPosition,
    const Quaternion& modelOrientation)
{
    auto mesh = std::make_unique<Mesh>();
    // On failure the unique_ptr deletes the half-made mesh; the first reference is taken only
    // after success.
    if (!mesh->InitProjected(this, device, position, orientation, width, height, model, surface, modelPosition,
            modelOrientation))
        return RefPtr<Mesh>();
    return RefPtr<Mesh>(mesh.release());
}

void ResourceManager::UnregisterTexture(const TextureResource* const texture)
{
    Unregister(myTextures, texture);
}

void ResourceManager::UnregisterMaterial(const Material* const material)
{
    Unregister(myMaterials, material);
}

void ResourceManager::UnregisterMesh(const Mesh* const mesh)
{
    Unregister(myMeshes, mesh);
}

void ResourceManager::UnregisterFont(const Font* const font)
{
    Unregister(myFonts, font);
}

} // namespace Vandrel
