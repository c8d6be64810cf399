// The options pages on the installed pages: the audio and video rows with what each writes, sounds
// and saves; the controllers' rows clamped to the joysticks present and the key handler's place on
// the page; the key page's items, capture, refusals and names; and the handler's way through them.
#include "Code/FrontEnd/AVOptionsFrames.h"
#include "Code/FrontEnd/ConfigureKeysFrame.h"
#include "Code/FrontEnd/ControlOptionsFrames.h"
#include "Code/FrontEnd/KeyNames.h"
#include "Code/Game/GameData.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Sound/SoundManager.h"
#include "Code/Sound/SoundSystem.h"
#include "Code/Sound/WavFile.h"
#include "Common/UI/PC/Msg.h"
#include "Platform/DInput8/DInput8Types.h"
#include "Platform/Win32/WinTime.h"
#include "Common/UI/PC/TextStyle.h"
#include "tests/Code/FrontEnd/ScreenFixture.h"
#include "tests/Support/AudioLoopback.h"

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

using Values = std::vector<std::string>;

// Each prefix is joined straight to a child's name, as in AV + "btnExit", so it has to carry its
// own closing separator.
const std::string AV = AVOptionsFrame::PREFIX;
const std::string CONTROLS = ControlOptionsFrame::PREFIX;
const std::string KEYS = ConfigureKeysFrame::ITEMS;
// These are keyboard driver codes, the kind KeyNames::VirtualKeyOf takes, not virtual keys. The
// same press of Return reaches Game::OnKeyDown as 13, and 13 is also what a binding stores, so the
// two sets of numbers must not be mixed.
constexpr int32_t RETURN = ConfigureKeysFrame::CODE_RETURN;
constexpr int32_t UP = ConfigureKeysFrame::CODE_UP;
constexpr int32_t DOWN = ConfigureKeysFrame::CODE_DOWN;

// The installed pages in a folder of the test's own: its save file and its sounds, two tones
// standing for the effect heard on the effects row and the refusal, and a music track.
class OptionsScreenTest : public PageTest {
protected:
    // Links the installed assets into the test's folder but leaves out Save and sfx, which the
    // tests write to themselves. Linking those two as well would send the saves and tones into the
    // installation. The members are built before this body runs, so MakePlace has already made the
    // assets folder that the links go into.
    OptionsScreenTest()
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SORVANTO_INSTALL) / "assets"))
            if (entry.path().filename() != "Save" && entry.path().filename() != "sfx")
                fs::create_directory_symlink(entry.path(), myPlace.Path() / "assets" / entry.path().filename());
    }
    ~OptionsScreenTest() override
    {
        // The game belongs to the base class and so outlives the members here. The global pointer
        // is cleared first, so that nothing running later in the teardown finds a manager that is
        // gone.
        theSoundManager = nullptr;
        mySounds.reset();
    }

    // Runs inside the initializer of myInside, so the folders exist before the constructor's body
    // adds its links. It is static because the fixture is still being built at that point.
    static fs::path MakePlace(const Support::TempDir& place)
    {
        fs::create_directories(place.Path() / "assets/Save");
        return place.Path();
    }

    // A key pressed: Return first goes to the game's key handler as the window passes it on,
    // then the key-down code as the keyboard driver delivers it, to the focused widget; and the
    // pass after, in which the page shows what it posted itself.
    void Key(const int32_t code)
    {
        // 13 is Return's virtual key. This call can change the page, and Late looks up the focus
        // afterwards, so the driver's code goes to whatever widget has the focus by then.
        if (code == RETURN)
            myGame->OnKeyDown(13);
        Late(code);
    }
    // Only the keyboard driver's key-down code.
    void Late(const int32_t code)
    {
        // With no widget in focus the key is dropped, but the two passes still run.
        if (Ui::Widget* const focus = myGame->GetUi()->GetFocus())
            focus->PostMsg(Ui::MakeMsg(Ui::MsgType::KeyDown, nullptr, code), 0);
        Step();
        Step();
    }
    // The values a row cycles through from its first, once round.
    Values CycleRound(const std::string& rowPath, const std::string& textName)
    {
        // Right is pressed until the first text shows again, so a row that comes round is left on
        // the value it started with, and callers rely on that. The longest row has eleven values,
        // 0 to 10, and returns on the eleventh press; the limit of 12 ends the loop for a row that
        // does not come round. A row whose text does not change on the first press gives a list of
        // one.
        Values seen = { TextOf(rowPath + "%" + textName) };
        for (int i = 0; i < 12; ++i) {
            Cycle(rowPath, Ui::MsgType::NavigateRight);
            const std::string text = TextOf(rowPath + "%" + textName);
            if (text == seen.front())
                break;
            seen.push_back(text);
        }
        return seen;
    }
    bool Saved(SavedGame& fields) const
    {
        // The file is looked for first, so false covers both no save yet and a save that does not
        // load. The fields are worth reading after true alone.
        return fs::exists(GameData::SAVE_PATH) && GameData::Load(fields) == GameData::LoadResult::LOADED;
    }
    // An item's colour as the text keeps it, in bytes.
    Vandrel::Colour ItemColour(const int32_t item) const
    {
        // The items are numbered from 1, while the game's cursor counts from 0. If the item is
        // missing or is no Ui::Static, the default colour comes back and the caller's comparison
        // fails instead of the test crashing.
        auto* const text = dynamic_cast<Ui::Static*>(Find(KEYS + "boxMsg" + std::to_string(item)));
        Ui::TextStyle style(Vandrel::Colour {}, Vandrel::Colour {}, 0);
        if (text != nullptr)
            text->GetTextAttribute(style, 0);
        return style.GetTop();
    }

    // The sound manager on the loopback output, playing the two tones as those tags and the track
    // as music at its volume.
    void StartSounds()
    {
        // The file names have to match the patterns in the preferences below: Spring/spring* finds
        // spring1.wav and Wrong/wrong* finds wrong1.wav. The length of 0.5 seconds matters to
        // Heard and Silence, which count on it.
        WriteTone("assets/sfx/Spring/spring1.wav", 0.5);
        WriteTone("assets/sfx/Wrong/wrong1.wav", 0.5);
        WriteTone("music/track.wav", 0.5);
        myPlace.Write("Config/OptionSounds.txt",
            "PREFERENCES Sound\nbool SOUND_ENABLED is yes\nfloat SFX_FACTOR is 1.0\nfloat KIND1_FACTOR is 1.0\n"
            "float JINGLE_FACTOR is 1.0\nPREFERENCES SoundNames\nstd::string SFX_HIT_SPRINGBOARD is Spring/spring*\n"
            "std::string SFX_FE_WRONG is Wrong/wrong*\nstd::string END_OF_SFX_TAG is ignore\n");
        // With the timer service off, the tests make the sound pass themselves, through the
        // UpdateMusic calls in Heard and Silence.
        mySystem.SetTimerService(false);
        myLoader = std::make_unique<PreferenceLoader>(Preferences::Instance());
        // The name goes in without the .txt it was written with. The file must be written and
        // loaded before the manager is built from the loader.
        myLoader->LoadFile("Config/OptionSounds");
        mySounds = std::make_unique<SoundManager>(*myLoader, mySystem);
        mySounds->SetMusicFolder("music/");
        // The global is a plain pointer; mySounds keeps the ownership, and the destructor clears
        // the pointer again.
        theSoundManager = mySounds.get();
    }
    void WriteTone(const std::string& name, const double seconds) const
    {
        // The rate of 22050 is given twice, once to make the samples and once for the file's
        // header. If the two differed, the tone would play at another pitch and length.
        myPlace.Write(name, WavFile::Make16Bit(Support::Tone(440.0, 0.5, seconds, 22050), 1, 22050));
    }
    // The left channel's level over the next stretch of output, after the sound system's pass.
    double Heard()
    {
        // The first 0.02 is rendered and thrown away so that the start of a sound does not weigh
        // on the level. With the 0.2 measured after it, one call uses 0.22 of a 0.5 second tone,
        // so a tone that has just begun sounds through the whole measurement.
        mySounds->UpdateMusic();
        Support::Render(0.02);
        return Support::RmsLevels(Support::Render(0.2)).myLeft;
    }
    // The output after every sound has played out.
    void Silence()
    {
        // A render of 1.0 is twice the length of a tone, so an effect begun just before has ended
        // by the second pass.
        mySounds->UpdateMusic();
        Support::Render(1.0);
        mySounds->UpdateMusic();
    }

    // The order of these members matters. myPlace comes first because the initializer of myInside
    // uses it. mySystem and myLoader stand before mySounds, which is built from both, so they are
    // also destroyed after it.
    Support::TempDir myPlace;
    Support::CurrentDir myInside { MakePlace(myPlace) };
    Support::LoopbackOutput myLoopback;
    SoundSystem mySystem;
    std::unique_ptr<PreferenceLoader> myLoader;
    std::unique_ptr<SoundManager> mySounds;
};

