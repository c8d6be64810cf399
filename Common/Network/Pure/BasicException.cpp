// The network library's own exception.
#include "Common/Network/Pure/BasicException.h"

#include <utility>

BasicException::BasicException(std::string text)
    : myText(std::move(text))
{
}

const char* BasicException::what() const noexcept
{
    return myText.c_str();
}
