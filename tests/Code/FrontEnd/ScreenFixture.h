// A game object in the generated installation with its pages and the search paths of its links,
// on a clock of 60 steps a second that each Step advances before it updates the game once.
#pragma once
#include "Code/Shell/Simulation.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/Widgets/Static.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "tests/Code/Game/GameFixture.h"
#include "tests/Code/Shell/ShellFixture.h"

#include <memory>

class ScreenTest : public GameTest {
protected:
    static constexpr int RATE = 60;

    ScreenTest()
    {
        myOptions.SetFrameRate(RATE);
        // As the program names them at start-up: the links of the pages open through them.
        FileServices::Instance().SetAlias("ROOT", SORVANTO_INSTALL);
        FileServices::Instance().SetAlias("UI", "$ROOT//assets//Ui");
        myGame = std::make_unique<Game>(false);
    }
    ~ScreenTest() override { myGame.reset(); }

    // A page that cannot be read fails the test with the reader's message.
    void Load(const std::string& page)
    {
        try {
            myGame->GetUi()->LoadUi("assets/Ui/" + page, nullptr);
        } catch (const Exception& error) {
            ADD_FAILURE() << page << ": " << error.GetMessage();
        }
    }
    // The page loaded and settled over a few frames.
    void Open(const std::string& page)
    {
        Load(page);
        for (int i = 0; i < 3; ++i)
            Step();
    }
    Ui::Widget* Find(const std::string& path) const { return myGame->GetUi()->FindWidget(path); }
    // One frame of the clock, then one update of the game (and with it of its pages).
    void Step()
    {
        TheSimulation().Tick();
        myGame->Update();
    }
    double Now() const { return TheSimulation().GetFrameTime(); }
    // The text of the text widget at path; empty when there is none.
    std::string TextOf(const std::string& path) const
    {
        std::string text;
        if (const auto* const widget = dynamic_cast<const Ui::Static*>(myGame->GetUi()->FindWidget(path)))
            widget->GetText(text);
        return text;
    }

    Support::CurrentDir myInstallation{SORVANTO_INSTALL};
    const ShellFixture::Options myOptions;
    std::unique_ptr<Game> myGame;
};

// A page walked by the keys and buttons as the drivers deliver them.
class PageTest : public ScreenTest {
protected:
    // The focused widget's path below the root.
    std::string FocusPath() const
    {
        std::string path;
        for (const Ui::Widget* at = myGame->GetUi()->GetFocus(); at != nullptr && at->GetName() != "pf_ROOT";
             at = at->GetParent())
            path = at->GetName() + (path.empty() ? "" : "%" + path);
        return path;
    }
    // An arrow as the keyboard driver delivers it: to the focused widget's parent, handled in the
    // pass after.
    void Navigate(const int32_t type)
    {
        Ui::Widget* const focus = myGame->GetUi()->GetFocus();
        ASSERT_NE(focus, nullptr);
        focus->GetParent()->PostMsg(Ui::MakeMsg(type), 0);
        Step();
    }
    // Focus on the row's left arrow, then the arrow key.
    void Cycle(const std::string& rowPath, const int32_t type)
    {
        myGame->GetUi()->SetFocus(Find(rowPath + "%btnLeft"));
        Navigate(type);
    }
    // A click on the button, handled at once.
    void Activate(const std::string& path)
    {
        Ui::Widget* const button = Find(path);
        ASSERT_NE(button, nullptr) << path;
        button->SendMsg(Ui::MakeMsg(Ui::MsgType::Press1));
        button->SendMsg(Ui::MakeMsg(Ui::MsgType::Release1));
    }
};
