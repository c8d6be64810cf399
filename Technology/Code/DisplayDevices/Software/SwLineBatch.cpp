// The software device's debug lines.
#include "Technology/Code/DisplayDevices/Software/SwLineBatch.h"

namespace Vandrel {

template class LineBatch<SoftwareDrawSeam>;

} // namespace Vandrel
