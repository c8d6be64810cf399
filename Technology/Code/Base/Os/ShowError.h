// The error box for content errors: shown, and the program carries on.
#pragma once
#include <string>
#include <utility>

// What ShowError raises instead of showing its box while the error-throw switch is set.
class ErrorBoxException {
public:
    explicit ErrorBoxException(std::string text) : myText(std::move(text)) {}
    // The box's text: the title line, "\n", the message line.
    const std::string& GetText() const { return myText; }

private:
    std::string myText;
};

// Shows "title\nmessage" in a box captioned "Error" and returns when it is closed. With the
// error-throw switch set it throws ErrorBoxException carrying that text instead; otherwise it
// never throws.
void ShowError(std::string title, std::string message);

// The global error-throw switch; clear at start-up.
void SetErrorThrow(bool on);
bool GetErrorThrow();
