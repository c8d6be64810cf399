// Scene pieces for tests that render through the engine: an element at a fixed pose and a
// scene of listed elements.
#pragma once
#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/Environs.h"

namespace Support {

// An element whose pose is whatever the test sets.
class PosedElement : public Vandrel::BaseElement {
public:
    explicit PosedElement(const Vector& position = Vector { 0.0f, 0.0f, 0.0f })
        : myPosition(position)
    {
    }
    Vector& GetPosition(Vector& out, uint32_t) override { return out = myPosition; }
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = myOrientation; }
    bool Query(uint32_t) override { return true; }

    Vector myPosition;
    Quaternion myOrientation;
};

// The scene's elements, handed over in list order.
class ListEnvirons : public Vandrel::IEnvirons {
public:
    bool Collect(const int32_t type, Vandrel::ElementList& out) override
    {
        for (Vandrel::IElement* const element : type == Vandrel::COMPONENT_LIGHT ? myLights : myVisuals)
            out.push_back(element);
        return true;
    }
    bool CollectForView(const Frustum&, const int32_t type, Vandrel::ElementList& out) override
    {
        return Collect(type, out);
    }

    Vandrel::ElementList myLights;
    Vandrel::ElementList myVisuals;
};

} // namespace Support
