// The objects of a read .x file: data objects with their packed members, and references.
#pragma once
#include "Platform/XFile/XFileTemplate.h"
#include "Platform/XFile/XFileTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform::XFile {

class DataObject;
class DataReference;

// A child of a data object: another data object, or a reference to one by name or GUID.
class Object {
public:
    virtual ~Object() = default;
    // Null when the object is of the other kind.
    virtual const DataObject* AsData() const { return nullptr; }
    virtual const DataReference* AsReference() const { return nullptr; }
};

class DataObject : public Object {
public:
    const DataObject* AsData() const override { return this; }

    // Empty when unnamed.
    const std::string& GetName() const { return myName; }
    // The object's own GUID, when the file gives one.
    const std::optional<Guid>& GetId() const { return myId; }
    const Template& GetTemplate() const { return *myTemplate; }
    const Guid& GetType() const { return myTemplate->GetGuid(); }
    // The members in template order, each array inline after its count: WORD and SWORD take 2
    // bytes, DWORD, SDWORD and FLOAT 4 (FLOAT is always single precision), DOUBLE 8, CHAR, UCHAR
    // and BYTE 1, and a STRING 4, the index of its text in GetStrings. Little-endian.
    std::span<const uint8_t> GetData() const { return myData; }
    const std::vector<std::string>& GetStrings() const { return myStrings; }
    size_t GetChildCount() const { return myChildren.size(); }
    // Null past the last child.
    const Object* GetChild(size_t index) const { return index < myChildren.size() ? myChildren[index].get() : nullptr; }
    // The line (text) or byte offset (binary) where the object starts.
    int64_t GetWhere() const { return myWhere; }

private:
    friend class DataParser;

    const Template* myTemplate = nullptr;
    std::string myName;
    std::optional<Guid> myId;
    std::vector<uint8_t> myData;
    std::vector<std::string> myStrings;
    std::vector<std::unique_ptr<Object>> myChildren;
    int64_t myWhere = 0;
};

class DataReference : public Object {
public:
    const DataReference* AsReference() const override { return this; }

    // The object named (and, when the reference gives a GUID, of that GUID) anywhere in the
    // file, the first in file order; null when the file has none.
    const DataObject* Resolve() const { return myTarget; }
    const std::string& GetTargetName() const { return myTargetName; }
    const std::optional<Guid>& GetTargetId() const { return myTargetId; }

private:
    friend class DataParser;

    std::string myTargetName;
    std::optional<Guid> myTargetId;
    const DataObject* myTarget = nullptr;
};

} // namespace Platform::XFile
