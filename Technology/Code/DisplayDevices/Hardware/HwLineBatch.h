// The hardware device's debug lines: the shared line batch over the hardware's draw seam.
#pragma once
#include "Technology/Code/DisplayDevices/Common/LineBatch.h"
#include "Technology/Code/DisplayDevices/Hardware/HwDrawSeam.h"

namespace Vandrel {

using HwLineBatch = LineBatch<HardwareDrawSeam>;
extern template class LineBatch<HardwareDrawSeam>;

} // namespace Vandrel
