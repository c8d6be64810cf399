// Reading data objects member by member, their children and their references, with every count
// checked against the text that is left.
#include "Platform/XFile/XFileParser.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

namespace Platform::XFile {

namespace {

bool IsPunct(const Token& token, const char c)
{
    return token.myKind == TokenKind::PUNCT && token.myPunct == c;
}

template <typename T> void Append(std::vector<uint8_t>& data, const T value)
{
    // Copied through a byte array because packed members follow each other without padding, so a
    // value may land at an unaligned offset.
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    data.insert(data.end(), bytes, bytes + sizeof(T));
}

// Both ends are included. 64 bits hold the negative limits of the signed types and the full
// unsigned 32-bit range alike.
struct Range {
    int64_t myLow;
    int64_t myHigh;
};

Range RangeOf(const MemberType type)
{
    switch (type) {
    case MemberType::WORD: return {0, 0xFFFF};
    case MemberType::SWORD: return {-0x8000, 0x7FFF};
    // Takes a byte written either as signed or as unsigned: -56 and 200 both pack to 0xC8.
    case MemberType::CHAR: return {-0x80, 0xFF};
    case MemberType::UCHAR: case MemberType::BYTE: return {0, 0xFF};
    case MemberType::SDWORD: return {INT32_MIN, INT32_MAX};
    default: return {0, 0xFFFFFFFFLL};
    }
}

std::string Quote(const std::string_view text)
{
    std::string quoted(1, '\'');
    quoted += text;
    quoted += '\'';
    return quoted;
}

std::string NameOf(const Token& token)
{
    // An integer token of the binary encoding carries a number and no text, so it is spelled in
    // decimal. A token of the text encoding keeps its own spelling, leading zeros included.
    return token.myHasValue ? std::to_string(token.myInteger) : std::string(token.myText);
}

// A number token's value; false when its text is no number in range.
bool FloatOf(const Token& token, double& value)
{
    if (token.myHasValue) {
        value = token.myKind == TokenKind::INTEGER ? static_cast<double>(token.myInteger) : token.myFloat;
        return std::isfinite(value);
    }
    std::string_view text = token.myText;
    // std::from_chars takes a leading minus but no plus, so the plus is removed by hand.
    if (text[0] == '+')
        text.remove_prefix(1);
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses text that only starts as a number, such as "1.5x". Infinities and NaN,
    // which from_chars can read, are refused too.
    return problem == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// A FLOAT member's value: the text read straight to single precision where it can be, so that
// the shortest text of a float reads back as that float; value is the token read as a double.
float SingleOf(const Token& token, const double value)
{
    // Going through double first would round twice and could miss the nearest float. Tokens that
    // carry a value have no text to read again and are narrowed below.
    if (!token.myHasValue) {
        std::string_view text = token.myText;
        if (text[0] == '+')
            text.remove_prefix(1);
        float single = 0.0f;
        const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), single);
        // Text out of a float's range falls through to the cast: 1e-60 has no float of its own and
        // becomes 0.
        if (problem == std::errc() && end == text.data() + text.size())
            return single;
    }
    return static_cast<float>(value);
}

// A whole-number token's value. The binary encoding stores every whole number as 32 bits,
// so a signed member takes them as signed.
bool IntegerOf(const Token& token, const bool isSigned, int64_t& value)
{
    if (token.myHasValue) {
        // The stored bits 0xFFFFFFFF become -1 for a signed member and stay 4294967295 for an
        // unsigned one.
        value = isSigned ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(token.myInteger))) : token.myInteger;
        return true;
    }
    std::string_view text = token.myText;
    if (text[0] == '+')
        text.remove_prefix(1);
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    return problem == std::errc() && end == text.data() + text.size();
}

} // namespace

DataParser::DataParser(TemplateSet& templates, TokenSource& tokens, const size_t maxObjects)
    : myTemplates(templates), myTokens(tokens), myMaxObjects(maxObjects)
{
}

size_t DataParser::ObjectAllowance(const size_t storedSize)
{
    // The allowance grows with the stored size, and the lower limit keeps a very small file from
    // being refused for a handful of objects.
    return std::max(storedSize / MIN_STORED_BYTES_PER_OBJECT, MIN_OBJECT_ALLOWANCE);
}

bool DataParser::Count(const Token& token)
{
    // The count runs over the whole file and is never reset. ParseObject and ParseReference both
    // add to it before they allocate anything.
    if (++myObjectCount <= myMaxObjects)
        return true;
    return Fail(token, "more than the " + std::to_string(myMaxObjects) + " objects a file of its size holds");
}

