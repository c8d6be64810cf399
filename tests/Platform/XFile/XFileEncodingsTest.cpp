// The binary and compressed encodings give the very objects the text encoding gives, and their
// own malformations are refused with the place and the reason.
#include "Platform/XFile/XFileReader.h"
#include "tests/Support/XFileBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::XFile;
using Support::XBinaryFile;

namespace {

// Token codes of the binary encoding.
constexpr uint16_t CLOSE_BRACKET = 15, OPEN_BRACKET = 14, SEMICOLON = 20, TEMPLATE = 31, DWORD = 41, ARRAY = 52, FLOAT = 42;

// The reference the other encodings are held against. It covers a template of its own with an
// array sized by a member, nested objects, a string and a reference to Root by name. The template
// is no object, so three objects come out at the top level: the frame, the weights and the
// animation set.
const char* const TEXT = R"(xof 0303txt 0032
template Weights {
  <0000000A-0000-0000-0000-000000000001>
  DWORD n;
  array FLOAT w[n];
}
Frame Root {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0.5,-2,3,1;; }
  Mesh Tri {
    3; 0;0;0;, 1;0;0;, 0;1;0;;
    1; 3;0,1,2;;
    MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 8; 0;0;0;; 0;0;0;; TextureFilename { "maps/red.png"; } } }
  }
}
Weights W { 2; 0.25, 0.75; }
AnimationSet Walk { Animation { { Root } AnimationKey { 1; 1; 4800; 3; 1,2,3;;; } } }
)";

// TEXT in the binary encoding, token by token as an exporter lists its numbers.
std::string Binary(const bool doubles)
{
    // Must be kept in step with TEXT by hand: a value changed in one and not the other fails the
    // comparison. With doubles set, the floats are written in 64 bits.
    XBinaryFile file(doubles);
    file.Code(TEMPLATE).Name("Weights").Open().Guid("0000000A-0000-0000-0000-000000000001");
    file.Code(DWORD).Name("n").Code(SEMICOLON);
    file.Code(ARRAY).Code(FLOAT).Name("w").Code(OPEN_BRACKET).Name("n").Code(CLOSE_BRACKET).Code(SEMICOLON).Close();
    file.Name("Frame").Name("Root").Open();
    file.Name("FrameTransformMatrix").Open().Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, -2, 3, 1}).Close();
    // The commas and semicolons of the text's data have no counterpart here; the templates alone
    // tell where a member ends. The integers are the vertex count, then one face of three corners,
    // 0, 1 and 2.
    file.Name("Mesh").Name("Tri").Open().Integers({3}).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).Integers({1, 3, 0, 1, 2});
    file.Name("MeshMaterialList").Open().Integers({1, 1, 0});
    file.Name("Material").Open().Floats({1, 0, 0, 1, 8, 0, 0, 0, 0, 0, 0});
    file.Name("TextureFilename").Open().String("maps/red.png").Close();
    // Closes Material, MeshMaterialList, Mesh and Frame, in that order.
    file.Close().Close().Close().Close();
    file.Name("Weights").Name("W").Open().Integer(2).Floats({0.25, 0.75}).Close();
    // An opening brace with no template name before it, around a bare name, is a reference to Root
    // and not a new object.
    file.Name("AnimationSet").Name("Walk").Open().Name("Animation").Open().Open().Name("Root").Close();
    file.Name("AnimationKey").Open().Integers({1, 1, 4800, 3}).Floats({1, 2, 3}).Close().Close().Close();
    return file.Bytes();
}

class XFileEncodingsTest : public ::testing::Test {
protected:
    // Frame, Mesh and the other common types are known only through these templates. Files read
    // later with the same reader build on them.
    void SetUp() override
    {
        ASSERT_EQ(myReader.RegisterTemplates(StandardTemplates().data(), StandardTemplates().size()), OK);
    }

    // The enumeration's objects, which must all read.
    std::vector<const DataObject*> Read(const std::string& file, std::unique_ptr<EnumObject>& enumeration)
    {
        // The objects are plain pointers, so the enumeration goes back to the caller, who keeps it
        // for as long as the objects are used.
        std::vector<const DataObject*> objects;
        EXPECT_EQ(myReader.CreateEnumObject(file.data(), file.size(), enumeration), OK) << myReader.GetError();
        if (!enumeration)
            return objects;
        const DataObject* object = nullptr;
        while (enumeration->GetNextDataObject(object) == OK)
            objects.push_back(object);
        // The loop stops at the end of the file and at an error alike; an empty error text tells
        // that it was the end.
        EXPECT_EQ(enumeration->GetError(), "");
        return objects;
    }

