// A server node on loopback under every attack a peer can make, while an honest client plays on.
#include "Common/Network/Pc/BaseClient.h"
#include "Common/Network/Pc/BaseServer.h"
#include "Common/Network/Pc/ErrorReport.h"
#include "Common/Network/Pure/PackLayout.h"
#include "Platform/WinSock/WinSock.h"
#include "tests/Common/Network/Pc/Loopback.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace WinSock = Platform::WinSock;

namespace {
// A bound on the waits for what is still on its way; a loaded machine with the sanitizers takes
// several seconds over a thousand packs, a quiet one well under one.
constexpr uint32_t ARRIVAL_WAIT_MS = 15000;
// Kind 120 carries a running count, as a stand-in for the game's reliable messages.
constexpr uint8_t COUNTED = 120;
using Clock = std::chrono::steady_clock;

std::vector<uint8_t> Counted(uint32_t sequence, uint32_t count)
{
    NetMemoryPack pack;
    PackLayout::WriteHeader(pack, { COUNTED, sequence });
    pack.WriteUInt32(count);
    return { pack.GetData(), pack.GetData() + pack.GetLength() };
}

std::unique_ptr<NetMemoryPack> CountedPack(uint32_t count)
{
    auto pack = std::make_unique<NetMemoryPack>();
    pack->WriteUInt8(COUNTED);
    pack->WriteUInt32(count);
    return pack;
}

// The counts each IPv4 number delivered, in order.
using Deliveries = std::map<uint32_t, std::vector<uint32_t>>;

bool TakeCounted(uint8_t kind, NetMemoryReader& reader, const NetAddress& address, Deliveries& into)
{
    uint32_t count = 0;
    if (kind != COUNTED || !reader.ReadUInt32(count))
        return false;
    into[address.GetIpv4()].push_back(count);
    return true;
}

class CountingServer : public BaseServer {
public:
    CountingServer() : BaseServer("host", "Brimvale", -1) {}
    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address) override
    {
        return TakeCounted(kind, reader, address, delivered) || BaseServer::HandleMessage(kind, reader, address);
    }
    Deliveries delivered;
};

class CountingClient : public BaseClient {
public:
    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address) override
    {
        return TakeCounted(kind, reader, address, delivered) || BaseClient::HandleMessage(kind, reader, address);
    }
    Deliveries delivered;
};

uint32_t LoopbackHost(uint32_t last)
{
    return WinSock::HostToNetwork32(0x7F000000 | last);
}

// A raw socket on one loopback address of its own.
class Attacker {
public:
    explicit Attacker(uint32_t hostNumber) : mySocket(WinSock::OpenUdpSocket()), myIpv4(LoopbackHost(hostNumber))
    {
        EXPECT_TRUE(WinSock::Bind(mySocket, myIpv4, 0));
    }
    ~Attacker() { WinSock::CloseSocket(mySocket); }
    void Send(const std::vector<uint8_t>& bytes) const
    {
        WinSock::SendTo(mySocket, bytes.data(), static_cast<int>(bytes.size()), WinSock::HostToNetwork32(LOOPBACK),
            WinSock::HostToNetwork16(Network::GetServerPort()));
    }
    uint32_t Ipv4() const { return myIpv4; }

private:
    WinSock::Socket mySocket;
    uint32_t myIpv4;
};

// Resident memory in KiB, from the process's own status file.
long ResidentKib()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

bool UnderAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// The honest client's frames: one counted pack each way per frame, and the nodes updated.
struct Game {
    CountingServer server;
    CountingClient client;
    uint32_t sent = 0;
    double worstFrameMs = 0.0;
    int frames = 0;