bool DataParser::Fail(const Token& token, const std::string& message)
{
    // myError stays empty here, which is how Run knows to fetch the tokenizer's message instead.
    if (token.myKind == TokenKind::ERROR)
        return false;  // the tokenizer's error stands
    myError = myTokens.Where(token.myWhere) + ": " + message;
    return false;
}

void DataParser::SkipSeparators()
{
    // Takes any run of separators, an empty one included, so neither their number nor their kind
    // matters between values and children.
    while (IsPunct(myTokens.Peek(), ',') || IsPunct(myTokens.Peek(), ';'))
        myTokens.Next();
}

bool DataParser::Run(std::vector<std::unique_ptr<DataObject>>& objects, std::string& error)
{
    // On failure the top-level objects finished before it stay in objects; the one being read is
    // dropped with all its children.
    bool good = true;
    for (;;) {
        const Token token = myTokens.Next();
        if (token.myKind == TokenKind::END)
            break;
        // Templates are taken in as they come, so an object can use only those that are in the set
        // when its own turn comes.
        if (token.myKind == TokenKind::NAME && EqualNoCase(token.myText, "template")) {
            if (!myTemplates.ParseTemplate(myTokens, myError)) {
                good = false;
                break;
            }
            continue;
        }
        if (token.myKind != TokenKind::NAME) {
            // For an ERROR token the message is not used, since Fail leaves the tokenizer's own in
            // place.
            good = Fail(token, token.myKind == TokenKind::ERROR ? "" : "a template name expected, not " + TextOf(token));
            break;
        }
        std::unique_ptr<DataObject> object;
        if (!ParseObject(token, 1, object)) {
            good = false;
            break;
        }
        objects.push_back(std::move(object));
    }
    // An empty myError after a failure means that the tokenizer found the fault.
    if (!good && myError.empty())
        myError = myTokens.GetError();
    // Runs after a failure too, so that the references among the objects kept are linked as far as
    // their targets were read.
    Resolve(objects);
    error = myError;
    return good;
}

bool DataParser::ParseObject(const Token& templateName, const int depth, std::unique_ptr<DataObject>& out)
{
    // ParseObject and ParseChildren call each other once for each level, so this bounds the
    // recursion. Top-level objects have depth 1.
    if (depth > MAX_OBJECT_DEPTH)
        return Fail(templateName, "objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH));
    if (!Count(templateName))
        return false;
    const Template* shape = myTemplates.Find(templateName.myText);
    if (shape == nullptr)
        return Fail(templateName, "unknown template " + Quote(templateName.myText));
    auto object = std::make_unique<DataObject>();
    // Only a pointer is kept, so the template must stay in place for as long as the object is
    // used.
    object->myTemplate = shape;
    object->myWhere = templateName.myWhere;
    Token token = myTokens.Next();
    // The name and the GUID are both optional, in this order. A name made of digits arrives as an
    // INTEGER token and is accepted.
    if (token.myKind == TokenKind::NAME || token.myKind == TokenKind::INTEGER) {
        object->myName = NameOf(token);
        token = myTokens.Next();
    }
    if (token.myKind == TokenKind::GUID) {
        object->myId = GuidOf(token);
        if (!object->myId)
            return Fail(token, "a malformed GUID");
        token = myTokens.Next();
    }
    if (!IsPunct(token, '{'))
        return Fail(token, "'{' expected to open " + Quote(shape->GetName()) + " object");
    if (!ParseMembers(*shape, *object))
        return false;
    if (!ParseChildren(*object, depth))
        return false;
    // out is set only once the closing brace has been read, so callers never receive half an
    // object.
    out = std::move(object);
    return true;
}

bool DataParser::ParseMembers(const Template& shape, DataObject& object)
{
    const std::vector<Member>& members = shape.GetMembers();
    // Holds the whole numbers read so far, by member index, for later arrays to take their sizes
    // from. Floats, strings, arrays and nested templates leave their entry at 0.
    std::vector<uint64_t> values(members.size(), 0);
    for (size_t i = 0; i < members.size(); ++i) {
        const Member& member = members[i];
        if (member.myIsArray) {
            if (!ParseArray(member, shape.GetName(), values, object))
                return false;
        } else if (member.myType == MemberType::TEMPLATE) {
            // A nested template has no braces of its own: its members are packed into the same
            // object. The call keeps its own values, so inner arrays do not see the outer members.
            if (!ParseMembers(*member.myTemplate, object))
                return false;
        } else if (!ParseValue(member, shape.GetName(), object, values[i])) {
            return false;
        }
    }
    return true;
}

bool DataParser::ParseArray(const Member& member, const std::string& owner, const std::vector<uint64_t>& values, DataObject& object)
{
    uint64_t count = 1;
    for (const Dimension& dimension : member.myDimensions) {
        // A dimension is either the value read for a member of the same template or a constant.
        // The sizes multiply: a member that read 3 and a constant 4 make 12 elements.
        const uint64_t size = dimension.myMember >= 0 ? values[dimension.myMember] : dimension.myConstant;
        // A product too large for 64 bits stays at the maximum instead of wrapping to a small
        // number that would pass the check below. A size of 0 makes the whole count 0.
        count = (size != 0 && count > UINT64_MAX / size) ? UINT64_MAX : count * size;
    }
    // Each value takes at least one character of the text, so a longer array cannot be there.
    const uint64_t each = member.myType == MemberType::TEMPLATE ? member.myTemplate->GetMinimumValues() : 1;
    // Capped in the same way. For example, 1000 elements of at least 3 values each need 3000, and
    // are refused here, before any is read, when less is left.
    const uint64_t needed = (count != 0 && each > UINT64_MAX / count) ? UINT64_MAX : count * each;
    if (needed > myTokens.Remaining())
        return Fail(myTokens.Peek(), "the count " + std::to_string(count) + " of " + Quote(member.myName) + " in "
            + Quote(owner) + " runs past the end of the data");
    // ParseValue wants somewhere to put a whole number, but an array's elements never serve as
    // sizes.
    uint64_t unused = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const bool good = member.myType == MemberType::TEMPLATE ? ParseMembers(*member.myTemplate, object)
                                                                : ParseValue(member, owner, object, unused);
        if (!good)
            return false;
    }
    return true;
}

