// The reading of the run's own options.
#include "Code/win32/ProgramOptions.h"

#include <charconv>

namespace {

// Passes when the whole text is one unsigned decimal number in range: "250" passes, while "",
// "+5", "-1", " 7" and "12x" fail. After a false, out may still have changed ("12x" leaves 12, "0"
// leaves 0), so the caller must go by the result.
bool ReadFrames(const std::string& text, uint64_t& out)
{
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end && out >= 1 && out <= MAX_FRAMES;
}

// Whether word is one of the options with a value; the value is read into options, or the
// error set.
bool ReadOption(const std::string& word, const std::string* const value, ProgramOptions& options)
{
    const bool frames = word == "--frames";
    const bool shots = word == "--screenshot";
    const bool stateLog = word == "--state-log";
    const bool result = word == "--result";
    const bool redrawCheck = word == "--redraw-check";
    const bool redrawBench = word == "--redraw-bench";
    if (!frames && !shots && !stateLog && !result && !redrawCheck && !redrawBench)
        return false;
    // The refusals come first and the storing branches after them, so a value that gets as far as
    // being stored has passed its check. An accepted frame count has no storing branch, because
    // ReadFrames has already written it.
    if (value == nullptr)
        options.myError = word + " needs a value";
    else if (frames && !ReadFrames(*value, options.myFrames))
        options.myError = "--frames takes a count from 1 to " + std::to_string(MAX_FRAMES);
    else if (shots && (value->empty() || value->size() > MAX_SCREENSHOT_FOLDER))
        options.myError = "--screenshot takes a folder";
    else if (stateLog && (value->empty() || value->size() > MAX_STATE_LOG_PATH))
        options.myError = "--state-log takes a file";
    else if (result && (value->empty() || value->size() > MAX_RESULT_PATH))
        options.myError = "--result takes a file";
    else if (redrawCheck && (value->empty() || value->size() > MAX_RESULT_PATH))
        options.myError = "--redraw-check takes a file";
    else if (redrawBench && (value->empty() || value->size() > MAX_RESULT_PATH))
        options.myError = "--redraw-bench takes a file";
    else if (redrawCheck)
        options.myRedrawCheck = *value;
    else if (redrawBench)
        options.myRedrawBench = *value;
    else if (result)
        options.myResultFile = *value;
    else if (shots)
        options.myScreenshotFolder = *value;
    else if (stateLog)
        options.myStateLog = *value;
    // True says that word was an option, even when its value was refused; the caller has to look
    // at myError as well.
    return true;
}

} // namespace

ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments)
{
    ProgramOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--no-intro") {
            options.myPlayIntro = false;
            continue;
        }
        // Null for the last word, which makes an option there fail with "needs a value". The next
        // word is taken as the value whatever it looks like: "--frames --no-intro" fails as a bad
        // count.
        const std::string* const value = i + 1 < arguments.size() ? &arguments[i + 1] : nullptr;
        if (ReadOption(word, value, options)) {
            if (!options.myError.empty())
                return options;
            options.myPlayIntro = false;
            // Steps over the value, which would otherwise be read as a word of the game's command
            // line: "a --frames 5 b" leaves "a b".
            ++i;
            continue;
        }
        if (!options.myCommandLine.empty())
            options.myCommandLine += ' ';
        options.myCommandLine += word;
    }
    return options;
}
