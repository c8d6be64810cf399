// Numbers from data text.
#include "Technology/Code/Base/Os/ParserNumber.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Os {

int32_t DecimalInt(const char* text)
{
    // strtol saturates at 64 bits; the cast then wraps, as atoi does on this platform.
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

float DecimalFloat(const char* text)
{
    const double value = std::strtod(text, nullptr);
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest)
        return std::numeric_limits<float>::infinity();
    if (value < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

int32_t TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace Os
