// The text of an input-layer result, for the messages of input exceptions.
#pragma once
#include <string>
#include "Platform/DInput8/DInput8Types.h"

namespace Input {

// Empty for a code that has no text.
std::string ErrorText(Platform::DInput8::Result result);

// Raises Input::Exception naming file and line, with the result's text, when result failed.
void ThrowIfFailed(Platform::DInput8::Result result, const char* file, int line);

} // namespace Input

#define INPUT_THROW_IF_FAILED(result) ::Input::ThrowIfFailed((result), __FILE__, __LINE__)
