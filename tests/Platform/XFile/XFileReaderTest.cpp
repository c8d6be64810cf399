// Our .x reader: templates, data objects, children and references, separators and comments,
// and refusals of malformed files with the place and the reason.
#include "Platform/XFile/XFileCursor.h"
#include "Platform/XFile/XFileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::XFile;

namespace {

// Fixture that gives each test its own reader with the standard and skinning templates already
// registered. A test passes .x text to ReadGood when it must read cleanly, or to ReadAll when the
// final result and error matter, then checks the returned objects through a DataCursor or their
// child accessors.
class XFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // reader that lacks its templates. The error text is streamed because the result code
        // alone would not say which declaration failed.
        ASSERT_EQ(myReader.RegisterTemplates(StandardTemplates().data(), StandardTemplates().size()), OK) << myReader.GetError();
        ASSERT_EQ(myReader.RegisterTemplates(SkinningTemplates().data(), SkinningTemplates().size()), OK) << myReader.GetError();
    }

    // Every top-level object of text, with the enumeration's final result and error.
    std::vector<const DataObject*> ReadAll(const std::string& text, Result& last, std::string& error)
    {
        // Filled only with objects the enumeration delivered with OK, so after a failure partway
        // through it still holds the ones that came before the fault.
        std::vector<const DataObject*> objects;
        last = myReader.CreateEnumObject(text.data(), text.size(), myEnum);
        if (last != OK) {
            // Without an enumeration the reason is held by the reader. Once one exists, its own
            // GetError is asked instead, as at the end of this function.
            error = myReader.GetError();
            return objects;
        }
        const DataObject* object = nullptr;
        // The loop stops at the first result that is not OK, which is either the normal end,
        // NO_MORE_OBJECTS, or a parse error. That result stays in last, so the caller can tell the
        // two apart.
        while ((last = myEnum->GetNextDataObject(object)) == OK)
            objects.push_back(object);
        error = myEnum->GetError();
        return objects;
    }

    // Reads text that must be well formed: the enumeration has to run to NO_MORE_OBJECTS with an
    // empty error. It uses EXPECT because googletest's ASSERT macros need a void function, so the
    // test goes on after a failure here and callers check the object count before they index.
    std::vector<const DataObject*> ReadGood(const std::string& text)
    {
        Result last = OK;
        std::string error;
        auto objects = ReadAll(text, last, error);
        EXPECT_EQ(last, NO_MORE_OBJECTS) << error;
        EXPECT_EQ(error, "");
        return objects;
    }

    Reader myReader;
    // Kept as a member so that the enumeration outlives the helper that created it while the test
    // still uses the returned pointers. A second read in the same test passes this pointer to the
    // reader again, so finish with the earlier objects first.
    std::unique_ptr<EnumObject> myEnum;
};

const std::string HEADER = "xof 0303txt 0032\n";

// Reads the packed data as consecutive 4-byte floats until fewer than four bytes remain. It suits
// templates made of floats alone, as other member types would be misread as floats.
std::vector<float> Floats(const DataObject& object)
{
    DataCursor cursor(object);
    std::vector<float> values;
    while (cursor.Remaining() >= 4)
        values.push_back(cursor.ReadFloat());
    return values;
}

// Checks the packed layout, 60 bytes here: a vertex count (4), three vectors of three floats (36),
// a face count (4), then one face with its own index count (4) and three indices (12). Array
// elements follow their count directly, with no pointer or padding between them.
TEST_F(XFileReaderTest, MeshMembersArePackedInTemplateOrderWithArraysInline)
{
    const auto objects = ReadGood(HEADER + R"(
Mesh Box {
  3;
  0.0; 1.5; -2.0;,
  1.0; 0.0; 0.0;,
  0.0; 0.0; 1e1;;
  1;
  3; 0, 1, 2;;
}
)");
    ASSERT_EQ(objects.size(), 1u);
    const DataObject& mesh = *objects[0];
    EXPECT_EQ(mesh.GetName(), "Box");
    EXPECT_EQ(mesh.GetTemplate().GetName(), "Mesh");
    // The type is the GUID of the template, not an id of this object, and it prints in upper case
    // without angle brackets.
    EXPECT_EQ(mesh.GetType().ToString(), "3D82AB44-62DA-11CF-AB39-0020AF71E433");
    DataCursor data(mesh);
    EXPECT_EQ(data.ReadDword(), 3u);
    const float expected[9] = {0.0f, 1.5f, -2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f};
    for (const float value : expected)
        EXPECT_EQ(data.ReadFloat(), value);
    EXPECT_EQ(data.ReadDword(), 1u);
    EXPECT_EQ(data.ReadDword(), 3u);
    EXPECT_EQ(data.ReadDword(), 0u);
    EXPECT_EQ(data.ReadDword(), 1u);
    EXPECT_EQ(data.ReadDword(), 2u);
    // Nothing remaining and no failure together prove the layout has exactly the expected size.
    // Extra bytes would leave a remainder, and missing ones would have made a read fail.
    EXPECT_EQ(data.Remaining(), 0u);
    EXPECT_FALSE(data.Failed());
}

