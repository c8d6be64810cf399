// Property files: blocks, fields, keywords, numbers, links and the reports of bad lines.
#include "Code/World/LandTypes.h"
#include "Code/World/PropertyFile.h"
#include "tests/Code/World/WorldFakes.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using WorldTests::FakeLand;

// The text is parsed from memory, so this path serves only as the name that opens each report;
// Report() builds the expected text from the same constant.
const std::string PATH = "assets/Levels/Castle/Level1/Floor.extracted.properties.txt";

// Parses one text in its constructor and keeps the result beside the texts of the boxes raised
// meanwhile, so a test can check both. Leaving out the land passes null, and then no object name
// in a link line can be resolved.
struct Read {
    explicit Read(const std::string& text, const ILand* land = nullptr)
    {
        Support::MemoryFile file(text);
        contents = PropertyFile::Read(file, PATH, land);
        for (const Support::Box& box : boxes.Boxes())
            reports.push_back(box.myText);
    }
    // at() throws when a block or record is missing, so a wrong count fails the test instead of
    // reading past the end.
    const SurfaceProperties& Surface(const size_t i) const { return contents.mySurfaces.at(i); }
    const PropertyRecord& Record(const size_t surface, const size_t i) const { return Surface(surface).myProperties.at(i); }

    // Members are constructed before the constructor's body runs, so the capture already exists
    // when the parse starts.
    Support::BoxCapture boxes;
    PropertyFile::Contents contents;
    std::vector<std::string> reports;
};

std::string Report(const std::string& message)
{
    return PATH + "\n" + message;
}

// Exact comparison of floats works here because every expected value, such as 2.5 or -999, has an
// exact binary form.
void ExpectRecord(const PropertyRecord& r, const int32_t code, const float a, const float b, const float c)
{
    EXPECT_EQ(r.myCode, code);
    EXPECT_EQ(r.myA, a);
    EXPECT_EQ(r.myB, b);
    EXPECT_EQ(r.myC, c);
}

TEST(PropertyFile, BlankLinesSeparateTheSurfacesBlocks)
{
    // Each blank line closes a block, so two in a row leave an empty block between ICE and MUDDY
    // and give 3. A single line end after the last line closes nothing, and "\r\n" counts as "\n"
    // does.
    const struct {
        const char* text;
        size_t surfaces;
    } cases[] = {
        { "", 0 },
        { "ICE", 1 },
        { "ICE\n", 1 },
        { "ICE\n\nMUDDY", 2 },
        { "ICE\n\n\nMUDDY", 3 },
        // A file that ends with a blank line ends with an empty block.
        { "ICE\n\n", 2 },
        { "\n", 2 },
        { "ICE\r\n\r\nMUDDY\r\n", 2 },
    };
    for (const auto& c : cases) {
        const Read read(c.text);
        EXPECT_EQ(read.contents.mySurfaces.size(), c.surfaces) << c.text;
        EXPECT_TRUE(read.reports.empty()) << c.text;
    }
}

TEST(PropertyFile, TheExampleOfThreeSurfaces)
{
    FakeLand land;
    land.myObjects["Tower"] = 4;
    // The leading 1 is the first block's own number and adds no record. The link names surface 3
    // counting from one, which is stored as index 2.
    const Read read("1\nSPRINGBOARD 2.5\n\n# the tower's door\nTWO_WAY_LINK Tower 3\n\nICE", &land);
    ASSERT_EQ(read.contents.mySurfaces.size(), 3u);
    ASSERT_EQ(read.Surface(0).myProperties.size(), 1u);
    ExpectRecord(read.Record(0, 0), SPRINGBOARD, 2.5f, -999.0f, 1.0f);
    // 255 marks a record that links to no object.
    EXPECT_EQ(read.Record(0, 0).myLinkObject, 255);
    ASSERT_EQ(read.Surface(1).myProperties.size(), 1u);
    EXPECT_EQ(read.Record(1, 0).myCode, TWO_WAY_LINK);
    EXPECT_EQ(read.Record(1, 0).myLinkObject, 4);
    EXPECT_EQ(read.Record(1, 0).myLinkIndex, 2);
    ExpectRecord(read.Record(2, 0), ICE, 1.0f, -999.0f, 1.0f);
    EXPECT_TRUE(read.reports.empty());
    EXPECT_FALSE(read.contents.myHasInvisible);
}

