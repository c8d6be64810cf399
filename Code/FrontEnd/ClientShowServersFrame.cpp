// The server list page.
#include "Code/FrontEnd/ClientShowServersFrame.h"

#include "Code/FrontEnd/MenuKeys.h"
#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Code/Session/NetSession.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/TextStyle.h"
#include "Common/UI/PC/Widgets/Static.h"

#include <algorithm>
#include <array>

namespace {

// Lists up to five servers found by the session client, with the free places of each, and moves
// the menu cursor over those rows and two buttons. Init posts InitialFocus, which resets the
// cursor, and FillRows, which puts the server list into the row widgets. Later KeyDown messages
// step the cursor through CursorAfterUp and CursorAfterDown, which both depend on the row count
// that FillRows stored. The cursor lives in theGame, so with a null theGame messages get only the
// base handling.
const ClientShowServersFrame::Type theType;

const Vandrel::Colour NORMAL_COLOUR { 1.0f, 0.945f, 0.8125f, 1.0f };
const Vandrel::Colour SELECTED_COLOUR { 1.0f, 0.0f, 0.0f, 1.0f };

// By cursor position: the five rows, then the two buttons, in both lists.
const std::array<std::string, 7>& NameWidgets()
{
    static const std::array<std::string, 7> theNames { "machinenameTxt1", "machinenameTxt2", "machinenameTxt3",
        "machinenameTxt4", "machinenameTxt5", "refreshButton", "exitButton" };
    return theNames;
}

const std::array<std::string, 7>& PlacesWidgets()
{
    static const std::array<std::string, 7> theNames { "freeplayersTxt1", "freeplayersTxt2", "freeplayersTxt3",
        "freeplayersTxt4", "freeplayersTxt5", "refreshButton", "exitButton" };
    return theNames;
}

void SetStyle(Ui::Manager& manager, const std::string& name, const Ui::TextStyle& style)
{
    if (auto* const text = dynamic_cast<Ui::Static*>(manager.FindWidget(ClientShowServersFrame::PREFIX + name)))
        text->SetTextAttribute(style, 0);
}

// Keeps a cursor outside 0 to 6 from reading past the name arrays: -1 gives the first row and 9
// gives "exitButton".
size_t Index(const int32_t cursor)
{
    return static_cast<size_t>(std::clamp(cursor, 0, ClientShowServersFrame::EXIT_ROW));
}

} // namespace

ClientShowServersFrame::Type::Type() : RtType("ClientShowServersFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> ClientShowServersFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<ClientShowServersFrame>(manager);
}

ClientShowServersFrame::ClientShowServersFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& ClientShowServersFrame::GetType() const { return theType; }

void ClientShowServersFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    // InitialFocus is listed first because it sets the cursor and myShownCount to 0; handled after
    // FillRows, it would wipe the count just stored.
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus }, { Ui::MsgType::FillRows } });
}

std::string ClientShowServersFrame::NameWidget(const int32_t cursor) { return NameWidgets()[Index(cursor)]; }

std::string ClientShowServersFrame::PlacesWidget(const int32_t cursor) { return PlacesWidgets()[Index(cursor)]; }

// Steps up one, then adds shown - 5 to a cursor greater than shown. With 2 shown, up from 5 gives
// 4, and 4 + 2 - 5 = 1, the second server. With none shown the same key gives 4, then -1, which
// wraps to 6. Up from 6 stops at 5, as REFRESH_ROW is left out of the shift.
int32_t ClientShowServersFrame::CursorAfterUp(int32_t cursor, const int32_t shown)
{
    --cursor;
    if (cursor != REFRESH_ROW && shown < cursor)
        cursor += shown - REFRESH_ROW;
    return cursor < 0 ? EXIT_ROW : cursor;
}

// The wrap comes first and the row test then checks its result. With 2 shown, down from 1 gives 2,
// which is no shown row and becomes 5, while down from 6 gives 7 and wraps to 0.
int32_t ClientShowServersFrame::CursorAfterDown(int32_t cursor, const int32_t shown)
{
    ++cursor;
    if (cursor > EXIT_ROW)
        cursor = shown == 0 ? REFRESH_ROW : 0;
    if (cursor != EXIT_ROW && cursor >= shown)
        cursor = REFRESH_ROW;
    return cursor;
}

void ClientShowServersFrame::UpdateRowHighlight()
{
    if (theGame == nullptr)
        return;
    Ui::Manager& manager = *GetManager();
    const Ui::TextStyle normal(NORMAL_COLOUR, NORMAL_COLOUR, 0);
    const Ui::TextStyle selected(SELECTED_COLOUR, SELECTED_COLOUR, 0);
    Game& game = *theGame;
    SetStyle(manager, NameWidget(game.myPreviousCursor), normal);
    SetStyle(manager, PlacesWidget(game.myPreviousCursor), normal);
    // Red goes on after the normal colour, so when the cursor has not moved and both positions are
    // the same widgets, they end up red.
    SetStyle(manager, NameWidget(game.myCursor), selected);
    SetStyle(manager, PlacesWidget(game.myCursor), selected);
    game.myPreviousCursor = game.myCursor;
}

void ClientShowServersFrame::FillRows()
{
    const ISessionClient* const client = GetNetSession().GetClientNode();
    if (client == nullptr || theGame == nullptr)
        return;
    Ui::Manager& manager = *GetManager();
    const std::vector<ListedServer> servers = client->CopyServerList();
    myShownCount = static_cast<int32_t>(std::min<size_t>(servers.size(), ROWS));
    for (int32_t row = 0; row < myShownCount; ++row) {
        const ListedServer& server = servers[static_cast<size_t>(row)];
        Screens::SetText(manager, std::string(PREFIX) + NameWidget(row), server.myName);
        // Free places are counted from 4, so a server with 1 player shows "3".
        Screens::SetText(manager, std::string(PREFIX) + PlacesWidget(row), std::to_string(PLACES - server.myPlayerCount));
    }
    if (myShownCount > 0)
        return;
    // Without servers there is no row to stand on. The highlight call puts the row the cursor left
    // back in the normal colour.
    theGame->myCursor = REFRESH_ROW;
    UpdateRowHighlight();
    Screens::SetText(manager, std::string(PREFIX) + "noHostsTxt", NO_HOSTS);
}

bool ClientShowServersFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    if (theGame != nullptr) {
        Game& game = *theGame;
        switch (msg->GetType()) {
        case Ui::MsgType::InitialFocus:
            game.myCursor = 0;
            game.myPreviousCursor = 0;
            myShownCount = 0;
            Screens::Focus(*GetManager(), std::string(PREFIX) + NameWidget(0));
            game.myMenuContext = MENU_CONTEXT;
            UpdateRowHighlight();
            break;
        case Ui::MsgType::FillRows: FillRows(); break;
        case Ui::MsgType::KeyDown: {
            const int32_t key = msg->GetArg1().myInt;
            if (key == MenuKeys::ENTER) {
                Screens::SetText(*GetManager(), std::string(PREFIX) + "noHostsTxt", "");
            } else if (key == MenuKeys::UP || key == MenuKeys::DOWN) {
                game.myCursor = key == MenuKeys::UP ? CursorAfterUp(game.myCursor, myShownCount)
                                                    : CursorAfterDown(game.myCursor, myShownCount);
                UpdateRowHighlight();
            }
            break;
        }
        default: break;
        }
    }
    return Frame::OnMsg(origin, msg);
}