TEST_F(OptionsScreenTest, EachScreenIsRegisteredUnderItsClassNameWithItsId)
{
    // Names and ids are written out here instead of being taken from the classes, so that a
    // renamed class or a changed id shows up as a failure.
    const struct {
        const char* myName;
        int32_t myId;
    } cases[] = {
        { "AVOptionsFrame", 30 }, { "AVOptionsSelectFrame", 31 }, { "ControlOptionsFrame", 32 },
        { "ControlOptionsSelectFrame", 33 }, { "ConfigureKeysFrame", 34 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ui::RtType::Find(c.myName).GetId(), c.myId) << c.myName;
}

TEST_F(OptionsScreenTest, TheAudioAndVideoRowsShowTheGamesValuesAndCycleThroughTheirSteps)
{
    // The values are picked away from the start of each row's list, so a page that ignored the
    // game and showed its first value would fail. The menu context of 4 is a leftover that opening
    // the page has to reset to -1.
    myGame->myDifficulty = 2;
    myGame->mySfxVolume = 0.7f;
    myGame->myMusicVolume = 0.3f;
    myGame->myEffectsOff = 1;
    myGame->myMenuContext = 4;
    Open("avoptions.ui");
    EXPECT_EQ(myGame->myMenuContext, -1);
    EXPECT_EQ(FocusPath(), "avoptionsFrame%optionsSelectSettings%difficultylevelSettings%btnLeft");
    // A row's name builds both paths: "music" gives musicSettings for the row and musicOption for
    // its text. Each round starts at the value shown and wraps at the end of the list, so the
    // volume at 0.7 reads 7, 8, 9, 10 and then 0.
    const struct {
        const char* myRow;
        const char* myText;
        Values myRound;
    } rows[] = {
        { "difficultylevel", "Hard", { "Hard", "Easy", "Medium" } },
        { "soundeffects", "7", { "7", "8", "9", "10", "0", "1", "2", "3", "4", "5", "6" } },
        { "music", "3", { "3", "4", "5", "6", "7", "8", "9", "10", "0", "1", "2" } },
        { "videodetail", "LOW", { "LOW", "HIGH" } },
    };
    for (const auto& row : rows) {
        const std::string path = AV + row.myRow + "Settings";
        EXPECT_EQ(TextOf(path + "%" + row.myRow + "Option"), row.myText) << row.myRow;
        EXPECT_EQ(CycleRound(path, std::string(row.myRow) + "Option"), row.myRound) << row.myRow;
    }
    // Left from the first value is the last.
    Cycle(AV + "difficultylevelSettings", Ui::MsgType::NavigateRight);
    EXPECT_EQ(TextOf(AV + "difficultylevelSettings%difficultylevelOption"), "Easy");
    Cycle(AV + "difficultylevelSettings", Ui::MsgType::NavigateLeft);
    EXPECT_EQ(TextOf(AV + "difficultylevelSettings%difficultylevelOption"), "Hard");
    EXPECT_EQ(myGame->myDifficulty, 2);
}

TEST_F(OptionsScreenTest, EachRowWritesItsValueAtOnceAndTheEffectsStepStaysOnTheWayBackIn)
{
    myGame->myDifficulty = 0;
    myGame->mySfxVolume = 0.6f;
    myGame->myMusicVolume = 1.0f;
    myGame->myEffectsOff = 0;
    Open("avoptions.ui");
    // Difficulty 0 is Easy, the first value, so Left wraps round to Hard and writes 2.
    Cycle(AV + "difficultylevelSettings", Ui::MsgType::NavigateLeft);
    EXPECT_EQ(myGame->myDifficulty, 2);
    Cycle(AV + "soundeffectsSettings", Ui::MsgType::NavigateRight);
    // A volume is the shown step divided by ten, here 7 for 0.7, which a float cannot hold
    // exactly; hence the comparison with a tolerance. Zero is exact, so the music below is
    // compared directly.
    EXPECT_FLOAT_EQ(myGame->mySfxVolume, 0.7f);
    // Right on 10 is 0: no music at all.
    Cycle(AV + "musicSettings", Ui::MsgType::NavigateRight);
    EXPECT_EQ(myGame->myMusicVolume, 0.0f);
    Cycle(AV + "videodetailSettings", Ui::MsgType::NavigateRight);
    // The flag runs against the row: HIGH stands for 0 and LOW for 1.
    EXPECT_EQ(myGame->myEffectsOff, 1);
    Cycle(AV + "videodetailSettings", Ui::MsgType::NavigateLeft);
    EXPECT_EQ(myGame->myEffectsOff, 0);
    // Reopening turns the stored volumes back into steps. 0.7f lies slightly under seven tenths,
    // so cutting off the decimals of ten times its value, worked out in double precision, would
    // show 6 instead of 7.
    Open("avoptions.ui");
    EXPECT_EQ(TextOf(AV + "soundeffectsSettings%soundeffectsOption"), "7");
    EXPECT_EQ(TextOf(AV + "musicSettings%musicOption"), "0");
    EXPECT_EQ(TextOf(AV + "difficultylevelSettings%difficultylevelOption"), "Hard");
}

TEST_F(OptionsScreenTest, UnderTheSoftwareRendererTheDetailRowOffersOnlyLow)
{
    // The old game is destroyed before the new one is made. Assigning alone would build the second
    // while the first still existed.
    myGame.reset();
    myGame = std::make_unique<Game>(true);
    const struct {
        int32_t myEffectsOff;
        const char* myShown;
        Values myRound;
        int32_t myAfter;
    } cases[] = {
        { 1, "LOW", { "LOW" }, 1 },
        // A saved "HIGH" is not among the values: it stays, and so does the detail.
        { 0, "HIGH", { "HIGH" }, 0 },
    };
    for (const auto& c : cases) {
        myGame->myEffectsOff = c.myEffectsOff;
        Open("avoptions.ui");
        const std::string row = AV + "videodetailSettings";
        EXPECT_EQ(TextOf(row + "%videodetailOption"), c.myShown);
        // A list of one is the proof that Right changed nothing, for LOW because it is the single
        // value offered and for HIGH because the row does not know it.
        EXPECT_EQ(CycleRound(row, "videodetailOption"), c.myRound);
        EXPECT_EQ(myGame->myEffectsOff, c.myAfter);
    }
    EXPECT_EQ(AVOptionsFrame::Values(AVOptionsSelectFrame::DETAIL_ROW, true), Values { "LOW" });
    // The extra parentheses are needed because the macro would otherwise take the comma between
    // the braces as the start of another argument.
    EXPECT_EQ(AVOptionsFrame::Values(AVOptionsSelectFrame::DETAIL_ROW, false), (Values { "HIGH", "LOW" }));
}

TEST_F(OptionsScreenTest, OnlyTheWayOutSavesTheSettings)
{
    myGame->mySfxVolume = 0.5f;
    Open("avoptions.ui");
    // Two rows are changed so that there is something to save: the effects go from 5 to 4, which
    // is the 0.4 expected in the file further down.
    Cycle(AV + "soundeffectsSettings", Ui::MsgType::NavigateLeft);
    Cycle(AV + "difficultylevelSettings", Ui::MsgType::NavigateRight);
    SavedGame saved;
    // The Save folder is the test's own and starts empty, so any file found here would have been
    // written by a row.
    EXPECT_FALSE(Saved(saved)) << "nothing is saved while the rows change";
    Activate(AV + "btnExit");
    // This has to stop the test on failure, since the fields compared next mean nothing unless the
    // file was loaded.
    ASSERT_TRUE(Saved(saved));
    EXPECT_FLOAT_EQ(saved.mySfxVolume, 0.4f);
    EXPECT_EQ(saved.myDifficulty, myGame->myDifficulty);
    // Its link goes back to the main menu.
    Step();
    EXPECT_NE(Find("pf_ROOT%menuFrame"), nullptr);
}

TEST_F(OptionsScreenTest, UpFromTheTopRowGoesToTheWayOutAndDownFromThereBack)
{
    for (const char* page : { "avoptions.ui", "controloptions.ui" }) {
        // Both pages share the optionsSelectSettings layout and differ in the frame's name and the
        // top row, so the same steps serve for each.
        const std::string prefix = std::string(page) == "avoptions.ui" ? AV : CONTROLS;
        const std::string frame = std::string(page) == "avoptions.ui" ? "avoptionsFrame" : "controloptionsFrame";
        const std::string top = std::string(page) == "avoptions.ui" ? "difficultylevelSettings" : "playerOneSettings";
        Open(page);
        Navigate(Ui::MsgType::NavigateUp);
        EXPECT_EQ(FocusPath(), frame + "%optionsSelectSettings%btnExit") << page;
        // The flag must read 0 once the move to the way out is done; the Down that follows is then
        // an ordinary move.
        EXPECT_EQ(myGame->myLeaveRows, 0);
        Navigate(Ui::MsgType::NavigateDown);
        EXPECT_EQ(FocusPath(), frame + "%optionsSelectSettings%" + top + "%btnLeft") << page;
        // Up on any other row leaves the flag alone.
        Cycle(prefix + (std::string(page) == "avoptions.ui" ? "musicSettings" : "playerThreeSettings"),
            Ui::MsgType::NavigateUp);
        EXPECT_EQ(myGame->myLeaveRows, 0);
        EXPECT_NE(FocusPath().find("Settings%btnLeft"), std::string::npos) << FocusPath();
    }
}

TEST_F(OptionsScreenTest, TheEffectsRowIsHeardAtItsNewLevelAndTheMusicRowSetsTheMusicAtOnce)
{
    // The sounds are started before the page opens, and both volumes begin at 0, so the first
    // level measured can come from nothing but the step to 10.
    StartSounds();
    myGame->mySfxVolume = 0.0f;
    myGame->myMusicVolume = 0.0f;
    Open("avoptions.ui");
    // Left on 0 is 10: the effect at full volume, then two steps down it is heard at 0.8.
    Cycle(AV + "soundeffectsSettings", Ui::MsgType::NavigateLeft);
    const double full = Heard();
    EXPECT_GT(full, 0.1);
    Silence();
    EXPECT_LT(Heard(), 0.001) << "one play of the effect";
    Cycle(AV + "soundeffectsSettings", Ui::MsgType::NavigateLeft);
    // The step to 9 plays the effect too. It has to run out before the step to 8, or the two plays
    // would overlap and the ratio would not be 0.8.
    Silence();
    Cycle(AV + "soundeffectsSettings", Ui::MsgType::NavigateLeft);
    EXPECT_NEAR(Heard() / full, 0.8, 0.01);
    Silence();
    // The music plays at the volume the row gives it.
    ASSERT_TRUE(mySounds->PlayMusic("track", 1.0f, true));
    const double music = Heard();
    EXPECT_GT(music, 0.1);
    Cycle(AV + "musicSettings", Ui::MsgType::NavigateRight);
    EXPECT_NEAR(Heard() / music, 0.1, 0.01);
    Cycle(AV + "musicSettings", Ui::MsgType::NavigateLeft);
    EXPECT_LT(Heard(), 0.001);
    EXPECT_EQ(myGame->myMusicVolume, 0.0f);
}

TEST_F(OptionsScreenTest, TheControllerRowsOfferTheKeyboardAndTheUsableJoysticksAndClampTheRest)
{
    // A controller is -1 for the keyboard or a joystick's index from 0, so with two usable
    // joysticks the valid values are -1, 0 and 1. Index 1 is kept and shows as Joy 2, while index
    // 2 would be Joy 3 and falls back to -1.
    const struct {
        int32_t myUsable;
        int32_t myController;
        const char* myShown;
        int32_t myKept;
        Values myRound;
    } cases[] = {
        { 0, -1, "Keyboard", -1, { "Keyboard" } },
        { 0, 2, "Keyboard", -1, { "Keyboard" } },
        { 2, 1, "Joy 2", 1, { "Joy 2", "Keyboard", "Joy 1" } },
        { 2, 2, "Keyboard", -1, { "Keyboard", "Joy 1", "Joy 2" } },
        { 4, 3, "Joy 4", 3, { "Joy 4", "Keyboard", "Joy 1", "Joy 2", "Joy 3" } },
    };
    for (const auto& c : cases) {
        myGame->myUsableJoysticks = c.myUsable;
        // The other players are put on the keyboard so that the third player's record alone is put
        // to the test.
        for (ControlRecord& control : myGame->myControls)
            control.myController = -1;
        myGame->myControls[2].myController = c.myController;
        Open("controloptions.ui");
        // The clamped value is checked before any row is touched: opening the page writes it to
        // the game and does not merely show it.
        EXPECT_EQ(myGame->myControls[2].myController, c.myKept) << c.myUsable << " " << c.myController;
        const std::string row = CONTROLS + "playerThreeSettings";
        EXPECT_EQ(TextOf(row + "%playerThreeOption"), c.myShown);
        EXPECT_EQ(CycleRound(row, "playerThreeOption"), c.myRound) << c.myUsable << " " << c.myController;
        EXPECT_EQ(TextOf(CONTROLS + "playerOneSettings%playerOneOption"), "Keyboard");
    }
    // Each change sets the row's player's controller.
    Cycle(CONTROLS + "playerThreeSettings", Ui::MsgType::NavigateLeft);
    EXPECT_EQ(myGame->myControls[2].myController, 2);
    EXPECT_EQ(myGame->myControls[1].myController, -1);
}

TEST_F(OptionsScreenTest, ControllerLabelsAndTheirInverse)
{
    // The label counts from 1 and the index from 0, so index 0 is Joy 1.
    const struct {
        int32_t myController;
        const char* myLabel;
    } cases[] = { { -1, "Keyboard" }, { 0, "Joy 1" }, { 1, "Joy 2" }, { 2, "Joy 3" }, { 3, "Joy 4" } };
    for (const auto& c : cases) {
        EXPECT_EQ(ControlOptionsFrame::LabelOf(c.myController), c.myLabel);
        EXPECT_EQ(ControlOptionsSelectFrame::LabelToController(c.myLabel), c.myController);
    }
    // The match is exact, down to the capital letter. An unknown label gives the same -1 as
    // Keyboard, so the result cannot tell a bad label from the keyboard.
    for (const char* other : { "", "Joy 5", "joy 1", "Mouse" })
        EXPECT_EQ(ControlOptionsSelectFrame::LabelToController(other), -1) << other;
    // A value from a save file beyond the joysticks shows as the keyboard.
    EXPECT_EQ(ControlOptionsFrame::LabelOf(4), "Keyboard");
    EXPECT_EQ(ControlOptionsFrame::LabelOf(-2), "Keyboard");
}

TEST_F(OptionsScreenTest, TheControlPageTellsTheKeyHandlerWhichPlayerOrTheWayOutIsInHand)
{
    // The selected row is a leftover from before, and opening the page must set it to 0 to match
    // the focus on the first player.
    myGame->mySelectedRow = 3;
    Open("controloptions.ui");
    EXPECT_EQ(FocusPath(), "controloptionsFrame%optionsSelectSettings%playerOneSettings%btnLeft");
    EXPECT_EQ(myGame->myMenuContext, 1);
    EXPECT_EQ(myGame->mySelectedRow, 0);
    // The menu context tells the key handler where it is: 1 on a player's row and 0 on the way
    // out. The selected row is not cleared on the way out and keeps the last player, 3 after Down
    // from the fourth row and 0 after Up from the first, so it has to be read together with the
    // context.
    const struct {
        int32_t myType;
        int32_t myContext;
        int32_t mySelected;
        const char* myFocus;
    } steps[] = {
        { Ui::MsgType::NavigateDown, 1, 1, "playerTwoSettings%btnLeft" },
        { Ui::MsgType::NavigateDown, 1, 2, "playerThreeSettings%btnLeft" },
        { Ui::MsgType::NavigateDown, 1, 3, "playerFourSettings%btnLeft" },
        { Ui::MsgType::NavigateDown, 0, 3, "btnExit" },
        // Back up from the way out: the fourth player's row is in hand again.
        { Ui::MsgType::NavigateUp, 1, 3, "playerFourSettings%btnLeft" },
        { Ui::MsgType::NavigateUp, 1, 2, "playerThreeSettings%btnLeft" },
        { Ui::MsgType::NavigateDown, 1, 3, "playerFourSettings%btnLeft" },
        { Ui::MsgType::NavigateDown, 0, 3, "btnExit" },
        // Down from the way out wraps to the first player.
        { Ui::MsgType::NavigateDown, 1, 0, "playerOneSettings%btnLeft" },
        { Ui::MsgType::NavigateUp, 0, 0, "btnExit" },
    };
    for (const auto& step : steps) {
        Navigate(step.myType);
        EXPECT_EQ(FocusPath(), std::string("controloptionsFrame%optionsSelectSettings%") + step.myFocus);
        EXPECT_EQ(myGame->myMenuContext, step.myContext) << step.myFocus;
        EXPECT_EQ(myGame->mySelectedRow, step.mySelected) << step.myFocus;
    }
}

TEST_F(OptionsScreenTest, ReturnLeadsFromAKeyboardPlayersRowToItsKeysAndFromTheWayOutToTheMainMenuSaving)
{
    // Two joysticks are usable, and the second player holds the first of them, which sets up both
    // refusals below: a row without keys and a joystick claimed twice.
    myGame->myUsableJoysticks = 2;
    for (ControlRecord& control : myGame->myControls)
        control.myController = -1;
    myGame->myControls[1].myController = 0;
    Open("controloptions.ui");
    // A joystick player has no keys to set.
    Cycle(CONTROLS + "playerOneSettings", Ui::MsgType::NavigateDown);
    ASSERT_EQ(myGame->mySelectedRow, 1);
    myGame->OnKeyDown(13);
    Step();
    EXPECT_NE(Find("pf_ROOT%controloptionsFrame"), nullptr);
    // Two players on the same joystick may not leave.
    Cycle(CONTROLS + "playerThreeSettings", Ui::MsgType::NavigateRight);
    ASSERT_EQ(myGame->myControls[2].myController, 0);
    myGame->GetUi()->SetFocus(Find(CONTROLS + "playerFourSettings%btnLeft"));
    Navigate(Ui::MsgType::NavigateDown);
    ASSERT_EQ(myGame->myMenuContext, 0);
    myGame->OnKeyDown(13);
    Step();
    EXPECT_NE(Find("pf_ROOT%controloptionsFrame"), nullptr);
    SavedGame saved;
    EXPECT_FALSE(Saved(saved));
    // One more step gives the third player Joy 2, index 1, and the clash is gone.
    Cycle(CONTROLS + "playerThreeSettings", Ui::MsgType::NavigateRight);
    ASSERT_EQ(myGame->myControls[2].myController, 1);
    myGame->GetUi()->SetFocus(Find(CONTROLS + "btnExit"));
    // The focus is set directly here, and the pass lets the page notice it and set the context to
    // 0 before Return is pressed.
    Step();
    ASSERT_EQ(myGame->myMenuContext, 0);
    myGame->OnKeyDown(13);
    Step();
    EXPECT_NE(Find("pf_ROOT%menuFrame"), nullptr);
    EXPECT_EQ(myGame->myMenuContext, -1);
    ASSERT_TRUE(Saved(saved));
    EXPECT_EQ(saved.myControls[1].myController, 0);
    EXPECT_EQ(saved.myControls[2].myController, 1);
    // From the third player's row Return opens the keys page of that player.
    Open("controloptions.ui");
    // The third player is still on Joy 2, so two steps to the left pass Joy 1 and reach Keyboard,
    // which has keys to set.
    Cycle(CONTROLS + "playerThreeSettings", Ui::MsgType::NavigateLeft);
    Cycle(CONTROLS + "playerThreeSettings", Ui::MsgType::NavigateLeft);
    ASSERT_EQ(myGame->myControls[2].myController, -1);
    Cycle(CONTROLS + "playerFourSettings", Ui::MsgType::NavigateUp);
    ASSERT_EQ(myGame->mySelectedRow, 2);
    myGame->OnKeyDown(13);
    // The first pass changes the page and the second lets the new page fill in its texts, which
    // are read next. Row 2 appears in the title as Player 3.
    Step();
    Step();
    EXPECT_NE(Find("pf_ROOT%configurekeysFrame"), nullptr);
    EXPECT_EQ(TextOf(KEYS + "titleMsg2"), "Player 3");
    EXPECT_EQ(myGame->myMenuContext, 2);
}

TEST_F(OptionsScreenTest, TheKeyPageShowsThePlayersBindingsAndMovesItsCursorRoundTheFiveItems)
{
    myGame->mySelectedRow = 1;
    myGame->myControls[1] = { 87, 40, 96, -1, -1 };
    myGame->myCursor = 3;
    Open("configurekeys.ui");
    EXPECT_EQ(myGame->myMenuContext, 2);
    EXPECT_EQ(myGame->myCursor, 0);
    EXPECT_EQ(TextOf(KEYS + "titleMsg2"), "Player 2");
    EXPECT_EQ(TextOf(KEYS + "keyUp"), "W");
    EXPECT_EQ(TextOf(KEYS + "keyDown"), "Down Arrow");
    EXPECT_EQ(TextOf(KEYS + "keyLeft"), "Num 0");
    EXPECT_EQ(TextOf(KEYS + "keyRight"), "??");
    // The text keeps its colours in bytes, so a channel may come back up to one step of 1/255 off.
    // For example 0.945 times 255 is 240.975, which no byte can hold.
    const auto near = [](const Vandrel::Colour& a, const Vandrel::Colour& b) {
        const float byte = 1.0f / 255.0f;
        return std::abs(a.r - b.r) <= byte && std::abs(a.g - b.g) <= byte && std::abs(a.b - b.b) <= byte
            && std::abs(a.a - b.a) <= byte;
    };
    const Vandrel::Colour plain { 1.0f, 0.945f, 0.8125f, 1.0f };
    const Vandrel::Colour selected { 1.0f, 0.0f, 0.0f, 1.0f };
    const struct {
        int32_t myCode;
        int32_t myCursor;
    } steps[] = { { 0, 0 }, { UP, 4 }, { UP, 3 }, { DOWN, 4 }, { DOWN, 0 }, { DOWN, 1 }, { 30, 1 } };
    for (const auto& step : steps) {
        if (step.myCode != 0)
            Key(step.myCode);
        EXPECT_EQ(myGame->myCursor, step.myCursor) << step.myCode;
        for (int32_t item = 1; item <= 5; ++item)
            EXPECT_TRUE(near(ItemColour(item), item == step.myCursor + 1 ? selected : plain)) << item;
        EXPECT_EQ(FocusPath(), "configurekeysFrame%configurekeysOptions%boxMsg" + std::to_string(step.myCursor + 1));
        EXPECT_EQ(myGame->myMenuContext, 2);
    }
}

TEST_F(OptionsScreenTest, ReturnOnADirectionWaitsForTheNextKeyWhichBecomesItsBinding)
{
    myGame->mySelectedRow = 0;
    myGame->myControls[0] = { 38, 40, 37, 39, -1 };
    Open("configurekeys.ui");
    // The pressed code is a driver's code and the bound one a virtual key: 30 becomes 65, which is
    // A, and 2 becomes 49, which is 1. Code 86 is not in the translation table and stays 86, which
    // shows as V.
    const struct {
        int32_t myCursor;
        int32_t myCode;
        int32_t myBound;
        const char* myShown;
    } cases[] = {
        // The arrow that moves the cursor elsewhere is bound and moves nothing.
        { 0, UP, 38, "Up Arrow" },
        { 1, RETURN, 13, "Enter" },
        { 2, 86, 86, "V" },
        { 3, 30, 65, "A" },
        { 0, 2, 49, "1" },
    };
    for (const auto& c : cases) {
        // The cursor is moved by Down alone, so the last case goes from 3 through Done at 4 and
        // wraps to 0.
        while (myGame->myCursor != c.myCursor)
            Key(DOWN);
        // Return on a direction raises the context from 2 to 3, which means the next key is
        // captured. A successful capture brings it back to 2 and leaves the cursor where it was,
        // even when the captured key is an arrow or Return itself.
        Key(RETURN);
        EXPECT_EQ(myGame->myMenuContext, 3);
        const std::string shown = KEYS + std::array<const char*, 4> { "keyUp", "keyDown", "keyLeft", "keyRight" }[c.myCursor];
        EXPECT_EQ(TextOf(shown), "??") << "the binding is given up as the capture starts";
        Key(c.myCode);
        EXPECT_EQ(myGame->myMenuContext, 2);
        EXPECT_EQ(myGame->myCursor, c.myCursor);
        const int32_t keys[] = { myGame->myControls[0].myUp, myGame->myControls[0].myDown, myGame->myControls[0].myLeft,
            myGame->myControls[0].myRight };
        EXPECT_EQ(keys[c.myCursor], c.myBound) << c.myCode;
        EXPECT_EQ(TextOf(shown), c.myShown);
    }
    // Return on Done waits for nothing: the keys differ, so the controls show again.
    while (myGame->myCursor != 4)
        Key(DOWN);
    Key(RETURN);
    EXPECT_NE(Find("pf_ROOT%controloptionsFrame"), nullptr);
    EXPECT_EQ(myGame->myMenuContext, 1);
}

TEST_F(OptionsScreenTest, TheReturnThatOpenedTheKeyPageStartsNoCaptureWhenTheKeyboardHandsItOverLate)
{
    myGame->myControls[0] = { 38, 40, 37, 39, -1 };
    Open("controloptions.ui");
    // The time is taken before the page changes, so the press handed over later carries a time
    // from before the keys page was there.
    const uint32_t pressed = Platform::Win32::GetTickCount();
    myGame->OnKeyDown(13);
    Step();
    ASSERT_NE(Find("pf_ROOT%configurekeysFrame"), nullptr);
    // The keyboard's thread hands the press over, then its release, once the page has changed.
    Ui::Keyboard& keyboard = myGame->GetUi()->GetKeyboard();
    // This goes through the keyboard object with the time of the press, unlike Key, which posts
    // straight to the focused widget. The release follows 80 milliseconds later, and neither may
    // start a capture.
    keyboard.OnDeviceData({ RETURN, Platform::DInput8::KEY_DOWN, pressed }, 0);
    keyboard.OnDeviceData({ RETURN, 0, pressed + 80 }, 80);
    Step();
    Step();
    EXPECT_EQ(myGame->myMenuContext, 2);
    EXPECT_EQ(TextOf(KEYS + "keyUp"), "Up Arrow");
    // The next Return does.
    Key(RETURN);
    EXPECT_EQ(myGame->myMenuContext, 3);
    EXPECT_EQ(TextOf(KEYS + "keyUp"), "??");
}

TEST_F(OptionsScreenTest, ARefusedKeySoundsWrongAndThePageWaitsOnForAnother)
{
    StartSounds();
    myGame->mySelectedRow = 0;
    myGame->myControls[0] = { 38, 40, 37, 39, -1 };
    Open("configurekeys.ui");
    Key(DOWN);
    Key(RETURN);
    // Clears the output of whatever the two keys before may have played, so that the first refusal
    // is measured alone.
    Silence();
    // These nine are the codes that VirtualKeyOf turns into -1 in the KeyNames test below. A
    // refusal keeps the context at 3 and the binding at -1, so the capture goes on until a usable
    // key comes.
    for (const int32_t refused : { 1, 69, 70, 156, 183, 197, 219, 220, 221 }) {
        Key(refused);
        EXPECT_EQ(myGame->myMenuContext, 3) << refused;
        EXPECT_EQ(myGame->myControls[0].myDown, -1) << refused;
        EXPECT_EQ(TextOf(KEYS + "keyDown"), "??");
        EXPECT_GT(Heard(), 0.1) << refused << " sounds wrong, at full volume";
        Silence();
    }
    // Code 208 is the down arrow and becomes 40, the key this direction had before. Its old
    // binding was given up when the capture began, so it does not stand in its own way.
    Key(208);
    EXPECT_EQ(myGame->myMenuContext, 2);
    EXPECT_EQ(myGame->myControls[0].myDown, 40);
    EXPECT_LT(Heard(), 0.001);
}

TEST_F(OptionsScreenTest, TheKeysPageLeavesOnlyWithKeysNoOtherPlayerHasAndThenShowsTheControls)
{
    const ControlRecord others = { 87, 83, 65, 68, -1 };
    // The second case has 38 for both up and down, so a clash within the player's own keys holds
    // the page as well. The third uses 65, the second player's left. The last has a direction
    // without a key, which does not hold the page.
    const struct {
        ControlRecord myKeys;
        bool myLeaves;
    } cases[] = {
        { { 38, 40, 37, 39, -1 }, true },
        { { 38, 38, 37, 39, -1 }, false },
        { { 38, 40, 65, 39, -1 }, false },
        { { 38, 40, 37, -1, -1 }, true },
    };
    for (const auto& c : cases) {
        myGame->mySelectedRow = 0;
        myGame->myControls[0] = c.myKeys;
        // The other players' keys are shifted by their index, so player index 2 gets 89, 85, 67
        // and 70. Index 3 gets 68 for left, which index 1 has for right; the page still leaves in
        // the first case, so a clash between two other players does not count.
        for (int32_t player = 1; player < 4; ++player)
            myGame->myControls[player] = { others.myUp + player, others.myDown + player, others.myLeft + player,
                others.myRight + player, -1 };
        myGame->myControls[1] = others;
        Open("configurekeys.ui");
        // One Up from the first item wraps straight to Done.
        while (myGame->myCursor != 4)
            Key(UP);
        Key(RETURN);
        EXPECT_EQ(Find("pf_ROOT%controloptionsFrame") != nullptr, c.myLeaves) << c.myKeys.myDown;
        EXPECT_EQ(Find("pf_ROOT%configurekeysFrame") == nullptr, c.myLeaves);
        if (!c.myLeaves) {
            EXPECT_EQ(myGame->myMenuContext, 2) << "Return on Done waits for no key";
        }
    }
}

TEST(KeyNames, TheNamedKeysAndTheCharactersOfTheRest)
{
    // The fallback takes the low byte: 127 + 256 gives 127, and 0x141 gives 0x41, which is A. The
    // -1 of an unset key has to be caught before that, since its low byte is 255 and would show as
    // a character.
    const struct {
        int32_t myCode;
        const char* myShown;
    } cases[] = {
        { 8, "Backspace" }, { 9, "Tab" }, { 13, "Enter" }, { 16, "Shift" }, { 17, "Ctrl" }, { 18, "Alt" },
        { 20, "Caps Lock" }, { 32, "Space" }, { 33, "Page Up" }, { 34, "Page Down" }, { 35, "End" }, { 36, "Home" },
        { 37, "Left Arrow" }, { 38, "Up Arrow" }, { 39, "Right Arrow" }, { 40, "Down Arrow" }, { 45, "Insert" },
        { 46, "Delete" }, { 96, "Num 0" }, { 101, "Num 5" }, { 105, "Num 9" }, { 106, "Num *" }, { 107, "Num +" },
        { 109, "Num -" }, { 110, "Num ." }, { 111, "Num /" }, { 112, "F1" }, { 121, "F10" }, { 126, "F15" },
        { 144, "Num Lock" }, { 186, ";" }, { 187, "+" }, { 188, "," }, { 189, "-" }, { 190, "." }, { 191, "/" },
        { 192, "`" }, { 219, "[" }, { 220, "\\" }, { 221, "]" }, { 222, "'" }, { -1, "??" },
        // Letters and digits show as themselves; any other code as the character of its low byte.
        { 65, "A" }, { 90, "Z" }, { 48, "0" }, { 57, "9" }, { 127 + 256, "\x7f" }, { 0x141, "A" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfigureKeysFrame::BindingText(c.myCode), c.myShown) << c.myCode;
    // KeyName writes to the text for a named key and leaves it untouched for any other, so a
    // caller must put its own default in first. BindingText is the one that adds the character for
    // unnamed keys.
    std::string text = "kept";
    ConfigureKeysFrame::KeyName(65, text);
    EXPECT_EQ(text, "kept");
    ConfigureKeysFrame::KeyName(112, text);
    EXPECT_EQ(text, "F1");
}

TEST(KeyNames, KeyboardCodesBecomeVirtualKeysOrAreRefused)
{
    // The left and right Ctrl, 29 and 157, both become 17, and Shift and Alt fold together the
    // same way, so two players cannot use one side each. The number pad stays apart from the
    // arrows: 72 becomes 104 while 200 becomes 38.
    const struct {
        int32_t myCode;
        int32_t myVirtual;
    } cases[] = {
        { 1, -1 }, { 2, 49 }, { 10, 57 }, { 11, 48 }, { 12, 189 }, { 13, 187 }, { 14, 8 }, { 15, 9 },
        { 16, 81 }, { 17, 87 }, { 18, 69 }, { 19, 82 }, { 20, 84 }, { 21, 89 }, { 22, 85 }, { 23, 73 }, { 24, 79 },
        { 25, 80 }, { 26, 219 }, { 27, 221 }, { 28, 13 }, { 29, 17 }, { 157, 17 }, { 30, 65 }, { 31, 83 }, { 32, 68 },
        { 33, 70 }, { 34, 71 }, { 35, 72 }, { 36, 74 }, { 37, 75 }, { 38, 76 }, { 39, 186 }, { 40, 222 }, { 41, 192 },
        { 42, 16 }, { 54, 16 }, { 43, 220 }, { 44, 90 }, { 45, 88 }, { 46, 67 }, { 47, 86 }, { 48, 66 }, { 49, 78 },
        { 50, 77 }, { 51, 188 }, { 52, 190 }, { 53, 191 }, { 55, 106 }, { 56, 18 }, { 184, 18 }, { 57, 32 },
        { 58, 20 }, { 59, 112 }, { 68, 121 }, { 69, -1 }, { 70, -1 }, { 71, 103 }, { 72, 104 }, { 73, 105 },
        { 74, 109 }, { 75, 100 }, { 76, 101 }, { 77, 102 }, { 78, 107 }, { 79, 97 }, { 80, 98 }, { 81, 99 },
        { 82, 96 }, { 83, 110 }, { 87, 122 }, { 88, 123 }, { 100, 124 }, { 101, 125 }, { 102, 126 }, { 156, -1 },
        { 181, 111 }, { 183, -1 }, { 197, -1 }, { 199, 36 }, { 200, 38 }, { 201, 33 }, { 203, 37 }, { 205, 39 },
        { 207, 35 }, { 208, 40 }, { 209, 34 }, { 210, 45 }, { 211, 46 }, { 219, -1 }, { 220, -1 }, { 221, -1 },
        // The codes the table does not list stay as they are.
        { 0, 0 }, { 84, 84 }, { 86, 86 }, { 89, 89 }, { 99, 99 }, { 103, 103 }, { 198, 198 }, { 202, 202 },
        { 204, 204 }, { 206, 206 }, { 212, 212 }, { 222, 222 }, { 255, 255 }, { -1, -1 },
    };
    // A result of -1 means refused, the same value an unset binding has. Unlisted codes pass
    // through unchanged and can meet a listed one: 86 stays 86, and 47 becomes 86 as well.
    for (const auto& c : cases)
        EXPECT_EQ(KeyNames::VirtualKeyOf(c.myCode), c.myVirtual) << c.myCode;
}

} // namespace
