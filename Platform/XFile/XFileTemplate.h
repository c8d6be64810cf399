// Templates: the member lists that data objects are read against, and the set registered with a reader.
#pragma once
#include "Platform/XFile/XFileTokenizer.h"
#include "Platform/XFile/XFileTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::XFile {

class Template;

enum class MemberType { WORD, DWORD, FLOAT, DOUBLE, CHAR, UCHAR, BYTE, STRING, SWORD, SDWORD, TEMPLATE };

// Bytes a value of the type takes in an object's packed data (a string is the index of its text).
size_t PackedSize(MemberType type);

// One array bound: a constant, or the value of an earlier member of the same template.
struct Dimension {
    uint32_t myConstant = 0;
    int myMember = -1;
};

struct Member {
    std::string myName;
    MemberType myType = MemberType::DWORD;
    const Template* myTemplate = nullptr;  // for TEMPLATE
    bool myIsArray = false;
    std::vector<Dimension> myDimensions;
};

enum class Restriction { CLOSED, OPEN, RESTRICTED };

class Template {
public:
    const std::string& GetName() const { return myName; }
    const Guid& GetGuid() const { return myGuid; }
    const std::vector<Member>& GetMembers() const { return myMembers; }
    Restriction GetRestriction() const { return myRestriction; }
    // Whether a child object of the template may sit in an object of this one.
    bool AllowsChild(const Template& child) const;
    // The fewest values an instance holds; a template used as a member type holds at least one.
    uint64_t GetMinimumValues() const { return myMinimumValues; }
    // How deep templates nest inside this one (1 for plain values).
    int GetDepth() const { return myDepth; }
    // Same members, types and bounds (names may differ).
    bool SameLayout(const Template& other) const;

private:
    friend class TemplateSet;

    std::string myName;
    Guid myGuid;
    std::vector<Member> myMembers;
    Restriction myRestriction = Restriction::CLOSED;
    std::vector<std::string> myAllowedNames;
    std::vector<Guid> myAllowedGuids;
    uint64_t myMinimumValues = 0;
    int myDepth = 1;
};

class TemplateSet {
public:
    // Registers every template of a text .x file that holds templates only. On failure nothing
    // of it stays registered and error says why.
    Result Register(std::string_view file, std::string& error);
    // Reads one "template" declaration, the keyword already taken, and registers it. A template
    // declared again with the same layout keeps its first declaration.
    bool ParseTemplate(TokenSource& tokens, std::string& error);
    // By exact name, else ignoring case; null when unknown.
    const Template* Find(std::string_view name) const;
    size_t GetCount() const { return myTemplates.size(); }
    // Removes the templates registered after the first count.
    void Truncate(size_t count);
    TemplateSet Copy() const;

private:
    bool ParseMember(TokenSource& tokens, const Token& first, Template& owner, std::string& error);
    bool ParseRestriction(TokenSource& tokens, Template& owner, std::string& error);
    void Finish(Template& owner) const;

    std::vector<std::shared_ptr<const Template>> myTemplates;
};

constexpr size_t HEADER_SIZE = 16;

// Checks the 16-byte header of a .x file: OK for the text, binary and compressed encodings,
// BAD_FILE_TYPE for anything else.
Result CheckHeader(std::string_view file);
// The tokens of a whole .x file after its header, inflating a compressed file into inflated
// (which the tokens read from). Fails with BAD_FILE_TYPE on a bad header, PARSE_ERROR on a
// compressed body that does not inflate; error says why.
Result OpenBody(std::string_view file, std::string& inflated, std::unique_ptr<TokenSource>& tokens, std::string& error);

// ASCII letters compared without case.
bool EqualNoCase(std::string_view a, std::string_view b);

} // namespace Platform::XFile
