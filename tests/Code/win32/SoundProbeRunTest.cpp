// The program's stderr while the sound output is sought: quiet with the machine's own drivers
// and with an output that cannot open, unless the user asked OpenAL Soft for its log.
#include "tests/Code/win32/ProgramRun.h"

namespace {

using namespace ProgramRun;

// The test's headless environment picks the silent drivers; these runs take the real ones.
constexpr const char* DEFAULT_DRIVERS = "-u ALSOFT_DRIVERS -u SDL_AUDIODRIVER -u ALSOFT_LOGLEVEL";

struct ProbeCase {
    const char* myName;
    // Only ALSA, on a device that no machine has, so that it fails to open everywhere.
    bool myMissingAlsaDevice;
    // OpenAL Soft's log level as the user set it; null when not set.
    const char* myLogLevel;
};

void PrintTo(const ProbeCase& probe, std::ostream* const out) { *out << probe.myName; }

class SoundProbeRunTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(SoundProbeRunTest, StderrHasTheLibrariesMessagesOnlyWhenTheUserAskedForThem)
{
    const ProbeCase& probe = GetParam();
    Installation installation;
    std::string environment = DEFAULT_DRIVERS;
    if (probe.myMissingAlsaDevice) {
        installation.Write("alsoft.conf", "[alsa]\ndevice = sorvanto-no-such-device\n");
        environment += " ALSOFT_DRIVERS=alsa ALSOFT_CONF='" + (installation.Path() / "alsoft.conf").string() + "'";
    }
    if (probe.myLogLevel != nullptr)
        environment += std::string(" ALSOFT_LOGLEVEL=") + probe.myLogLevel;
    const ChildRun run = installation.Start("--frames 3", environment);
    EXPECT_EQ(run.myExitCode, 0);
    if (probe.myLogLevel == nullptr) {
        EXPECT_EQ(run.myStderr, "");
        return;
    }
    // Both libraries report the device they could not open.
    EXPECT_NE(run.myStderr.find("sorvanto-no-such-device"), std::string::npos) << run.myStderr;
    EXPECT_NE(run.myStderr.find("ALSA lib"), std::string::npos) << run.myStderr;
}

INSTANTIATE_TEST_SUITE_P(Drivers, SoundProbeRunTest,
    ::testing::Values(ProbeCase { "MachineDefault", false, nullptr }, ProbeCase { "AlsaDeviceMissing", true, nullptr },
        ProbeCase { "AlsaDeviceMissingWithUserLogLevel", true, "1" }),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.myName); });

} // namespace