    void Frame()
    {
        ++sent;
        client.Send(CountedPack(sent));
        server.Broadcast(CountedPack(sent));
        const Clock::time_point start = Clock::now();
        server.Update();
        server.StatusTick();
        worstFrameMs = std::max(worstFrameMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        client.Update();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void FramesFor(std::chrono::milliseconds span)
    {
        const Clock::time_point end = Clock::now() + span;
        while (Clock::now() < end)
            Frame();
    }
};

std::vector<std::vector<uint8_t>> MalformedDatagrams()
{
    std::vector<std::vector<uint8_t>> all { {} };
    for (int kind = 0; kind < 256; ++kind) {
        all.push_back({ static_cast<uint8_t>(kind) });
        // Every kind again with a tail no handler reads, and with a count that claims far too much.
        all.push_back({ static_cast<uint8_t>(kind), 50, 50, 50, 50, 50, 50, 50 });
        all.push_back({ static_cast<uint8_t>(kind), 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F });
    }
    // Every truncated sequence number, of a reliable kind and of an acknowledgement.
    const std::vector<uint8_t> whole = Counted(1, 1);
    for (size_t length = 1; length < 5; ++length)
        for (const uint8_t kind : { COUNTED, PackLayout::KIND_ACKNOWLEDGEMENT }) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            cut[0] = kind;
            all.push_back(std::move(cut));
        }
    all.push_back(std::vector<uint8_t>(65507, 8));
    // An error text followed by junk: one report for the datagram at most.
    all.push_back({ PackLayout::KIND_ERROR_TEXT, 1, 0, 0, 0, 'x', 50, 50, 50 });
    return all;
}
} // namespace

