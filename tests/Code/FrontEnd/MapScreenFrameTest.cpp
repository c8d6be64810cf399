// The world map page: the walk on to a new world ends in its first level's start after 2.5 s
// along the map's points; while choosing, left and right walk among the worlds reached and
// Return starts the world's first level once the walk is over.
#include "Code/FrontEnd/MapScreenFrame.h"
#include "Code/Game/LevelTable.h"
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

TEST_F(MapScreenTest, AWalkOnGoesFromTheWorldBeforeToTheNewWorldAlongTheMapsPoints)
{
    const struct {
        int32_t myLevel;
        Vector myFrom;
        Vector myTo;
    } cases[] = {
        {0, {-280.0f, -200.0f, 0.0f}, {-241.0f, -80.0f, 0.0f}},
        {4, {-241.0f, -80.0f, 0.0f}, {105.0f, -118.0f, 0.0f}},
        {16, {38.0f, 82.0f, 0.0f}, {272.0f, 69.0f, 0.0f}},
        {20, {272.0f, 69.0f, 0.0f}, {98.0f, 182.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        myGame->myMapEnabled = 1;
        myGame->myLevel = c.myLevel;
        Load("mapscreen.ui");
        Step();
        auto* const frame = dynamic_cast<MapScreenFrame*>(myGame->GetUi()->FindWidget("pf_ROOT%mapscreenFrame"));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetWalkStart().x, c.myFrom.x) << c.myLevel;
        EXPECT_EQ(frame->GetWalkStart().y, c.myFrom.y) << c.myLevel;
        EXPECT_EQ(frame->GetWalkEnd().x, c.myTo.x) << c.myLevel;
        EXPECT_EQ(frame->GetWalkEnd().y, c.myTo.y) << c.myLevel;
        // During the walk the icon stands on the line between the two points, half a unit up.
        for (int i = 0; i < RATE; ++i)
            Step();
        const Vector at = myGame->GetUi()->FindWidget(OBJECTS + "myFamilyIcon")->GetPosition();
        const float f = (at.x - c.myFrom.x) / (c.myTo.x - c.myFrom.x);
        EXPECT_GT(f, 0.2f) << c.myLevel;
        EXPECT_LT(f, 0.8f) << c.myLevel;
        EXPECT_NEAR(at.y, c.myFrom.y + f * (c.myTo.y - c.myFrom.y) + 0.5f, 0.01f) << c.myLevel;
    }
}

TEST_F(MapScreenTest, ChoosingWalksOnlyAmongTheWorldsReachedAndEnterStartsTheWorldInHand)
{
    const struct {
        int32_t myProgress;
        std::vector<int32_t> myKeys;
        int32_t myLevel;
    } cases[] = {
        // Progress 0: right does nothing.
        {0, {MapScreenFrame::KEY_RIGHT}, 0},
        // Level 9 reached: right to the mine and the snow, not the graveyard.
        {9, {MapScreenFrame::KEY_RIGHT, MapScreenFrame::KEY_RIGHT, MapScreenFrame::KEY_RIGHT}, 8},
        {9, {MapScreenFrame::KEY_RIGHT, MapScreenFrame::KEY_RIGHT, MapScreenFrame::KEY_LEFT}, 4},
        // Left on the first world does nothing.
        {24, {MapScreenFrame::KEY_LEFT}, 0},
        // Nothing past the castle.
        {24, std::vector<int32_t>(6, MapScreenFrame::KEY_RIGHT), 20},
    };
    for (const auto& c : cases) {
        myGame->myMapEnabled = 0;
        myGame->myDifficulty = 1;
        myGame->myProgress[1] = c.myProgress;
        myGame->myState = ROUND_FRONT_END;
        Load("mapscreen.ui");
        auto* const frame = dynamic_cast<MapScreenFrame*>(myGame->GetUi()->FindWidget("pf_ROOT%mapscreenFrame"));
        ASSERT_NE(frame, nullptr);
        Ui::Widget* const icon = myGame->GetUi()->FindWidget(OBJECTS + "myFamilyIcon");
        const auto waitReady = [&] {
            for (int i = 0; i < 2 * RATE && !frame->IsReady(); ++i)
                Step();
            return frame->IsReady();
        };
        for (const int32_t key : c.myKeys) {
            ASSERT_TRUE(waitReady()) << c.myProgress;
            icon->SendMsg(Ui::MakeMsg(Ui::MsgType::KeyDown, nullptr, key));
            Step();
        }
        ASSERT_TRUE(waitReady()) << c.myProgress;
        EXPECT_EQ(myGame->myLevel, c.myLevel) << c.myProgress;
        icon->SendMsg(Ui::MakeMsg(Ui::MsgType::KeyDown, nullptr, MapScreenFrame::KEY_RETURN));
        EXPECT_EQ(myGame->myState, ROUND_LEVEL_START) << c.myProgress;
        EXPECT_EQ(myGame->myLevelPath, LevelTable::FindPath(LevelTable::GetLevelName(c.myLevel))) << c.myProgress;
        EXPECT_EQ(myGame->myRoundCount, 24 - c.myLevel) << c.myProgress;
    }
}

TEST_F(MapScreenTest, WithTheBabyUnlockedTheFamilyWithTheBabyWalks)
{
    myGame->myMapEnabled = 1;
    myGame->myLevel = 4;
    myGame->myUnlocks[0] = 1;
    Load("mapscreen.ui");
    Ui::Widget* const plain = myGame->GetUi()->FindWidget(OBJECTS + "myFamilyIcon");
    Ui::Widget* const baby = myGame->GetUi()->FindWidget(OBJECTS + "myFamilyIconWithBaby");
    ASSERT_NE(baby, nullptr);
    const Vector plainAt = plain->GetPosition();
    for (int i = 0; i < RATE; ++i)
        Step();
    EXPECT_EQ(plain->GetPosition().x, plainAt.x);
    EXPECT_GT(baby->GetPosition().x, -241.0f);
    EXPECT_EQ(myGame->GetUi()->GetFocus(), plain);
}

} // namespace
