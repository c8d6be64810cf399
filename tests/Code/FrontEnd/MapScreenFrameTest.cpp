// The world map page: the walk on to a new world ends in its first level's start after 2.5 s;
// while choosing, Return starts the first world once the walk is over.
#include "Code/FrontEnd/MapScreenFrame.h"
#include "Common/UI/PC/Msg.h"
#include "tests/Code/FrontEnd/ScreenFixture.h"

namespace {

const std::string OBJECTS = MapScreenFrame::OBJECTS;

class MapScreenTest : public ScreenTest {
protected:
    // Steps until the game flow is asked to start a level, at most limit times; the frame time
    // of the update that asked, or -1.
    double StepUntilLevelStart(const int limit)
    {
        for (int i = 0; i < limit; ++i) {
            Step();
            if (myGame->myState == ROUND_LEVEL_START)
                return Now();
        }
        return -1.0;
    }
};

TEST_F(MapScreenTest, TheMapIsAScreenClassOfItsOwnId)
{
    const Ui::RtType& type = Ui::RtType::Find("MapScreenFrame");
    EXPECT_EQ(type.GetId(), 37);
    myGame->myMapEnabled = 1;
    Load("mapscreen.ui");
    const Ui::Widget* const frame = myGame->GetUi()->FindWidget("pf_ROOT%mapscreenFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(&frame->GetType(), &type);
}

TEST_F(MapScreenTest, TheWalkOnToANewWorldStartsItsFirstLevelAfterTwoAndAHalfSeconds)
{
    const struct {
        int32_t myLevel;
        const char* myPath;
    } cases[] = {{4, "Mine/Level1"}, {8, "SnowyMountain/Level1"}, {20, "Castle/Level1"}};
    for (const auto& c : cases) {
        myGame->myMapEnabled = 1;
        myGame->myMapShown = 0;
        myGame->myLevel = c.myLevel;
        myGame->myState = ROUND_WORLD_MAP;
        Load("mapscreen.ui");
        // The walk starts at the first update after the page is made.
        Step();
        const double walkStart = Now();
        EXPECT_EQ(myGame->myMenuContext, MapScreenFrame::MENU_CONTEXT) << c.myLevel;
        const double started = StepUntilLevelStart(4 * RATE);
        EXPECT_GT(started - walkStart, 2.5) << c.myLevel;
        EXPECT_LE(started - walkStart, 2.5 + 1.5 / RATE) << c.myLevel;
        EXPECT_EQ(TextOf(OBJECTS + "infoLoading"), "Loading . . .") << c.myLevel;
        EXPECT_EQ(myGame->myLevelPath, c.myPath) << c.myLevel;
        EXPECT_EQ(myGame->myLevel, c.myLevel);
        EXPECT_EQ(myGame->myMapShown, 1) << c.myLevel;
        // The walk is over: nothing more is asked.
        myGame->myState = ROUND_WORLD_MAP;
        EXPECT_LT(StepUntilLevelStart(RATE), 0.0) << c.myLevel;
    }
}

TEST_F(MapScreenTest, WhileChoosingReturnStartsTheFirstWorldOnlyOnceTheWalkIsOver)
{
    myGame->myMapEnabled = 0;
    myGame->myLevel = 9;
    myGame->myState = ROUND_FRONT_END;
    Load("mapscreen.ui");
    Step();
    EXPECT_EQ(myGame->myLevel, 0);
    EXPECT_EQ(myGame->myLevelPath, "SwampForest/Level1");
    EXPECT_EQ(TextOf(OBJECTS + "infoMsg1"), "Press Left/Right to Select World");
    EXPECT_EQ(TextOf(OBJECTS + "infoMsg2"), "Press Enter to Begin");
    auto* const frame = dynamic_cast<MapScreenFrame*>(myGame->GetUi()->FindWidget("pf_ROOT%mapscreenFrame"));
    ASSERT_NE(frame, nullptr);
    // The focus rests on the icon; its keys reach the map.
    Ui::Widget* const icon = myGame->GetUi()->FindWidget(OBJECTS + "myFamilyIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(myGame->GetUi()->GetFocus(), icon);
    const double walkStart = Now();
    const auto pressReturn = [icon] { icon->SendMsg(Ui::MakeMsg(Ui::MsgType::KeyDown, nullptr, MapScreenFrame::KEY_RETURN)); };
    while (Now() - walkStart < 0.8) {
        pressReturn();
        EXPECT_FALSE(frame->IsReady());
        EXPECT_EQ(myGame->myState, ROUND_FRONT_END);
        Step();
    }
    Step();
    Step();
    ASSERT_TRUE(frame->IsReady());
    // Other keys start nothing.
    icon->SendMsg(Ui::MakeMsg(Ui::MsgType::KeyDown, nullptr, 57));
    EXPECT_EQ(myGame->myState, ROUND_FRONT_END);
    pressReturn();
    EXPECT_EQ(myGame->myState, ROUND_LEVEL_START);
    EXPECT_EQ(myGame->myLevelPath, "SwampForest/Level1");
    EXPECT_EQ(TextOf(OBJECTS + "infoLoading"), "Loading . . .");
    EXPECT_TRUE(frame->IsLeaving());
    EXPECT_FALSE(frame->IsReady());
}

} // namespace