bool DataParser::ParseValue(const Member& member, const std::string& owner, DataObject& object, uint64_t& integer)
{
    // Separators are skipped before a value and not after it, so those behind the last member are
    // left for ParseChildren.
    SkipSeparators();
    const Token token = myTokens.Next();
    const std::string what = Quote(member.myName) + " of " + Quote(owner);
    std::vector<uint8_t>& data = object.myData;
    switch (member.myType) {
    case MemberType::STRING:
        if (token.myKind != TokenKind::STRING)
            return Fail(token, "a quoted string expected for " + what);
        // The size before the string is added is the index it will get, so this line must come
        // first: an object's third string is stored as 2.
        Append<uint32_t>(data, static_cast<uint32_t>(object.myStrings.size()));
        object.myStrings.emplace_back(token.myText);
        return true;
    case MemberType::FLOAT:
    case MemberType::DOUBLE: {
        // A whole number will do for a floating-point member, so "1" is as good as "1.0".
        if (token.myKind != TokenKind::INTEGER && token.myKind != TokenKind::FLOAT)
            return Fail(token, "a number expected for " + what);
        double value = 0.0;
        // A FLOAT is tested while it is still a double, because 1e300 is finite there but does not
        // fit the single precision it is packed in.
        if (!FloatOf(token, value) || (member.myType == MemberType::FLOAT && std::fabs(value) > FLT_MAX))
            return Fail(token, "the number " + TextOf(token) + " is out of range for " + what);
        if (member.myType == MemberType::FLOAT)
            Append<float>(data, SingleOf(token, value));
        else
            Append<double>(data, value);
        return true;
    }
    default:
        break;
    }
    if (token.myKind != TokenKind::INTEGER)
        return Fail(token, "a whole number expected for " + what);
    const Range range = RangeOf(member.myType);
    int64_t value = 0;
    // A range that reaches below zero marks the type as signed, which decides how IntegerOf reads
    // the 32 bits of a binary token.
    if (!IntegerOf(token, range.myLow < 0, value) || value < range.myLow || value > range.myHigh)
        return Fail(token, "the number " + TextOf(token) + " is out of range for " + what);
    // The value may become an array size. A negative one counts as 0, since converting it to
    // unsigned would give an enormous count.
    integer = value < 0 ? 0 : static_cast<uint64_t>(value);
    // The range check came first, so the casts lose nothing but the sign, which stays in the bit
    // pattern: -1 in an SWORD is stored as FF FF.
    switch (PackedSize(member.myType)) {
    case 1: Append<uint8_t>(data, static_cast<uint8_t>(value)); break;
    case 2: Append<uint16_t>(data, static_cast<uint16_t>(value)); break;
    default: Append<uint32_t>(data, static_cast<uint32_t>(value)); break;
    }
    return true;
}

