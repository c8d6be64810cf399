// Fuzz target: the IFF reader over arbitrary bytes, reading some chunks and skipping others.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/IFFReader.h"
#include "tests/Support/MemoryFile.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Support::MemoryFile file(std::vector<uint8_t>(data, data + size));
    try {
        IFFReader reader(file, "MODL");
        volatile uint8_t sink = 0;
        while (reader.NextChunk()) {
            // Chunks whose id starts with an odd byte are read, twice; the others are skipped.
            if (reader.GetChunkId()[0] & 1) {
                const uint8_t* const bytes = reader.ReadChunk();
                const uint32_t size = reader.GetChunkSize();
                if (size > 0)
                    sink = sink + bytes[0] + bytes[size - 1];
                reader.ReadChunk();
            }
        }
    } catch (const Exception&) {
        // Damaged input is reported by exception: the documented behaviour.
    }
    return 0;
}
