// The component's automatic detach.
#include "Technology/Code/Vandrel/Component.h"

#include "Technology/Code/Vandrel/Element.h"

namespace Vandrel {

IComponent::~IComponent()
{
    Detach();
}

void IComponent::Detach()
{
    // Makes a second call harmless: a derived destructor may detach early, and the base destructor
    // then finds nothing to do.
    if (myElement) {
        myElement->SetComponentType(COMPONENT_NONE);
        myElement->SetComponent(nullptr);
        myElement = nullptr;
    }
}

} // namespace Vandrel
