// Reads the data objects of a text .x body against a template set.
#pragma once
#include "Platform/XFile/XFileData.h"
#include "Platform/XFile/XFileTemplate.h"
#include "Platform/XFile/XFileTokenizer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::XFile {

class DataParser {
public:
    // Templates the file declares are added to templates; more than maxObjects objects and
    // references together fail the parse.
    DataParser(TemplateSet& templates, TokenSource& tokens, size_t maxObjects = SIZE_MAX);

    // What a file of storedSize bytes, as it lies on disk, can hold.
    static size_t ObjectAllowance(size_t storedSize);

    // Reads the top-level objects into objects, in file order, and resolves every reference.
    // False at the first fault, with error saying where and why; the objects read whole before
    // it stay in objects.
    bool Run(std::vector<std::unique_ptr<DataObject>>& objects, std::string& error);

private:
    bool ParseObject(const Token& templateName, int depth, std::unique_ptr<DataObject>& out);
    bool ParseMembers(const Template& shape, DataObject& object);
    bool ParseValue(const Member& member, const std::string& owner, DataObject& object, uint64_t& integer);
    bool ParseArray(const Member& member, const std::string& owner, const std::vector<uint64_t>& values, DataObject& object);
    bool ParseChildren(DataObject& object, int depth);
    bool ParseReference(DataObject& object);
    void SkipSeparators();
    bool Fail(const Token& token, const std::string& message);
    // Counts one more object or reference; false past the allowance.
    bool Count(const Token& token);
    void Resolve(const std::vector<std::unique_ptr<DataObject>>& objects);

    TemplateSet& myTemplates;
    TokenSource& myTokens;
    const size_t myMaxObjects;
    size_t myObjectCount = 0;
    std::string myError;
};

} // namespace Platform::XFile
