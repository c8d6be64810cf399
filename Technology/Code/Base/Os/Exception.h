// The engine's exception: source file, line and a printf-built message.
#pragma once
#include <cstdarg>
#include <string>

class Exception {
public:
    // Messages are cut at this many characters.
    static constexpr size_t MAX_MESSAGE = 1023;

    Exception();
    Exception(const char* file, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));
    Exception(const Exception& other);
    Exception& operator=(const Exception& other) = default;
    virtual ~Exception();

    // Copies the other's message only; file and line stay.
    virtual Exception& AssignMessage(const Exception& other);
    virtual const std::string& GetMessage() const;
    virtual const std::string& GetFile() const;
    virtual int GetLine() const;
    virtual void SetFile(const char* file);
    virtual void SetLine(int line);
    // Replaces the message with the printf expansion of format.
    virtual void FormatMessageV(const char* format, va_list* arguments);
    virtual void FormatMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::string mySourceFile;
    int myLine = 0;
    std::string myMessage;
};

// Throws an Exception that names the throwing source file and line.
#define THROW_EXCEPTION(...) throw Exception(__FILE__, __LINE__, __VA_ARGS__)
