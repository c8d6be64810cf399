// Visual files: reading, joined paths, the writer's header and trailer, errors and the cache.
#include "Technology/Code/Vandrel/Utility/VisualFile.h"

#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Technology/Code/Vandrel/Utility/ErrorText.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Utility::Factory;

// The resource named name read from text.
std::unique_ptr<Factory::VisualResource> Read(const std::string& text, const std::string& name = "lvl/wall.visual")
{
    // The resource's name decides the folder that paths are joined to, so it is fixed before
    // reading. The "v" passed to Read is a separate name, the one error messages show.
    auto resource = std::make_unique<Factory::VisualResource>(name);
    Support::MemoryFile file(text);
    resource->Read(file, "v");
    return resource;
}

// The resource itself is discarded; these texts are read for the message they cause.
std::string ReadError(const std::string& text)
{
    return UtilityTests::ErrorText([&] { Read(text); });
}

TEST(VisualFileTest, TheExampleReadsWithPathsJoinedToTheFilesFolder)
{
    // The text opens with a comment line, which the parser skips, and mixes bare and quoted paths,
    // which are joined alike. The default name lvl/wall.visual supplies the lvl/ prefix.
    const auto resource = Read("// File: wall.visual\nVersion 1 0\n\nVisual\n{\n    Surface\n    {\n"
                               "        Model wall.model 0\n        Material wall.material\n"
                               "        Texture stone.png 0\n        Texture \"moss.png\" 1\n    }\n}\n");
    EXPECT_EQ(resource->myVersionMajor, 1);
    EXPECT_EQ(resource->myVersionMinor, 0);
    ASSERT_EQ(resource->myVisualBlocks.size(), 1u);
    ASSERT_EQ(resource->myVisualBlocks[0]->mySurfaces.size(), 1u);
    const Factory::SurfaceBlock& surface = *resource->myVisualBlocks[0]->mySurfaces[0];
    EXPECT_EQ(surface.myModelPath, "lvl/wall.model");
    EXPECT_EQ(surface.myModelParameter, 0u);
    EXPECT_EQ(surface.myMaterialPath, "lvl/wall.material");
    ASSERT_EQ(surface.myTextures.size(), 2u);
    EXPECT_EQ(surface.myTextures[0].myPath, "lvl/stone.png");
    EXPECT_EQ(surface.myTextures[1].myPath, "lvl/moss.png");
    EXPECT_EQ(surface.myTextures[1].myCoordIndex, 1u);
    // Sprite stays false because the text does not ask for it.
    EXPECT_FALSE(surface.myTextures[1].mySprite);
}

TEST(VisualFileTest, MissingKeysKeepTheirDefaultsAndLaterKeysReplace)
{
    // The second surface gives its model twice, and the later key replaces both the path and the
    // number. The first surface is empty and shows the defaults, and the missing Version line
    // leaves 0.
    const auto resource = Read("visual { surface { } surface { model a.model 2 model b.model 3 } }", "top.visual");
    EXPECT_EQ(resource->myVersionMajor, 0);
    const auto& surfaces = resource->myVisualBlocks.at(0)->mySurfaces;
    ASSERT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(surfaces[0]->myModelPath, "none.model");
    EXPECT_EQ(surfaces[0]->myModelParameter, 0u);
    EXPECT_EQ(surfaces[0]->myMaterialPath, "");
    // A name without a folder leaves paths as written.
    EXPECT_EQ(surfaces[1]->myModelPath, "b.model");
    EXPECT_EQ(surfaces[1]->myModelParameter, 3u);
}

TEST(VisualFileTest, AVersionKeepsItsLowSixteenBits)
{
    // 65537 is 0x10001, whose low half is 1; 131071 is 0x1FFFF, whose low half is 65535.
    const auto resource = Read("Version 65537 131071");
    EXPECT_EQ(resource->myVersionMajor, 1);
    EXPECT_EQ(resource->myVersionMinor, 65535);
}

TEST(VisualFileTest, SavingWritesTheHeaderTheBlocksAndTheTrailer)
{
    // Paths are joined while reading, so the resource already holds d/m.model, and that is what
    // gets saved.
    const auto resource = Read("Version 2 7 Visual { Surface { Model m.model 1 Texture t.png 0 } }", "d/x.visual");
    const Support::TempDir dir;
    const std::string path = dir / "out.visual";
    resource->Save(path, "A note.");
    // The header names the path saved to, not the resource's own name. The surface has no
    // material, so no Material line is written, and the note adds an extra blank line before the
    // version.
    EXPECT_EQ(Support::ReadAll(path),
        "// File: " + path + "\r\n"
        "//       File automatically created.\r\n"
        "//       A note.\r\n"
        "\r\n"
        "\r\n"
        "Version 2 7\r\n"
        "\r\n"
        "Visual\r\n{\r\n"
        "\tSurface\r\n\t{\r\n"
        "\t\tModel \"d/m.model\" 1\r\n"
        "\t\tTexture \"d/t.png\" 0\r\n"
        "\t}\r\n"
        "}\r\n"
        "\r\n"
        "//  End of file.\r\n"
        "\r\n");
    // Read back from another folder, the written paths are joined again.
    Factory::VisualResource again("e/y.visual");
    // The folder comes from the name given to the constructor, not from the path being loaded, so
    // the temporary directory does not appear in the result.
    again.Load(path);
    EXPECT_EQ(again.myVisualBlocks.at(0)->mySurfaces.at(0)->myModelPath, "e/d/m.model");
}

