// The shared do-nothing notification handler.
#include "Technology/Code/Vandrel/AnimManager/Notification.h"

namespace AnimSystem {

NullNotify& NullNotify::Instance()
{
    static const Vandrel::RefPtr<NullNotify> shared(new NullNotify);
    return *shared;
}

} // namespace AnimSystem
