// A game object in the generated installation with its pages and the search paths of its links,
// on a clock of 60 steps a second that each Step advances before it updates the game once.
#pragma once
#include "Code/Shell/Simulation.h"
#include "Common/UI/PC/Manager.h"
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