TEST(VisualFileTest, WithoutACommentTheHeaderHasTwoLines)
{
    Factory::VisualResource resource("v");
    Support::MemoryFile file;
    // With no version read and no blocks, the writer still gives Version 0 0 and the trailer.
    resource.Write(file, "p", "");
    EXPECT_EQ(file.Text(), "// File: p\r\n//       File automatically created.\r\n\r\nVersion 0 0\r\n\r\n//  End of file.\r\n\r\n");
}

TEST(VisualFileTest, EveryErrorNamesTheBlockItIsIn)
{
    // The column is where reading stopped after the refused word. "Visuals" fills columns 0 to 6
    // and a space follows at 7, so 8 is reported.
    const auto at = [](const int column, const std::string& detail) {
        return "Error parsing 'v' (line: 0 col: " + std::to_string(column) + "): " + detail;
    };
    EXPECT_EQ(ReadError("Visuals { }"), at(8, "Unrecognised token in Visual file"));
    EXPECT_EQ(ReadError("Visual { Surfaces { } }"), at(18, "Unrecognised token in Visual block"));
    EXPECT_EQ(ReadError("Visual { Surface { Mesh a } }"), at(24, "Unrecognised token in Surface block"));
    // Model needs a number after its path, and here a closing brace stands in its place.
    EXPECT_NE(ReadError("Visual { Surface { Model a.model } }"), "");
    // A version needs both its numbers.
    EXPECT_NE(ReadError("Version 1"), "");
}

// The cache loads by path, so these tests use real files. Get hands out a counted raw pointer that
// the cache still owns, and a test gives back each one it takes with Release.
class VisualCacheTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name)
    {
        // The smallest useful content: a version and one surface left at its defaults.
        return myDir.Write(name, "Version 1 0 Visual { Surface { } }");
    }

    Support::TempDir myDir;
};

TEST_F(VisualCacheTest, ARequestedNameIsNotReadAgainWhileCached)
{
    Factory::VisualResourceManager cache(2);
    const std::string path = Write("a.visual");
    Factory::VisualResource* const first = cache.Get(path);
    EXPECT_EQ(first->GetRefCount(), 1);
    // With the file gone a second read would throw, so the next Get can succeed only from the
    // cache.
    std::filesystem::remove(path);
    EXPECT_EQ(cache.Get(path), first);
    EXPECT_EQ(first->GetRefCount(), 2);
    // Two Gets need two Releases before the resource counts as unused.
    cache.Release(first, true);
    cache.Release(first, true);
    // Unused but kept: still no read.
    EXPECT_EQ(cache.Get(path), first);
    // Balances the third Get, which took the unused resource back into use.
    cache.Release(first, true);
}

TEST_F(VisualCacheTest, OnlyMoreUnusedResourcesThanTheLimitEvictTheOldest)
{
    Factory::VisualResourceManager cache(2);
    std::vector<std::string> paths;
    for (const char* name : { "a.visual", "b.visual", "c.visual" })
        paths.push_back(Write(name));
    // Taking and releasing at once leaves both resources unused, which just fills the limit of 2
    // without passing it.
    for (size_t i = 0; i < 2; ++i)
        cache.Release(cache.Get(paths[i]), true);
    EXPECT_NE(cache.Lookup(paths[0]), nullptr);
    // A third unused resource passes the limit, so the first one released goes. Being looked up a
    // moment earlier did not save it, so Lookup does not renew a resource's age.
    cache.Release(cache.Get(paths[2]), true);
    EXPECT_EQ(cache.Lookup(paths[0]), nullptr);
    EXPECT_NE(cache.Lookup(paths[1]), nullptr);
    EXPECT_EQ(Factory::VisualResourceManager().GetUnusedLimit(), 64u);
}

TEST_F(VisualCacheTest, AFailedLoadCachesNothing)
{
    Factory::VisualResourceManager cache;
    const std::string path = myDir.Write("bad.visual", "Visual { Surface { Colour } }");
    EXPECT_THROW(cache.Get(path), Exception);
    // A resource that fails halfway through its text must not stay behind, or a later Get would
    // return it half read.
    EXPECT_EQ(cache.Lookup(path), nullptr);
    EXPECT_THROW(cache.Get(myDir / "none.visual"), Exception);
    // Create makes an empty resource without reading a file. A name already in the cache gives
    // null, so an existing resource is not replaced.
    Factory::VisualResource* const made = cache.Create("new");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->myVisualBlocks.empty());
    EXPECT_EQ(cache.Create("new"), nullptr);
    cache.Release(made, false);
}

} // namespace
