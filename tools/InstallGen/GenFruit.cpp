// The installation's fruit, the eaten ghosts' eyes and the ghosts' temporary model: .visual files
// over built-in shapes, each part with its own texture and one lit material a visual.
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/GenModels.h"
#include "tools/InstallGen/InstallGen.h"
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Os/StdioFile.h"
#include "Technology/Code/Vandrel/Utility/MaterialFile.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"

#include <filesystem>

namespace {

// Turns a table of simple shapes into model folders: a registered step walks the table and writes,
// for each entry, one material and one visual, plus a model and a one-colour PNG for each part. A
// part's size and offset go into its vertices before the model is saved, so the visual's surfaces
// are given no placement of their own. Surfaces name their files without a folder, so an entry's
// output has to stay together. Entries share no state, but an entry's folder must exist before its
// material and visual are opened for writing.
constexpr uint32_t TEXTURE_SIDE = 8;
constexpr uint32_t SPHERE_LEVELS = 2;

enum class Shape { SPHERE, BOX };

// One part of a visual: a shape scaled to size and moved by offset, in game units.
struct Part {
    // Becomes part of the file names, so it must differ from the other parts' names in the same
    // item; two equal names would write over each other's model and texture.
    const char* myName;
    Shape myShape;
    // A factor for each axis of the unit shape, so unequal values stretch it: the strawberry's 8,
    // 11, 8 makes its sphere taller than it is wide.
    Vector mySize;
    Vector myOffset;
    // The whole texture has this one colour, 0xAARRGGBB; the table's entries are all opaque.
    uint32_t myArgb;
};

struct Item {
    // Relative to the installation's root. Items may share a folder as long as their names differ,
    // because the file names start with the item's name.
    const char* myFolder;
    const char* myName;
    std::vector<Part> myParts;
};

void WriteModelOf(const std::string& root, const std::string& path, const Part& part)
{
    Vandrel::Model model;
    // Everything but SPHERE becomes a cube, so a new Shape value needs its own branch here. Both
    // shapes are built at 1.0 and get their real dimensions from the transform below.
    if (part.myShape == Shape::SPHERE)
        model.MakeSphere(1.0f, 1, SPHERE_LEVELS);
    else
        model.MakeCube(1.0f, 1);
    // Only the diagonal and the last row are set; the remaining elements keep what the default
    // constructor gives. With the offset in the last row, a point is scaled first and then moved,
    // so the offset itself is not scaled. For the apple's stalk, size 1, 4, 1 and offset 0, 6, 0,
    // a point at y 0.5 ends at 0.5 * 4 + 6 = 8.
    Matrix4 transform;
    transform.m[0][0] = part.mySize.x;
    transform.m[1][1] = part.mySize.y;
    transform.m[2][2] = part.mySize.z;
    transform.m[3][0] = part.myOffset.x;
    transform.m[3][1] = part.myOffset.y;
    transform.m[3][2] = part.myOffset.z;
    model.Transform(transform);
    InstallGen::WriteModel(root, path, model);
}

// Mostly diffuse with some ambient, as the built models are.
void WriteMaterial(const std::string& path)
{
    Utility::Factory::MaterialBlock block;
    block.myMaterial.myAmbient = Vandrel::Colour { 0.4f, 0.4f, 0.4f, 1.0f };
    block.myMaterial.myDiffuse = Vandrel::Colour { 0.8f, 0.8f, 0.8f, 1.0f };
    // The block starts with no pass of its own added here, so one is appended with its default
    // settings.
    block.myPasses.emplace_back();
    // Takes a complete path, unlike the model and PNG writers, which get the root and a relative
    // path. The caller has already created the folder.
    Os::StdioFile file(path, "wb");
    Os::Parser parser(file);
    block.Write(parser);
}

void WriteItem(const std::string& root, const Item& item)
{
    // Comes before any writing, as the material and the visual are opened directly by path. An
    // existing folder is no error, which matters because the seven fruits share one.
    const std::filesystem::path folder = std::filesystem::path(root) / item.myFolder;
    std::filesystem::create_directories(folder);
    const std::string material = std::string(item.myName) + ".material";
    WriteMaterial((folder / material).string());
    const std::string visualName = std::string(item.myName) + ".extracted.visual";
    Utility::Factory::VisualResource visual(visualName);
    visual.myVersionMajor = 1;
    auto block = std::make_unique<Utility::Factory::VisualBlock>(std::string());
    for (const Part& part : item.myParts) {
        // The stem ties a part's files together: the apple's body gives apple_body.extracted.model
        // and apple_body.png, beside apple.material and apple.extracted.visual.
        const std::string stem = std::string(item.myName) + "_" + part.myName;
        WriteModelOf(root, std::string(item.myFolder) + "/" + stem + ".extracted.model", part);
        InstallGen::WritePng(root, std::string(item.myFolder) + "/" + stem + ".png", TEXTURE_SIDE, TEXTURE_SIDE,
            [argb = part.myArgb](uint32_t, uint32_t) { return argb; });
        auto surface = std::make_unique<Utility::Factory::SurfaceBlock>(std::string());
        // File names only, while the writers above were given the folder too. A change to a name's
        // pattern has to be made in both places, or the surface will refer to a file that was not
        // written.
        surface->myModelPath = stem + ".extracted.model";
        surface->myMaterialPath = material;
        surface->myTextures.push_back(Utility::Factory::TextureEntry { stem + ".png", 0 });
        block->mySurfaces.push_back(std::move(surface));
    }
    // The block is handed over only once its surfaces are complete; after the move the local
    // pointer is empty.
    visual.myVisualBlocks.push_back(std::move(block));
    Os::StdioFile file((folder / visualName).string(), "wb");
    visual.Write(file, visualName, std::string("The ") + item.myName + " of the default installation.");
}

constexpr uint32_t STALK = 0xFF6E4620;
constexpr uint32_t LEAF = 0xFF32A032;

// Builds a fresh table on each call. The names are pointers to string literals, which outlive the
// function, so the returned items stay valid. Axes are not used alike throughout: the pupils of
// GHOST_~1 lie towards -z, those of skarvo towards +z.
std::vector<Item> Items()
{
    const char* const fruit = "assets/items/fruit";
    return {
        { fruit, "apple", { { "body", Shape::SPHERE, { 10, 10, 10 }, { 0, 0, 0 }, 0xFFD22828 },
            { "stalk", Shape::BOX, { 1, 4, 1 }, { 0, 6, 0 }, STALK }, { "leaf", Shape::BOX, { 3, 0.6f, 1.5f }, { 2, 6.5f, 0 }, LEAF } } },
        { fruit, "peach", { { "body", Shape::SPHERE, { 11, 10, 10 }, { 0, 0, 0 }, 0xFFFFA078 },
            { "leaf", Shape::BOX, { 3, 0.6f, 1.5f }, { 1.5f, 5.5f, 0 }, LEAF } } },
        { fruit, "pear", { { "body", Shape::SPHERE, { 10, 9, 10 }, { 0, -2, 0 }, 0xFFB4D23C },
            { "top", Shape::SPHERE, { 6, 7, 6 }, { 0, 3, 0 }, 0xFFB4D23C }, { "stalk", Shape::BOX, { 1, 3, 1 }, { 0, 7.5f, 0 }, STALK } } },
        { fruit, "strawberry", { { "body", Shape::SPHERE, { 8, 11, 8 }, { 0, -1, 0 }, 0xFFE61E3C },
            { "top", Shape::BOX, { 6, 1, 6 }, { 0, 4.5f, 0 }, LEAF } } },
        { fruit, "cherries", { { "left", Shape::SPHERE, { 5, 5, 5 }, { -3, -3, 0 }, 0xFFA0101E },
            { "right", Shape::SPHERE, { 5, 5, 5 }, { 3, -3, 0 }, 0xFFA0101E }, { "stalk", Shape::BOX, { 1, 7, 1 }, { 0, 2, 0 }, LEAF } } },
        { fruit, "banana", { { "middle", Shape::BOX, { 6, 3, 3 }, { 0, -2, 0 }, 0xFFF5DC32 },
            { "left", Shape::BOX, { 4, 3, 3 }, { -4.5f, 0, 0 }, 0xFFF5DC32 }, { "right", Shape::BOX, { 4, 3, 3 }, { 4.5f, 0, 0 }, 0xFFF5DC32 } } },
        { fruit, "pineapple", { { "body", Shape::SPHERE, { 8, 12, 8 }, { 0, -1, 0 }, 0xFFC88C28 },
            { "crown", Shape::BOX, { 4, 5, 4 }, { 0, 7, 0 }, LEAF } } },
        { "assets/Characters/Ghost_eyes", "GHOST_~1", { { "left", Shape::SPHERE, { 4, 5, 3 }, { -2.5f, 0, 0 }, 0xFFFFFFFF },
            { "right", Shape::SPHERE, { 4, 5, 3 }, { 2.5f, 0, 0 }, 0xFFFFFFFF },
            { "pupil_l", Shape::BOX, { 1.5f, 2, 1 }, { -2.5f, 0, -1.5f }, 0xFF1E1EA0 },
            { "pupil_r", Shape::BOX, { 1.5f, 2, 1 }, { 2.5f, 0, -1.5f }, 0xFF1E1EA0 } } },
        // The model every ghost may wear instead of its own, in game units: stood up like the
        // ghosts' models (y up), its eyes look along +z, the way a ghost goes.
        { "assets/Characters/TempGhosts", "skarvo", { { "body", Shape::SPHERE, { 60, 50, 60 }, { 0, 25, 0 }, 0xFFDC2828 },
            { "head", Shape::SPHERE, { 48, 40, 48 }, { 0, 50, 0 }, 0xFFDC2828 },
            { "eye_l", Shape::SPHERE, { 14, 16, 8 }, { -10, 55, 22 }, 0xFFFFFFFF },
            { "eye_r", Shape::SPHERE, { 14, 16, 8 }, { 10, 55, 22 }, 0xFFFFFFFF },
            { "pupil_l", Shape::BOX, { 6, 8, 3 }, { -10, 54, 26 }, 0xFF1E1EA0 },
            { "pupil_r", Shape::BOX, { 6, 8, 3 }, { 10, 54, 26 }, 0xFF1E1EA0 } } },
        // The power-up items, each a gem in its icon's colour with a mark of its kind.
        { "assets/items/powerups", "speedup", { { "body", Shape::SPHERE, { 10, 10, 10 }, { 0, 0, 0 }, 0xFF28B4F0 },
            { "arrow", Shape::BOX, { 8, 2, 2 }, { 0, 0, -5 }, 0xFFFFFFFF } } },
        { "assets/items/powerups", "stun", { { "body", Shape::SPHERE, { 10, 10, 10 }, { 0, 0, 0 }, 0xFFF0DC28 },
            { "star", Shape::BOX, { 4, 4, 4 }, { 0, 7, 0 }, 0xFFFFFFFF } } },
        { "assets/items/powerups", "magnetic", { { "left", Shape::BOX, { 3, 10, 3 }, { -4, 0, 0 }, 0xFFDC2828 },
            { "right", Shape::BOX, { 3, 10, 3 }, { 4, 0, 0 }, 0xFFDC2828 }, { "bar", Shape::BOX, { 11, 3, 3 }, { 0, 5, 0 }, 0xFFC8C8C8 } } },
        { "assets/items/powerups", "strong", { { "body", Shape::BOX, { 9, 9, 9 }, { 0, 0, 0 }, 0xFFF08C1E } } },
        { "assets/items/powerups", "multiplier", { { "body", Shape::SPHERE, { 10, 10, 10 }, { 0, 0, 0 }, 0xFF3CC83C },
            { "cross", Shape::BOX, { 8, 2, 2 }, { 0, 0, -5 }, 0xFFFFFFFF } } },
        { "assets/items/powerups", "thief", { { "body", Shape::SPHERE, { 10, 8, 10 }, { 0, 0, 0 }, 0xFF5A3CA0 },
            { "mask", Shape::BOX, { 10, 2, 2 }, { 0, 1, -5 }, 0xFF1E1E1E } } },
        { "assets/items/powerups", "power", { { "body", Shape::SPHERE, { 12, 12, 12 }, { 0, 0, 0 }, 0xFFFFFFFF } } },
    };
}

void WriteFruit(const std::string& root)
{
    // The loop keeps the returned table alive until its last pass, so the references to its items
    // hold.
    for (const Item& item : Items())
        WriteItem(root, item);
}

// The initialiser is what matters, not the value: it hands over WriteFruit, which nothing else in
// the file calls, while the program's static objects are being set up. This source must therefore
// be linked into the program for the step to exist.
[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(40, "fruit", &WriteFruit);

} // namespace
