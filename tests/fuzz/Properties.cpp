// Fuzz target: scenery property files read against a land of a few named objects.
#include "Code/World/PropertyFile.h"
#include "tests/Code/World/WorldFakes.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Support/TestSupport.h"

#include <cstdint>
#include <string>

// Reads the input as a property file against a fake land, then adds up the properties of all
// surfaces read. The land is built once and is const, so each run looks up the same four objects.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const WorldTests::FakeLand theLand = [] {
        WorldTests::FakeLand land;
        // The numbers leave a gap up to 200, and one object has an empty name.
        land.myObjects = { { "Floor", 0 }, { "Tower", 1 }, { "Far", 200 }, { "", 3 } };
        return land;
    }();
    const std::string input = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
    Support::MemoryFile file(input);
    const Support::BoxCapture boxes;
    const PropertyFile::Contents contents = PropertyFile::Read(file, "fuzz.properties.txt", &theLand);
    size_t records = 0;
    for (const SurfaceProperties& surface : contents.mySurfaces)
        records += surface.myProperties.size();
    return records > input.size() ? 1 : 0;
}
