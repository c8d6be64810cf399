// The interface through which a scene offers the renderer its elements, and the list they go in.
#pragma once
#include <cstdint>
#include <vector>

class Frustum;

namespace Vandrel {

class IElement;

// The elements a scene hands over for one frame, in the scene's order. The list holds no
// references: the scene keeps its elements alive while the frame is drawn.
using ElementList = std::vector<IElement*>;

// Component types asked for: COMPONENT_VISUAL for what is drawn, COMPONENT_LIGHT for lights.
class IEnvirons {
public:
    virtual ~IEnvirons() = default;

    // Appends every shown element whose component type is type; never empties out first. The
    // renderer ignores the answer.
    virtual bool Collect(int32_t type, ElementList& out) = 0;
    // Appends the elements of that type to draw in the view bounded by frustum; a scene may cull
    // with it or not.
    virtual bool CollectForView(const Frustum& frustum, int32_t type, ElementList& out) = 0;

protected:
    IEnvirons() = default;
    IEnvirons(const IEnvirons&) = default;
    IEnvirons& operator=(const IEnvirons&) = default;
};

} // namespace Vandrel