bool DataParser::ParseChildren(DataObject& object, const int depth)
{
    // Kept for the message at the end of the file, where the current token no longer tells which
    // object was left open.
    const int64_t opened = object.myWhere;
    for (;;) {
        SkipSeparators();
        const Token token = myTokens.Next();
        // This loop takes the object's closing brace itself, so ParseObject does not look for one.
        if (IsPunct(token, '}'))
            return true;
        if (token.myKind == TokenKind::END)
            return Fail(token, "unexpected end of file in " + Quote(object.GetTemplate().GetName()) + " object opened on "
                + myTokens.Where(opened));
        // A child object starts with its template's name, so a bare brace can only open a
        // reference.
        if (IsPunct(token, '{')) {
            if (!ParseReference(object))
                return false;
            continue;
        }
        if (token.myKind != TokenKind::NAME)
            return Fail(token, "unexpected " + TextOf(token) + " in " + Quote(object.GetTemplate().GetName()) + " object");
        std::unique_ptr<DataObject> child;
        if (!ParseObject(token, depth + 1, child))
            return false;
        // Asked after the child is read, because ParseObject is what looks up its template. The
        // error still points at the child's first token.
        if (!object.GetTemplate().AllowsChild(child->GetTemplate()))
            return Fail(token, Quote(child->GetTemplate().GetName()) + " is not allowed inside " + Quote(object.GetTemplate().GetName()));
        object.myChildren.push_back(std::move(child));
    }
}

bool DataParser::ParseReference(DataObject& object)
{
    // The opening brace is already taken. The token is only peeked at, to give a position should
    // the limit be passed.
    if (!Count(myTokens.Peek()))
        return false;
    auto reference = std::make_unique<DataReference>();
    Token token = myTokens.Next();
    if (token.myKind == TokenKind::NAME || token.myKind == TokenKind::INTEGER) {
        reference->myTargetName = NameOf(token);
        token = myTokens.Next();
    }
    if (token.myKind == TokenKind::GUID) {
        reference->myTargetId = GuidOf(token);
        if (!reference->myTargetId)
            return Fail(token, "a malformed GUID");
        token = myTokens.Next();
    }
    if (!IsPunct(token, '}'))
        return Fail(token, "'}' expected to close a reference");
    // Refuses "{ }". Resolve depends on this: a reference without a name is looked up by its GUID.
    if (reference->myTargetName.empty() && !reference->myTargetId)
        return Fail(token, "a reference names no object");
    // Only a closed template can be judged here. The target, and with it its template, is not
    // known until Resolve has seen the whole file.
    if (object.GetTemplate().GetRestriction() == Restriction::CLOSED)
        return Fail(token, Quote(object.GetTemplate().GetName()) + " takes no child objects");
    object.myChildren.push_back(std::move(reference));
    return true;
}

void DataParser::Resolve(const std::vector<std::unique_ptr<DataObject>>& objects)
{
    // All objects are entered before any reference is looked up, so a reference may name an object
    // that stands later in the file.
    std::map<std::string, const DataObject*> byName;
    std::map<std::pair<std::string, std::string>, const DataObject*> byNameAndId;
    std::map<std::string, const DataObject*> byId;
    std::vector<DataReference*> references;
    // Pre-order, as the objects stand in the text, so that the first of a name wins.
    std::vector<DataObject*> pending;
    // Pushed in reverse because the stack gives back the last one first: of A and B, A must come
    // off before B.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        DataObject* object = pending.back();
        pending.pop_back();
        const std::string id = object->myId ? object->myId->ToString() : std::string();
        if (!object->myName.empty()) {
            // emplace leaves an entry that is already there, so the first object of a name keeps
            // it. The other two maps work the same way.
            byName.emplace(object->myName, object);
            if (!id.empty())
                byNameAndId.emplace(std::make_pair(object->myName, id), object);
        }
        if (!id.empty())
            byId.emplace(id, object);
        // An object's children land on top of its later siblings, so its whole subtree is visited
        // before them, which keeps file order.
        for (auto it = object->myChildren.rbegin(); it != object->myChildren.rend(); ++it) {
            if (auto* child = dynamic_cast<DataObject*>(it->get()))
                pending.push_back(child);
            else if (auto* reference = dynamic_cast<DataReference*>(it->get()))
                references.push_back(reference);
        }
    }
    // Generic because the three maps have different key types; null when the key is missing.
    const auto lookUp = [](const auto& map, const auto& key) -> const DataObject* {
        const auto found = map.find(key);
        return found == map.end() ? nullptr : found->second;
    };
    for (DataReference* reference : references) {
        const std::string id = reference->myTargetId ? reference->myTargetId->ToString() : std::string();
        // With both a name and a GUID given, one object must carry both. A match on the name alone
        // leaves the target null.
        if (reference->myTargetName.empty())
            reference->myTarget = lookUp(byId, id);
        else if (id.empty())
            reference->myTarget = lookUp(byName, reference->myTargetName);
        else
            reference->myTarget = lookUp(byNameAndId, std::make_pair(reference->myTargetName, id));
    }
}

} // namespace Platform::XFile
