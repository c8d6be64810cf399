// The engine's exception.
#include "Technology/Code/Base/Os/Exception.h"

#include <algorithm>
#include <cstdio>

// Holds a source position and a message built by printf rules. The formatting constructor and
// FormatMessage each open an argument list and pass it to FormatMessageV, the one place where text
// is expanded and cut.
Exception::Exception() = default;

Exception::Exception(const char* file, int line, const char* format, ...)
    : mySourceFile(file != nullptr ? file : "")
    , myLine(line)
{
    va_list arguments;
    va_start(arguments, format);
    // During construction this virtual call reaches this class's own version, never an override.
    FormatMessageV(format, &arguments);
    va_end(arguments);
}

Exception::Exception(const Exception& other) = default;

Exception::~Exception() = default;

Exception& Exception::AssignMessage(const Exception& other)
{
    myMessage = other.myMessage;
    return *this;
}

const std::string& Exception::GetMessage() const
{
    return myMessage;
}

const std::string& Exception::GetFile() const
{
    return mySourceFile;
}

int Exception::GetLine() const
{
    return myLine;
}

void Exception::SetFile(const char* file)
{
    mySourceFile = file != nullptr ? file : "";
}

void Exception::SetLine(int line)
{
    myLine = line;
}

void Exception::FormatMessageV(const char* format, va_list* arguments)
{
    char buffer[MAX_MESSAGE + 1];
    // The result is the length before cutting, so 2000 characters must be clamped to 1023; a
    // negative result gives an empty message. The list is used up here and the caller may only end
    // it.
    const int length = std::vsnprintf(buffer, sizeof buffer, format != nullptr ? format : "", *arguments);
    myMessage.assign(buffer, length < 0 ? 0 : std::min<size_t>(static_cast<size_t>(length), MAX_MESSAGE));
}

void Exception::FormatMessage(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    FormatMessageV(format, &arguments);
    va_end(arguments);
}
