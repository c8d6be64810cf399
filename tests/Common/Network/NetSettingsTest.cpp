// The network library's ports and its deliberate datagram loss.
#include <gtest/gtest.h>
#include "Common/Network/Pure/NetSettings.h"

namespace {

TEST(NetSettings, DropsNothingAtZeroAndEverythingAtAHundred)
{
    // The percentage is shared by the process, so the old value is put back at the end.
    const int32_t old = Network::GetDropPercentage();
    const struct {
        int32_t myPercentage;
        // Values outside 0 to 100 act like the nearest end: -5 drops none of the 1,000 and 250
        // drops all, so exact counts can be expected.
        int myDropped; // of 1,000 draws
    } cases[] = {{-5, 0}, {0, 0}, {100, 1000}, {250, 1000}};
    for (const auto& c : cases) {
        Network::SetDropPercentage(c.myPercentage);
        int dropped = 0;
        for (int i = 0; i < 1000; ++i)
            dropped += Network::ShouldDropDatagram() ? 1 : 0;
        EXPECT_EQ(dropped, c.myDropped) << c.myPercentage;
    }
    // Half drops about half.
    Network::SetDropPercentage(50);
    int dropped = 0;
    for (int i = 0; i < 10000; ++i)
        dropped += Network::ShouldDropDatagram() ? 1 : 0;
    // About 5,000 of 10,000 are expected; independent draws would have a standard deviation of 50,
    // so chance alone practically never crosses these bounds.
    EXPECT_GT(dropped, 4500);
    EXPECT_LT(dropped, 5500);
    Network::SetDropPercentage(old);
}

TEST(NetSettings, PortsAreTheLibrarysUntilSet)
{
    EXPECT_EQ(Network::DEFAULT_CLIENT_PORT, 1071);
    EXPECT_EQ(Network::DEFAULT_SERVER_PORT, 1072);
    // The current ports are saved, not assumed to be the defaults, because an application start
    // elsewhere in the process may have set them.
    const uint16_t client = Network::GetClientPort();
    const uint16_t server = Network::GetServerPort();
    Network::SetClientPort(1073);
    Network::SetServerPort(1074);
    EXPECT_EQ(Network::GetClientPort(), 1073);
    EXPECT_EQ(Network::GetServerPort(), 1074);
    Network::SetClientPort(client);
    Network::SetServerPort(server);
}

} // namespace
