// The reading of the run's own options.
#include "Code/win32/ProgramOptions.h"

#include <charconv>

namespace {

bool ReadFrames(const std::string& text, uint64_t& out)
{
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end && out >= 1 && out <= MAX_FRAMES;
}

} // namespace

ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments)
{
    ProgramOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const bool frames = word == "--frames";
        if (frames || word == "--screenshot") {
            if (i + 1 >= arguments.size()) {
                options.myError = word + " needs a value";
                return options;
            }
            const std::string& value = arguments[++i];
            if (frames && !ReadFrames(value, options.myFrames)) {
                options.myError = "--frames takes a count from 1 to " + std::to_string(MAX_FRAMES);
                return options;
            }
            if (!frames && (value.empty() || value.size() > MAX_SCREENSHOT_FOLDER)) {
                options.myError = "--screenshot takes a folder";
                return options;
            }
            if (!frames)
                options.myScreenshotFolder = value;
            continue;
        }
        if (!options.myCommandLine.empty())
            options.myCommandLine += ' ';
        options.myCommandLine += word;
    }
    return options;
}
