// The hardware device's debug lines.
#include "Technology/Code/DisplayDevices/Hardware/HwLineBatch.h"

namespace Vandrel {

template class LineBatch<HardwareDrawSeam>;

} // namespace Vandrel
