// Fuzz target: our .x reader over arbitrary bytes; every object's members, children and
// references are walked and every packed value is read back through the cursor, and every
// object our text writer takes is written and read back unchanged.
#include "Platform/XFile/XFileCursor.h"
#include "Platform/XFile/XFileParser.h"
#include "Platform/XFile/XFileReader.h"
#include "Platform/XFile/XFileWriter.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Platform::XFile;

// Enumerates the top-level objects of an arbitrary .x file and puts each through two checks before
// fetching the next. The first walks its tree and reads the packed data; the second writes it as
// text, parses that and compares the two trees. An object the writer refuses skips the comparison,
// while any broken expectation aborts.
const Reader& Registered()
{
    // The templates are registered once per process; each run then works on its own copy of this
    // reader.
    static const Reader reader = [] {
        Reader made;
        if (made.RegisterTemplates(StandardTemplates().data(), StandardTemplates().size()) != OK
            || made.RegisterTemplates(SkinningTemplates().data(), SkinningTemplates().size()) != OK)
            std::abort();
        return made;
    }();
    return reader;
}

void Walk(const DataObject& root)
{
    // An explicit stack keeps deeply nested input from using up the call stack.
    std::vector<const DataObject*> pending = {&root};
    while (!pending.empty()) {
        const DataObject* object = pending.back();
        pending.pop_back();
        DataCursor cursor(*object);
        // Only whole four-byte values are read: with 10 bytes left, two reads leave 2 and the loop
        // stops, so the cursor must not have failed.
        while (cursor.Remaining() >= 4)
            cursor.ReadDword();
        if (cursor.Failed())
            std::abort();
        for (size_t i = 0; i < object->GetChildCount(); ++i) {
            const Object* child = object->GetChild(i);
            if (const DataObject* data = child->AsData()) {
                pending.push_back(data);
            } else if (const DataObject* target = child->AsReference()->Resolve()) {
                // A target is read but not pushed, since a reference back to an ancestor would
                // keep the walk going for ever.
                DataCursor referenced(*target);
                referenced.ReadString();
            }
        }
    }
}

bool Same(const DataObject& a, const DataObject& b)
{
    // Templates are compared by address, so both objects must come from sets that share the same
    // template objects.
    if (a.GetName() != b.GetName() || a.GetId() != b.GetId() || &a.GetTemplate() != &b.GetTemplate()
        || a.GetStrings() != b.GetStrings() || a.GetChildCount() != b.GetChildCount())
        return false;
    if (!std::equal(a.GetData().begin(), a.GetData().end(), b.GetData().begin(), b.GetData().end()))
        return false;
    for (size_t i = 0; i < a.GetChildCount(); ++i) {
        const DataObject* childA = a.GetChild(i)->AsData();
        const DataObject* childB = b.GetChild(i)->AsData();
        if ((childA == nullptr) != (childB == nullptr))
            return false;
        // References are matched by target name, without following them into either tree.
        if (childA != nullptr ? !Same(*childA, *childB)
                              : a.GetChild(i)->AsReference()->GetTargetName() != b.GetChild(i)->AsReference()->GetTargetName())
            return false;
    }
    return true;
}

void RoundTrip(const DataObject& object, const TemplateSet& templates)
{
    TextWriter writer(templates);
    if (!writer.WriteObject(object))
        return;
    // Parsing works on a copy, leaving the enumeration's own set out of it.
    TemplateSet again = templates.Copy();
    const std::string& text = writer.GetText();
    // The tokenizer starts past the file header and views the writer's text, which must outlive
    // it.
    Tokenizer tokens(std::string_view(text).substr(HEADER_SIZE));
    DataParser parser(again, tokens);
    std::vector<std::unique_ptr<DataObject>> objects;
    std::string error;
    if (!parser.Run(objects, error) || objects.size() != 1 || !Same(object, *objects[0]))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader reader = Registered();
    std::unique_ptr<EnumObject> enumeration;
    if (reader.CreateEnumObject(data, size, enumeration) != OK)
        return 0;
    const DataObject* object = nullptr;
    Result result = OK;
    while ((result = enumeration->GetNextDataObject(object)) == OK) {
        Walk(*object);
        RoundTrip(*object, enumeration->GetTemplates());
    }
    if (result != NO_MORE_OBJECTS && result != PARSE_ERROR)
        std::abort();
    // An error text must be there exactly when parsing failed: a silent failure aborts, and so
    // does a text after a normal end.
    if ((result == PARSE_ERROR) == enumeration->GetError().empty())
        std::abort();
    return 0;
}
