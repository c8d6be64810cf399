// Packed images: the description reader, the lookup by file name, the first file winning, and
// the refusal of descriptions whose frames index past their pages or positions.
#include "Common/UI/PC/PackedImage.h"
#include "tests/Common/UI/PC/UiFixture.h"
#include "tests/Support/PngFiles.h"

#include <tuple>

namespace {

// Each test writes a description and its page images to a temporary folder, reads the description,
// attaches the pages and hands the result to the manager, which then answers lookups by file name.
// The order matters: reading only parses, and the indices are checked against the pages when the
// file is added, so the pages must be attached before that. The manager takes ownership of what it
// is given. Errors come back as message text, so the tests can compare the wording.
class PackedImageTest : public UiTest::UiFixture {
protected:
    // The description text in name, with pageCount 8 x 8 page files.
    std::unique_ptr<Ui::PackedImageFileInfo> Describe(const std::string& name, const std::string& text,
        const size_t pageCount = 1)
    {
        // An existing file of the same name is written over, so a test may reuse a name once the
        // earlier text has been read.
        auto info = Ui::PackedImageFileInfo::Read(myFolder.Write(name, text));
        std::vector<std::string> pages;
        for (size_t i = 0; i < pageCount; ++i)
            pages.push_back(Support::WriteSolidPng(myFolder / ("page" + std::to_string(i) + ".png"), 8, 8, 0xFFFFFFFF));
        info->SetPageFiles(pages);
        return info;
    }
    // The message of the exception f throws, or "".
    template <typename F> static std::string Thrown(F&& f)
    {
        // Only Exception is turned into text; another type would leave the helper and fail the
        // test.
        try {
            f();
        } catch (const Exception& e) {
            return e.GetMessage();
        }
        return "";
    }

