// The render-state cache over the software seam.
#include "Technology/Code/DisplayDevices/Software/SwStateSeam.h"
#include "Technology/Code/DisplayDevices/StateCache/RenderStateDefaults.h"

namespace Vandrel {

template class RenderStateCache<SoftwareSeam>;

} // namespace Vandrel