// The same transform written the ways exporters write it: one list of numbers each time.
TEST_F(XFileReaderTest, SeparatorsCommentsAndLineEndsDoNotChangeValues)
{
    // The bodies vary the separators (commas, semicolons, mixed or plain spaces), the line ends,
    // both comment styles and the number spellings. "+4", "6e0" and "1." must read as 4, 6 and 1,
    // and whole numbers are accepted for float members.
    const std::vector<std::string> bodies = {
        "FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,4.0,5.0,6.0,1.0;; }",
        "FrameTransformMatrix {\r\n 1,0,0,0, 0,1,0,0, 0,0,1,0, 4,5,6,1;;\r\n}\r\n",
        "# exporter comment\nFrameTransformMatrix { // trailing comment\n 1;0;0;0;0;1;0;0;0;0;1;0;4;5;6;1; }",
        "FrameTransformMatrix{1 0 0 0 0 1 0 0 0 0 1 0 +4 5.0 6e0 1.}",
    };
    // Small whole numbers are exact in a float, so the vectors can be compared for equality
    // without a tolerance.
    const std::vector<float> expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    for (const std::string& body : bodies) {
        const auto objects = ReadGood(HEADER + body);
        ASSERT_EQ(objects.size(), 1u) << body;
        EXPECT_EQ(Floats(*objects[0]), expected) << body;
    }
}

// Covers the object tree: nested objects and references are children in file order, and only
// outermost objects are enumerated. The header also differs from HEADER, with minor version 02 and
// float size 0064, and must be accepted.
TEST_F(XFileReaderTest, ChildrenReferencesAndTopLevelOrder)
{
    const auto objects = ReadGood("xof 0302txt 0064\n" + std::string(R"(
Header { 1; 0; 1; }
Frame Root {
  FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }
  Frame Child <11111111-2222-3333-4444-555555555555> { }
}
AnimationSet Walk {
  Animation {
    { Child }
    { <11111111-2222-3333-4444-555555555555> }
    { Child <11111111-2222-3333-4444-555555555555> }
    { Missing }
    AnimationKey { 0; 1; 4800; 4; 1.0, 0.0, 0.0, 0.0;;; }
  }
}
)"));
    // Header, Root and Walk. Header is delivered like any other object, while Child is reachable
    // only through Root.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->GetTemplate().GetName(), "Header");
    EXPECT_EQ(objects[1]->GetName(), "Root");
    ASSERT_EQ(objects[1]->GetChildCount(), 2u);
    EXPECT_EQ(objects[1]->GetChild(0)->AsData()->GetTemplate().GetName(), "FrameTransformMatrix");
    const DataObject* child = objects[1]->GetChild(1)->AsData();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetName(), "Child");
    ASSERT_TRUE(child->GetId().has_value());
    // Root has two children, so index 2 is one past the end and gives null. A caller can therefore
    // walk children until it meets null.
    EXPECT_EQ(objects[1]->GetChild(2), nullptr);

    const DataObject* animation = objects[2]->GetChild(0)->AsData();
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->GetChildCount(), 5u);
    // The three references name their target by name, by GUID and by both. Each must resolve to
    // the very object nested in Root, compared by address, even though the references sit in a
    // different top-level object.
    for (size_t i = 0; i < 3; ++i) {
        const DataReference* reference = animation->GetChild(i)->AsReference();
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(animation->GetChild(i)->AsData(), nullptr);
        EXPECT_EQ(reference->Resolve(), child) << i;
    }
    // A reference to an object that does not exist is no parse error. It resolves to null and
    // keeps the name it was written with, so the caller decides what a missing target means.
    EXPECT_EQ(animation->GetChild(3)->AsReference()->Resolve(), nullptr);
    EXPECT_EQ(animation->GetChild(3)->AsReference()->GetTargetName(), "Missing");

    // The key data is flattened through its nested members: key type 0, one key, time 4800, four
    // values, then the values themselves. They are read as 4-byte floats although the file header
    // says 0064.
    DataCursor key(*animation->GetChild(4)->AsData());
    EXPECT_EQ(key.ReadDword(), 0u);
    EXPECT_EQ(key.ReadDword(), 1u);
    EXPECT_EQ(key.ReadDword(), 4800u);
    EXPECT_EQ(key.ReadDword(), 4u);
    EXPECT_EQ(key.ReadFloat(), 1.0f);
}

