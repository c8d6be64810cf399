// Reading template declarations and keeping the registered set.
#include "Platform/XFile/XFileTemplate.h"

#include <algorithm>
#include <charconv>

namespace Platform::XFile {

namespace {

// Builds templates from their declarations in a .x body and keeps them in the order they were
// registered. Register opens the body and has ParseTemplate read one declaration at a time; that
// fills a new template through ParseMember and ParseRestriction, totals it in Finish and adds it
// to the set last. A member type must already be in the set when it is read, so declarations come
// before their use and no template can contain itself.
struct TypeName {
    const char* myName;
    MemberType myType;
};

// ParseMember searches this table before the registered templates, so a template that shares one
// of these names cannot be reached as a member type. LPSTR and CSTRING are further spellings of
// STRING.
constexpr TypeName PRIMITIVES[] = {
    {"WORD", MemberType::WORD}, {"DWORD", MemberType::DWORD}, {"FLOAT", MemberType::FLOAT},
    {"DOUBLE", MemberType::DOUBLE}, {"CHAR", MemberType::CHAR}, {"UCHAR", MemberType::UCHAR},
    {"BYTE", MemberType::BYTE}, {"STRING", MemberType::STRING}, {"SWORD", MemberType::SWORD},
    {"SDWORD", MemberType::SDWORD}, {"LPSTR", MemberType::STRING}, {"CSTRING", MemberType::STRING},
};

bool IsPunct(const Token& token, const char c)
{
    return token.myKind == TokenKind::PUNCT && token.myPunct == c;
}

bool Fail(std::string& error, const TokenSource& tokens, const Token& token, const std::string& message)
{
    error = tokens.Where(token.myWhere) + ": " + message;
    return false;
}

// The tokenizer's own error when the token is one, else the parser's message.
bool FailAt(std::string& error, const TokenSource& tokens, const Token& token, const std::string& message)
{
    if (token.myKind == TokenKind::ERROR) {
        error = tokens.GetError();
        return false;
    }
    if (token.myKind == TokenKind::END)
        return Fail(error, tokens, token, "unexpected end of file, " + message);
    return Fail(error, tokens, token, message);
}

// Clamps to UINT64_MAX instead of wrapping, so an enormous count cannot turn into a small one.
// Three bounds of 4294967295 multiply to nearly 2^96 and come out as UINT64_MAX. The division
// tests for overflow before it happens, and a zero a skips it.
uint64_t SaturatingMultiply(const uint64_t a, const uint64_t b)
{
    if (a != 0 && b > UINT64_MAX / a)
        return UINT64_MAX;
    return a * b;
}

// The types whose value may serve as an array bound, signed ones included.
bool IsIntegerType(const MemberType type)
{
    return type == MemberType::WORD || type == MemberType::DWORD || type == MemberType::CHAR || type == MemberType::UCHAR
        || type == MemberType::BYTE || type == MemberType::SWORD || type == MemberType::SDWORD;
}

// Takes the three dots of an open restriction, one word or three points.
bool TakeEllipsis(TokenSource& tokens, const Token& first)
{
    if (first.myKind == TokenKind::NAME && first.myText == "...")
        return true;
    if (!IsPunct(first, '.'))
        return false;
    // Evaluation runs left to right and stops at the first mismatch, with the tokens read so far
    // used up. ParseRestriction still fails then, because the token it holds is the first dot and
    // not a name.
    return IsPunct(tokens.Next(), '.') && IsPunct(tokens.Next(), '.');
}

} // namespace

// Passing both ends makes strings of different length unequal. Folding A to Z by hand keeps the
// result independent of the locale.
bool EqualNoCase(const std::string_view a, const std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const char x, const char y) {
        const auto lower = [](const char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

size_t PackedSize(const MemberType type)
{
    switch (type) {
    case MemberType::WORD: case MemberType::SWORD: return 2;
    case MemberType::DOUBLE: return 8;
    case MemberType::CHAR: case MemberType::UCHAR: case MemberType::BYTE: return 1;
    case MemberType::TEMPLATE: return 0;
    // DWORD, SDWORD and FLOAT, and the index that stands for a STRING.
    default: return 4;
    }
}

bool Template::AllowsChild(const Template& child) const
{
    if (myRestriction == Restriction::OPEN)
        return true;
    if (myRestriction == Restriction::CLOSED)
        return false;
    // The two lists run in parallel, one entry per allowed template. Either match is enough, so a
    // child with another GUID is still accepted by its name.
    for (size_t i = 0; i < myAllowedNames.size(); ++i)
        if (child.myGuid == myAllowedGuids[i] || EqualNoCase(child.myName, myAllowedNames[i]))
            return true;
    return false;
}

// Compares members by position. The GUID, the restriction and the member names take no part, so a
// redeclaration that differs just in those counts as the same layout.
bool Template::SameLayout(const Template& other) const
{
    if (myMembers.size() != other.myMembers.size())
        return false;
    for (size_t i = 0; i < myMembers.size(); ++i) {
        const Member& a = myMembers[i];
        const Member& b = other.myMembers[i];
        if (a.myType != b.myType || a.myIsArray != b.myIsArray || a.myDimensions.size() != b.myDimensions.size())
            return false;
        // Both sides are TEMPLATE here, since the types were found equal above, so both pointers
        // are set.
        if (a.myType == MemberType::TEMPLATE && !EqualNoCase(a.myTemplate->GetName(), b.myTemplate->GetName()))
            return false;
        // A bound taken from a member is compared by that member's index, so renaming the count
        // member in both places leaves the layouts equal.
        for (size_t d = 0; d < a.myDimensions.size(); ++d)
            if (a.myDimensions[d].myConstant != b.myDimensions[d].myConstant
                || a.myDimensions[d].myMember != b.myDimensions[d].myMember)
                return false;
    }
    return true;
}

// The pointer returned stays valid while any set holds the template: growing the vector moves the
// shared pointers, not the templates.
const Template* TemplateSet::Find(const std::string_view name) const
{
    for (const auto& known : myTemplates)
        if (known->myName == name)
            return known.get();
    for (const auto& known : myTemplates)
        if (EqualNoCase(known->myName, name))
            return known.get();
    return nullptr;
}

void TemplateSet::Truncate(const size_t count)
{
    // Without this test a larger count would make resize append null pointers, which Find would
    // dereference. The templates kept cannot refer to the ones removed, because member types are
    // registered before their users.
    if (count < myTemplates.size())
        myTemplates.resize(count);
}

// Copies the shared pointers, not the templates. The raw myTemplate pointers inside members
// therefore stay valid in the copy, even after the set it came from is gone.
TemplateSet TemplateSet::Copy() const
{
    return *this;
}

Result TemplateSet::Register(const std::string_view file, std::string& error)
{
    std::string inflated;
    std::unique_ptr<TokenSource> tokens;
    const Result opened = OpenBody(file, inflated, tokens, error);
    if (opened != OK)
        return opened;
    // The point to roll back to: a failure at the third declaration also removes the first two,
    // but leaves what earlier calls registered.
    const size_t before = myTemplates.size();
    for (;;) {
        const Token token = tokens->Next();
        if (token.myKind == TokenKind::END)
            return OK;
        if (token.myKind != TokenKind::NAME || !EqualNoCase(token.myText, "template")) {
            FailAt(error, *tokens, token, "a template set holds templates only");
            Truncate(before);
            return PARSE_ERROR;
        }
        if (!ParseTemplate(*tokens, error)) {
            Truncate(before);
            return PARSE_ERROR;
        }
    }
}

bool TemplateSet::ParseTemplate(TokenSource& tokens, std::string& error)
{
    // Built outside the set, so any early return simply drops it. It also means a member naming
    // the template being declared is reported as an unknown type.
    auto owner = std::make_shared<Template>();
    const Token name = tokens.Next();
    if (name.myKind != TokenKind::NAME)
        return FailAt(error, tokens, name, "a template name must follow \"template\"");
    owner->myName = name.myText;
    Token token = tokens.Next();
    if (!IsPunct(token, '{'))
        return FailAt(error, tokens, token, "'{' must follow the template name");
    token = tokens.Next();
    if (token.myKind != TokenKind::GUID)
        return FailAt(error, tokens, token, "template '" + owner->myName + "' has no GUID");
    const std::optional<Guid> guid = GuidOf(token);
    if (!guid)
        return Fail(error, tokens, token, "a malformed GUID");
    owner->myGuid = *guid;
    for (;;) {
        token = tokens.Next();
        if (IsPunct(token, '}'))
            break;
        // A restriction closes the declaration: after it just '}' is accepted, so members cannot
        // follow.
        if (IsPunct(token, '[')) {
            if (!ParseRestriction(tokens, *owner, error))
                return false;
            token = tokens.Next();
            if (!IsPunct(token, '}'))
                return FailAt(error, tokens, token, "the restriction must end template '" + owner->myName + "'");
            break;
        }
        if (!ParseMember(tokens, token, *owner, error))
            return false;
    }
    // Must come before the template joins the set, since ParseMember reads the minimum values and
    // depth of the templates it finds there.
    Finish(*owner);
    // Find falls back to ignoring case, so "mesh" after "Mesh" is a redeclaration and the set
    // holds no two names that differ in case alone. With an equal layout the new template is
    // dropped and pointers to the first one stay good.
    if (const Template* known = Find(owner->myName)) {
        if (!known->SameLayout(*owner))
            return Fail(error, tokens, name, "template '" + owner->myName + "' declared again with other members");
        return true;
    }
    myTemplates.push_back(std::move(owner));
    return true;
}

bool TemplateSet::ParseMember(TokenSource& tokens, const Token& first, Template& owner, std::string& error)
{
    Member member;
    Token token = first;
    if (token.myKind == TokenKind::NAME && EqualNoCase(token.myText, "array")) {
        member.myIsArray = true;
        token = tokens.Next();
    }
    if (token.myKind != TokenKind::NAME)
        return FailAt(error, tokens, token, "a member type expected in template '" + owner.myName + "'");
    const auto primitive = std::find_if(std::begin(PRIMITIVES), std::end(PRIMITIVES),
        [&](const TypeName& type) { return EqualNoCase(type.myName, token.myText); });
    if (primitive != std::end(PRIMITIVES)) {
        member.myType = primitive->myType;
    } else {
        member.myType = MemberType::TEMPLATE;
        member.myTemplate = Find(token.myText);
        if (member.myTemplate == nullptr)
            return Fail(error, tokens, token, "unknown member type '" + std::string(token.myText) + "'");
        // Each element of an array of templates thus stands for at least one value. A template
        // whose sole member is an array with bound 0 has a minimum of 0 and is refused here.
        if (member.myTemplate->GetMinimumValues() == 0)
            return Fail(error, tokens, token, "template '" + member.myTemplate->GetName() + "' holds no values to be a member");
        // The owner will be at least one level deeper than its member, so refusing a member
        // already at the limit keeps registered templates within it.
        if (member.myTemplate->GetDepth() >= MAX_TEMPLATE_DEPTH)
            return Fail(error, tokens, token, "templates nested too deeply");
    }
    token = tokens.Next();
    // The name is optional; a member without one keeps an empty name.
    if (token.myKind == TokenKind::NAME) {
        member.myName = token.myText;
        token = tokens.Next();
    }
    while (member.myIsArray && IsPunct(token, '[')) {
        Dimension dimension;
        const Token bound = tokens.Next();
        if (bound.myKind == TokenKind::INTEGER && bound.myHasValue) {
            dimension.myConstant = static_cast<uint32_t>(bound.myInteger);
        } else if (bound.myKind == TokenKind::INTEGER) {
            // Here the token carries digits as text instead of a decoded value. The whole text
            // must convert: 4294967296 is out of range for 32 bits, and a leading minus sign is
            // not accepted for an unsigned type.
            uint32_t value = 0;
            const auto [end, problem] = std::from_chars(bound.myText.data(), bound.myText.data() + bound.myText.size(), value);
            if (problem != std::errc() || end != bound.myText.data() + bound.myText.size())
                return Fail(error, tokens, bound, "an array bound out of range");
            dimension.myConstant = value;
        } else if (bound.myKind == TokenKind::NAME) {
            // The member being read is not in this list yet, so a bound can refer just to earlier
            // ones, whose values are known by the time the array is read. After "DWORD n;", the
            // bound in "array FLOAT v[n];" is stored as index 0. Unlike type names, the bound's
            // name must match in case.
            const auto& members = owner.myMembers;
            const auto found = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.myName == bound.myText; });
            if (found == members.end() || found->myIsArray || !IsIntegerType(found->myType))
                return Fail(error, tokens, bound, "array bound '" + std::string(bound.myText) + "' is not an earlier whole-number member");
            dimension.myMember = static_cast<int>(found - members.begin());
        } else {
            return FailAt(error, tokens, bound, "an array bound expected");
        }
        token = tokens.Next();
        if (!IsPunct(token, ']'))
            return FailAt(error, tokens, token, "']' expected after an array bound");
        member.myDimensions.push_back(dimension);
        token = tokens.Next();
    }
    if (member.myIsArray && member.myDimensions.empty())
        return FailAt(error, tokens, token, "array member without a bound");
    if (!IsPunct(token, ';'))
        return FailAt(error, tokens, token, "';' expected after member '" + member.myName + "'");
    owner.myMembers.push_back(std::move(member));
    return true;
}

bool TemplateSet::ParseRestriction(TokenSource& tokens, Template& owner, std::string& error)
{
    Token token = tokens.Next();
    if (TakeEllipsis(tokens, token)) {
        owner.myRestriction = Restriction::OPEN;
        token = tokens.Next();
        if (!IsPunct(token, ']'))
            return FailAt(error, tokens, token, "']' expected after '...'");
        return true;
    }
    owner.myRestriction = Restriction::RESTRICTED;
    // At least one name is required, and another after each comma, so "[]" and a trailing comma
    // both fail.
    for (;;) {
        if (token.myKind != TokenKind::NAME)
            return FailAt(error, tokens, token, "a template name expected in the restriction");
        owner.myAllowedNames.emplace_back(token.myText);
        // A default GUID holds the place when none follows the name, which keeps both lists the
        // same length for AllowsChild.
        owner.myAllowedGuids.emplace_back();
        token = tokens.Next();
        if (token.myKind == TokenKind::GUID) {
            const std::optional<Guid> guid = GuidOf(token);
            if (!guid)
                return Fail(error, tokens, token, "a malformed GUID");
            owner.myAllowedGuids.back() = *guid;
            token = tokens.Next();
        }
        if (IsPunct(token, ']'))
            return true;
        if (!IsPunct(token, ','))
            return FailAt(error, tokens, token, "',' or ']' expected in the restriction");
        token = tokens.Next();
    }
}

// Relies on member templates having been finished already, which holds because they come from the
// set. For "DWORD n; array FLOAT v[n]; array FLOAT m[4][4];" the minimum is 1 + 0 + 16 = 17 and
// the depth is 1.
void TemplateSet::Finish(Template& owner) const
{
    uint64_t values = 0;
    int depth = 1;
    for (const Member& member : owner.myMembers) {
        const uint64_t each = member.myType == MemberType::TEMPLATE ? member.myTemplate->GetMinimumValues() : 1;
        if (member.myType == MemberType::TEMPLATE)
            depth = std::max(depth, member.myTemplate->GetDepth() + 1);
        uint64_t count = 1;
        // A bound read from a member may turn out to be 0, so it counts as 0 and makes the array's
        // whole minimum 0. A member that is not an array has no dimensions and keeps a count of 1.
        for (const Dimension& dimension : member.myDimensions)
            count = SaturatingMultiply(count, dimension.myMember >= 0 ? 0 : dimension.myConstant);
        const uint64_t total = SaturatingMultiply(count, each);
        // Checks the room left before adding, so the sum clamps as the products do.
        values = values > UINT64_MAX - total ? UINT64_MAX : values + total;
    }
    owner.myMinimumValues = values;
    owner.myDepth = depth;
}

} // namespace Platform::XFile