TEST(PropertyFile, FieldsAndNumbers)
{
    // Fields left out keep their defaults of 1, -999 and 1. An empty field also keeps its default,
    // but text that is not a number, like the x here, reads as 0. Keywords match in either case,
    // and a fourth number is ignored without a report.
    const struct {
        const char* line;
        int32_t code;
        float a, b, c;
    } cases[] = {
        { "springboard 2.5", SPRINGBOARD, 2.5f, -999.0f, 1.0f },
        // Two spaces make an empty field 1.
        { "ICE  3", ICE, 1.0f, 3.0f, 1.0f },
        { "FAN 1 2 3", FAN, 1.0f, 2.0f, 3.0f },
        { "FAN 1 2 3 4", FAN, 1.0f, 2.0f, 3.0f },
        { "Conveyer x -2", CONVEYER, 0.0f, -2.0f, 1.0f },
        { "SPEEDUP 1e2", SPEEDUP, 100.0f, -999.0f, 1.0f },
        { "not_lightmapped", NOT_LIGHTMAPPED, 1.0f, -999.0f, 1.0f },
    };
    for (const auto& c : cases) {
        const Read read(c.line);
        ASSERT_EQ(read.Surface(0).myProperties.size(), 1u) << c.line;
        ExpectRecord(read.Record(0, 0), c.code, c.a, c.b, c.c);
        EXPECT_TRUE(read.reports.empty()) << c.line;
    }
}

TEST(PropertyFile, LinesThatAreNotKeywords)
{
    // The line "2" is reported in the first block but passes in "\n2", where the blank line has
    // made it the second block. Reports quote the line unchanged, so the leading blank of " ICE"
    // shows up as a second space.
    const struct {
        const char* text;
        std::vector<std::string> reports;
    } cases[] = {
        // A block's own number is passed over only in that block.
        { "2", { Report("Unrecognised tokens: 2") } },
        { "\n2", {} },
        { "1", {} },
        { "# a comment", {} },
        { "#", {} },
        { "WARP", { Report("Unrecognised tokens: WARP") } },
        // A leading blank makes field 0 empty.
        { " ICE", { Report("Unrecognised tokens:  ICE") } },
    };
    for (const auto& c : cases) {
        const Read read(c.text);
        EXPECT_EQ(read.reports, c.reports) << c.text;
        for (const SurfaceProperties& surface : read.contents.mySurfaces)
            EXPECT_TRUE(surface.myProperties.empty()) << c.text;
    }
}

