// The network settings' storage and the drop draw.
#include "Common/Network/Pure/NetSettings.h"

#include <atomic>
#include "Technology/Code/Base/Geometry/CRand.h"

namespace Network {

namespace {

// Keeps the ports and the drop percentage in one static object, created on first use and reached
// through TheSettings. The percentage is atomic because the sender's thread reads it, while the
// ports are plain and must be set before the nodes start.
struct Settings {
    uint16_t myClientPort = DEFAULT_CLIENT_PORT;
    uint16_t myServerPort = DEFAULT_SERVER_PORT;
    // Read by the sender's thread.
    std::atomic<int32_t> myDropPercentage{0};
};

Settings& TheSettings()
{
    static Settings theSettings;
    return theSettings;
}

} // namespace

uint16_t GetClientPort() { return TheSettings().myClientPort; }
uint16_t GetServerPort() { return TheSettings().myServerPort; }
void SetClientPort(const uint16_t port) { TheSettings().myClientPort = port; }
void SetServerPort(const uint16_t port) { TheSettings().myServerPort = port; }
int32_t GetDropPercentage() { return TheSettings().myDropPercentage.load(); }
void SetDropPercentage(const int32_t percentage) { TheSettings().myDropPercentage.store(percentage); }

bool ShouldDropDatagram()
{
    // Loaded once, so that both tests use the same value. At 30 the draws 0 to 29 drop the
    // datagram; at 0 or less no number is drawn.
    const int32_t percentage = GetDropPercentage();
    return percentage > 0 && RandomBelow(100) < percentage;
}

} // namespace Network