// Templates declared in the file itself are used by the objects that follow them. Mesh is declared
// again with the same members, which is accepted, unlike the changed Vector among the malformed
// files.
TEST_F(XFileReaderTest, FileTemplatesStringsAndWholeNumberTypes)
{
    const auto objects = ReadGood(HEADER + R"(
template Tagged {
  <01234567-89AB-CDEF-0123-456789ABCDEF>
  WORD small; SDWORD negative; UCHAR byte; DOUBLE wide; STRING label;
  array CHAR codes[2][small];
  [TextureFilename]
}
template Mesh { <3D82AB44-62DA-11CF-AB39-0020AF71E433> DWORD nVertices; array Vector vertices[nVertices];
  DWORD nFaces; array MeshFace faces[nFaces]; [...] }
Tagged T { 2; -7; 255; 0.5; "maps\stone.png"; 1, 2, -3, 4;
  TextureFilename { "a b.png"; } }
)");
    // Template declarations are not delivered as objects, so Tagged T is the one result.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetType().ToString(), "01234567-89AB-CDEF-0123-456789ABCDEF");
    const auto data = objects[0]->GetData();
    // Members are packed without alignment: small at 0, negative at 2, byte at 6, wide at 7, label
    // at 15 and codes at 19. The string takes 4 bytes because the data holds an index to it, and
    // codes takes 2 x small = 2 x 2 = 4 bytes, 23 in total.
    ASSERT_EQ(data.size(), 2u + 4u + 1u + 8u + 4u + 4u);
    DataCursor cursor(*objects[0]);
    EXPECT_EQ(cursor.ReadWord(), 2u);
    EXPECT_EQ(static_cast<int32_t>(cursor.ReadDword()), -7);
    // Steps over the UCHAR and the DOUBLE, from offset 6 to 15, where the string index starts.
    cursor.Skip(1 + 8);
    // The file has a single backslash here and it is kept as an ordinary character, not taken as
    // an escape.
    EXPECT_EQ(cursor.ReadString(), "maps\\stone.png");
    EXPECT_EQ(data[19], 1u);
    // Row 1, column 0 of codes lies at 19 + 1 * 2 + 0 = 21. The cast restores the sign, since -3
    // is stored as the byte 253.
    EXPECT_EQ(static_cast<int8_t>(data[21]), -3);
    DataCursor texture(*objects[0]->GetChild(0)->AsData());
    EXPECT_EQ(texture.ReadString(), "a b.png");
}

// In the name position a token is a name even if number parsing would take it, as with "nan",
// "Inf" or a plain "7". "01_Hip" must also stay whole and not be split after its digits.
TEST_F(XFileReaderTest, NamesMayLookLikeNumbersThatAreNot)
{
    const auto objects = ReadGood(HEADER + "Frame nan { } Frame Inf { } Frame 01_Hip { } Frame 7 { }");
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0]->GetName(), "nan");
    EXPECT_EQ(objects[1]->GetName(), "Inf");
    EXPECT_EQ(objects[2]->GetName(), "01_Hip");
    EXPECT_EQ(objects[3]->GetName(), "7");
}

struct Malformed {
    const char* myName;
    // The body without its header, which the test puts in front. It is a std::string because some
    // cases are built by LongName and Nested.
    std::string myText;
    const char* myError;
};

std::string LongName(const size_t length)
{
    return std::string(length, 'n');
}

std::string Nested(const int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "Frame {\n";
    for (int i = 0; i < depth; ++i)
        text += "}\n";
    return text;
}

