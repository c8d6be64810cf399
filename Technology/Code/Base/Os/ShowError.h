// The error box for content errors: shown, and the program carries on.
#pragma once
#include <string>

// Shows "title\nmessage" in a box captioned "Error" and returns when it is closed. Never throws.
void ShowError(std::string title, std::string message);
