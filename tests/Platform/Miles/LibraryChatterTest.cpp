// The sound libraries kept quiet: OpenAL Soft's log level unless the user gave one, and ALSA's
// messages dropped while a quiet scope lives, printed again once it ends.
#include "Platform/Miles/LibraryChatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace {

using namespace Platform::Miles;

// What ALSA prints when a device name it does not know is opened, through its error handler.
std::string AlsaOpenMessages()
{
    void* const library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return "no ALSA";
    using OpenPcm = int (*)(void** pcm, const char* name, int stream, int mode);
    const auto open = reinterpret_cast<OpenPcm>(dlsym(library, "snd_pcm_open"));
    void* pcm = nullptr;
    testing::internal::CaptureStderr();
    const int result = open == nullptr ? -1 : open(&pcm, "sorvanto-no-such-device", 0, 0);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_LT(result, 0);
    dlclose(library);
    return printed;
}

TEST(LibraryChatter, OpenAlSoftLogsNothingAndAlsaIsQuietOnlyWithinTheScope)
{
    if (!QuietLibraries())
        GTEST_SKIP() << "ALSOFT_LOGLEVEL is set for this run, so the libraries keep talking";
    ASSERT_NE(std::getenv("ALSOFT_LOGLEVEL"), nullptr);
    EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "0");
    const std::string before = AlsaOpenMessages();
    if (before == "no ALSA")
        GTEST_SKIP() << "no ALSA library on this machine";
    // ALSA's own handler names itself and the device it missed.
    EXPECT_NE(before.find("ALSA lib"), std::string::npos) << before;
    EXPECT_NE(before.find("sorvanto-no-such-device"), std::string::npos) << before;
    {
        const QuietAlsa quiet;
        EXPECT_EQ(AlsaOpenMessages(), "");
    }
    EXPECT_EQ(AlsaOpenMessages(), before);
}

} // namespace
