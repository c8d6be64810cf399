// The render-state cache over the hardware seam.
#include "Technology/Code/DisplayDevices/Hardware/HwStateSeam.h"
#include "Technology/Code/DisplayDevices/StateCache/RenderStateDefaults.h"

namespace Vandrel {

template class RenderStateCache<HardwareSeam>;

} // namespace Vandrel
