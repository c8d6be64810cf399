// The scene the display draws for the UI: the manager's object tree, asked for its elements.
#pragma once
#include "Technology/Code/Vandrel/Environs.h"

namespace Ui {

class Manager;

// Owned by the manager; one per manager.
class IEnvirons : public Vandrel::IEnvirons {
public:
    explicit IEnvirons(Manager* manager) : myManager(manager) { }

    // The manager's elements of type appended; true when the list holds any afterwards.
    bool Collect(int32_t type, Vandrel::ElementList& out) override;
    // As Collect: the UI is not culled.
    bool CollectForView(const Frustum& frustum, int32_t type, Vandrel::ElementList& out) override;

private:
    Manager* const myManager;
};

} // namespace Ui