    // The reader's or the enumeration's error for a malformed file.
    std::string Error(const std::string& file)
    {
        // A malformation may show when the enumeration is created or only while objects are read.
        // The text is kept by the reader in the first case and by the enumeration in the second. A
        // file without an error gives an empty string.
        std::unique_ptr<EnumObject> enumeration;
        if (myReader.CreateEnumObject(file.data(), file.size(), enumeration) != OK)
            return myReader.GetError();
        const DataObject* object = nullptr;
        while (enumeration->GetNextDataObject(object) == OK) {
        }
        return enumeration->GetError();
    }

    // Made anew for each test, so templates that one test's files define do not reach the next.
    Reader myReader;
};

// Compares two objects and, by recursion, what they contain. The path in where names the spot of a
// failure: "binary #0/1/0" is the material list, first child of the mesh, which is the second
// child of the first object.
void ExpectSame(const DataObject& a, const DataObject& b, const std::string& where)
{
    EXPECT_EQ(a.GetName(), b.GetName()) << where;
    EXPECT_EQ(a.GetTemplate().GetName(), b.GetTemplate().GetName()) << where;
    EXPECT_EQ(a.GetType(), b.GetType()) << where;
    // Compares the raw member bytes, so the encodings must agree on layout and number widths too,
    // not just on values.
    EXPECT_EQ(std::vector<uint8_t>(a.GetData().begin(), a.GetData().end()), std::vector<uint8_t>(b.GetData().begin(), b.GetData().end()))
        << where << " " << a.GetTemplate().GetName();
    EXPECT_EQ(a.GetStrings(), b.GetStrings()) << where;
    // Guards the loop's indexing. A failed assertion leaves this call only; the callers go on with
    // their other children.
    ASSERT_EQ(a.GetChildCount(), b.GetChildCount()) << where;
    for (size_t i = 0; i < a.GetChildCount(); ++i) {
        const std::string inner = where + "/" + std::to_string(i);
        const DataObject* childA = a.GetChild(i)->AsData();
        const DataObject* childB = b.GetChild(i)->AsData();
        // A child that is not data is a reference; both sides must be of the same kind before
        // either pointer is used.
        ASSERT_EQ(childA == nullptr, childB == nullptr) << inner;
        if (childA != nullptr) {
            ExpectSame(*childA, *childB, inner);
        } else {
            const DataObject* targetA = a.GetChild(i)->AsReference()->Resolve();
            const DataObject* targetB = b.GetChild(i)->AsReference()->Resolve();
            ASSERT_TRUE(targetA != nullptr && targetB != nullptr) << inner;
            // For a reference the target's name is enough: its contents are compared where the
            // object itself stands.
            EXPECT_EQ(targetA->GetName(), targetB->GetName()) << inner;
        }
    }
}

TEST_F(XFileEncodingsTest, EveryEncodingGivesTheObjectsOfTheText)
{
    std::unique_ptr<EnumObject> textEnum;
    // TEXT is turned into a temporary string that is gone once Read returns, so the objects and
    // their references must not depend on the file's bytes any more.
    const auto text = Read(TEXT, textEnum);
    ASSERT_EQ(text.size(), 3u);
    // The numbers used, such as 0.25 and -2, are exact in 32 and 64 bits, so both float widths
    // must give identical bytes. Blocks of 40 and 64 bytes split the file in several places,
    // whatever token happens to stand there.
    const struct {
        const char* myName;
        std::string myFile;
    } encodings[] = {
        {"binary", Binary(false)},
        {"binary with 64-bit floats", Binary(true)},
        {"compressed text", Support::CompressXFile(TEXT)},
        {"compressed text in small blocks", Support::CompressXFile(TEXT, 40)},
        {"compressed binary in small blocks", Support::CompressXFile(Binary(false), 64)},
    };
    for (const auto& encoding : encodings) {
        // Lives for one round, as long as the objects compared in it. The same reader meets the
        // template Weights again in each encoding and must accept the repeat.
        std::unique_ptr<EnumObject> other;
        const auto objects = Read(encoding.myFile, other);
        ASSERT_EQ(objects.size(), text.size()) << encoding.myName;
        for (size_t i = 0; i < text.size(); ++i)
            ExpectSame(*text[i], *objects[i], encoding.myName + std::string(" #") + std::to_string(i));
    }
}

