// Animation notifications: the event mark record, the handler interface and the shared
// do-nothing handler.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/ElementTarget.h"

#include <cstdint>

namespace AnimSystem {

class Controller;

// An event mark of an animation list: where it stands and what a notification carries. A frame
// of -1 means none was given, so the time (a fraction of the duration) places the mark.
struct Ntag {
    int32_t myFrame = -1;
    float myTime = -1.0f;
    int32_t myType = -1;
    int32_t myParam = 0;
};

class NotificationHandler : public PtrUtil::Target {
public:
    // Called on the main thread from the controller's update.
    virtual void Notify(Controller* controller, int32_t type, int32_t param) = 0;
};

// Does nothing; one instance is shared by every controller without a handler of its own.
class NullNotify final : public NotificationHandler {
public:
    void Notify(Controller*, int32_t, int32_t) override {}
    // The shared instance, made on first use and kept by one reference until exit.
    static NullNotify& Instance();
};

} // namespace AnimSystem
