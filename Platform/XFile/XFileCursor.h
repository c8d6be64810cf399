// The one way to read an object's packed members: every read checked against the data's end.
#pragma once
#include "Platform/XFile/XFileData.h"

#include <cstdint>
#include <span>
#include <string>

namespace Platform::XFile {

// Reads past the end, and string indices that name no string, make the cursor fail for good:
// that read and every later one give 0 or an empty string, and Failed tells.
class DataCursor {
public:
    explicit DataCursor(const DataObject& object);

    uint32_t ReadDword();
    uint16_t ReadWord();
    float ReadFloat();
    const std::string& ReadString();
    // Reads a DWORD count of elements that take bytesEach bytes each and checks that so many
    // are there; 0 and failure when they are not, so a count is safe to size an array by.
    uint32_t ReadCount(size_t bytesEach);
    // Passes over bytes (failing when fewer are left).
    void Skip(size_t bytes);

    // Makes the cursor fail: for data that breaks the reader's own rules.
    void Fail() { myFailed = true; }
    bool Failed() const { return myFailed; }
    size_t Remaining() const { return myData.size() - myAt; }

private:
    bool Take(void* out, size_t bytes);

    std::span<const uint8_t> myData;
    const std::vector<std::string>& myStrings;
    size_t myAt = 0;
    bool myFailed = false;
};

} // namespace Platform::XFile
