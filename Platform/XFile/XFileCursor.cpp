// Bounds-checked reads of packed member data.
#include "Platform/XFile/XFileCursor.h"

#include <cstring>

namespace Platform::XFile {

namespace {
// ReadString answers a reference, so its failure needs a string that outlives the call.
const std::string EMPTY;
}

// Both members refer into the object, which must outlive the cursor.
DataCursor::DataCursor(const DataObject& object) : myData(object.GetData()), myStrings(object.GetStrings()) {}

bool DataCursor::Take(void* out, const size_t bytes)
{
    if (myFailed || bytes > Remaining()) {
        myFailed = true;
        // Clearing out is what makes each failed read give 0. myAt stays where it was.
        std::memset(out, 0, bytes);
        return false;
    }
    std::memcpy(out, myData.data() + myAt, bytes);
    myAt += bytes;
    return true;
}

uint32_t DataCursor::ReadDword()
{
    uint32_t value = 0;
    Take(&value, sizeof value);
    return value;
}

uint16_t DataCursor::ReadWord()
{
    uint16_t value = 0;
    Take(&value, sizeof value);
    return value;
}

float DataCursor::ReadFloat()
{
    float value = 0.0f;
    Take(&value, sizeof value);
    return value;
}

const std::string& DataCursor::ReadString()
{
    const uint32_t index = ReadDword();
    // A failed read gives index 0, which may name a real string, so myFailed is tested too.
    if (myFailed || index >= myStrings.size()) {
        myFailed = true;
        return EMPTY;
    }
    return myStrings[index];
}

uint32_t DataCursor::ReadCount(const size_t bytesEach)
{
    const uint32_t count = ReadDword();
    if (myFailed)
        return 0;
    // With 40 bytes left and 12 for each element, 3 pass and 4 fail. A bytesEach of 0 skips the
    // check.
    if (bytesEach != 0 && count > Remaining() / bytesEach) {
        myFailed = true;
        return 0;
    }
    return count;
}

void DataCursor::Skip(const size_t bytes)
{
    if (myFailed || bytes > Remaining()) {
        myFailed = true;
        return;
    }
    myAt += bytes;
}

} // namespace Platform::XFile
