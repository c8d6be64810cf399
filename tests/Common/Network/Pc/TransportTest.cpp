// The transport on loopback: addresses, the sender's queue and connection, the listener's datagrams.
#include "Common/Network/Pc/Listener.h"
#include "Common/Network/Pc/NetAddress.h"
#include "Common/Network/Pc/Sender.h"
#include "Common/Network/Pc/Win32Mutex.h"
#include "Common/Network/Pc/WinSockStartup.h"
#include "Common/Network/Pure/BasicException.h"
#include "Common/Network/Pure/NetSettings.h"
#include "Platform/WinSock/WinSock.h"
#include "tests/Common/Network/Pc/Loopback.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace WinSock = Platform::WinSock;

namespace {
// Exercises the socket layer beneath the nodes: address texts and resolving, the Sender and
// Listener threads, the mutex and the counted socket startup. ListeningPort and StartedSender
// start their thread and wait until it is ready, so a test can send at once without losing
// datagrams to an unbound port. Packs go out exactly as built, and Receive gathers what arrived.
constexpr uint32_t ARRIVAL_WAIT_MS = 5000;

std::unique_ptr<NetMemoryPack> PackOf(const std::vector<uint8_t>& bytes)
{
    auto pack = std::make_unique<NetMemoryPack>();
    pack->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    return pack;
}

// A started listener on a free port.
struct ListeningPort {
    // The expectation only records a failure, so a test still runs on when its listener did not
    // start.
    ListeningPort()
        : port(FreePort())
        , listener(port)
    {
        listener.Start();
        EXPECT_TRUE(listener.WaitUntilStarted());
    }

    // Waits for count datagrams; fewer when they do not come.
    std::vector<std::unique_ptr<IncomingMessage>> Receive(size_t count)
    {
        // One wait may bring in several datagrams, so the result can hold more than count.
        std::deque<std::unique_ptr<IncomingMessage>> taken;
        while (taken.size() < count && listener.WaitForIncoming(ARRIVAL_WAIT_MS))
            listener.TakeIncoming(taken);
        std::vector<std::unique_ptr<IncomingMessage>> received;
        for (auto& message : taken)
            received.push_back(std::move(message));
        return received;
    }

    // Has to stay above listener: members are initialised in the order of declaration, and the
    // listener is built from this port.
    uint16_t port;
    Listener listener;
};

struct StartedSender {
    // A null address leaves the sender unconnected. The outcome is kept in started and not checked
    // here, because one test expects the start to fail.
    explicit StartedSender(const NetAddress* connectAddress = nullptr)
        : sender(connectAddress)
    {
        sender.Start();
        started = sender.WaitUntilStarted();
    }

    Sender sender;
    bool started = false;
};
} // namespace

TEST(NetAddress, TextsAndOrder)
{
    EXPECT_EQ(NetAddress(WinSock::HostToNetwork32(0xC0A8000A), 0).GetText(), "192.168.0.10");
    EXPECT_EQ(NetAddress(WinSock::HostToNetwork32(0x01020304), 0).GetText(), "1.2.3.4");
    EXPECT_EQ(NetAddress::FromHost("example-host", 1074).GetText(), "example-host");
    // A dotted address given as text stays text until Resolve; it is not parsed on creation.
    EXPECT_FALSE(NetAddress::FromHost("10.0.0.1", 1074).HasNumber());
    EXPECT_EQ(NetAddress().GetText(), "");

    const NetAddress a(WinSock::HostToNetwork32(0x0A000002), 0);
    const NetAddress b(WinSock::HostToNetwork32(0x0A000014), 0);
    const NetAddress c(WinSock::HostToNetwork32(0x0A000003), 0);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < c);
    EXPECT_FALSE(c < a);
    // Ordered containers need this to be false, or they could not recognise equal keys.
    EXPECT_FALSE(a < a);

    NetAddress port;
    port.SetPort(1074);
    // SetPort takes host byte order, while GetPort gives network byte order.
    EXPECT_EQ(port.GetPort(), WinSock::HostToNetwork16(1074));
}