TEST_F(XFileReaderTest, MalformedFilesAreRefusedWithPlaceAndReason)
{
    const std::vector<Malformed> cases = {
        {"count past the data", "Mesh M {\n4294967295;\n1;2;3;;\n0;;\n}",
            "line 3: the count 4294967295 of 'vertices' in 'Mesh' runs past the end of the data"},
        {"nested count past the data", "MeshMaterialList { 1; 100; 0, 0; }",
            "line 2: the count 100 of 'faceIndexes' in 'MeshMaterialList' runs past the end of the data"},
        {"long name", "Frame " + LongName(10000) + " { }", "line 2: a name or number longer than 255 characters"},
        {"long string", "TextureFilename { \"" + LongName(2000) + "\"; }", "line 2: a string longer than 1023 characters"},
        {"unterminated block", "Frame A {\n Frame B {\n }\n", "line 5: unexpected end of file in 'Frame' object opened on line 2"},
        {"unterminated string", "TextureFilename { \"abc;\n}\n", "line 2: an unterminated string"},
        {"unterminated GUID", "Frame A <1234", "line 2: an unterminated GUID"},
        {"unknown template", "Mystery { 1; }", "line 2: unknown template 'Mystery'"},
        {"word out of range", "Header { 70000; 0; 0; }", "line 2: the number '70000' is out of range for 'major' of 'Header'"},
        {"negative count", "MeshFace { -1; }", "line 2: the number '-1' is out of range for 'nFaceVertexIndices' of 'MeshFace'"},
        {"float out of range", "Coords2d { 1e39; 0; }", "line 2: the number '1e39' is out of range for 'u' of 'Coords2d'"},
        {"float for a whole number", "Header { 1.5; 0; 0; }", "line 2: a whole number expected for 'major' of 'Header'"},
        {"name for a number", "Coords2d { zero; 0; }", "line 2: a number expected for 'u' of 'Coords2d'"},
        {"number for a string", "TextureFilename { 12; }", "line 2: a quoted string expected for 'filename' of 'TextureFilename'"},
        {"child of a closed template", "Coords2d { 0; 0; Frame { } }", "line 2: 'Frame' is not allowed inside 'Coords2d'"},
        {"reference in a closed template", "Coords2d { 0; 0; { A } }", "line 2: 'Coords2d' takes no child objects"},
        {"child outside the restriction", "AnimationSet { Frame { } }", "line 2: 'Frame' is not allowed inside 'AnimationSet'"},
        {"empty reference", "Frame { { } }", "line 2: a reference names no object"},
        {"too deep", Nested(65), "line 66: objects nested deeper than 64"},
        {"stray punctuation", "}", "line 2: a template name expected, not '}'"},
        {"bad character", "Frame { @ }", "line 2: unexpected character 64"},
        {"malformed object GUID", "Frame A <not-a-guid-at-all-not-a-guid-at-al> { }", "line 2: a malformed GUID"},
        {"template redeclared", "template Vector { <3D82AB5E-62DA-11CF-AB39-0020AF71E433> FLOAT x; FLOAT y; }",
            "line 2: template 'Vector' declared again with other members"},
        {"template of nothing as a member", "template Empty { <00000000-0000-0000-0000-000000000001> }\n"
                                            "template Holder { <00000000-0000-0000-0000-000000000002> Empty e; }",
            "line 3: template 'Empty' holds no values to be a member"},
        {"array bound not a member", "template T { <00000000-0000-0000-0000-000000000003> array DWORD a[n]; }",
            "line 2: array bound 'n' is not an earlier whole-number member"},
        {"unknown member type", "template T { <00000000-0000-0000-0000-000000000004> Widget w; }",
            "line 2: unknown member type 'Widget'"},
        {"template without GUID", "template T { DWORD a; }", "line 2: template 'T' has no GUID"},
    };
    for (const Malformed& test : cases) {
        Result last = OK;
        std::string error;
        // The returned objects are ignored, as just the final result and message matter here. The
        // cases share myReader, so one that changed its templates could disturb those after it.
        ReadAll(HEADER + test.myText, last, error);
        EXPECT_EQ(last, PARSE_ERROR) << test.myName;
        EXPECT_EQ(error, test.myError) << test.myName;
    }
}

TEST_F(XFileReaderTest, ObjectsBeforeAFaultAreDeliveredFirst)
{
    Result last = OK;
    std::string error;
    const auto objects = ReadAll(HEADER + "Frame A { }\nFrame B { }\nFrame C {", last, error);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]->GetName(), "B");
    EXPECT_EQ(last, PARSE_ERROR);
    EXPECT_EQ(error, "line 4: unexpected end of file in 'Frame' object opened on line 4");
}

