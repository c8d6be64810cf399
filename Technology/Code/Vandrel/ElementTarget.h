// The reference-count base that scene elements share with the animation objects.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"

namespace PtrUtil {

// Holders take a reference with AddRef (or through a Vandrel::RefPtr) and let go with Release.
// A new or copied object starts with no references.
class Target : public Vandrel::RefCounted {
public:
    virtual ~Target() = default;

    // Drops one reference; at 0 or below the object is deleted through its virtual destructor.
    // Out of line: inlined into a derived destructor, g++ guesses the dynamic type and warns
    // that the delete it then sees frees a pointer into the middle of an object.
    void Release();

protected:
    Target() = default;
    Target(const Target&) = default;
    Target& operator=(const Target&) = default;
};

} // namespace PtrUtil