TEST(NetAddress, Resolves)
{
    // The expected number is in host byte order. The broadcast text is a case of its own because
    // its number, 0xFFFFFFFF, is also what the classic socket parser returns for a failure. The
    // .invalid ending is reserved and never resolves.
    struct Case {
        NetAddress address;
        bool resolves;
        uint32_t ipv4;
    } const cases[] = {
        { NetAddress(WinSock::HostToNetwork32(LOOPBACK), 0), true, LOOPBACK },
        { NetAddress::FromHost("127.0.0.1", 0), true, LOOPBACK },
        { NetAddress::FromHost("255.255.255.255", 0), true, 0xFFFFFFFF },
        { NetAddress::FromHost("localhost", 0), true, LOOPBACK },
        { NetAddress::FromHost("1.2.3.x", 0), false, 0 },
        { NetAddress::FromHost("", 0), false, 0 },
        { NetAddress::FromHost("no-such-host.invalid", 0), false, 0 },
    };
    for (const Case& c : cases) {
        uint32_t ipv4 = 0;
        EXPECT_EQ(c.address.Resolve(ipv4), c.resolves) << c.address.GetText();
        // The number is compared only after a success; a failed Resolve promises nothing about it.
        if (c.resolves) {
            EXPECT_EQ(WinSock::NetworkToHost32(ipv4), c.ipv4) << c.address.GetText();
        }
    }
}

TEST(Sender, SendsToAnAddressWhileUnconnected)
{
    ListeningPort listening;
    StartedSender sending;
    ASSERT_TRUE(sending.started);
    // Without a connection there is nowhere to send it, so the pack is refused and the 9 is not
    // among the datagrams received below.
    EXPECT_FALSE(sending.sender.QueueToConnected(PackOf({ 9 })));
    EXPECT_TRUE(sending.sender.QueueTo(PackOf({ 1, 2, 3 }), Loopback(listening.port)));
    EXPECT_TRUE(sending.sender.QueueTo(PackOf({ 4 }), Loopback(listening.port)));
    const auto received = listening.Receive(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0]->myBytes, (std::vector<uint8_t> { 1, 2, 3 }));
    EXPECT_EQ(received[1]->myBytes, (std::vector<uint8_t> { 4 }));
    EXPECT_EQ(received[0]->mySource.GetText(), "127.0.0.1");
}

TEST(Sender, ConnectedSenderSendsOnlyToItsPeer)
{
    ListeningPort listening;
    StartedSender sending;
    ASSERT_TRUE(sending.started);
    NetAddress connected;
    EXPECT_FALSE(sending.sender.GetConnectedAddress(connected));
    ASSERT_TRUE(sending.sender.Connect(Loopback(listening.port)));
    // The same IPv4 number again, even on another port: refused, and the connection stays.
    EXPECT_FALSE(sending.sender.Connect(Loopback(FreePort())));
    ASSERT_TRUE(sending.sender.GetConnectedAddress(connected));
    EXPECT_EQ(connected.GetPort(), WinSock::HostToNetwork16(listening.port));
    // Once connected, the sender refuses packs with an address, even that of its own peer, so 5, 6
    // is the first datagram to arrive.
    EXPECT_FALSE(sending.sender.QueueTo(PackOf({ 8 }), Loopback(listening.port)));
    EXPECT_TRUE(sending.sender.QueueToConnected(PackOf({ 5, 6 })));
    const auto received = listening.Receive(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->myBytes, (std::vector<uint8_t> { 5, 6 }));
}

TEST(Sender, ConnectsAtStartOrRefusesTheBroadcastAddress)
{
    ListeningPort listening;
    const NetAddress peer = Loopback(listening.port);
    // The connection is made as part of the start, so packs can be queued with no call to Connect.
    StartedSender connectedAtStart(&peer);
    ASSERT_TRUE(connectedAtStart.started);
    EXPECT_TRUE(connectedAtStart.sender.QueueToConnected(PackOf({ 7 })));
    const auto received = listening.Receive(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->myBytes, (std::vector<uint8_t> { 7 }));

    StartedSender sending;
    ASSERT_TRUE(sending.started);
    // Refused both as a number and as text, so the host text is resolved before the check.
    EXPECT_FALSE(sending.sender.Connect(NetAddress(0xFFFFFFFF, WinSock::HostToNetwork16(listening.port))));
    EXPECT_FALSE(sending.sender.Connect(NetAddress::FromHost("255.255.255.255", listening.port)));
    NetAddress connected;
    EXPECT_FALSE(sending.sender.GetConnectedAddress(connected));

    const NetAddress broadcast(0xFFFFFFFF, WinSock::HostToNetwork16(listening.port));
    // Given at construction, the same address makes the whole start fail instead of leaving an
    // unconnected sender.
    StartedSender refused(&broadcast);
    EXPECT_FALSE(refused.started);
}

