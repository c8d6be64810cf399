// Laying out objects in the text encoding: numbers in their shortest exact form, each member
// closed by ';', array elements separated by ','.
#include "Platform/XFile/XFileWriter.h"

#include "Platform/XFile/XFileTokenizer.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace Platform::XFile {

namespace {

// Reads packed values back in template order and writes them as text.
class Layout {
public:
    // indent: what starts each line of the object's values.
    Layout(const std::vector<uint8_t>& data, const std::vector<std::string>& strings, std::string& out, std::string indent)
        : myData(data), myStrings(strings), myOut(out), myIndent(std::move(indent))
    {
    }

    // The members of shape; an object's own members (top) each end their line.
    bool Members(const Template& shape, bool top = false);
    // True once all packed bytes are used; together with a true result from Members it means the
    // data fits the template exactly, neither short nor long.
    bool Done() const { return myAt == myData.size(); }

private:
    bool Value(MemberType type, uint64_t& integer);
    bool Element(const Member& member);
    template <typename T> bool Take(T& value);

    const std::vector<uint8_t>& myData;
    const std::vector<std::string>& myStrings;
    std::string& myOut;
    std::string myIndent;
    // Stays within the size of myData, which keeps the subtractions of myAt from that size from
    // wrapping round.
    size_t myAt = 0;
};

template <typename T> bool Layout::Take(T& value)
{
    if (sizeof(T) > myData.size() - myAt)
        return false;
    // Copied rather than cast, because packed values need not be aligned for their type.
    std::memcpy(&value, myData.data() + myAt, sizeof(T));
    myAt += sizeof(T);
    return true;
}

template <typename T> void Shortest(const T value, std::string& out)
{
    // Without a precision to_chars gives the shortest text that reads back to the same value: 0.1f
    // becomes 0.1 and 1.0f becomes 1. The 64 characters are enough for every type used here.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

bool Layout::Value(const MemberType type, uint64_t& integer)
{
    integer = 0;
    switch (type) {
    case MemberType::FLOAT: {
        float value = 0.0f;
        if (!Take(value))
            return false;
        Shortest(value, myOut);
        return true;
    }
    case MemberType::DOUBLE: {
        double value = 0.0;
        if (!Take(value))
            return false;
        Shortest(value, myOut);
        return true;
    }
    case MemberType::STRING: {
        uint32_t index = 0;
        if (!Take(index) || index >= myStrings.size())
            return false;
        myOut += '"';
        myOut += myStrings[index];
        myOut += '"';
        return true;
    }
    case MemberType::SWORD: {
        int16_t value = 0;
        if (!Take(value))
            return false;
        Shortest(value, myOut);
        return true;
    }
    case MemberType::SDWORD: {
        int32_t value = 0;
        if (!Take(value))
            return false;
        Shortest(value, myOut);
        // A negative size counts as 0, where a plain cast would give a huge number.
        integer = value < 0 ? 0 : static_cast<uint64_t>(value);
        return true;
    }
    default:
        break;
    }
    uint32_t value = 0;
    bool good = false;
    if (PackedSize(type) == 1) {
        uint8_t byte = 0;
        good = Take(byte);
        value = byte;
    } else if (PackedSize(type) == 2) {
        uint16_t word = 0;
        good = Take(word);
        value = word;
    } else {
        good = Take(value);
    }
    if (!good)
        return false;
    Shortest(value, myOut);
    integer = value;
    return true;
}

bool Layout::Element(const Member& member)
{
    if (member.myType == MemberType::TEMPLATE)
        return Members(*member.myTemplate);
    uint64_t unused = 0;
    return Value(member.myType, unused);
}

// Walks the members in order and recurses for nested templates. Only an object's own members end
// their line, so a MeshFace with three indices inside a Mesh reads 3;0,1,2; and the last face is
// followed by the array's own semicolon, giving 3;0,1,2;; in the file.
bool Layout::Members(const Template& shape, const bool top)
{
    const std::vector<Member>& members = shape.GetMembers();
    // Integers written so far, by member index. A dimension looks up its count here, so the count
    // member must come before the array.
    std::vector<uint64_t> values(members.size(), 0);
    for (size_t i = 0; i < members.size(); ++i) {
        const Member& member = members[i];
        // The indent of the first line has already been written by FlushValues.
        if (top && i > 0)
            myOut += myIndent;
        if (!member.myIsArray) {
            if (member.myType == MemberType::TEMPLATE ? !Members(*member.myTemplate) : !Value(member.myType, values[i]))
                return false;
            myOut += top ? ";\n" : ";";
            continue;
        }
        uint64_t count = 1;
        for (const Dimension& dimension : member.myDimensions) {
            const uint64_t size = dimension.myMember >= 0 ? values[dimension.myMember] : dimension.myConstant;
            // Multiplies without wrapping: sizes 3 and 4 give 12, while a product past 64 bits
            // becomes UINT64_MAX, which the check below refuses. A size of 0 gives no elements.
            count = (size != 0 && count > UINT64_MAX / size) ? UINT64_MAX : count * size;
        }
        // Every element takes a value, so more of them than the values left cannot be there.
        if (count > myData.size() - myAt)
            return false;
        for (uint64_t e = 0; e < count; ++e) {
            if (e > 0)
                myOut += member.myType == MemberType::TEMPLATE ? ",\n" + myIndent : ",";
            if (!Element(member))
                return false;
        }
        myOut += top ? ";\n" : ";";
    }
    return true;
}

// A name a reader takes back as it stands: one name or whole-number token of just that text.
bool IsWritableName(const std::string& name)
{
    if (name.empty())
        return false;
    // The reader's own tokenizer decides: Box.001 and 12 pass, while 1.5 is a float and a name
    // with a blank in it gives a shorter token.
    Tokenizer tokens(name);
    const Token token = tokens.Next();
    return (token.myKind == TokenKind::NAME || token.myKind == TokenKind::INTEGER) && token.myText == name
        && tokens.Next().myKind == TokenKind::END;
}

} // namespace

TextWriter::TextWriter(const TemplateSet& templates) : myTemplates(templates), myText("xof 0303txt 0032\n") {}

bool TextWriter::Fail(const std::string& message)
{
    // Keeps the first message; Begin, Reference and End refuse to go on once one is set.
    if (myError.empty())
        myError = message;
    return false;
}

void TextWriter::Indent(const size_t depth)
{
    myText.append(2 * depth, ' ');
}

// Values are only collected here, as raw bytes. The template is not consulted until FlushValues,
// so a value of the wrong width is noticed there and not at this call.
template <typename T> void TextWriter::Append(const T value)
{
    if (myOpen.empty()) {
        Fail("a value outside any object");
        return;
    }
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    myOpen.back().myData.insert(myOpen.back().myData.end(), bytes, bytes + sizeof(T));
}

void TextWriter::Byte(const uint8_t value) { Append(value); }
void TextWriter::Word(const uint16_t value) { Append(value); }
void TextWriter::Dword(const uint32_t value) { Append(value); }
void TextWriter::Float(const float value) { Append(value); }
void TextWriter::Double(const double value) { Append(value); }

void TextWriter::String(const std::string& text)
{
    if (text.find('"') != std::string::npos || text.size() > MAX_STRING_LENGTH) {
        Fail("a string a reader cannot take back");
        return;
    }
    if (myOpen.empty()) {
        Fail("a value outside any object");
        return;
    }
    // The index is taken before the push, so the first string gets 0. Layout uses it to find the
    // text again.
    Append(static_cast<uint32_t>(myOpen.back().myStrings.size()));
    myOpen.back().myStrings.push_back(text);
}

// Runs at the first child or reference, or else at End, because members are written before
// children. Later calls for the same object return at once. The caller makes sure that an object
// is open.
bool TextWriter::FlushValues()
{
    Open& open = myOpen.back();
    if (open.myWritten)
        return true;
    open.myWritten = true;
    // An object with no members and no data, such as a Frame, gets no empty line; stray data goes
    // on and fails at Done.
    if (open.myTemplate->GetMembers().empty() && open.myData.empty())
        return true;
    const std::string indent(2 * myOpen.size(), ' ');
    Layout layout(open.myData, open.myStrings, myText, indent);
    myText += indent;
    if (!layout.Members(*open.myTemplate, true) || !layout.Done())
        return Fail("the values do not fill template '" + open.myTemplate->GetName() + "'");
    return true;
}

bool TextWriter::Begin(const std::string& templateName, const std::string& name, const Guid* const id)
{
    if (!myError.empty())
        return false;
    const Template* shape = myTemplates.Find(templateName);
    if (shape == nullptr)
        return Fail("unknown template '" + templateName + "'");
    if (!name.empty() && !IsWritableName(name))
        return Fail("a name a reader cannot take back");
    if (!myOpen.empty()) {
        if (!FlushValues())
            return false;
        if (!myOpen.back().myTemplate->AllowsChild(*shape))
            return Fail("'" + shape->GetName() + "' is not allowed inside '" + myOpen.back().myTemplate->GetName() + "'");
    }
    Indent(myOpen.size());
    myText += shape->GetName();
    if (!name.empty()) {
        myText += ' ';
        myText += name;
    }
    if (id != nullptr) {
        myText += " <";
        myText += id->ToString();
        myText += '>';
    }
    myText += " {\n";
    // shape points to a template of the set, which must therefore outlive the writer. The push may
    // move the open objects, so no reference to one may be used after it.
    myOpen.push_back(Open{shape, {}, {}});
    return true;
}

bool TextWriter::Reference(const std::string& name)
{
    if (!myError.empty())
        return false;
    if (myOpen.empty() || !IsWritableName(name))
        return Fail("a reference a reader cannot take back");
    if (!FlushValues())
        return false;
    // Only the target's name is known here, so just a closed parent is refused; a restricted one
    // is let through without comparing templates.
    if (myOpen.back().myTemplate->GetRestriction() == Restriction::CLOSED)
        return Fail("'" + myOpen.back().myTemplate->GetName() + "' takes no child objects");
    Indent(myOpen.size());
    myText += "{ " + name + " }\n";
    return true;
}

bool TextWriter::End()
{
    if (!myError.empty())
        return false;
    if (myOpen.empty())
        return Fail("no object to close");
    if (!FlushValues())
        return false;
    // Popped first, so that the brace lines up with the object's heading.
    myOpen.pop_back();
    Indent(myOpen.size());
    myText += "}\n";
    return true;
}

bool TextWriter::WriteObject(const DataObject& object)
{
    if (!Begin(object.GetTemplate().GetName(), object.GetName(), object.GetId() ? &*object.GetId() : nullptr))
        return false;
    Open& open = myOpen.back();
    open.myData.assign(object.GetData().begin(), object.GetData().end());
    open.myStrings = object.GetStrings();
    // These strings did not pass through String, and a quote inside one would end it early in the
    // output.
    for (const std::string& text : open.myStrings)
        if (text.find('"') != std::string::npos)
            return Fail("a string a reader cannot take back");
    for (size_t i = 0; i < object.GetChildCount(); ++i) {
        const Object* child = object.GetChild(i);
        // The reference open must not be used from here on: writing a child pushes onto myOpen and
        // can move its elements.
        const bool good = child->AsData() != nullptr ? WriteObject(*child->AsData()) : Reference(child->AsReference()->GetTargetName());
        if (!good)
            return false;
    }
    return End();
}

} // namespace Platform::XFile
