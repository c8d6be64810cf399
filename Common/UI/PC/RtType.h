// The registry of creatable UI classes: a name and a type id per class, filled before main runs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Ui {

class Manager;
class Widget;

// Each creatable class has a nested Type derived from this and one static instance of it, whose
// construction registers the class. Kind tests compare GetId with the fixed ids; nothing looks a
// class up by its id. Types are never removed from the registry.
class RtType {
public:
    // The id of anything not registered.
    static constexpr int32_t UNKNOWN_ID = 0;

    // Registers the type under name; a name registered already keeps its first type.
    RtType(std::string name, int32_t id);
    virtual ~RtType();
    RtType(const RtType&) = delete;
    RtType& operator=(const RtType&) = delete;

    // A new object of the class on manager, owned by the caller; null for the base and for the
    // "Unknown type" entry.
    virtual std::unique_ptr<Widget> Create(Manager* manager) const;

    const std::string& GetName() const { return myName; }
    int32_t GetId() const { return myId; }

    // The type registered under exactly name (case counts), else the "Unknown type" entry.
    static const RtType& Find(const std::string& name);
    // The "Unknown type" entry (id 0), which is not in the registry.
    static const RtType& Unknown();

private:
    struct Unregistered { };
    RtType(std::string name, int32_t id, Unregistered);

    std::string myName;
    int32_t myId;
};

// The type of a class T that is made on a manager alone.
template <class T>
class TypeOf : public RtType {
public:
    using RtType::RtType;
    std::unique_ptr<Widget> Create(Manager* manager) const override { return std::make_unique<T>(manager); }
};

} // namespace Ui