TEST(Sender, DropsItsShareOfPacksAsIfSent)
{
    ListeningPort listening;
    StartedSender sending;
    ASSERT_TRUE(sending.started);
    // At 100 every pack is discarded, yet QueueTo still reports success, just as a real network
    // gives no sign of a loss.
    Network::SetDropPercentage(100);
    for (uint8_t i = 0; i < 5; ++i)
        EXPECT_TRUE(sending.sender.QueueTo(PackOf({ i }), Loopback(listening.port)));
    // The setting belongs to the process, so it has to return to 0 for the next pack and for later
    // tests.
    Network::SetDropPercentage(0);
    EXPECT_TRUE(sending.sender.QueueTo(PackOf({ 99 }), Loopback(listening.port)));
    const auto received = listening.Receive(1);
    // The first datagram to arrive is 99, so none of the five before it were sent.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->myBytes, (std::vector<uint8_t> { 99 }));
}

TEST(Listener, KeepsDatagramsOfUpTo2048Bytes)
{
    ListeningPort listening;
    StartedSender sending;
    ASSERT_TRUE(sending.started);
    // 2048 bytes is the largest datagram kept. One of 2049 is dropped whole and not cut short, and
    // the listener goes on to receive the one after it.
    const std::vector<uint8_t> whole(2048, 0xAB);
    const std::vector<uint8_t> tooLong(2049, 0xCD);
    sending.sender.QueueTo(PackOf(whole), Loopback(listening.port));
    sending.sender.QueueTo(PackOf(tooLong), Loopback(listening.port));
    sending.sender.QueueTo(PackOf({ 1 }), Loopback(listening.port));
    const auto received = listening.Receive(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0]->myBytes, whole);
    EXPECT_EQ(received[1]->myBytes, (std::vector<uint8_t> { 1 }));
}

TEST(Listener, AnUnusablePortFailsTheStart)
{
    ListeningPort holder;
    Listener second(holder.port);
    second.Start();
    // holder still has the port, so binding fails; the wait has to report that and not block.
    EXPECT_FALSE(second.WaitUntilStarted());
    EXPECT_FALSE(second.IsRunning());
    Listener unstarted(FreePort());
    // Start was never called, so the wait must return at once instead of waiting for a thread that
    // does not exist.
    EXPECT_FALSE(unstarted.WaitUntilStarted());
}

TEST(SocketThreads, StopPromptly)
{
    using Clock = std::chrono::steady_clock;
    // Held by pointer so that reset runs the destructor, and with it the stopping of the thread,
    // between the two clock readings.
    auto sending = std::make_unique<StartedSender>();
    ASSERT_TRUE(sending->started);
    auto start = Clock::now();
    sending.reset();
    // The wake event ends an idle sender's wait at once.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(400));

    auto listening = std::make_unique<ListeningPort>();
    start = Clock::now();
    listening.reset();
    // A listener looks at the stop request every half second.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
}

TEST(Win32Mutex, ReleaseWithoutLockThrows)
{
    Win32Mutex mutex;
    mutex.Lock();
    mutex.Unlock();
    try {
        // The mutex is no longer held here, so Windows refuses the release and the wrapper turns
        // that into an exception.
        mutex.Unlock();
        FAIL() << "released twice";
    } catch (const BasicException& failure) {
        EXPECT_STREQ(failure.what(), "Couldn't release Win32 mutex");
    }
    { const Win32Mutex::Guard hold(mutex); }
    // The failed release and the guard's scope must leave the mutex usable.
    mutex.Lock();
    mutex.Unlock();
}

TEST(WinSockStartup, CountsItsUsers)
{
    EXPECT_TRUE(WinSockStartup());
    EXPECT_TRUE(WinSockStartup());
    // Each cleanup takes back one startup, so two are needed before the count is at zero.
    EXPECT_TRUE(WinSockCleanup());
    EXPECT_TRUE(WinSockCleanup());
    // More ends than starts change nothing.
    EXPECT_TRUE(WinSockCleanup());
}
