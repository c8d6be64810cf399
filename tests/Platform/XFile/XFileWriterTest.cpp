// Our text .x writer: objects laid out by their templates as the format writes them, read back
// unchanged, and values that do not fit their templates refused.
#include "Platform/XFile/XFileCursor.h"
#include "Platform/XFile/XFileReader.h"
#include "Platform/XFile/XFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::XFile;

namespace {

// Fixture whose one reader serves both directions: its templates drive each TextWriter, and it
// reads the written text back for comparison.
class XFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(myReader.RegisterTemplates(StandardTemplates().data(), StandardTemplates().size()), OK);
        ASSERT_EQ(myReader.RegisterTemplates(SkinningTemplates().data(), SkinningTemplates().size()), OK);
    }

    // Reads every top-level object of text. The caller supplies the enumeration so that two files
    // can be held and compared at once, and a failed read prints the text along with the error.
    std::vector<const DataObject*> Read(const std::string& text, std::unique_ptr<EnumObject>& enumeration)
    {
        std::vector<const DataObject*> objects;
        EXPECT_EQ(myReader.CreateEnumObject(text.data(), text.size(), enumeration), OK);
        const DataObject* object = nullptr;
        Result result = OK;
        while ((result = enumeration->GetNextDataObject(object)) == OK)
            objects.push_back(object);
        EXPECT_EQ(result, NO_MORE_OBJECTS) << enumeration->GetError() << "\n" << text;
        return objects;
    }

    Reader myReader;
};

// Shows the order of calls a writer needs: Begin, the values in template order, then the children,
// then one End for each Begin. Counts are written by the caller like other values; the writer does
// not work them out.
TEST_F(XFileWriterTest, ObjectsAreLaidOutAsTheFormatWritesThem)
{
    TextWriter writer(myReader.GetTemplates());
    ASSERT_TRUE(writer.Begin("Frame", "Root"));
    ASSERT_TRUE(writer.Begin("Mesh", "Tri"));
    writer.Dword(3);
    for (const float value : {0.0f, 0.0f, 0.0f, 1.5f, 0.0f, 0.0f, 0.0f, -0.25f, 0.1f})
        writer.Float(value);
    writer.Dword(1);
    for (const uint32_t value : {3u, 0u, 1u, 2u})
        writer.Dword(value);
    // Begun while Mesh is still open, so it becomes a child of Mesh. It comes after Mesh's last
    // index because children follow an object's own values.
    ASSERT_TRUE(writer.Begin("MeshMaterialList"));
    for (const uint32_t value : {1u, 1u, 0u})
        writer.Dword(value);
    ASSERT_TRUE(writer.Reference("Red"));
    // Three Ends close MeshMaterialList, Mesh and Frame in turn. The next Begin then starts a
    // second top-level object.
    ASSERT_TRUE(writer.End());
    ASSERT_TRUE(writer.End());
    ASSERT_TRUE(writer.End());
    ASSERT_TRUE(writer.Begin("TextureFilename", "Stone"));
    writer.String("maps\\stone.png");
    ASSERT_TRUE(writer.End());
    EXPECT_EQ(writer.GetError(), "");
    // Each level indents by two spaces. Structures in an array are parted by ";," and the last
    // ends in ";;", one semicolon closing its last member and one closing the array. In
    // "3;0,1,2;;" the index list and the face array close the same way.
    EXPECT_EQ(writer.GetText(), "xof 0303txt 0032\n"
                                "Frame Root {\n"
                                "  Mesh Tri {\n"
                                "    3;\n"
                                "    0;0;0;,\n"
                                "    1.5;0;0;,\n"
                                "    0;-0.25;0.1;;\n"
                                "    1;\n"
                                "    3;0,1,2;;\n"
                                "    MeshMaterialList {\n"
                                "      1;\n"
                                "      1;\n"
                                "      0;\n"
                                "      { Red }\n"
                                "    }\n"
                                "  }\n"
                                "}\n"
                                "TextureFilename Stone {\n"
                                "  \"maps\\stone.png\";\n"
                                "}\n");
    std::unique_ptr<EnumObject> enumeration;
    const auto objects = Read(writer.GetText(), enumeration);
    ASSERT_EQ(objects.size(), 2u);
    const DataObject& mesh = *objects[0]->GetChild(0)->AsData();
    DataCursor data(mesh);
    EXPECT_EQ(data.ReadDword(), 3u);
    // Skips the first vertex. The later skip passes y and z of the second vertex and x of the
    // third, which leads to -0.25.
    data.Skip(3 * 4);
    EXPECT_EQ(data.ReadFloat(), 1.5f);
    data.Skip(3 * 4);
    EXPECT_EQ(data.ReadFloat(), -0.25f);
    // Exact equality shows that the short text "0.1" reads back as the same float.
    EXPECT_EQ(data.ReadFloat(), 0.1f);
    // No object named Red exists in the text, so a reference is written and read by name without
    // its target having to be present.
    EXPECT_EQ(mesh.GetChild(0)->AsData()->GetChild(0)->AsReference()->GetTargetName(), "Red");
}

