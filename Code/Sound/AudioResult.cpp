// The names of the result codes, one 64-byte record each.
#include "Code/Sound/AudioResult.h"

namespace {
// Turns a result code into text by using it as a table index, so the rows must stay in the order
// of the enum's values.
constexpr int NAME_RECORD = 64;

constexpr char RESULT_NAMES[AUDIO_RESULT_COUNT][NAME_RECORD] = {
    "AUDIO_OK",
    "AUDIO_ERROR_NO_2D_DRIVERS",
    "AUDIO_ERROR_NO_3D_PROVIDERS",
    "AUDIO_ERROR_NAME_NOT_FOUND",
    "AUDIO_ERROR_NO_DYNAMIC_DATA",
    "AUDIO_ERROR_NO_STATIC_DATA",
    "AUDIO_ERROR_CORRUPT_SAMPLE",
    "AUDIO_ERROR_NOT_INITIALISED",
    "AUDIO_ERROR_SOUND_ALREADY_ACTIVE",
    "AUDIO_ERROR_UNCONTROLLED_ENDLESS_LOOP",
    "AUDIO_ERROR_DYNAMIC_DATA_IN_USE",
    "AUDIO_ERROR_QUEUED_SOUND_TOO_LATE",
    "AUDIO_ERROR_CACHE_FULL",
    "AUDIO_ERROR_NO_CD_DEVICE",
    "AUDIO_ERROR_NO_CD",
    "AUDIO_ERROR_CD_PLAY_FAILED",
};
} // namespace

const char* AudioResultName(int32_t result)
{
    // Both ends are checked because the argument is a plain signed integer: -1 and 16 both miss
    // the table.
    return result >= 0 && result < AUDIO_RESULT_COUNT ? RESULT_NAMES[result] : "";
}
