// The credits page: made, it tells the game flow the results are shown; a pass later the
// focus is on its Return button.
#include "Code/FrontEnd/CreditFrame.h"
#include "tests/Code/FrontEnd/ScreenFixture.h"

namespace {

using CreditScreenTest = ScreenTest;

TEST_F(CreditScreenTest, MakingTheCreditsPageShowsTheResultsAndFocusesItsButtonAPassLater)
{
    EXPECT_EQ(Ui::RtType::Find("CreditFrame").GetId(), 40);
    myGame->myState = ROUND_ADVANCE;
    myGame->myMenuContext = 4;
    Load("credits.ui");
    EXPECT_EQ(myGame->myState, ROUND_RESULTS_SHOWN);
    const Ui::Widget* const frame = myGame->GetUi()->FindWidget("pf_ROOT%creditsFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(&frame->GetType(), &Ui::RtType::Find("CreditFrame"));
    const Ui::Widget* const cancel = myGame->GetUi()->FindWidget(CreditFrame::CANCEL);
    ASSERT_NE(cancel, nullptr);
    Step();
    EXPECT_NE(myGame->GetUi()->GetFocus(), cancel);
    EXPECT_EQ(myGame->myMenuContext, 4);
    Step();
    EXPECT_EQ(myGame->GetUi()->GetFocus(), cancel);
    EXPECT_EQ(myGame->myMenuContext, -1);
}

TEST_F(CreditScreenTest, TheHighScorePagesArePlainPages)
{
    for (const char* page : {"highscorename.ui", "highscore.ui"}) {
        myGame->myState = ROUND_STORY_SCORE_NAME;
        Load(page);
        EXPECT_NE(myGame->GetUi()->FindWidget("pf_ROOT%s_title"), nullptr) << page;
        EXPECT_EQ(myGame->myState, ROUND_STORY_SCORE_NAME) << page;
    }
}

} // namespace