// Reads a file, writes it and reads the result, then compares both trees. The values include a
// tiny 1e-7, one near the lowest float and nine-digit fractions, which would expose lost digits.
TEST_F(XFileWriterTest, WhatAReaderGaveIsWrittenBackUnchanged)
{
    const std::string original = R"(xof 0303txt 0032
Frame Body <01234567-89AB-CDEF-0123-456789ABCDEF> {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0.1,1e-7,-3.4028e38,1;; }
  Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
    MeshNormals { 3; 0;0;1;, 0;0;1;, 0;0;1;; 1; 3;0,1,2;; }
    MeshVertexColors { 1; 2; 1;0.5;0.25;1;;; }
    XSkinMeshHeader { 1; 1; 1; }
    SkinWeights { "Body"; 2; 0,2; 0.333333343,0.666666687; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }
  }
}
AnimationSet Walk { Animation { { Body } AnimationKey { 0; 1; 4800; 4; 1,0,0,0;;; } } }
)";
    std::unique_ptr<EnumObject> first;
    const auto objects = Read(original, first);
    ASSERT_EQ(objects.size(), 2u);
    TextWriter writer(myReader.GetTemplates());
    // One call writes an object with its children and references, so only the top-level objects
    // are passed here.
    for (const DataObject* object : objects)
        ASSERT_TRUE(writer.WriteObject(*object)) << writer.GetError();
    std::unique_ptr<EnumObject> second;
    const auto again = Read(writer.GetText(), second);
    ASSERT_EQ(again.size(), 2u);
    // Pairs of matching objects still to compare, used as a stack in place of recursion. The order
    // of visits does not matter, since each pair is checked on its own.
    std::vector<std::pair<const DataObject*, const DataObject*>> pending = {{objects[0], again[0]}, {objects[1], again[1]}};
    while (!pending.empty()) {
        // The pair is copied, not bound by reference, because pop_back destroys the element it
        // came from.
        const auto [a, b] = pending.back();
        pending.pop_back();
        EXPECT_EQ(a->GetName(), b->GetName());
        EXPECT_EQ(a->GetId(), b->GetId());
        // Both files were read with the same reader, so matching objects must share the very same
        // template and addresses can be compared.
        EXPECT_EQ(&a->GetTemplate(), &b->GetTemplate());
        // With both end iterators given, std::equal also fails when the lengths differ.
        EXPECT_TRUE(std::equal(a->GetData().begin(), a->GetData().end(), b->GetData().begin(), b->GetData().end()))
            << a->GetTemplate().GetName();
        // Compared separately because the packed data holds an index for a string member, not its
        // characters.
        EXPECT_EQ(a->GetStrings(), b->GetStrings());
        // Fatal on a mismatch, since the loop below indexes the children of both objects with one
        // count.
        ASSERT_EQ(a->GetChildCount(), b->GetChildCount());
        for (size_t i = 0; i < a->GetChildCount(); ++i) {
            if (a->GetChild(i)->AsData() != nullptr)
                pending.emplace_back(a->GetChild(i)->AsData(), b->GetChild(i)->AsData());
            else
                EXPECT_EQ(b->GetChild(i)->AsReference()->Resolve()->GetName(), "Body");
        }
    }
}

// Each case makes one mistake and checks the message kept by the writer. Coords2d takes two
// floats, so one or three do not fill it, and a FloatKeys count of 3 followed by a single value
// leaves two missing. Names and strings are refused when the reader could not read them back as
// written.
TEST_F(XFileWriterTest, ValuesThatDoNotFitTheirTemplateAreRefused)
{
    const struct {
        const char* myName;
        // A plain function pointer is enough because the lambdas capture nothing. They ignore the
        // results of their calls, so the outcome is read from GetError afterwards.
        void (*myWrite)(TextWriter&);
        const char* myError;
    } cases[] = {
        {"too few values", [](TextWriter& w) { w.Begin("Coords2d"); w.Float(1); w.End(); }, "the values do not fill template 'Coords2d'"},
        {"too many values", [](TextWriter& w) { w.Begin("Coords2d"); w.Float(1); w.Float(2); w.Float(3); w.End(); },
            "the values do not fill template 'Coords2d'"},
        {"a count past its values", [](TextWriter& w) { w.Begin("FloatKeys"); w.Dword(3); w.Float(1); w.End(); },
            "the values do not fill template 'FloatKeys'"},
        {"unknown template", [](TextWriter& w) { w.Begin("Mystery"); }, "unknown template 'Mystery'"},
        {"a name with a space", [](TextWriter& w) { w.Begin("Frame", "two words"); }, "a name a reader cannot take back"},
        {"a name that is a number", [](TextWriter& w) { w.Begin("Frame", "1e5"); }, "a name a reader cannot take back"},
        {"a name of punctuation", [](TextWriter& w) { w.Begin("Frame", ".x"); }, "a name a reader cannot take back"},
        {"a quote in a string", [](TextWriter& w) { w.Begin("TextureFilename"); w.String("a\"b"); }, "a string a reader cannot take back"},
        {"a child of a closed template", [](TextWriter& w) { w.Begin("Coords2d"); w.Float(0); w.Float(0); w.Begin("Frame"); },
            "'Frame' is not allowed inside 'Coords2d'"},
        {"a value outside any object", [](TextWriter& w) { w.Dword(1); }, "a value outside any object"},
        {"nothing to close", [](TextWriter& w) { w.End(); }, "no object to close"},
    };
    for (const auto& test : cases) {
        // A new writer for each case, because an error stays with the writer that met it.
        TextWriter writer(myReader.GetTemplates());
        test.myWrite(writer);
        EXPECT_EQ(writer.GetError(), test.myError) << test.myName;
        // Begin("Frame") would succeed on a fresh writer. Its refusal here shows that after an
        // error nothing more is accepted, so a caller may check once at the end.
        EXPECT_FALSE(writer.Begin("Frame")) << test.myName;
    }
}

} // namespace
