// The network library's own exception: a message text, copied with the exception.
#pragma once
#include <exception>
#include <string>

class BasicException : public std::exception {
public:
    explicit BasicException(std::string text);
    const char* what() const noexcept override;

private:
    std::string myText;
};
