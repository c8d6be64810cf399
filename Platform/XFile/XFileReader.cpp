// Registering templates and opening enumerations over .x files.
#include "Platform/XFile/XFileReader.h"

#include "Platform/XFile/XFileParser.h"

#include <string_view>

namespace Platform::XFile {

// Turns a .x file in memory into an enumeration that hands out its top-level objects one at a
// time. CreateEnumObject parses the whole body up front, so GetNextDataObject just advances an
// index and reports a parse fault once the objects read before it are used up. Templates
// registered earlier are the starting set for files opened later.
Result EnumObject::GetNextDataObject(const DataObject*& out)
{
    out = nullptr;
    if (myNext < myObjects.size()) {
        out = myObjects[myNext++].get();
        return OK;
    }
    return myFailed ? PARSE_ERROR : NO_MORE_OBJECTS;
}

Result Reader::RegisterTemplates(const void* data, const size_t size)
{
    myError.clear();
    if (data == nullptr && size != 0) {
        myError = "no template data";
        return BAD_FILE_TYPE;
    }
    const std::string_view text(static_cast<const char*>(data), size);
    return myTemplates.Register(text, myError);
}

Result Reader::CreateEnumObject(const void* data, const size_t size, std::unique_ptr<EnumObject>& out)
{
    myError.clear();
    out.reset();
    const std::string_view file(data == nullptr ? "" : static_cast<const char*>(data), data == nullptr ? 0 : size);
    // Declared before tokens, which may read from it, so that it is destroyed after them.
    std::string inflated;
    std::unique_ptr<TokenSource> tokens;
    std::string error;
    const Result opened = OpenBody(file, inflated, tokens, error);
    if (opened == BAD_FILE_TYPE) {
        myError = error;
        return opened;
    }
    auto enumeration = std::make_unique<EnumObject>();
    // The parser adds the file's own templates to this copy, which keeps them out of the reader's
    // set and out of later files.
    enumeration->myTemplates = myTemplates.Copy();
    if (opened != OK) {
        // A body that does not inflate has no objects to deliver: the enumeration says why.
        enumeration->myFailed = true;
        enumeration->myError = error;
    } else {
        DataParser parser(enumeration->myTemplates, *tokens, DataParser::ObjectAllowance(file.size()));
        enumeration->myFailed = !parser.Run(enumeration->myObjects, enumeration->myError);
    }
    out = std::move(enumeration);
    return OK;
}

} // namespace Platform::XFile
