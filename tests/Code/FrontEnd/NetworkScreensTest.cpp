// The network pages on the installed pages: the contexts and cursors they publish for the game's
// Enter, the server list's cursor and highlight, the rows' reset and the waiting page's way out.
#include "Code/FrontEnd/ClientShowServersFrame.h"
#include "Code/FrontEnd/NetworkTypeFrame.h"
#include "Code/FrontEnd/ServerJoinFrames.h"
#include "Code/FrontEnd/WaitFrame.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/TextStyle.h"
#include "tests/Code/FrontEnd/ScreenFixture.h"

#include <cmath>

namespace {

// These are key codes for Key, which sends them in a KeyDown and so moves the game's myCursor.
// They are not the NavigateUp and NavigateDown message types, which move the focus among the
// widgets.
constexpr int32_t UP = 200;
constexpr int32_t DOWN = 208;

// The network pages keep two positions side by side: the focus, which Navigate moves, and the
// cursor published in the game, which Key moves. The helpers keep the two apart so that a test can
// move one and check that the other follows its own rules. A page has to be open before Key or
// Navigate is used, as both start from the focused widget.
class NetworkScreenTest : public ScreenTest {
protected:
    std::string FocusName() const
    {
        const Ui::Widget* const focus = myGame->GetUi()->GetFocus();
        return focus != nullptr ? focus->GetName() : std::string();
    }
    // A key as the keyboard driver hands it to the focused widget, bubbling up to the screen.
    void Key(const int32_t code)
    {
        Ui::Widget* const focus = myGame->GetUi()->GetFocus();
        ASSERT_NE(focus, nullptr);
        focus->SendMsg(Ui::MakeMsg(Ui::MsgType::KeyDown, nullptr, code));
    }
    void Navigate(const int32_t type)
    {
        Ui::Widget* const focus = myGame->GetUi()->GetFocus();
        ASSERT_NE(focus, nullptr);
        focus->GetParent()->SendMsg(Ui::MakeMsg(type));
    }
    // Goes to the named widget wherever the focus is, so a test can press a button without walking
    // to it.
    void Release(const std::string& path)
    {
        Ui::Widget* const button = Find(path);
        ASSERT_NE(button, nullptr) << path;
        button->SendMsg(Ui::MakeMsg(Ui::MsgType::Press1));
        button->SendMsg(Ui::MakeMsg(Ui::MsgType::Release1));
    }
    // Whether the text widget's top colour is colour, as the widget keeps it in bytes.
    bool IsColoured(const std::string& name, const Vandrel::Colour& colour) const
    {
        const Vandrel::Colour top = TopOf(name);
        // One byte step, about 0.0039, allows for either way of rounding. A green of 0.945 is
        // 240.975 in bytes: kept as 240 it reads back as 0.9412, which is 0.0038 off and still
        // passes.
        const float step = 1.0f / 255.0f;
        return std::abs(top.r - colour.r) <= step && std::abs(top.g - colour.g) <= step &&
            std::abs(top.b - colour.b) <= step && std::abs(top.a - colour.a) <= step;
    }
    // The top colour of the text widget's style at the path, or none.
    Vandrel::Colour TopOf(const std::string& name) const
    {
        // The cast gives null both for a path that finds nothing and for a widget that is not a
        // text, so one test covers the two.
        auto* const text = dynamic_cast<Ui::Static*>(Find(ClientShowServersFrame::PREFIX + name));
        if (text == nullptr)
            return {};
        Ui::TextStyle style("");
        text->GetTextAttribute(style, 0);
        return style.GetTop();
    }
};

} // namespace

