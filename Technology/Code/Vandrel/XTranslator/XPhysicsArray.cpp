// Reading per-face physics type codes.
#include "Technology/Code/Vandrel/XTranslator/XPhysicsArray.h"

#include "Platform/XFile/XFileCursor.h"
#include "Technology/Code/Base/Os/Exception.h"

// Reads a count and then that many 32-bit codes into myTypes. A failed count throws before myTypes
// is touched, so the earlier codes stay.
void XPhysicsArray::Load(const Platform::XFile::DataObject& object)
{
    Platform::XFile::DataCursor data(object);
    const uint32_t count = data.ReadCount(sizeof(uint32_t));
    if (data.Failed())
        THROW_EXCEPTION("TypeExMaterialList GetData Failed");
    myTypes.assign(count, 0);
    for (uint32_t& type : myTypes)
        type = data.ReadDword();
}
