// The visual file: visual resources of visual blocks of surfaces, read from ".visual" files,
// written back with a header and a trailer, and cached by name.
#pragma once
#include "Technology/Code/Base/Memory/Resource.h"
#include "Technology/Code/Base/Memory/ResourceCache.h"
#include "Technology/Code/Base/Os/Parser.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Utility {

// One texture of a surface; material passes refer to it by its position in the surface's list.
struct Factory::TextureEntry {
    std::string myPath;
    // Becomes the texture coordinate index of the pass that uses the entry.
    uint32_t myCoordIndex = 0;
    // Never set by a file; honoured by the material creation.
    bool mySprite = false;
    bool myDisplayFormat = false;
};

// A model surface drawn with a material and its textures. Paths lead from the installation
// folder: the visual file's folder is joined to what the file says.
class Factory::SurfaceBlock : public Os::Parser::IBlock {
public:
    static constexpr const char* DEFAULT_MODEL = "none.model";

    explicit SurfaceBlock(const std::string& directory);
    ~SurfaceBlock() = default;

    // "Model", "Material" and "Texture"; any other token throws "Unrecognised token in Surface block".
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    void Write(Os::Parser& parser) override;

    std::string myModelPath = DEFAULT_MODEL;
    // The surface of the model that this surface draws.
    uint32_t myModelParameter = 0;
    std::string myMaterialPath;
    TextureEntries myTextures;

private:
    std::string ReadPath(Os::Parser& parser, bool required) const;
};

class Factory::VisualBlock : public Os::Parser::IBlock {
public:
    explicit VisualBlock(const std::string& directory);
    ~VisualBlock() = default;

    // "Surface"; any other token throws "Unrecognised token in Visual block".
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    void Write(Os::Parser& parser) override;

    std::vector<std::unique_ptr<SurfaceBlock>> mySurfaces;
};

// A visual file in memory, named with the path it was requested under.
class Factory::VisualResource : public Resource {
public:
    explicit VisualResource(const std::string& name);
    ~VisualResource() override;

    // Appends the file's visual blocks; the version is overwritten. Throws the file services' and
    // the parser's errors, and "Unrecognised token in Visual file".
    virtual void Load(const std::string& path);
    // Reads from stream, naming errors after path.
    void Read(Os::IFile& stream, const std::string& path);
    // Creates or truncates the file and writes the resource with its header and trailer.
    virtual void Save(const std::string& path, const std::string& comment);
    void Write(Os::IFile& stream, const std::string& path, const std::string& comment);

    uint16_t myVersionMajor = 0;
    uint16_t myVersionMinor = 0;
    std::vector<std::unique_ptr<VisualBlock>> myVisualBlocks;
};

// Visual resources by name, loaded on first request.
class Factory::VisualResourceManager : public ResourceCache {
public:
    explicit VisualResourceManager(uint32_t unusedLimit = VISUAL_UNUSED_LIMIT);
    ~VisualResourceManager() override;

    // The cached resource with one more reference, or else the one loaded from the path equal
    // to name, cached with one reference. A failed load caches nothing and passes its exception.
    Resource* Find(const std::string& name) override;
    VisualResource* Get(const std::string& name);
    // A new, empty resource under name, cached with one reference; null when the name is cached.
    VisualResource* Create(const std::string& name);
};

} // namespace Utility