TEST_F(NetworkScreenTest, EachScreenIsRegisteredUnderItsClassNameWithItsId)
{
    const struct {
        const char* myName;
        int32_t myId;
    } cases[] = {
        { "NetworkTypeFrame", 28 }, { "ClientShowServersFrame", 29 }, { "ClientJoinFrame", 20 },
        { "ServerJoinFrame", 21 }, { "WaitFrame", 38 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ui::RtType::Find(c.myName).GetId(), c.myId) << c.myName;
}

TEST_F(NetworkScreenTest, TheNetworkTypePageCountsItsThreeButtonsAndSetsTheHostFlag)
{
    for (const char* page : { "networkheadtohead.ui", "networkmultiadventure.ui" }) {
        // 5 is past the page's last position, 2, so the 0 expected after opening has to come from
        // the page.
        myGame->myCursor = 5;
        Open(page);
        EXPECT_EQ(myGame->myMenuContext, 7) << page;
        EXPECT_EQ(myGame->myCursor, 0) << page;
        EXPECT_EQ(FocusName(), "btnHost") << page;
        // Three buttons give the positions 0 to 2: up from 0 wraps to 2, then the two downs go to
        // 0 and on to 1.
        Key(UP);
        EXPECT_EQ(myGame->myCursor, 2) << page;
        Key(DOWN);
        Key(DOWN);
        EXPECT_EQ(myGame->myCursor, 1) << page;
        // The cursor now stands at 1, yet the focus is still on btnHost, for up wraps from there
        // to btnExit. Keys moved the one without the other.
        Navigate(Ui::MsgType::NavigateUp);
        EXPECT_EQ(FocusName(), "btnExit") << page;
        Navigate(Ui::MsgType::NavigateDown);
        EXPECT_EQ(FocusName(), "btnHost") << page;
        myGame->myFirstLocalPlayer = 3;
        Release(std::string(NetworkTypeFrame::PREFIX) + "btnHost");
        EXPECT_EQ(myGame->myIsHost, 1) << page;
        EXPECT_EQ(myGame->myFirstLocalPlayer, 0) << page;
        // Join comes after Host so that the flag has to go back from 1 to 0; pressed first, it
        // could pass without writing anything.
        Release(std::string(NetworkTypeFrame::PREFIX) + "btnJoin");
        EXPECT_EQ(myGame->myIsHost, 0) << page;
    }
}

// Positions 0 to 4 are the server rows, 5 the search and 6 the way back, and the number shown says
// how many rows count. With three shown, down from 2 passes over the empty rows 3 and 4 and lands
// on 5. Both functions work from their arguments alone, so no page is loaded.
TEST(ClientShowServersCursor, TheCursorSkipsTheRowsNoServerFills)
{
    struct Case {
        int32_t myShown;
        int32_t myFrom;
        bool myDown;
        int32_t myTo;
    };
    const Case cases[] = {
        // Three servers: past the third comes the search, then the way back, then the first.
        { 3, 2, true, 5 }, { 3, 5, true, 6 }, { 3, 6, true, 0 }, { 3, 0, true, 1 },
        // Up from the search goes to the third; up from the first to the way back.
        { 3, 5, false, 2 }, { 3, 6, false, 5 }, { 3, 0, false, 6 }, { 3, 2, false, 1 },
        // No server: the two buttons only.
        { 0, 6, true, 5 }, { 0, 5, true, 6 }, { 0, 5, false, 6 }, { 0, 6, false, 5 },
        // Five: every row.
        { 5, 4, true, 5 }, { 5, 5, false, 4 },
    };
    for (const Case& c : cases) {
        const int32_t to = c.myDown ? ClientShowServersFrame::CursorAfterDown(c.myFrom, c.myShown)
                                    : ClientShowServersFrame::CursorAfterUp(c.myFrom, c.myShown);
        EXPECT_EQ(to, c.myTo) << c.myShown << " shown, " << (c.myDown ? "down" : "up") << " from " << c.myFrom;
    }
}

// Positions count from 0 but the widgets' names from 1, so position 4 is the fifth row. A button
// is a single widget, and both functions name it for position 5, so a caller can treat each
// position as a pair.
TEST(ClientShowServersCursor, EachPositionNamesItsTwoWidgets)
{
    EXPECT_EQ(ClientShowServersFrame::NameWidget(0), "machinenameTxt1");
    EXPECT_EQ(ClientShowServersFrame::PlacesWidget(4), "freeplayersTxt5");
    EXPECT_EQ(ClientShowServersFrame::NameWidget(5), "refreshButton");
    EXPECT_EQ(ClientShowServersFrame::PlacesWidget(5), "refreshButton");
    EXPECT_EQ(ClientShowServersFrame::NameWidget(6), "exitButton");
}

TEST_F(NetworkScreenTest, TheServerListHighlightsTheCursorRedAndTheRowLeftInItsOwnColour)
{
    Open("clienth2hshowservers.ui");
    EXPECT_EQ(myGame->myMenuContext, 6);
    EXPECT_EQ(myGame->myCursor, 0);
    const Vandrel::Colour red { 1.0f, 0.0f, 0.0f, 1.0f };
    // The colour a row has to get back once the cursor leaves it.
    const Vandrel::Colour normal { 1.0f, 0.945f, 0.8125f, 1.0f };
    EXPECT_TRUE(IsColoured("machinenameTxt1", red));
    EXPECT_TRUE(IsColoured("freeplayersTxt1", red));
    // Without a client node the page keeps its rows, none of them a server: down goes to the search.
    Key(DOWN);
    EXPECT_EQ(myGame->myCursor, 5);
    // The previous cursor has caught up and the colours have changed by the time Key returns: no
    // step lies between the key and these checks.
    EXPECT_EQ(myGame->myPreviousCursor, 5);
    EXPECT_TRUE(IsColoured("machinenameTxt1", normal));
    EXPECT_TRUE(IsColoured("freeplayersTxt1", normal));
    EXPECT_TRUE(IsColoured("refreshButton", red));
}

TEST_F(NetworkScreenTest, TheRowPagesEmptyThePlacesAndShortenTheJoiningMachinesCursor)
{
    struct Case {
        const char* myPage;
        uint8_t myHost;
        int32_t mySelected;
        int32_t myLast;
    };
    // Of these cases, the one with the host flag at 0 and row 3 selected ends its cursor at 2. The
    // hosting machine with the same row, and the joining one with row 0, go on to 5.
    const Case cases[] = {
        { "serverh2hjoin.ui", 1, 3, 5 },
        { "clienth2haddplayers.ui", 0, 3, 2 },
        { "clientadvaddplayers.ui", 0, 0, 5 },
    };
    for (const Case& c : cases) {
        myGame->myPlayMode = 2;
        myGame->myIsHost = c.myHost;
        myGame->mySelectedRow = c.mySelected;
        // Filled before Open, because here the opening itself has to empty the places.
        for (int32_t i = 0; i < 4; ++i) {
            myGame->myCharacterNames[i] = "Gubbo";
            myGame->myCharacterIndex[i] = 1;
            myGame->myLocalSlots[i] = 2;
        }
        myGame->myCursor = 3;
        Open(c.myPage);
        EXPECT_EQ(myGame->myMenuContext, 5) << c.myPage;
        EXPECT_EQ(myGame->myCursor, 0) << c.myPage;
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(myGame->myCharacterNames[i], "EMPTY") << c.myPage;
            EXPECT_EQ(myGame->myCharacterIndex[i], -1) << c.myPage;
            EXPECT_EQ(myGame->myLocalSlots[i], -1) << c.myPage;
        }
        EXPECT_EQ(FocusName(), "btnLeft") << c.myPage;
        // Up from 0 wraps to the last position, so a single key shows how long the cursor's range
        // is, and down from there has to come back to 0.
        Key(UP);
        EXPECT_EQ(myGame->myCursor, c.myLast) << c.myPage;
        Key(DOWN);
        EXPECT_EQ(myGame->myCursor, 0) << c.myPage;
    }
}

TEST_F(NetworkScreenTest, TheWaitingPagesCancelEndsTheSession)
{
    for (const char* page : { "clienth2hwaiting.ui", "clientadvjoining.ui" }) {
        // 6 is the context the server list publishes; the waiting page has to replace it with -1.
        myGame->myMenuContext = 6;
        Open(page);
        EXPECT_EQ(myGame->myMenuContext, -1) << page;
        EXPECT_EQ(FocusName(), "btnCancel") << page;
        // Set after opening, so that the -1 below can come only from pressing Cancel.
        myGame->myState = 0;
        Release(WaitFrame::CANCEL);
        EXPECT_EQ(myGame->myState, -1) << page;
    }
}
