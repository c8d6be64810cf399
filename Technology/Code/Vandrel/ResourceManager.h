// The display's caches of textures, meshes, materials and fonts by name, and its resource makers.
#pragma once
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"
#include "Technology/Code/Vandrel/Font.h"
#include "Technology/Code/Vandrel/IntArray.h"
#include "Technology/Code/Vandrel/Material.h"
#include "Technology/Code/Vandrel/Mesh.h"
#include "Technology/Code/Vandrel/Palette.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <map>
#include <string>

namespace Vandrel {

class IDevice;

// The caches hold no references: an entry lives exactly as long as its object, whose teardown
// removes it. Objects made under an empty name are never cached, nor are palettes, integer
// arrays, material copies and projected meshes. A later request under a cached name gets the
// cached object, whatever its other arguments. Every operation returns null on failure.
class ResourceManager {
public:
    ResourceManager() = default;
    // Empties the caches. Objects still alive forget this manager, so that their own release
    // later touches nothing here; they should all have been released before.
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Null when the device refuses the description (nothing is cached then).
    RefPtr<TextureResource> CreateTexture(IDevice* device, const TextureDesc& desc, const std::string& name);
    RefPtr<TextureResource> FindTexture(const std::string& name) const;
    RefPtr<Palette> CreatePalette(IDevice* device, const PaletteDesc& desc);
    RefPtr<IntArray> CreateIntArray(IDevice* device, const ColourTableDesc& desc);
    RefPtr<Material> GetMaterial(IDevice* device, const MaterialDesc& properties, const std::string& name);
    // A copy of source (null for a null source).
    RefPtr<Material> CreateMaterial(const RefPtr<Material>& source);
    RefPtr<Material> FindMaterial(const std::string& name) const;
    // A new font is empty: the caller builds it.
    RefPtr<Font> GetFont(IDevice* device, const FontMetrics& metrics, const std::string& name);
    RefPtr<Font> FindFont(const std::string& name) const;
    // The mesh of Mesh::InitFromModelSelective.
    RefPtr<Mesh> GetMesh(IDevice* device, const Model& model, int32_t vertexUsage, int32_t indexUsage,
        const uint8_t* keepFlags, const std::string& name);
    // The mesh of Mesh::InitFromModel.
    RefPtr<Mesh> GetMeshFromModel(IDevice* device, const Model& model, int32_t vertexUsage, int32_t indexUsage,
        const std::string& name, bool keepTriangles);
    RefPtr<Mesh> FindMesh(const std::string& name) const;
    // The projected mesh of Mesh::InitProjected; never cached.
    RefPtr<Mesh> CreateMesh(IDevice* device, const Vector& position, const Quaternion& orientation, float width,
        float height, const Model& model, uint32_t surface, const Vector& modelPosition,
        const Quaternion& modelOrientation);

    // Called by the objects' teardown: removes the entry that holds the object, if any.
    void UnregisterTexture(const TextureResource* texture);
    void UnregisterMaterial(const Material* material);
    void UnregisterMesh(const Mesh* mesh);
    void UnregisterFont(const Font* font);

private:
    template <typename T>
    using Cache = std::map<std::string, T*>;

    // The cached object under name, with a new reference, or null.
    template <typename T>
    static RefPtr<T> Find(const Cache<T>& cache, const std::string& name);
    // The object cached under a non-empty name, or else the one make returns (null on failure),
    // entered under the name.
    template <typename T, typename Make>
    static RefPtr<T> GetOrCreate(Cache<T>& cache, const std::string& name, const Make& make);
    // Enters object under a non-empty name; the object's teardown will remove it.
    template <typename T>
    static void Enter(Cache<T>& cache, T* object, const std::string& name);
    template <typename T>
    static void Unregister(Cache<T>& cache, const T* object);
    template <typename T>
    static void ForgetAll(Cache<T>& cache);

    Cache<TextureResource> myTextures;
    Cache<Mesh> myMeshes;
    Cache<Material> myMaterials;
    Cache<Font> myFonts;
};

} // namespace Vandrel
