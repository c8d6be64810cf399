// The input layer's exception.
#include "Technology/Code/Input/Exception.h"

namespace Input {

// Builds the exception from its source position and a printf-style message, handing the variable
// arguments to the base class's formatter.
Exception::Exception(const char* const file, const int line, const char* const format, ...)
{
    SetFile(file);
    SetLine(line);
    va_list arguments;
    va_start(arguments, format);
    FormatMessageV(format, &arguments);
    va_end(arguments);
}

} // namespace Input
