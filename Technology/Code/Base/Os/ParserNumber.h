// Numbers from data text, read as the C library's atoi and atof read them (in the C locale),
// without their undefined results for values out of range.
#pragma once
#include <cstdint>

namespace Os {

// atoi: leading blanks, a sign and decimal digits; a value beyond 32 bits wraps.
int32_t DecimalInt(const char* text);
// atof converted to float: beyond the float range it is an infinity.
float DecimalFloat(const char* text);
// The value truncated toward zero, held within the int range; not-a-number gives 0.
int32_t TruncateToInt(double value);

} // namespace Os
