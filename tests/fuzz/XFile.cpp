// Fuzz target: our .x reader over arbitrary bytes; every object's members, children and
// references are walked and every packed value is read back through the cursor.
#include "Platform/XFile/XFileCursor.h"
#include "Platform/XFile/XFileReader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace Platform::XFile;

const Reader& Registered()
{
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
    std::vector<const DataObject*> pending = {&root};
    while (!pending.empty()) {
        const DataObject* object = pending.back();
        pending.pop_back();
        DataCursor cursor(*object);
        while (cursor.Remaining() >= 4)
            cursor.ReadDword();
        if (cursor.Failed())
            std::abort();
        for (size_t i = 0; i < object->GetChildCount(); ++i) {
            const Object* child = object->GetChild(i);
            if (const DataObject* data = child->AsData()) {
                pending.push_back(data);
            } else if (const DataObject* target = child->AsReference()->Resolve()) {
                DataCursor referenced(*target);
                referenced.ReadString();
            }
        }
    }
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
    while ((result = enumeration->GetNextDataObject(object)) == OK)
        Walk(*object);
    if (result != NO_MORE_OBJECTS && result != PARSE_ERROR)
        std::abort();
    if ((result == PARSE_ERROR) == enumeration->GetError().empty())
        std::abort();
    return 0;
}
