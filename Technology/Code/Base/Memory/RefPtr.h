// The intrusive reference count of shared engine objects and the one-pointer handle that holds it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Vandrel {

// The count as an object's first field: derive from it first. A new or copied object starts at 0.
// A type that keeps its count elsewhere provides AddRef and DropRef of its own.
class RefCounted {
public:
    void AddRef() { ++myRefCount; }
    // Subtracts one and returns the new count; deleting is the handle's business.
    int32_t DropRef() { return --myRefCount; }
    int32_t GetRefCount() const { return myRefCount; }

protected:
    RefCounted() = default;
    RefCounted(const RefCounted&) { }
    RefCounted& operator=(const RefCounted&) { return *this; }
    ~RefCounted() = default;

private:
    int32_t myRefCount = 0;
};

// A counted handle: copying adds a reference, destruction drops one, and the last one deletes the
// object through T's own destructor.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) { }
    // Attach: takes a reference on object, which may be null.
    explicit RefPtr(T* object)
        : myObject(object)
    {
        if (myObject)
            myObject->AddRef();
    }
    // Copy.
    RefPtr(const RefPtr& other)
        : RefPtr(other.myObject)
    {
    }
    template <typename U>
    RefPtr(const RefPtr<U>& other)
        : RefPtr(other.Get())
    {
    }
    RefPtr(RefPtr&& other) noexcept
        : myObject(std::exchange(other.myObject, nullptr))
    {
    }
    ~RefPtr() { Release(); }

    // Assign: the new object is counted before the old one is released, so self-assignment is safe.
    RefPtr& Assign(T* object)
    {
        if (object)
            object->AddRef();
        Release();
        myObject = object;
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return Assign(other.myObject); }
    RefPtr& operator=(T* object) { return Assign(object); }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            Release();
            myObject = std::exchange(other.myObject, nullptr);
        }
        return *this;
    }

    // Releases the object and makes the handle null.
    void Reset()
    {
        Release();
        myObject = nullptr;
    }

    T* Get() const { return myObject; }
    T* operator->() const { return myObject; }
    T& operator*() const { return *myObject; }
    explicit operator bool() const { return myObject != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.myObject == b.myObject; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.myObject == b; }

private:
    // Drops this handle's reference, deleting the object at 0; the pointer value stays.
    void Release()
    {
        if (myObject && myObject->DropRef() == 0)
            delete myObject;
    }

    T* myObject = nullptr;
};

} // namespace Vandrel
