// Keeping the sound libraries' own messages off stderr while the layer looks for an output.
#pragma once

namespace Platform::Miles {

// Chosen on the first call: true unless the user set OpenAL Soft's log level, which then stays
// as given (the user asked to hear about the sound devices); when true, OpenAL Soft logs
// nothing. OpenAL Soft reads its level once, on its first call, so this comes before any.
bool QuietLibraries();

// While one lives, and the libraries are kept quiet, ALSA's messages are dropped: probing a
// machine without a sound card makes it report every missing card, and the layer's own result
// already says that no output could be opened. ALSA's own reporting comes back afterwards, so
// that what goes wrong in play is still heard of.
class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    bool myQuiet = false;
};

} // namespace Platform::Miles
