// Two copies of the built program, a host and a client, each in a network namespace of its own
// joined by a virtual cable: the client finds the host by broadcast and they play a launched
// round, to its end or until one of them is ended.
#include "tests/Code/win32/ProgramRun.h"

#include <algorithm>
#include <chrono>
#include <csignal>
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

// An installation for one of the two machines: 60 frames a second and a round of the seconds.
struct Machine {
    explicit Machine(int roundSeconds)
    {
        installation.SetSetup(false, 640, 480, 16);
        const std::string preferences = Support::ReadAll(std::string(SORVANTO_INSTALL) + "/Config/Preferences.txt");
        installation.Write("Config/Preferences.txt",
                           Replaced(preferences, "int FRAME_RATE is -1", "int FRAME_RATE is 60"));
        SetRoundSeconds(roundSeconds);
        std::filesystem::create_directories(installation.Shots());
    }
    void SetRoundSeconds(int seconds) const
    {
        const std::string levelKeys = "assets/Levels/Castle/Level1/LevelPrefs.txt";
        const std::string keys = Support::ReadAll(std::string(SORVANTO_INSTALL) + "/" + levelKeys);
        installation.Write(levelKeys, Replaced(keys, "float LEVEL_TIME is 90",
                                               "float LEVEL_TIME is " + std::to_string(seconds)));
    }
    ~Machine() { Wait(); }
    std::string Log() const { return installation.Shots() + "/states.txt"; }
    std::string Result() const { return installation.Shots() + "/result.txt"; }
    std::string PidFile() const { return installation.Shots() + "/pid.txt"; }
    // The program launched with the words, inside the namespace, on a thread of its own. The
    // shell writes its own process id and then becomes the program, which keeps it.
    void Start(const std::string& words, const std::string& inNamespace)
    {
        const std::string pid = "sh -c 'echo $$ >" + PidFile() + "; exec \"$0\" \"$@\"' " + inNamespace;
        myThread = std::thread([this, words, pid] {
            run = installation.Start(words + " --state-log '" + Log() + "' --result '" + Result() + "'", pid);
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
    // Whether the program entered the state within the seconds: start-up on a loaded machine
    // takes long, so the waits are generous and end as soon as the state is logged.
    bool WaitFor(int state, int seconds) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!Entered(state) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Entered(state);
    }
    // Ends the program as its window closing would: it leaves its game on the way out.
    void Close() const
    {
        const pid_t pid = static_cast<pid_t>(std::atoi(Support::ReadAll(PidFile()).c_str()));
        ASSERT_GT(pid, 1);
        ::kill(pid, SIGTERM);
    }
    // What a failure shows of the run.
    std::string Story() const
    {
        return "states: " + Support::ReadAll(Log()) + "\nresult: " + Support::ReadAll(Result()) +
               "\nstderr: " + run.myStderr;
    }
    int Players() const
    {
        const std::string result = Support::ReadAll(Result());
        return static_cast<int>(std::count(result.begin(), result.end(), '\n'));
    }

    Installation installation;
    ChildRun run;

private:
    std::thread myThread;
};

// Two machines' players, and computer players in the places left.
constexpr int FILLED_PLACES = 4;
// Long enough for both programs to start on a loaded machine, far short of the frame bound.
constexpr int START_SECONDS = 240;
// Each program ends by itself at the latest after this many frames (60 a second).
constexpr const char* FRAME_BOUND = " --frames 30000";

class NetworkRoundRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!myPair.IsReady())
            GTEST_SKIP() << "network namespaces cannot be made here (the test needs root and ip)";
    }
    void Launch()
    {
        host.Start(std::string("Castle/Level1 1 1 networked") + FRAME_BOUND, myPair.InHost());
        client.Start(std::string("Castle/Level1 1 1 client") + FRAME_BOUND, myPair.InClient());
    }
    void WaitForBoth()
    {
        host.Wait();
        client.Wait();
        EXPECT_EQ(host.run.myExitCode, 0) << host.Story();
        EXPECT_EQ(client.run.myExitCode, 0) << client.Story();
    }
    // Both playing the round; false (and the failure) when one does not reach it.
    bool BothPlay()
    {
        const bool playing = host.WaitFor(10, START_SECONDS) && client.WaitFor(10, START_SECONDS);
        EXPECT_TRUE(playing) << "host " << host.Story() << "\nclient " << client.Story();
        return playing;
    }

    NetworkPair myPair;
    Machine host { ROUND_SECONDS };
    Machine client { ROUND_SECONDS };

private:
    static constexpr int ROUND_SECONDS = 8;
};

class NetworkRoundEndRun : public NetworkRoundRun {
protected:
    // A round long enough to end a machine in the middle of it.
    NetworkRoundEndRun()
    {
        host.SetRoundSeconds(40);
        client.SetRoundSeconds(40);
    }
};

} // namespace

TEST_F(NetworkRoundRun, AHostAndAClientPlayALaunchedRoundToItsEndWithTheSameScores)
{
    Launch();
    WaitForBoth();
    for (const Machine* machine : { &host, &client }) {
        EXPECT_TRUE(machine->Entered(10)) << machine->Story();
        EXPECT_TRUE(machine->Entered(12)) << machine->Story();
        EXPECT_TRUE(machine->Entered(25)) << machine->Story();
    }
    // The client may still show the round's end when the host leaves it (state 17); the host
    // never loses its own server.
    EXPECT_FALSE(host.Entered(17)) << host.Story();
    EXPECT_EQ(host.Players(), FILLED_PLACES) << host.Story();
    EXPECT_EQ(Support::ReadAll(client.Result()), Support::ReadAll(host.Result()));
}

TEST_F(NetworkRoundEndRun, TheHostPlaysOnWhenTheClientLeavesMidRound)
{
    Launch();
    if (BothPlay()) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        client.Close();
    }
    WaitForBoth();
    EXPECT_FALSE(client.Entered(12)) << client.Story();
    // The host's round runs to its end, the client's player steered by the computer.
    EXPECT_TRUE(host.Entered(12)) << host.Story();
    EXPECT_TRUE(host.Entered(25)) << host.Story();
    EXPECT_FALSE(host.Entered(17)) << host.Story();
    EXPECT_EQ(host.Players(), FILLED_PLACES) << host.Story();
}

TEST_F(NetworkRoundEndRun, TheClientShowsTheLostHostAndReturnsWhenTheHostEnds)
{
    Launch();
    if (BothPlay()) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        host.Close();
    }
    WaitForBoth();
    EXPECT_FALSE(host.Entered(12)) << host.Story();
    EXPECT_TRUE(client.Entered(17)) << client.Story();
    EXPECT_TRUE(client.Entered(25)) << client.Story();
    EXPECT_FALSE(client.Entered(12)) << client.Story();
}
