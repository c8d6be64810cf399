// Two copies of the built program, a host and a client, each in a network namespace of its own
// joined by a virtual cable: the client finds the host by broadcast and they play a launched round.
#include "tests/Code/win32/ProgramRun.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace ProgramRun;

bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Two namespaces and the cable between them, made for the test and removed after it.
class NetworkPair {
public:
    NetworkPair()
        : myHost("svh" + std::to_string(::getpid()))
        , myClient("svc" + std::to_string(::getpid()))
    {
        if (::geteuid() != 0 || !Run("ip netns add " + myHost))
            return;
        myMade = true;
        myReady = Run("ip netns add " + myClient) &&
                  Run("ip link add vh netns " + myHost + " type veth peer name vc netns " + myClient);
        for (const auto& [name, device, address] : { std::tuple { myHost, "vh", "10.231.7.1" },
                                                     std::tuple { myClient, "vc", "10.231.7.2" } })
            myReady = myReady && Run("ip -n " + name + " addr add " + address + "/24 dev " + device) &&
                      Run("ip -n " + name + " link set " + device + " up") && Run("ip -n " + name + " link set lo up") &&
                      Run("ip -n " + name + " route add default dev " + device);
    }
    ~NetworkPair()
    {
        if (!myMade)
            return;
        Run("ip netns del " + myClient);
        Run("ip netns del " + myHost);
    }
    bool IsReady() const { return myReady; }
    // The words that run a program inside the namespace.
    std::string InHost() const { return "ip netns exec " + myHost; }
    std::string InClient() const { return "ip netns exec " + myClient; }

private:
    std::string myHost;
    std::string myClient;
    bool myMade = false;
    bool myReady = false;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// An installation for one of the two machines: 60 frames a second and a round of the seconds.
struct Machine {
    explicit Machine(int roundSeconds)
    {
        installation.SetSetup(false, 640, 480, 16);
        const std::string preferences = Support::ReadAll(std::string(SORVANTO_INSTALL) + "/Config/Preferences.txt");
        installation.Write("Config/Preferences.txt",
                           Replaced(preferences, "int FRAME_RATE is -1", "int FRAME_RATE is 60"));
        const std::string levelKeys = "assets/Levels/Castle/Level1/LevelPrefs.txt";
        const std::string keys = Support::ReadAll(std::string(SORVANTO_INSTALL) + "/" + levelKeys);
        installation.Write(levelKeys, Replaced(keys, "float LEVEL_TIME is 90",
                                               "float LEVEL_TIME is " + std::to_string(roundSeconds)));
        std::filesystem::create_directories(installation.Shots());
    }
    std::string Log() const { return installation.Shots() + "/states.txt"; }
    std::string Result() const { return installation.Shots() + "/result.txt"; }
    // The program launched with the words, inside the namespace, on a thread of its own.
    void Start(const std::string& words, const std::string& inNamespace)
    {
        myThread = std::thread([this, words, inNamespace] {
            run = installation.Start(words + " --state-log '" + Log() + "' --result '" + Result() + "'",
                                     inNamespace);
        });
    }
    void Wait()
    {
        if (myThread.joinable())
            myThread.join();
    }
    std::vector<int> States() const
    {
        std::istringstream lines(Support::ReadAll(Log()));
        std::vector<int> states;
        double time = 0.0;
        int state = 0;
        while (lines >> time >> state)
            states.push_back(state);
        return states;
    }
    bool Entered(int state) const
    {
        const std::vector<int> states = States();
        return std::find(states.begin(), states.end(), state) != states.end();
    }

    Installation installation;
    ChildRun run;

private:
    std::thread myThread;
};

class NetworkRoundRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four programs' worth of start-up on a loaded machine can outlast the round: the run
        // is asked for by name.
        if (std::getenv("SORVANTO_TWO_PROGRAMS") == nullptr)
            GTEST_SKIP() << "set SORVANTO_TWO_PROGRAMS=1 to play a round between two programs";
        if (!myPair.IsReady())
            GTEST_SKIP() << "network namespaces cannot be made here (the test needs root and ip)";
    }
    // Both programs launched with their words (and a run's own options), until both end.
    void Play(const std::string& hostWords, const std::string& clientWords)
    {
        host.Start("Castle/Level1 1 1 networked " + hostWords, myPair.InHost());
        client.Start("Castle/Level1 1 1 client " + clientWords, myPair.InClient());
        host.Wait();
        client.Wait();
        EXPECT_EQ(host.run.myExitCode, 0) << host.run.myStderr;
        EXPECT_EQ(client.run.myExitCode, 0) << client.run.myStderr;
    }

    NetworkPair myPair;
    Machine host { 6 };
    Machine client { 6 };
};

} // namespace

TEST_F(NetworkRoundRun, AHostAndAClientPlayALaunchedRoundToItsEndWithTheSameScores)
{
    Play("--frames 6000", "--frames 6000");
    for (const Machine* machine : { &host, &client }) {
        EXPECT_TRUE(machine->Entered(10));
        EXPECT_TRUE(machine->Entered(12));
        EXPECT_TRUE(machine->Entered(25));
    }
    const std::string hostResult = Support::ReadAll(host.Result());
    EXPECT_NE(hostResult, "");
    EXPECT_EQ(Support::ReadAll(client.Result()), hostResult);
}
