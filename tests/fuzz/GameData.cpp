// Fuzz target: save-file bytes through the reader's decoding and record checks, as the game
// loads them; a record taken in writes back to the same bytes.
#include "Code/Game/GameData.h"

#include <cstdint>
#include <string>

namespace {
void Check(const bool holds)
{
    if (!holds)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > GameData::MAX_FILE_BYTES)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string record = GameData::FromFileBytes(bytes);
    Check(record.size() <= bytes.size());
    SavedGame fields;
    const std::string before = GameData::Encode(fields);
    if (!GameData::Decode(record, fields)) {
        Check(GameData::Encode(fields) == before);
        return 0;
    }
    Check(record.size() == GameData::RECORD_BYTES);
    Check(fields.myDifficulty >= 0 && fields.myDifficulty <= 2);
    Check(GameData::Encode(fields) == record);
    Check(GameData::FromFileBytes(GameData::ToFileBytes(record)) == record);
    return 0;
}