TEST(PropertyFile, LinkStyleLines)
{
    FakeLand land;
    land.myObjects["Bridge"] = 1;
    // Object numbers stop at 127: 128 is reported as if the name did not exist, while 127 below is
    // accepted.
    land.myObjects["Far"] = 128;
    land.myObjects["Last"] = 127;
    // The surface number loses its fraction and then one is taken off, so 2.9 becomes 2 and is
    // stored as 1. The largest that fits is 255, stored as 254, which leaves 255 free to mean no
    // surface. A bare LINK fails on both the name and the number, and gives two reports in that
    // order.
    const struct {
        const char* line;
        uint8_t object;
        uint8_t index;
        std::vector<std::string> reports;
    } cases[] = {
        { "LINK Bridge 1", 1, 0, {} },
        { "no_link Bridge 2.9", 1, 1, {} },
        { "NO_TWO_WAY_LINK Last 255", 127, 254, {} },
        { "PRETEND_TO_BE_REGION Bridge 3", 1, 2, {} },
        { "LINK Missing 1", 255, 0, { Report("No such object as Missing") } },
        { "LINK Far 1", 255, 0, { Report("No such object as Far") } },
        { "LINK Bridge", 1, 255, { Report("Not enough arguments in link-style attribute.") } },
        { "LINK", 255, 255, { Report("No such object as "), Report("Not enough arguments in link-style attribute.") } },
        // Surface numbers a byte cannot hold name no surface.
        { "LINK Bridge 0", 1, 255, {} },
        { "LINK Bridge -3", 1, 255, {} },
        { "LINK Bridge 256", 1, 255, {} },
        { "LINK Bridge 1000", 1, 255, {} },
        { "LINK Bridge 1e30", 1, 255, {} },
        { "LINK Bridge nan", 1, 255, {} },
        { "LINK Bridge x", 1, 255, {} },
    };
    for (const auto& c : cases) {
        const Read read(c.line, &land);
        // A link line that fails still adds its record, with 255 in the parts that could not be
        // resolved.
        ASSERT_EQ(read.Surface(0).myProperties.size(), 1u) << c.line;
        EXPECT_EQ(read.Record(0, 0).myLinkObject, c.object) << c.line;
        EXPECT_EQ(read.Record(0, 0).myLinkIndex, c.index) << c.line;
        EXPECT_EQ(read.reports, c.reports) << c.line;
    }
}

TEST(PropertyFile, WithoutALandNoObjectCanBeNamed)
{
    const Read read("LINK Bridge 1");
    EXPECT_EQ(read.Record(0, 0).myLinkObject, 255);
    EXPECT_EQ(read.reports, std::vector<std::string> { Report("No such object as Bridge") });
}

TEST(PropertyFile, ALineOf256BytesEndsTheFile)
{
    // 300 bytes is well past the limit, so reading stops at this line and whatever follows it is
    // lost.
    const std::string longLine(300, 'A');
    const Read alone(longLine + "\nICE");
    EXPECT_TRUE(alone.contents.mySurfaces.empty());
    // The block being read when the long line comes is kept with the records it has, so MUDDY
    // survives and FAN is never reached.
    const Read after("ICE\n\nMUDDY\n" + longLine + "\n\nFAN");
    ASSERT_EQ(after.contents.mySurfaces.size(), 2u);
    EXPECT_EQ(after.Record(1, 0).myCode, MUDDY);
    // "ICE " and 251 digits make 255 bytes, the longest line still read, so the block after it is
    // found.
    const Read longest("ICE " + std::string(251, '1') + "\n\nMUDDY");
    EXPECT_EQ(longest.contents.mySurfaces.size(), 2u);
    EXPECT_TRUE(after.reports.empty());
}

TEST(PropertyFile, InvisibleIsRecordedAndMarked)
{
    const Read read("AI_TRAVERSABLE\n\nINVISIBLE\nSCENERY");
    // The flag covers the whole file, though the keyword stands only in the second block, where it
    // is also kept as an ordinary record.
    EXPECT_TRUE(read.contents.myHasInvisible);
    ASSERT_EQ(read.Surface(1).myProperties.size(), 2u);
    EXPECT_TRUE(read.Surface(1).Holds(INVISIBLE));
    EXPECT_TRUE(read.Surface(1).Holds(SCENERY));
    EXPECT_FALSE(read.Surface(0).Holds(INVISIBLE));
}

TEST(PropertyFile, TheTextFormWinsOverTheDataForm)
{
    Support::TempDir folder;
    // PathFor() is given relative paths, so the current directory decides which files it finds.
    // Declared after the folder, this object is destroyed before it.
    const Support::CurrentDir current(folder.Path());
    // Nothing has been written yet, so the data form is the answer even when neither file exists.
    EXPECT_EQ(PropertyFile::PathFor("Level/Floor.extracted.visual"), "Level/Floor.extracted.properties.dat");
    folder.Write("Level/Floor.extracted.properties.txt", "ICE");
    EXPECT_EQ(PropertyFile::PathFor("Level/Floor.extracted.visual"), "Level/Floor.extracted.properties.txt");
}

} // namespace
