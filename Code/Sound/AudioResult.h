// The result codes of every sound-system operation that can fail, and their names.
#pragma once
#include <cstdint>

enum AudioResult : int32_t {
    AUDIO_OK = 0,
    AUDIO_ERROR_NO_2D_DRIVERS = 1,
    AUDIO_ERROR_NO_3D_PROVIDERS = 2,
    AUDIO_ERROR_NAME_NOT_FOUND = 3,
    AUDIO_ERROR_NO_DYNAMIC_DATA = 4,
    AUDIO_ERROR_NO_STATIC_DATA = 5,
    AUDIO_ERROR_CORRUPT_SAMPLE = 6,
    AUDIO_ERROR_NOT_INITIALISED = 7,
    AUDIO_ERROR_SOUND_ALREADY_ACTIVE = 8,
    AUDIO_ERROR_UNCONTROLLED_ENDLESS_LOOP = 9,
    AUDIO_ERROR_DYNAMIC_DATA_IN_USE = 10,
    AUDIO_ERROR_QUEUED_SOUND_TOO_LATE = 11,
    AUDIO_ERROR_CACHE_FULL = 12,
    AUDIO_ERROR_NO_CD_DEVICE = 13,
    AUDIO_ERROR_NO_CD = 14,
    AUDIO_ERROR_CD_PLAY_FAILED = 15,
};

constexpr int AUDIO_RESULT_COUNT = 16;

// The code's name, "AUDIO_OK" for 0; an empty text for a value outside the table.
const char* AudioResultName(int32_t result);