// Offsets count from the file's start, with the first token after the 16-byte header. For "Header"
// the name token takes 2 + 4 + 6 bytes and the brace 2, so a list begins at byte 30; its code and
// count take 6 more, which puts its first number at 36. Raw pieces pass their length, since they
// hold zero bytes.
TEST_F(XFileEncodingsTest, MalformedBinaryFilesAreRefusedWithTheirOffsets)
{
    const struct {
        const char* myName;
        std::string myFile;
        const char* myError;
    } cases[] = {
        {"long name", XBinaryFile().Name(std::string(10000, 'n')).Bytes(), "byte 16: a name longer than 255 characters"},
        {"long string", XBinaryFile().Name("TextureFilename").Open().String(std::string(2000, 's')).Close().Bytes(),
            "byte 39: a string longer than 1023 characters"},
        {"name cut short", XBinaryFile().Raw(std::string("\x01\x00\x10\x00\x00\x00" "Fr", 8)).Bytes(), "byte 16: a token cut short"},
        {"odd byte", XBinaryFile().Raw("\x0a").Bytes(), "byte 16: a token cut short"},
        {"unknown code", XBinaryFile().Code(99).Bytes(), "byte 16: unknown token code 99"},
        {"list past the data", XBinaryFile().Name("Header").Open().Raw(std::string("\x06\x00\xff\xff\xff\x0f", 6)).Bytes(),
            "byte 30: the list of 268435455 numbers runs past the end of the data"},
        {"count past the data", XBinaryFile().Name("Mesh").Open().Integers({4000000}).Floats({1, 2, 3}).Bytes(),
            "byte 44: the count 4000000 of 'vertices' in 'Mesh' runs past the end of the data"},
        {"unterminated block", XBinaryFile().Name("Frame").Name("A").Open().Bytes(),
            "byte 36: unexpected end of file in 'Frame' object opened on byte 16"},
        {"float for a whole number", XBinaryFile().Name("Header").Open().Floats({1.5}).Bytes(),
            "byte 36: a whole number expected for 'major' of 'Header'"},
        {"word out of range", XBinaryFile().Name("Header").Open().Integers({70000, 0, 0}).Bytes(),
            "byte 36: the number 70000 is out of range for 'major' of 'Header'"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Error(test.myFile), test.myError) << test.myName;
}

TEST_F(XFileEncodingsTest, MalformedCompressedFilesAreRefused)
{
    // The header's 16 bytes are followed by the inflated size at 16 and the first block at 20. Its
    // mark begins at 24 and its deflated data at 26, which is where the edits below aim.
    const std::string good = Support::CompressXFile(TEXT, 100);
    // Cuts into the last block. Where that block starts depends on the compression, so the
    // expected text stops before the number.
    std::string truncated = good.substr(0, good.size() - 10);
    std::string unmarked = good;
    unmarked[24] = 'X';
    std::string corrupt = good;
    // The low three bits of 0xFF ask for deflate's reserved block type, so inflating fails at
    // once.
    for (size_t i = 26; i < 40; ++i)
        corrupt[i] = static_cast<char>(0xFF);
    std::string huge = good;
    // Low byte first, this is 0x7F000000 = 2130706432. The claim must be refused by itself, before
    // memory is set aside for it.
    huge.replace(16, 4, std::string("\x00\x00\x00\x7f", 4));
    std::string small = good;
    // Claims 16 bytes while the blocks hold far more.
    small.replace(16, 4, std::string("\x10\x00\x00\x00", 4));
    const struct {
        const char* myName;
        std::string myFile;
        const char* myError;
    } cases[] = {
        {"truncated block", truncated, "a compressed block cut short or unmarked at byte "},
        {"unmarked block", unmarked, "a compressed block cut short or unmarked at byte 20"},
        {"corrupt block", corrupt, "a compressed block that does not inflate at byte 20"},
        {"no size", std::string("xof 0303tzip0032\x01", 17), "a compressed file without its size"},
        {"huge size", huge, "a compressed file of 2130706432 bytes, more than this reader takes"},
        {"blocks past the size", small, "compressed blocks inflate past the file's size 16"},
    };
    for (const auto& test : cases) {
        std::unique_ptr<EnumObject> enumeration;
        // Creating the enumeration succeeds even for a broken compressed file; the failure comes
        // with the first object asked for.
        ASSERT_EQ(myReader.CreateEnumObject(test.myFile.data(), test.myFile.size(), enumeration), OK) << test.myName;
        const DataObject* object = nullptr;
        EXPECT_EQ(enumeration->GetNextDataObject(object), PARSE_ERROR) << test.myName;
        // rfind with position 0 tests for a prefix, so an expected text may leave out an ending
        // that varies.
        EXPECT_EQ(enumeration->GetError().rfind(test.myError, 0), 0u) << test.myName << ": " << enumeration->GetError();
    }
}

} // namespace

