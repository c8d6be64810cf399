// The credits page: made, it tells the game flow the results are shown and reads the credits
// file; a pass later the focus is on its Return button; then a line comes in every 20th step,
// rises a unit a step and leaves above the top, and the lines come round again.
#include "Code/FrontEnd/CreditFrame.h"
#include "tests/Code/FrontEnd/ScreenFixture.h"
#include "tests/Support/TestSupport.h"

namespace {

using CreditScreenTest = ScreenTest;

// The installed credits' lines.
std::vector<std::string> InstalledCredits()
{
    std::vector<std::string> lines;
    std::string text = Support::ReadAll(std::string(SORVANTO_INSTALL) + "/" + CreditFrame::CREDITS_FILE);
    size_t start = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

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

TEST_F(CreditScreenTest, ALineComesEveryTwentiethStepRisesAndLeavesAboveTheTopRoundAndRound)
{
    const std::vector<std::string> credits = InstalledCredits();
    ASSERT_GE(credits.size(), 2u);
    Load("credits.ui");
    auto* const screen = dynamic_cast<CreditFrame*>(myGame->GetUi()->FindWidget(CreditFrame::FRAME));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetCreditLines(), credits);
    const double opened = Now();
    // Steps up to count, one update at a time; the frame time of the update that made it.
    const auto stepTo = [&](const int32_t count) {
        for (int i = 0; i < 100000 && screen->GetStepCount() < count; ++i)
            Step();
        return Now();
    };
    stepTo(19);
    EXPECT_TRUE(screen->GetLineWidgets().empty());
    stepTo(20);
    // A step at most every 0.04 s: the twentieth comes no earlier than 0.8 s in.
    EXPECT_GE(Now() - opened, 0.8 - 1e-9);
    ASSERT_EQ(screen->GetLineWidgets().size(), 1u);
    Ui::Static* const line = screen->GetLineWidgets().front();
    EXPECT_EQ(line->GetName(), "credit 20");
    EXPECT_EQ(TextOf(std::string(CreditFrame::FRAME) + "%credit 20"), credits[0]);
    EXPECT_EQ(line->GetPosition().y, -184.0f);
    EXPECT_EQ(line->GetPosition().z, 100.0f);
    stepTo(40);
    ASSERT_EQ(screen->GetLineWidgets().size(), 2u);
    EXPECT_EQ(TextOf(std::string(CreditFrame::FRAME) + "%credit 40"), credits[1]);
    EXPECT_EQ(line->GetPosition().y, -164.0f);
    // Made at step 20, the first line is above 150 at its 336th step, 355.
    stepTo(354);
    ASSERT_NE(myGame->GetUi()->FindWidget(std::string(CreditFrame::FRAME) + "%credit 20"), nullptr);
    stepTo(355);
    EXPECT_EQ(myGame->GetUi()->FindWidget(std::string(CreditFrame::FRAME) + "%credit 20"), nullptr);
    EXPECT_EQ(screen->GetLineWidgets().front()->GetName(), "credit 40");
    // After the last line the first comes again.
    const int32_t again = CreditFrame::STEPS_PER_LINE * static_cast<int32_t>(credits.size() + 1);
    stepTo(again);
    EXPECT_EQ(TextOf(std::string(CreditFrame::FRAME) + "%credit " + std::to_string(again)), credits[0]);
}

TEST_F(CreditScreenTest, TheCreditsFileIsReadLineByLineAndAMissingOneIsReported)
{
    const struct {
        const char* myText;
        std::vector<std::string> myLines;
    } cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\r\n\nb\n", {"a", "", "b", ""}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        const Support::TempDir folder;
        folder.Write(CreditFrame::CREDITS_FILE, c.myText);
        const Support::CurrentDir inside(folder.Path());
        const CreditFrame screen(myGame->GetUi());
        EXPECT_EQ(screen.GetCreditLines(), c.myLines) << c.myText;
    }
    const Support::TempDir empty;
    const Support::CurrentDir inside(empty.Path());
    {
        const CreditFrame screen(myGame->GetUi());
        EXPECT_TRUE(screen.GetCreditLines().empty());
    }
    const CreditFrame again(myGame->GetUi());
    EXPECT_EQ(Support::ReadAll((empty.Path() / CreditFrame::ERROR_REPORT).string()),
        "Couldn't find Credits.txtCouldn't find Credits.txt");
}

TEST_F(CreditScreenTest, ALongCreditsFileIsReadAsFarAsItsBoundsGo)
{
    const Support::TempDir folder;
    std::string text(CreditFrame::MAX_LINE_LENGTH + 50, 'x');
    for (size_t i = 0; i < CreditFrame::MAX_LINES + 10; ++i)
        text += "\nline";
    folder.Write(CreditFrame::CREDITS_FILE, text);
    const Support::CurrentDir inside(folder.Path());
    const CreditFrame screen(myGame->GetUi());
    ASSERT_EQ(screen.GetCreditLines().size(), CreditFrame::MAX_LINES);
    EXPECT_EQ(screen.GetCreditLines().front(), std::string(CreditFrame::MAX_LINE_LENGTH, 'x'));
    EXPECT_EQ(screen.GetCreditLines().back(), "line");
}

TEST_F(CreditScreenTest, TheHighScorePagesLeaveTheGameFlowsStateAlone)
{
    const struct {
        const char* myPage;
        const char* myFrame;
    } pages[] = {{"highscorename.ui", "pf_ROOT%highscorenameFrame"}, {"highscore.ui", "pf_ROOT%highscoreFrame"}};
    for (const auto& page : pages) {
        myGame->myState = ROUND_STORY_SCORE_NAME;
        Load(page.myPage);
        EXPECT_NE(myGame->GetUi()->FindWidget(page.myFrame), nullptr) << page.myPage;
        EXPECT_EQ(myGame->myState, ROUND_STORY_SCORE_NAME) << page.myPage;
    }
}

} // namespace