    Support::TempDir myFolder;
};

TEST_F(PackedImageTest, TheDescriptionGivesNamesPositionsAndFramesCountedFromPageOne)
{
    // The second image is written in lower case and without quotes, and must read the same way.
    // Position and TPage entries may alternate; they end up in two separate lists matched by
    // index.
    const auto info = Describe("d.txt",
        "Packed { Image { Name \"icon.png\" Position 0 0 TPage 1 0 0 32 16 Position -4 5 TPage 2 8 4 2 3 } "
        "image { name other.png } }",
        2);
    ASSERT_EQ(info->GetImages().size(), 2u);
    const Ui::PackedImage& icon = *info->GetImages()[0];
    EXPECT_EQ(icon.GetImageName(), "icon.png");
    ASSERT_EQ(icon.GetFrames().size(), 2u);
    const auto frame = [](const Ui::PackedImage::Frame& f) {
        return std::make_tuple(f.myPage, f.myX, f.myY, f.myWidth, f.myHeight);
    };
    EXPECT_EQ(frame(icon.GetFrames()[0]), std::make_tuple(0u, 0u, 0u, 32u, 16u));
    // Pages count from 1 in the text and from 0 in memory, so TPage 2 is stored as page 1. The
    // other four numbers are x, y, width and height.
    EXPECT_EQ(frame(icon.GetFrames()[1]), std::make_tuple(1u, 8u, 4u, 2u, 3u));
    // Positions are signed, unlike the frame's texel values.
    EXPECT_EQ(icon.GetPositions()[1].myX, -4);
    EXPECT_EQ(icon.GetPositions()[1].myY, 5);
    EXPECT_EQ(info->GetImages()[1]->GetImageName(), "other.png");
    myManager->AddPackedImageFile(Describe("d.txt", "Packed { Image { Name \"icon.png\" TPage 1 0 0 32 16 Position 0 0 } }"));
    EXPECT_EQ(myManager->GetPackedImageFiles()[0]->GetPages().size(), 1u);
    const auto& page = myManager->GetPackedImageFiles()[0]->GetPages()[0];
    ASSERT_TRUE(page);
    // Made as a sprite.
    EXPECT_EQ(page->GetName(), myFolder / "page0.png_sprite");
}

TEST_F(PackedImageTest, AnImageIsFoundByItsFileNameWithTheExtension)
{
    myManager->AddPackedImageFile(Describe("d.txt", "Packed { Image { Name \"icon.png\" } }"));
    // Only the part after the last slash of either kind is compared, with its case and its
    // extension. That is why "icon.png/x" fails: its file name is "x".
    const std::pair<const char*, bool> cases[] = {
        { "icon.png", true },
        { "assets/Ui/icon.png", true },
        { "assets\\Ui\\icon.png", true },
        { "icon", false },
        { "Icon.png", false },
        { "icon.png/x", false },
    };
    for (const auto& [path, found] : cases) {
        EXPECT_EQ(myManager->HasPackedImage(path), found) << path;
        // A null visual is accepted and the answer is still whether the image exists.
        EXPECT_EQ(myManager->FindPackedImage(nullptr, path), found) << path;
    }
}

TEST_F(PackedImageTest, TheFileAddedFirstWins)
{
    // Both files define a.png, with one frame here and two in the next, so what gets drawn can
    // tell them apart.
    myManager->AddPackedImageFile(Describe("first.txt", "Packed { Image { Name a.png TPage 1 0 0 4 4 Position 1 1 } }"));
    myManager->AddPackedImageFile(Describe("second.txt",
        "Packed { Image { Name a.png TPage 1 0 0 2 2 Position 0 0 TPage 1 2 2 2 2 Position 0 0 } }"));
    const std::unique_ptr<Ui::BaseVisual> visual = myManager->CreateVisual(nullptr, "");
    EXPECT_TRUE(myManager->FindPackedImage(visual.get(), "a.png"));
    // Which frames the icon then shows, the drawn frames tell (UiDrawTest).
    EXPECT_TRUE(myManager->HasPackedImage("a.png"));
    // The second file is kept even though its image is hidden by the first one's.
    ASSERT_EQ(myManager->GetPackedImageFiles().size(), 2u);
}

TEST_F(PackedImageTest, ADescriptionIndexingPastItsPagesOrPositionsIsRefusedByName)
{
    // text, page files, what the message says after the image and file
    const std::tuple<const char*, size_t, const char*> cases[] = {
        { "Packed { Image { Name p0.png TPage 0 0 0 1 1 Position 0 0 } }", 1, "lies on page 0 of 1." },
        { "Packed { Image { Name p3.png TPage 3 0 0 1 1 Position 0 0 } }", 2, "lies on page 3 of 2." },
        { "Packed { Image { Name none.png TPage 1 0 0 1 1 Position 0 0 } }", 0, "lies on page 1 of 0." },
        { "Packed { Image { Name few.png TPage 1 0 0 1 1 TPage 1 0 0 1 1 Position 0 0 } }", 1,
            "has 1 positions for 2 frames." },
        { "Packed { Image { Name wide.png TPage 1 4294967295 0 1 1 Position 0 0 } }", 1,
            "has a frame past the texel range." },
    };
    for (const auto& [text, pages, says] : cases) {
        auto info = Describe("bad.txt", text, pages);
        // The name is copied now because the next step moves info away.
        const std::string image = info->GetImages()[0]->GetImageName();
        const std::string message = Thrown([&] { myManager->AddPackedImageFile(std::move(info)); });
        EXPECT_EQ(message, "Packed image '" + image + "' of '" + (myFolder / "bad.txt") + "' " + says);
        // A refused file must leave nothing behind: its image can't be found, and after all the
        // cases the list of files is still empty.
        EXPECT_FALSE(myManager->HasPackedImage(image));
    }
    EXPECT_TRUE(myManager->GetPackedImageFiles().empty());
    // Enough positions, and images without frames, are fine with no pages.
    EXPECT_EQ(Thrown([&] { myManager->AddPackedImageFile(Describe("ok.txt", "Packed { Image { Name e.png } }", 0)); }), "");
}

TEST_F(PackedImageTest, ReadingErrorsAreTheParsers)
{
    // The three texts fail at different depths: at the opening word, inside the outer block and
    // inside an image block. The block names in the messages are the parser's own and differ from
    // the keywords in the text.
    const std::pair<const char*, const char*> cases[] = {
        { "Image { }", "Expected 'Packed'" },
        { "Packed { Picture { } }", "Unrecognised token in PackerInfo block" },
        { "Packed { Image { Size 1 } }", "Unrecognised token in PackedImage block" },
    };
    for (const auto& [text, says] : cases) {
        // Read throws by itself here, before pages are attached or a manager is involved.
        const std::string message = Thrown([&] { Ui::PackedImageFileInfo::Read(myFolder.Write("e.txt", text)); });
        // Only a part of the message is compared, as the parser may put more around it.
        EXPECT_NE(message.find(says), std::string::npos) << message;
    }
}

} // namespace