namespace {

// Reading goes on after each string, so a separator taken with the wrong width would leave the
// reader inside a token, and the second string or the next object would not read.
TEST_F(XFileEncodingsTest, ABinaryStringClosesWithATwoByteSeparator)
{
    XBinaryFile file;
    file.Name("StringProperty").Open().String("key", true).String("value").Close();
    file.Name("TextureFilename").Open().String("maps/red.png").Close();
    std::unique_ptr<EnumObject> enumeration;
    ASSERT_EQ(myReader.CreateEnumObject(file.Bytes().data(), file.Bytes().size(), enumeration), OK);
    const DataObject* property = nullptr;
    ASSERT_EQ(enumeration->GetNextDataObject(property), OK) << enumeration->GetError();
    // Both strings belong to one object and keep their order.
    EXPECT_EQ(property->GetStrings(), (std::vector<std::string> { "key", "value" }));
    const DataObject* texture = nullptr;
    ASSERT_EQ(enumeration->GetNextDataObject(texture), OK) << enumeration->GetError();
    EXPECT_EQ(texture->GetStrings(), std::vector<std::string> { "maps/red.png" });
}

// What a body of objects costs the parse, refused before it is paid.
TEST_F(XFileEncodingsTest, FilesClaimingMoreThanTheyCanHoldAreRefused)
{
    // 17 bytes of header line and 200000 times the 7 bytes of "Frame{}" make the 1400017 bytes of
    // the expected error. Such repeats deflate to very little, so the claimed size is out of
    // proportion to what is stored.
    std::string repeated = "xof 0303txt 0032\n";
    for (int i = 0; i < 200000; ++i)
        repeated += "Frame{}";
    // Random text in a comment compresses to about its own size, so that the blocks may
    // inflate the objects beside it; it still stores far fewer bytes than they need.
    std::string padded = "xof 0303txt 0032\n//";
    // A fixed seed gives the same noise in every run; the unsigned arithmetic simply wraps around.
    uint32_t noise = 12345;
    for (int i = 0; i < 30000; ++i) {
        noise = noise * 1103515245u + 12345u;
        // Gives characters from '!' to 'z' and so no line break, which would end the comment early
        // and let the noise be parsed.
        padded += static_cast<char>('!' + (noise >> 16) % 90);
    }
    padded += "\n";
    // At 8 stored bytes an object, 20000 objects would call for 160000 bytes, far more than 30000
    // characters of noise can take up.
    for (int i = 0; i < 20000; ++i)
        padded += "Frame{}";
    const std::string dense = Support::CompressXFile(padded);
    const struct {
        const char* myName;
        std::string myFile;
        const char* myError;
    } cases[] = {
        {"a run of repeats", Support::CompressXFile(repeated), "a compressed file of 1400017 bytes, more than its "},
        {"more objects than bytes", dense, "line 3: more than the "},
    };
    for (const auto& test : cases) {
        std::unique_ptr<EnumObject> enumeration;
        ASSERT_EQ(myReader.CreateEnumObject(test.myFile.data(), test.myFile.size(), enumeration), OK) << test.myName;
        const DataObject* object = nullptr;
        // Some objects may read well before the limit is met, so the loop runs until the first
        // refusal.
        while (enumeration->GetNextDataObject(object) == OK) { }
        // The failure lasts: asking again gives the error again and not the end of the file.
        EXPECT_EQ(enumeration->GetNextDataObject(object), PARSE_ERROR) << test.myName;
        EXPECT_EQ(enumeration->GetError().rfind(test.myError, 0), 0u) << test.myName << ": " << enumeration->GetError();
    }
    // The allowance: one object or reference for every 8 bytes the file stores, 64 at the least.
    const uint64_t stored = dense.size();
    // The division rounds down, and it counts the compressed bytes, not the inflated ones. The
    // number depends on the compression, so it is worked out here instead of being written into
    // the table.
    const std::string expected = "line 3: more than the " + std::to_string(stored / 8) + " objects a file of its size holds";
    std::unique_ptr<EnumObject> enumeration;
    ASSERT_EQ(myReader.CreateEnumObject(dense.data(), dense.size(), enumeration), OK);
    const DataObject* object = nullptr;
    while (enumeration->GetNextDataObject(object) == OK) { }
    EXPECT_EQ(enumeration->GetError(), expected);
}

} // namespace
