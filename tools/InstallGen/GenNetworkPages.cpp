// The pages of a network game: hosting or joining, the search, the server list, the machines'
// character rows, the host's set-up, the waiting and joining pages and the refusals.
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/UiPages.h"

#include <string>

namespace {

using InstallGen::ButtonColumn;
using InstallGen::ScreenPage;

// What the pages of one kind of game share: the words in their names, their title and the
// mode menu they go back to.
struct GameKind {
    std::string myShort;
    std::string myTitle;
    std::string myModeMenu;
    std::string myNetworkPage;
};

const GameKind HEAD_TO_HEAD { "h2h", "Head to Head", "headtohead.ui", "networkheadtohead.ui" };
const GameKind ADVENTURE { "adv", "Adventure", "multiadventure.ui", "networkmultiadventure.ui" };

std::string HostRowsPage(const GameKind& kind) { return "server" + kind.myShort + "join.ui"; }

std::string NetworkTypePage(const GameKind& kind)
{
    return ScreenPage("Hosting a network game or joining one: " + kind.myTitle + ".", "NetworkTypeFrame",
        "networkmultiplayerFrame", "Network", kind.myTitle + ": host or join",
        ButtonColumn("networkmultiplayerSelectFrame", -20,
            { { "btnHost", "Host", HostRowsPage(kind) }, { "btnJoin", "Join", "" },
                { "btnExit", "Back", kind.myModeMenu } }));
}

// A waiting page: a line of what happens, and the way out, which ends the network session.
std::string WaitPage(const std::string& comment, const GameKind& kind, const std::string& line)
{
    return ScreenPage(comment, "WaitFrame", "waitFrame", kind.myTitle, line,
        ButtonColumn("infoFrame", -30, { { "btnCancel", "Cancel", kind.myNetworkPage } }));
}

std::string Text(const std::string& name, const int width, const std::string& text, const int x, const int y)
{
    return "            Static Text " + name + " " + std::to_string(width) + " 20 \"" + text + "\"\n" + "            " +
        name + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Five rows of a server's name and free places, the line for none, searching again and back;
// the screen moves a red cursor over them.
std::string ServerListPage(const GameKind& kind)
{
    std::string rows = Text("s_heading", 150, "Host", -45, 78) + Text("s_places", 70, "Places", 80, 78);
    for (int row = 1; row <= 5; ++row) {
        const int y = 78 - row * 20;
        rows += Text("machinenameTxt" + std::to_string(row), 150, "-", -45, y);
        rows += Text("freeplayersTxt" + std::to_string(row), 70, "", 80, y);
    }
    rows += Text("noHostsTxt", 240, "", 0, -46);
    rows += "            PushButton Wide refreshButton 96 24 \"Search\"\n"
            "            PushButton Wide exitButton 96 24 \"Back\"\n"
            "            refreshButton -52 -72\n"
            "            exitButton 52 -72\n";
    const std::string info = "        Frame Inside showserversInfo {\n"
                             "          Attr AllowSelect\n"
                             "          Size 256 180\n"
                             "          Children {\n" +
        rows +
        "          }\n"
        "        }\n"
        "        showserversInfo 0 -33\n";
    return ScreenPage("The " + kind.myTitle + " games the search found.", "ClientShowServersFrame", "showserversFrame",
        "Games Found", "Return on a host joins it", info);
}

// A page that tells why the host turned this machine away, and the way back.
std::string RefusalPage(const GameKind& kind, const std::string& line)
{
    return ScreenPage("A host's refusal: " + line, "Frame", "refusedFrame", kind.myTitle, line,
        ButtonColumn("menuOptions", -40, { { "btnExit", "Back", kind.myNetworkPage } }));
}

void WriteKind(const std::string& root, const GameKind& kind)
{
    const std::string ui = "assets/Ui/";
    const std::string client = ui + "client" + kind.myShort;
    InstallGen::WriteFile(root, ui + kind.myNetworkPage, NetworkTypePage(kind));
    InstallGen::WriteFile(root, ui + HostRowsPage(kind),
        InstallGen::JoinPage("The host's players and their characters; Start goes on once they are chosen.",
            "ServerJoinFrame", "serverJoinFrame", "Host", 4, "EMPTY", "btnStartGame", "Start", "",
            kind.myNetworkPage));
    InstallGen::WriteFile(root, client + "addplayers.ui",
        InstallGen::JoinPage("This machine's players in the host's game; Start asks the host to take them.",
            "ClientJoinFrame", "clientJoinFrame", "Join", 4, "EMPTY", "btnStartGame", "Start", "",
            kind.myNetworkPage));
    InstallGen::WriteFile(root, client + "waiting.ui",
        WaitPage("The search for games on the network.", kind, "Searching for games"));
    InstallGen::WriteFile(root, client + "joining.ui",
        WaitPage("Waiting for the host to take this machine's players.", kind, "Joining the game"));
    InstallGen::WriteFile(root, client + "showservers.ui", ServerListPage(kind));
    InstallGen::WriteFile(root, client + "serverfull.ui", RefusalPage(kind, "The game is full"));
    InstallGen::WriteFile(root, client + "serverinprogress.ui", RefusalPage(kind, "The game has started"));
    InstallGen::WriteFile(root, ui + kind.myShort + "wronggametype.ui",
        RefusalPage(kind, "The host plays another kind of game"));
}

void WriteNetworkPages(const std::string& root)
{
    WriteKind(root, HEAD_TO_HEAD);
    WriteKind(root, ADVENTURE);
    InstallGen::WriteFile(root, "assets/Ui/networkh2hgamesetup.ui",
        InstallGen::GameSetupPage(HEAD_TO_HEAD.myNetworkPage));
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(61, "network pages", &WriteNetworkPages);

} // namespace