TEST(HostilePeer, AnHonestClientIsServedThroughEveryAttack)
{
    const TestPorts ports;
    const std::filesystem::path report = std::filesystem::temp_directory_path() / "HostilePeerTest-report.txt";
    std::filesystem::remove(report);
    SetErrorReportPath(report.string());
    const long residentBefore = ResidentKib();
    const Clock::time_point begun = Clock::now();
    Game game;
    game.server.SetTimeout(1.0);
    ASSERT_TRUE(game.server.Start(0, nullptr));
    const NetAddress host = Loopback(Network::GetServerPort());
    // Every 127 address is this machine: the client listens on its own alone, as a machine of
    // its own would, and leaves what the server sends the attackers' addresses to them.
    game.client.SetListenAddress(LoopbackHost(1));
    ASSERT_TRUE(game.client.Connect(&host));
    for (const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ARRIVAL_WAIT_MS);
         !game.client.IsJoined() && Clock::now() < end;) {
        game.server.WaitForIncoming(10);
        game.server.Update();
        game.client.WaitForIncoming(10);
        game.client.Update();
    }
    ASSERT_TRUE(game.client.IsJoined());

    // Malformed datagrams of every kind, three times over (a lone 8 among them joins the sender).
    const Attacker stranger(2);
    for (int round = 0; round < 3; ++round) {
        for (const auto& datagram : MalformedDatagrams())
            stranger.Send(datagram);
        game.FramesFor(std::chrono::milliseconds(50));
    }

    // A reliable pack from an address that never joined, and one behind an unreliable kind.
    const Attacker outsider(5);
    outsider.Send(Counted(1, 77));
    outsider.Send({ PackLayout::KIND_STILL_HERE, COUNTED, 1, 0, 0, 0, 78, 0, 0, 0 });
    game.FramesFor(std::chrono::milliseconds(50));
    EXPECT_EQ(game.server.delivered.count(outsider.Ipv4()), 0u);

    // A joined peer's reliable packs reordered and duplicated, then its join again from 1.
    const Attacker joined(3);
    joined.Send({ PackLayout::KIND_JOIN });
    game.FramesFor(std::chrono::milliseconds(50));
    for (const uint32_t s : { 3u, 1u, 2u, 2u, 1u, 5u, 4u, 4u })
        joined.Send(Counted(s, s));
    game.FramesFor(std::chrono::milliseconds(50));
    joined.Send({ PackLayout::KIND_JOIN });
    game.FramesFor(std::chrono::milliseconds(20));
    joined.Send(Counted(1, 1));
    joined.Send(Counted(2, 2));
    game.FramesFor(std::chrono::milliseconds(50));
    EXPECT_EQ(game.server.delivered[joined.Ipv4()], (std::vector<uint32_t> { 1, 2, 3, 4, 5, 1, 2 }));

    // Two hundred one-byte joins, each from an address of its own, that never speak again.
    {
        std::vector<std::unique_ptr<Attacker>> joiners;
        for (uint32_t i = 0; i < 200; ++i) {
            joiners.push_back(std::make_unique<Attacker>(0x010000 + i));
            joiners.back()->Send({ PackLayout::KIND_JOIN });
        }
        game.FramesFor(std::chrono::milliseconds(100));
    }
    EXPECT_LE(game.server.GetClientCount(), static_cast<int32_t>(BaseServer::MAX_JOINED_CLIENTS));

    // A flood from one address while the frames go on.
    std::atomic<bool> flooding { true };
    std::atomic<long> flooded { 0 };
    std::thread flood([&] {
        const Attacker flooder(4);
        const std::vector<uint8_t> small { PackLayout::KIND_STILL_HERE };
        // About a hundred thousand a second, in bursts.
        while (flooding) {
            for (int i = 0; i < 100; ++i)
                flooder.Send(small);
            flooded += 100;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const int framesBefore = game.frames;
    game.FramesFor(std::chrono::milliseconds(1000));
    flooding = false;
    flood.join();
    const int floodFrames = game.frames - framesBefore;

    // The silent joiners go after the time-out; what was kept for them goes with them.
    game.FramesFor(std::chrono::milliseconds(1300));
    EXPECT_EQ(game.server.GetClientCount(), 1);
    for (uint32_t i = 0; i < 200; ++i)
        EXPECT_EQ(game.server.CountUnacknowledged(NetAddress(LoopbackHost(0x010000 + i), 0)), 0);

    // The honest client's packs, each once and in order, both ways. Only a later pack makes a
    // lost one go again, as in a game, where the client sends every frame: so the frames go on
    // until everything sent so far is in.
    const uint32_t last = game.sent;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ARRIVAL_WAIT_MS);
    while (Clock::now() < end && (game.server.delivered[LoopbackHost(1)].size() < last ||
                                  game.client.delivered[LoopbackHost(1)].size() < last))
        game.Frame();
    for (const Deliveries* delivered : { &game.server.delivered, &game.client.delivered }) {
        const std::vector<uint32_t>& counts = delivered->at(LoopbackHost(1));
        EXPECT_GE(counts.size(), last);
        for (size_t i = 0; i < counts.size(); ++i)
            ASSERT_EQ(counts[i], i + 1);
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - begun).count();
    const long growthKib = ResidentKib() - residentBefore;
    const auto reportBytes = std::filesystem::exists(report) ? std::filesystem::file_size(report) : 0;
    std::printf("hostile peers: %d frames in %.1f s, %d during a flood of %ld datagrams, worst frame %.1f ms, "
                "RSS growth %ld KiB, report %ju bytes, %lld reports held back\n",
        game.frames, seconds, floodFrames, flooded.load(), game.worstFrameMs, growthKib,
        static_cast<uintmax_t>(reportBytes), static_cast<long long>(game.server.GetSuppressedReports()));
    // Each report line pair is under 80 bytes, at most MAX_REPORTS_PER_SECOND of them a second.
    EXPECT_LE(reportBytes, static_cast<uintmax_t>((seconds + 1) * Node::MAX_REPORTS_PER_SECOND * 80));
    // The frames went on through the flood, each with bounded work.
    EXPECT_GT(floodFrames, 50);
    EXPECT_LT(game.worstFrameMs, 250.0);
    // The address sanitizer holds freed memory back, so only a plain build can say this.
    if (!UnderAddressSanitizer())
        EXPECT_LT(growthKib, 64 * 1024);
    SetErrorReportPath("ErrorReport.txt");
    std::filesystem::remove(report);
}
