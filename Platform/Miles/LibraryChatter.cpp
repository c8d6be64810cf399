// OpenAL Soft's log level from the environment, and ALSA's error handler swapped while the
// output opens.
#include "Platform/Miles/LibraryChatter.h"

#include <cstdlib>
#include <dlfcn.h>

namespace Platform::Miles {

namespace {

constexpr const char* LOG_LEVEL_VARIABLE = "ALSOFT_LOGLEVEL";
// OpenAL Soft's level that logs nothing.
constexpr const char* NO_LOG = "0";

// ALSA's handler as its library declares it; null stands for ALSA's own, which prints.
using AlsaHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaHandler = int (*)(AlsaHandler handler);

void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA as OpenAL Soft loads it (the same library, loaded once for the process), or null on a
// machine without it. It stays loaded: the handler lives in the library.
SetAlsaHandler AlsaHandlerSetter()
{
    static const SetAlsaHandler setter = [] {
        void* const library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        return library == nullptr ? nullptr : reinterpret_cast<SetAlsaHandler>(dlsym(library, "snd_lib_error_set_handler"));
    }();
    return setter;
}

} // namespace

bool QuietLibraries()
{
    static const bool quiet = [] {
        if (std::getenv(LOG_LEVEL_VARIABLE) != nullptr)
            return false;
        setenv(LOG_LEVEL_VARIABLE, NO_LOG, 0);
        return true;
    }();
    return quiet;
}

QuietAlsa::QuietAlsa()
{
    const SetAlsaHandler setter = QuietLibraries() ? AlsaHandlerSetter() : nullptr;
    myQuiet = setter != nullptr && setter(&DropAlsaMessage) == 0;
}

QuietAlsa::~QuietAlsa()
{
    if (myQuiet)
        AlsaHandlerSetter()(nullptr);
}

} // namespace Platform::Miles