TEST_F(XFileReaderTest, HeadersOfOtherFilesAreRefused)
{
    // Each text breaks one part of the header: float size, major version, length, letter case,
    // format and a non-digit in the version. The last is empty. These give BAD_FILE_TYPE rather
    // than PARSE_ERROR, and the enumeration stays null.
    for (const std::string text : {"xof 0303txt 0016", "xof 0403txt 0032", "xof 0303txt 003", "XOF 0303txt 0032",
             "xof 0303zip 0032", "xof 03a3txt 0032", ""}) {
        std::unique_ptr<EnumObject> enumeration;
        EXPECT_EQ(myReader.CreateEnumObject(text.data(), text.size(), enumeration), BAD_FILE_TYPE) << text;
        EXPECT_EQ(enumeration, nullptr);
    }
    std::unique_ptr<EnumObject> empty;
    // A header with nothing after it is a valid file without objects, so creation succeeds and the
    // first request reports the end.
    ASSERT_EQ(myReader.CreateEnumObject(HEADER.data(), HEADER.size(), empty), OK);
    const DataObject* object = nullptr;
    EXPECT_EQ(empty->GetNextDataObject(object), NO_MORE_OBJECTS);
    EXPECT_EQ(object, nullptr);
}

TEST_F(XFileReaderTest, TemplateSetsHoldTemplatesOnlyAndFailWhole)
{
    // A fresh reader is needed, since the fixture's already knows the standard templates. It does
    // not know Frame either, yet the error is about the set and not about an unknown template.
    Reader reader;
    const std::string set = HEADER + "template A { <00000000-0000-0000-0000-00000000000A> DWORD a; }\nFrame { }";
    EXPECT_EQ(reader.RegisterTemplates(set.data(), set.size()), PARSE_ERROR);
    EXPECT_EQ(reader.GetError(), "line 3: a template set holds templates only");
    EXPECT_EQ(reader.GetTemplates().Find("A"), nullptr);
    EXPECT_EQ(reader.RegisterTemplates(StandardTemplates().data(), StandardTemplates().size()), OK);
    // Lookup ignores case, while the template keeps the spelling of its declaration.
    ASSERT_NE(reader.GetTemplates().Find("frame"), nullptr);
    EXPECT_EQ(reader.GetTemplates().Find("frame")->GetName(), "Frame");
}

// FloatKeys packs into 12 bytes: the count 2 and two floats. A fresh cursor is used for each
// scenario because a failure sticks.
TEST_F(XFileReaderTest, CursorRefusesCountsAndStringsPastItsData)
{
    const auto objects = ReadGood(HEADER + "FloatKeys { 2; 1.0, 2.0;; }\nTextureFilename { \"t.png\"; }");
    ASSERT_EQ(objects.size(), 2u);
    DataCursor fits(*objects[0]);
    // The argument is the size of one element: 2 x 4 = 8 bytes fit the 8 left after the count.
    // With 8-byte elements the same count would need 16, so it comes back as 0 and a loop over it
    // does nothing.
    EXPECT_EQ(fits.ReadCount(4), 2u);
    EXPECT_FALSE(fits.Failed());
    DataCursor tooBig(*objects[0]);
    EXPECT_EQ(tooBig.ReadCount(8), 0u);
    EXPECT_TRUE(tooBig.Failed());
    // After a failure reads give zero even where bytes are left, so a caller may read a whole
    // structure and check Failed once at the end.
    EXPECT_EQ(tooBig.ReadFloat(), 0.0f);
    DataCursor past(*objects[0]);
    // Moving exactly to the end is allowed. The failure comes with the next read, whose 0 can be
    // told from real data only through Failed.
    past.Skip(12);
    EXPECT_FALSE(past.Failed());
    EXPECT_EQ(past.ReadDword(), 0u);
    EXPECT_TRUE(past.Failed());
    DataCursor notAString(*objects[0]);
    EXPECT_EQ(notAString.ReadString(), "");  // index 2 names no string
    EXPECT_TRUE(notAString.Failed());
    DataCursor text(*objects[1]);
    EXPECT_EQ(text.ReadString(), "t.png");
    EXPECT_EQ(text.ReadString(), "");
    EXPECT_TRUE(text.Failed());
}

} // namespace
