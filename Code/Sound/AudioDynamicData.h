// The record a voice plays through: its owner sets the parameters, the voice reports the status.
#pragma once
#include <cstdint>

struct AudioDynamicData {
    static constexpr int32_t STOPPED = 0;
    static constexpr int32_t QUEUED = 1;
    static constexpr int32_t PLAYING = 2;
    // No voice was free: the sound runs silently in time.
    static constexpr int32_t WAITING = 3;

    static constexpr uint32_t PAUSE_REQUEST = 0x1;
    static constexpr uint32_t RESUME_REQUEST = 0x2;

    int32_t myStatus = STOPPED;
    // Seconds since the voice was queued.
    float myElapsed = 0.0f;
    // 0 to 1, before the master volume.
    float myVolume = 1.0f;
    // -1 left to +1 right.
    float myPan = 0.0f;
    // 0 loops until stopped, n plays n times, negative ends the voice at its next update.
    int32_t myLoopCount = 1;
    uint32_t myFlags = 0;
};
