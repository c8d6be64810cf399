// Power-of-two reduction factors, and the factor that fits an image into a maximum size.
#pragma once
#include <cstdint>

struct ImageScale {
    // Always a power of two.
    uint32_t myFactor = 1;

    // 1 when n ≤ 1, otherwise the smallest power of two not below n (at most 2^31).
    ImageScale& RoundUpPow2(uint32_t n);
};

// The width or height that stands for "no limit".
constexpr uint32_t NO_SIZE_LIMIT = 0xFFFFFFFFu;

// The power of two that divides width × height to fit the maximum: the larger of
// width / maximum width and height / maximum height (integer divisions), rounded up to a
// power of two; 1 when that is 0 or 1. A maximum of 0 counts as no limit.
uint32_t FitFactor(uint32_t width, uint32_t height, uint32_t maxWidth, uint32_t maxHeight);
