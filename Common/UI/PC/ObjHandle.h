// The liveness handle of a UI object: a counted record whose object pointer goes null when the
// object is destroyed, so holders never keep a dead object or touch freed memory.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"

namespace Ui {

class Obj;

// Made by the object, which holds one count on it for as long as it lives; the last holder to
// let go deletes it. Main thread only.
class ObjHandle : public Vandrel::RefCounted {
public:
    explicit ObjHandle(Obj* object) : myObject(object) { }
    ObjHandle(const ObjHandle&) = delete;
    ObjHandle& operator=(const ObjHandle&) = delete;

    // Null once the object has been destroyed.
    Obj* GetObject() const { return myObject; }

private:
    friend class Obj;
    void Clear() { myObject = nullptr; }

    Obj* myObject;
};

// A counted hold on an object's handle.
using ObjHandleRef = Vandrel::RefPtr<ObjHandle>;

} // namespace Ui
