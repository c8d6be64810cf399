// The .x file object: registered templates, and enumerations over the top-level objects of a file.
#pragma once
#include "Platform/XFile/XFileData.h"
#include "Platform/XFile/XFileTemplate.h"
#include "Platform/XFile/XFileTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::XFile {

// The top-level data objects of one file, delivered in file order. It owns every object it
// delivers: they live as long as the enumeration.
class EnumObject {
public:
    // OK with the next object; NO_MORE_OBJECTS after the last one; PARSE_ERROR where the file
    // stops being readable (the objects before the fault are delivered first).
    Result GetNextDataObject(const DataObject*& out);
    // Where and why the file stopped being readable; empty when it did not.
    const std::string& GetError() const { return myError; }
    // The templates the objects were read against: the registered ones and the file's own.
    const TemplateSet& GetTemplates() const { return myTemplates; }

private:
    friend class Reader;

    TemplateSet myTemplates;
    std::vector<std::unique_ptr<DataObject>> myObjects;
    size_t myNext = 0;
    bool myFailed = false;
    std::string myError;
};

class Reader {
public:
    // A .x file holding templates only; OK, or the failure with GetError saying why.
    Result RegisterTemplates(const void* data, size_t size);
    // Reads a whole .x file from memory, in the text or binary encoding, either possibly
    // compressed. Fails only when its header is not a .x header (BAD_FILE_TYPE); faults in the
    // body, a compressed body that does not inflate among them, are the enumeration's.
    Result CreateEnumObject(const void* data, size_t size, std::unique_ptr<EnumObject>& out);
    const std::string& GetError() const { return myError; }
    const TemplateSet& GetTemplates() const { return myTemplates; }

private:
    TemplateSet myTemplates;
    std::string myError;
};

// The standard templates (frames, meshes, materials, animation) and the skinning templates,
// each a text .x file for RegisterTemplates.
std::string_view StandardTemplates();
std::string_view SkinningTemplates();

} // namespace Platform::XFile
