// Reading, writing and caching visual files.
#include "Technology/Code/Vandrel/Utility/VisualFile.h"

#include "Technology/Code/Base/Os/File.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Base/Os/Path.h"

namespace Utility {

namespace {

using Os::Parser;
using Token = Os::Parser::Token;

// Reads and writes a nested text format: a file holds a version and Visual blocks, a Visual block
// holds Surface blocks, and a Surface block names a model, a material and textures. On reading,
// VisualResource::Read takes the top-level tokens and starts a block's parse, while the ParseItem
// methods deal with the tokens inside a block. Writing walks the same tree from the top and takes
// its keywords from the same shared set. The manager puts loaded resources into the cache by name,
// so a name that is still cached is not read again.
struct Keys {
    Token myVersion = Token::MakeKeyword("Version");
    Token myVisual = Token::MakeKeyword("Visual");
    Token mySurface = Token::MakeKeyword("Surface");
    Token myModel = Token::MakeKeyword("Model");
    Token myMaterial = Token::MakeKeyword("Material");
    Token myTexture = Token::MakeKeyword("Texture");
};

const Keys& TheKeys()
{
    // Built on the first call, so the tokens do not depend on the order in which the static
    // objects of different source files are initialised.
    static const Keys keys;
    return keys;
}

// Leaves the parser one level deeper, so each call needs a matching WriteBlockEnd after the
// contents.
void WriteBlockStart(Parser& parser, const Token& keyword)
{
    parser.WriteToken(keyword);
    parser.NewLine();
    parser.WriteToken(Parser::OpenBrace());
    parser.NewLine();
    parser.Indent();
}

void WriteBlockEnd(Parser& parser)
{
    // Unindenting comes before the brace, so that the brace lines up with the block's keyword and
    // not with its contents.
    parser.Unindent();
    parser.WriteToken(Parser::CloseBrace());
    parser.NewLine();
}

} // namespace

// ---- surface ----

Factory::SurfaceBlock::SurfaceBlock(const std::string& directory)
    : IBlock(directory)
{
}

std::string Factory::SurfaceBlock::ReadPath(Parser& parser, const bool required) const
{
    std::string path;
    // Without a string the function returns before the join, so a Texture entry that gives no path
    // does not end up naming the bare folder.
    if (!parser.GetString(path, required))
        return path;
    // GetName() is the folder given to the constructor; the resource hands it to its visual blocks
    // and they hand it to their surfaces.
    Os::MakePath(GetName(), path, std::string(), path);
    return path;
}

bool Factory::SurfaceBlock::ParseItem(Parser& parser, const Token& token)
{
    const Keys& keys = TheKeys();
    if (token == keys.myModel) {
        myModelPath = ReadPath(parser, true);
        // The number must follow the path: Model "a.model" 2 draws surface 2 of that model.
        parser.GetUInt(myModelParameter, true);
    } else if (token == keys.myMaterial) {
        myMaterialPath = ReadPath(parser, true);
    } else if (token == keys.myTexture) {
        TextureEntry entry;
        entry.myPath = ReadPath(parser, false);
        parser.GetUInt(entry.myCoordIndex, false);
        // Appended even when the path is missing, because passes refer to textures by position and
        // leaving one out would shift those after it.
        myTextures.push_back(entry);
    } else {
        parser.Error("Unrecognised token in Surface block");
    }
    return true;
}

void Factory::SurfaceBlock::Write(Parser& parser)
{
    const Keys& keys = TheKeys();
    WriteBlockStart(parser, keys.mySurface);
    // The model path starts as DEFAULT_MODEL, so a surface that never read a Model line still
    // writes one, with the number 0. Only a path that was set to empty drops the line.
    if (!myModelPath.empty()) {
        parser.WriteToken(keys.myModel);
        parser.WriteString(myModelPath);
        parser.WriteUInt(myModelParameter);
        parser.NewLine();
    }
    if (!myMaterialPath.empty()) {
        parser.WriteToken(keys.myMaterial);
        parser.WriteString(myMaterialPath);
        parser.NewLine();
    }
    for (const TextureEntry& entry : myTextures) {
        parser.WriteToken(keys.myTexture);
        parser.WriteString(entry.myPath);
        parser.WriteUInt(entry.myCoordIndex);
        parser.NewLine();
    }
    WriteBlockEnd(parser);
}

// ---- visual block ----

Factory::VisualBlock::VisualBlock(const std::string& directory)
    : IBlock(directory)
{
}

bool Factory::VisualBlock::ParseItem(Parser& parser, const Token& token)
{
    // Error throws, so the lines below run for a Surface token only.
    if (!(token == TheKeys().mySurface))
        parser.Error("Unrecognised token in Visual block");
    auto surface = std::make_unique<SurfaceBlock>(GetName());
    surface->Parse(parser);
    // Added only after its parse has succeeded; a surface that throws is freed by its unique
    // pointer and never joins the list.
    mySurfaces.push_back(std::move(surface));
    return true;
}

void Factory::VisualBlock::Write(Parser& parser)
{
    WriteBlockStart(parser, TheKeys().myVisual);
    for (const auto& surface : mySurfaces)
        surface->Write(parser);
    WriteBlockEnd(parser);
    parser.NewLine();
}

// ---- resource ----

Factory::VisualResource::VisualResource(const std::string& name)
    : Resource(name)
{
}

Factory::VisualResource::~VisualResource()
{
    myVisualBlocks.clear();
}

void Factory::VisualResource::Load(const std::string& path)
{
    const std::unique_ptr<Os::StdioFile> stream = FileServices::Instance().OpenFile(path);
    Read(*stream, path);
}

void Factory::VisualResource::Read(Os::IFile& stream, const std::string& path)
{
    const Keys& keys = TheKeys();
    Parser parser(stream, path, 0, 0);
    std::string directory;
    // The folder comes from the resource's name, not from path, so a resource loaded from
    // elsewhere still resolves its models, materials and textures against the folder it is named
    // after.
    Os::GetDirectory(GetName(), directory);
    Token token;
    while (parser.GetToken(token, false)) {
        if (token == keys.myVersion) {
            uint32_t major = 0;
            uint32_t minor = 0;
            parser.GetUInt(major, true);
            parser.GetUInt(minor, true);
            // Only the low 16 bits are kept: 65537 in the file becomes version 1.
            myVersionMajor = static_cast<uint16_t>(major);
            myVersionMinor = static_cast<uint16_t>(minor);
        } else if (token == keys.myVisual) {
            auto block = std::make_unique<VisualBlock>(directory);
            block->Parse(parser);
            myVisualBlocks.push_back(std::move(block));
        } else {
            parser.Error("Unrecognised token in Visual file");
        }
    }
}

void Factory::VisualResource::Save(const std::string& path, const std::string& comment)
{
    Os::File file(path, Platform::Win32::GENERIC_WRITE, Platform::Win32::CREATE_ALWAYS);
    Write(file, path, comment);
}

void Factory::VisualResource::Write(Os::IFile& stream, const std::string& path, const std::string& comment)
{
    Parser parser(stream);
    parser.WriteComment(" File: " + path);
    parser.WriteComment("       File automatically created.");
    if (!comment.empty()) {
        parser.WriteComment("       " + comment);
        parser.NewLine();
    }
    parser.NewLine();
    parser.WriteToken(TheKeys().myVersion);
    parser.WriteUInt(myVersionMajor);
    parser.WriteUInt(myVersionMinor);
    parser.NewLine();
    parser.NewLine();
    for (const auto& block : myVisualBlocks)
        block->Write(parser);
    parser.WriteComment("  End of file.");
    parser.NewLine();
}

// ---- cache ----

Factory::VisualResourceManager::VisualResourceManager(const uint32_t unusedLimit)
    : ResourceCache(unusedLimit)
{
}

Factory::VisualResourceManager::~VisualResourceManager() = default;

Resource* Factory::VisualResourceManager::Find(const std::string& name)
{
    if (Resource* const cached = ResourceCache::Find(name))
        return cached;
    auto resource = std::make_unique<VisualResource>(name);
    // Loading comes before Add, so when it throws the unique pointer frees the resource and the
    // cache never learns of it.
    resource->Load(name);
    Add(resource.get());
    resource->AddRef();
    // From here the reference count governs the lifetime, so the unique pointer must let go.
    return resource.release();
}

Factory::VisualResource* Factory::VisualResourceManager::Get(const std::string& name)
{
    // The cast needs every cached object to be a VisualResource, which holds for what Find and
    // Create add; another kind of resource must not be put into this cache.
    return static_cast<VisualResource*>(Find(name));
}

Factory::VisualResource* Factory::VisualResourceManager::Create(const std::string& name)
{
    // Lookup and not Find, because Find would try to load a file for a name that is not cached
    // yet.
    if (Lookup(name))
        return nullptr;
    auto resource = std::make_unique<VisualResource>(name);
    Add(resource.get());
    resource->AddRef();
    return resource.release();
}

} // namespace Utility
