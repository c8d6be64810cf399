// The software device's debug lines: the shared line batch over the software's draw seam.
#pragma once
#include "Technology/Code/DisplayDevices/Common/LineBatch.h"
#include "Technology/Code/DisplayDevices/Software/SwDrawSeam.h"

namespace Vandrel {

using SwLineBatch = LineBatch<SoftwareDrawSeam>;
extern template class LineBatch<SoftwareDrawSeam>;

} // namespace Vandrel
