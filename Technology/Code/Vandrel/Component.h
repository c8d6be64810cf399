// The component interface: what an element carries (a visual or a light), detached when it dies.
#pragma once

namespace Vandrel {

class IDevice;
class IElement;

class IComponent {
public:
    // Detaches from the element: its component type becomes none and its component null.
    virtual ~IComponent();

    IDevice* GetDevice() const { return myDevice; }
    IElement* GetElement() const { return myElement; }

protected:
    IComponent() = default;
    IComponent(const IComponent&) = delete;
    IComponent& operator=(const IComponent&) = delete;

    // Detaches now and forgets the element (what the destructor does), for the destructors of
    // components that must detach before their own teardown.
    void Detach();

    // Set by the components' own initialisation; neither is owned. Null until then.
    IDevice* myDevice = nullptr;
    IElement* myElement = nullptr;
};

} // namespace Vandrel
