// The whole program in this process, on both devices, hosting a network game from its main menu
// as a player would, in a network of the test's own: the head-to-head menu's network game, host,
// the host's rows and set-up, the lobby until the host presses Return, the computer in the other
// places, three rounds each ended by the installation's debug key F8, and the main menu again,
// drawn on the start-up blue; an adventure's first level after its map, the next level left by
// the quit question, and the main menu's blue again. The quit page then ends each run.
#include "tests/Code/win32/MenuRun.h"
#include "tests/Code/win32/PrivateNetwork.h"
#include "tests/Code/win32/ProgramRun.h"

#include <vector>

namespace {

using namespace ProgramRun;

constexpr int ROUNDS = 3;

// What the run wrote on stderr but the network library's trace of each address its sender
// connects to.
std::string WithoutConnectionTraces(std::string errors)
{
    const std::string trace = "\nConnected to: ";
    for (size_t at = errors.find(trace); at != std::string::npos; at = errors.find(trace, at)) {
        const size_t end = errors.find('\n', at + trace.size());
        errors.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    }
    return errors;
}

class NetworkMenuRun : public MenuRunTest {
protected:
    NetworkMenuRun() { ShortStatesAndEndKey(); }
    void SetUp() override
    {
        if (!myNetwork.IsReady())
            GTEST_SKIP() << "a network namespace cannot be made here (the test needs root and ip)";
    }

    // F8 once the round (or level) plays, and the round over.
    static std::vector<Action> EndRound(const int32_t round, int32_t Game::*counter = &Game::myRound)
    {
        const auto playing = [round, counter] { return InState(ROUND_PLAYING) && theGame->*counter == round; };
        return Join({ TapWhen(playing, SDL_SCANCODE_F8),
            { { "", "", [] {}, "", [round, counter] { return InState(ROUND_OVER) && theGame->*counter == round; } } } });
    }

    // Runs the program from its main menu until it ends; every state entered is kept in turn.
    void Run(const std::vector<Action>& actions)
    {
        EXPECT_EQ(WithoutConnectionTraces(RunNotingStates("NetworkMenuFrames", actions)), "");
    }

    PrivateNetwork myNetwork;
};

TEST_P(NetworkMenuRun, AHostedHeadToHeadOfThreeRoundsPlaysToItsEndAndReturnsToTheMainMenu)
{
    int32_t joined = -1;
    const std::vector<Action> actions = Join({
        OpenTheHeadToHeadMenu("menu-before"),
        Tap("multiheadtoheadFrame", "btnLocalGame", SDL_SCANCODE_DOWN),
        Tap("multiheadtoheadFrame", "btnLanGame", SDL_SCANCODE_RETURN),
        Tap("networkmultiplayerFrame", "btnHost", SDL_SCANCODE_RETURN, "network-type"),
        JoinGubboAlone("serverJoinFrame", "btnStartGame", "host-rows"),
        StartThreeGames("setup"),
        // The lobby waits for the host's Return; the computer takes the places left. The host's
        // own join is counted once its server's answer is back, which may be a few ticks into
        // the lobby (the Return is taken only after a guard of its own).
        { { "", "", [&] { joined = theGame->myJoinedPlayers; }, "lobby",
            [] { return InState(ROUND_LOBBY) && theGame->myJoinedPlayers != 0; } } },
        TapWhen([] { return InState(ROUND_LOBBY); }, SDL_SCANCODE_RETURN),
        EndRound(0),
        EndRound(1),
        EndRound(2),
        // No key ends the match: the main menu comes back by itself.
        ShootTheMainMenu("menu-after"),
        QuitFromTheMainMenu(),
    });
    Run(actions);
    // The host joins its own server before its lobby; each later round starts a session again
    // and goes on once every machine counted before is back.
    std::vector<int16_t> expected = { ROUND_FRONT_END, ROUND_LEVEL_START, ROUND_CONNECTING, ROUND_LOBBY,
        ROUND_FILL_WITH_CPUS, ROUND_LEVEL_INTRO, ROUND_PLAYING, ROUND_OVER, ROUND_ADVANCE };
    for (int later = 1; later < ROUNDS; ++later)
        expected.insert(expected.end(), { ROUND_LEVEL_START, ROUND_CONNECTING, ROUND_LOBBY, ROUND_LEVEL_INTRO,
                                            ROUND_PLAYING, ROUND_OVER, ROUND_ADVANCE });
    expected.insert(expected.end(), { ROUND_BACK_TO_MENU, ROUND_FRONT_END });
    EXPECT_EQ(myStates, expected);
    EXPECT_EQ(joined, 1) << "the host's one player joined its own server";
    ExpectStartUpBlue("menu-before");
    ExpectStartUpBlue("menu-after");
}

TEST_P(NetworkMenuRun, AHostedAdventureFinishesItsFirstLevelAndLeavesTheNextByTheQuitQuestion)
{
    const std::vector<Action> actions = Join({
        OpenTheAdventureMenu(),
        Tap("multiadventureFrame", "btnLocalGame", SDL_SCANCODE_DOWN),
        Tap("multiadventureFrame", "btnLanGame", SDL_SCANCODE_RETURN),
        Tap("networkmultiplayerFrame", "btnHost", SDL_SCANCODE_RETURN),
        JoinGubboAlone("serverJoinFrame", "btnStartGame"),
        // The forest's map walks on by itself; the first level starts from the lobby.
        TapWhen([] { return InState(ROUND_LOBBY); }, SDL_SCANCODE_RETURN),
        EndRound(0, &Game::myLevel),
        // The next level plays; Escape and "Yes" leave it.
        { { "", "", [] {}, "adventure-level-2", [] { return PlayingLevel(1); } } },
        LeaveByTheQuitQuestion([] { return PlayingLevel(1); }),
        ShootTheMainMenu("adventure-menu-after"),
        QuitFromTheMainMenu(),
    });
    Run(actions);
    // Start opens the map in the tick it asks for the level: the frame sees the map first.
    const std::vector<int16_t> expected = { ROUND_FRONT_END, ROUND_WORLD_MAP, ROUND_LEVEL_START,
        ROUND_CONNECTING, ROUND_LOBBY, ROUND_FILL_WITH_CPUS, ROUND_LEVEL_INTRO, ROUND_PLAYING, ROUND_OVER,
        ROUND_ADVANCE, ROUND_LEVEL_START, ROUND_CONNECTING, ROUND_LOBBY, ROUND_LEVEL_INTRO, ROUND_PLAYING,
        ROUND_QUIT_QUESTION, ROUND_FRONT_END };
    // The way back to the menu is asked of the host's own server, whose answer comes back and is
    // acted on within one tick.
    EXPECT_EQ(myStates, expected);
    ExpectStartUpBlue("adventure-menu-after");
}

INSTANTIATE_TEST_SUITE_P(BothDevices, NetworkMenuRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });

} // namespace
