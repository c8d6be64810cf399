// What the animation registry asks of a list controller: its per-frame update. The list
// controller of a model's animation list derives from it.
#pragma once
#include "Technology/Code/Vandrel/ElementTarget.h"

namespace AnimSystem {

class ListController : public PtrUtil::Target {
public:
    // Fades and weighs its animations; runs before every controller's update in the frame.
    virtual void Update(float dt) = 0;
};

} // namespace AnimSystem
