// The whole program in this process, on both devices, driven by keys put into SDL's queue as a
// player would: the options from the main menu lower the effects and the music, bind player 1's
// keys anew and give player 2 the joystick, and the way out saves them; a second run keeps them,
// and in an adventure of two player 1 goes with the new keys, not the old, and player 2 with the
// joystick. The frames of the three options pages are written beside the test as pictures.
#include "tests/Code/win32/MenuRun.h"
#include "tests/Code/win32/ProgramRun.h"
#include "tests/Technology/Code/Input/InputFixture.h"

#include "Code/Game/GameData.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/ShellFlags.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/win32/FrameShot.h"
#include "Code/win32/WinMain.h"
#include "Code/World/ArenaServices.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Vandrel/Display.h"

#include <array>
#include <cmath>
#include <map>

namespace {

using namespace ProgramRun;
namespace fs = std::filesystem;

constexpr uint32_t FOCUS_RGB = 0xFFE040;
// The frames a key or the stick is held while the players are watched.
constexpr uint64_t HOLD_FRAMES = 60;

bool OnKeys(const int32_t context, const int32_t cursor)
{
    return PageName() == "configurekeysFrame" && theGame->myMenuContext == context && theGame->myCursor == cursor;
}

// The two first players' places on the side that runs the game.
std::array<Vector, 2> Places()
{
    std::array<Vector, 2> places = { Vector::ZERO, Vector::ZERO };
    if (const IArena* const arena = GetNetSession().GetServerArena())
        for (int32_t slot = 0; slot < 2; ++slot)
            arena->GetPlayerPosition(slot, places[static_cast<size_t>(slot)]);
    return places;
}

float Distance(const Vector& a, const Vector& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class OptionsRun : public MenuRunTest {
protected:
    void Run(const std::vector<Action>& actions)
    {
        EXPECT_EQ(RunMenus("OptionFrames", actions, [this] { ++myFrame; }), "");
        QuitFlag() = false;
    }

    // The shot shows the focus's outline at the four corners of the box of that size whose middle
    // is at (x, y) of the UI, whose middle is the screen's and whose y runs up.
    void ExpectFocus(const std::string& shot, const int x, const int y, const int width, const int height) const
    {
        ASSERT_TRUE(myShots.count(shot) != 0 && myShots.at(shot)) << shot;
        const Image& image = *myShots.at(shot);
        const int left = 320 + x - width / 2;
        const int top = 240 - y - height / 2;
        for (const auto& [px, py] : { std::pair { left, top }, std::pair { left + width - 1, top },
                 std::pair { left, top + height - 1 }, std::pair { left + width - 1, top + height - 1 } })
            EXPECT_TRUE(Near(RgbAt(image, px, py), FOCUS_RGB, TOLERANCE))
                << shot << " " << px << ", " << py << std::hex << " " << RgbAt(image, px, py);
    }

    // Whether a pixel of the box (its middle at (x, y) of the UI) is near colour.
    bool BoxHas(const std::string& shot, const int x, const int y, const int width, const int height,
        const uint32_t colour) const
    {
        const Image& image = *myShots.at(shot);
        for (int py = 240 - y - height / 2; py < 240 - y + height / 2; ++py)
            for (int px = 320 + x - width / 2; px < 320 + x + width / 2; ++px)
                if (Near(RgbAt(image, px, py), colour, 3 * TOLERANCE))
                    return true;
        return false;
    }
    // Whether two boxes of the same size show the same pixels.
    bool SameBoxes(const std::string& shot, const int x, const int y1, const int y2, const int width,
        const int height) const
    {
        const Image& image = *myShots.at(shot);
        for (int dy = -height / 2; dy < height / 2; ++dy)
            for (int px = 320 + x - width / 2; px < 320 + x + width / 2; ++px)
                if (RgbAt(image, px, 240 - y1 + dy) != RgbAt(image, px, 240 - y2 + dy))
                    return false;
        return true;
    }

    // Watching the players: from the frame the hold starts, what it moved by its end.
    Action StartHold(const std::function<void()>& press, const std::function<bool()>& when)
    {
        return { "", "", [this, press] {
                    myHoldStart = myFrame;
                    myFrom = Places();
                    press();
                },
            "", when };
    }
    Action EndHold(const std::function<void()>& release)
    {
        return { "", "", [this, release] {
                    const std::array<Vector, 2> to = Places();
                    myMoved.push_back({ Distance(myFrom[0], to[0]), Distance(myFrom[1], to[1]) });
                    release();
                },
            "", [this] { return myFrame >= myHoldStart + HOLD_FRAMES; } };
    }
    std::vector<Action> HoldKey(const SDL_Scancode key)
    {
        return { StartHold([key] { PushKey(key, true); }, Playing), EndHold([key] { PushKey(key, false); }) };
    }

    uint64_t myFrame = 0;
    uint64_t myHoldStart = 0;
    std::array<Vector, 2> myFrom;
    // Per hold, how far players 1 and 2 went.
    std::vector<std::array<float, 2>> myMoved;
};

TEST_P(OptionsRun, TheOptionsChosenAreSavedAndPlayer1GoesWithItsNewKeysAndPlayer2WithTheJoystick)
{
    const Joysticks joysticks;
    // Attached before the program counts its joysticks: two axes, two buttons.
    InputTest::VirtualJoystick joystick(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 2, 0);
    const auto keys = [](const int32_t cursor, const SDL_Scancode key) {
        return Join({
            TapWhen([cursor] { return OnKeys(2, cursor); }, SDL_SCANCODE_RETURN),
            TapWhen([cursor] { return OnKeys(3, cursor); }, key),
            TapWhen([cursor] { return OnKeys(2, cursor); }, SDL_SCANCODE_DOWN),
        });
    };
    Run(Join({
        Tap("menuFrame", "btnStory", SDL_SCANCODE_UP),
        Tap("menuFrame", "btnQuit", SDL_SCANCODE_UP),
        Tap("menuFrame", "btnOptions", SDL_SCANCODE_RETURN),
        // Effects 5 to 3 and music 5 to 4.
        Tap("avoptionsFrame", "btnLeft", SDL_SCANCODE_DOWN, "AVOptions"),
        Tap("avoptionsFrame", "btnLeft", SDL_SCANCODE_LEFT),
        Tap("avoptionsFrame", "btnLeft", SDL_SCANCODE_LEFT),
        Tap("avoptionsFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("avoptionsFrame", "btnLeft", SDL_SCANCODE_LEFT),
        Tap("avoptionsFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("avoptionsFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("avoptionsFrame", "btnControls", SDL_SCANCODE_RETURN),
        // Player 1's keys: U, N, B and M.
        Tap("controloptionsFrame", "btnLeft", SDL_SCANCODE_RETURN),
        keys(0, SDL_SCANCODE_U),
        { { "configurekeysFrame", "", [] {}, "ConfigureKeys", [] { return OnKeys(2, 1); } } },
        keys(1, SDL_SCANCODE_N),
        keys(2, SDL_SCANCODE_B),
        keys(3, SDL_SCANCODE_M),
        TapWhen([] { return OnKeys(2, 4); }, SDL_SCANCODE_RETURN),
        // Player 2 takes the joystick; Done saves and goes back to the main menu.
        Tap("controloptionsFrame", "btnLeft", SDL_SCANCODE_DOWN),
        TapWhen([] { return theGame->mySelectedRow == 1; }, SDL_SCANCODE_RIGHT),
        Tap("controloptionsFrame", "btnLeft", SDL_SCANCODE_DOWN, "ControlOptions"),
        Tap("controloptionsFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("controloptionsFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("controloptionsFrame", "btnExit", SDL_SCANCODE_RETURN),
        QuitFromTheMainMenu(),
    }));
    // Each page's frame shows the focus on its first row's left arrow or its first item.
    ExpectFocus("AVOptions", -26, 62, 24, 24);
    ExpectFocus("ControlOptions", -26, 34, 24, 24);
    ExpectFocus("ConfigureKeys", -56, 14, 96, 24);
    // What changed on a page shows, also over the software renderer's captured background: player
    // 2's "Joy 1" is not player 1's "Keyboard", and the item in hand is the one in red.
    EXPECT_FALSE(SameBoxes("ControlOptions", 40, 62, 34, 104, 24));
    EXPECT_TRUE(SameBoxes("ControlOptions", 40, 62, 6, 104, 24));
    constexpr uint32_t RED = 0xFF0000;
    EXPECT_FALSE(BoxHas("ConfigureKeys", -56, 40, 96, 24, RED));
    EXPECT_TRUE(BoxHas("ConfigureKeys", -56, 14, 96, 24, RED));

    SavedGame saved;
    ASSERT_EQ(GameData::Load(saved, (myInstallation.Path() / GameData::SAVE_PATH).string()), GameData::LoadResult::LOADED);
    EXPECT_EQ(saved.myControls[0].myUp, 'U');
    EXPECT_EQ(saved.myControls[0].myDown, 'N');
    EXPECT_EQ(saved.myControls[0].myLeft, 'B');
    EXPECT_EQ(saved.myControls[0].myRight, 'M');
    EXPECT_EQ(saved.myControls[0].myController, -1);
    EXPECT_EQ(saved.myControls[1].myController, 0);
    EXPECT_FLOAT_EQ(saved.mySfxVolume, 0.3f);
    EXPECT_FLOAT_EQ(saved.myMusicVolume, 0.4f);

    // A new run: an adventure of two on this machine, Gubbo and Gubbina.
    Run(Join({
        JoinAnAdventureOfTwo(),
        StartTheWorldInHand(),
        // Still, then the old up key, the new one, and the joystick's stick to the right.
        { StartHold([] {}, Playing), EndHold([] {}) },
        HoldKey(SDL_SCANCODE_UP),
        HoldKey(SDL_SCANCODE_U),
        { StartHold([&joystick] { joystick.SetAxis(0, SDL_JOYSTICK_AXIS_MAX); }, Playing),
            EndHold([&joystick] { joystick.SetAxis(0, 0); }) },
        LeaveByTheQuitQuestion(Playing),
        QuitFromTheMainMenu(),
    }));
    // A second of a held way takes a player many units; one left alone does not stir.
    constexpr float MOVED = 1.0f;
    constexpr float STILL = 0.01f;
    const struct {
        const char* myWhat;
        bool myFirstMoves;
        bool mySecondMoves;
    } holds[] = { { "nothing", false, false }, { "the old up key", false, false }, { "U", true, false },
        { "the joystick", false, true } };
    ASSERT_EQ(myMoved.size(), std::size(holds));
    for (size_t i = 0; i < myMoved.size(); ++i) {
        EXPECT_EQ(myMoved[i][0] > MOVED, holds[i].myFirstMoves) << holds[i].myWhat << ": " << myMoved[i][0];
        EXPECT_EQ(myMoved[i][1] > MOVED, holds[i].mySecondMoves) << holds[i].myWhat << ": " << myMoved[i][1];
        EXPECT_TRUE(myMoved[i][0] > MOVED || myMoved[i][0] < STILL) << holds[i].myWhat << ": " << myMoved[i][0];
        EXPECT_TRUE(myMoved[i][1] > MOVED || myMoved[i][1] < STILL) << holds[i].myWhat << ": " << myMoved[i][1];
    }
}

INSTANTIATE_TEST_SUITE_P(BothDevices, OptionsRun, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });

} // namespace
