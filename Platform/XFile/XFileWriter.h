// Writes .x files in the text encoding: objects laid out member by member as their templates
// say, with the separators the format uses, children and references after the members.
#pragma once
#include "Platform/XFile/XFileData.h"
#include "Platform/XFile/XFileTemplate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::XFile {

class TextWriter {
public:
    // Objects are laid out by templates; the writer keeps a reference to them.
    explicit TextWriter(const TemplateSet& templates);

    // Opens an object of the template inside the innermost open one (or at the top level).
    // Its values follow, in template order, then its children. False, with the writer failed,
    // when the template is unknown, the name is not one a reader takes, or the parent's values
    // do not fill its template.
    bool Begin(const std::string& templateName, const std::string& name = std::string(), const Guid* id = nullptr);
    // The values of the innermost open object, each as its member's type takes it (SWORD and
    // SDWORD as Word and Dword of their bits, CHAR, UCHAR and BYTE as Byte).
    void Byte(uint8_t value);
    void Word(uint16_t value);
    void Dword(uint32_t value);
    void Float(float value);
    void Double(double value);
    void String(const std::string& text);
    // A child that refers to a named object.
    bool Reference(const std::string& name);
    // Closes the innermost object; false when its values do not fill its template exactly.
    bool End();
    // A whole object as a reader gave it: its members, children and references.
    bool WriteObject(const DataObject& object);

    // The file so far, header included; complete when every object is closed.
    const std::string& GetText() const { return myText; }
    // Why the writer failed; empty while it has not.
    const std::string& GetError() const { return myError; }

private:
    struct Open {
        const Template* myTemplate;
        std::vector<uint8_t> myData;
        std::vector<std::string> myStrings;
        bool myWritten = false;
    };

    bool Fail(const std::string& message);
    // Writes the innermost object's values once; false when they do not fill its template.
    bool FlushValues();
    void Indent(size_t depth);
    template <typename T> void Append(T value);

    const TemplateSet& myTemplates;
    std::vector<Open> myOpen;
    std::string myText;
    std::string myError;
};

} // namespace Platform::XFile
