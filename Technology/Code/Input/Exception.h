// The exception every failure of the input layer raises.
#pragma once
#include "Technology/Code/Base/Os/Exception.h"

namespace Input {

class Exception : public ::Exception {
public:
    Exception(const char* file, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));
};

} // namespace Input
