// The message of the Exception a piece of test code throws.
#pragma once
#include "Technology/Code/Base/Os/Exception.h"

#include <string>

namespace UtilityTests {

// Empty when run throws nothing.
template <typename Run>
std::string ErrorText(const Run& run)
{
    try {
        run();
    } catch (const Exception& error) {
        return error.GetMessage();
    }
    return std::string();
}

} // namespace UtilityTests
