// The audio and video options page and its rows.
#include "Code/FrontEnd/AVOptionsFrames.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Code/Shell/Simulation.h"
#include "Code/Sound/SoundManager.h"
#include "Common/UI/PC/Msg.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Shows the game's difficulty, volumes and video detail as four rows of text and writes a changed
// row straight back into the game. Set-up runs through posted messages: the page fills the rows on
// FillRows, and the row frame puts the focus on the first row. A left or right on a row cycles its
// text, and Apply turns that text into the game's value. Saving is separate and happens in the
// page when btnExit is released. The texts are the only link between the two directions, so the
// offered values and those Apply understands must stay the same.
const AVOptionsFrame::Type theAVOptionsType;
const AVOptionsSelectFrame::Type theAVOptionsRowType;

// Row k stands at index k - 1. The order must agree with the row constants in the header and with
// the list of shown texts in FillRows.
const std::array<OptionRowsFrame::Row, 4> ROW_NAMES = { {
    { "difficultylevelSettings", "difficultylevelOption" },
    { "soundeffectsSettings", "soundeffectsOption" },
    { "musicSettings", "musicOption" },
    { "videodetailSettings", "videodetailOption" },
} };

// The index is the number kept in the game, so "Hard" is 2; a new order would change the meaning
// of values already saved.
const std::array<std::string, 3> DIFFICULTIES = { "Easy", "Medium", "Hard" };
constexpr const char* HIGH = "HIGH";
constexpr const char* LOW = "LOW";
constexpr int32_t VOLUME_STEPS = 10;
constexpr float VOLUME_STEP = 0.1f;
// The heard effect: an effect (kind 0), played once in the middle.
constexpr int EFFECT_KIND = 0;
constexpr float EFFECT_PRIORITY = 0.5f;

// Rows count from 1 and are not checked here, so callers must pass 1 to 4. Row 3 with "%btnLeft"
// gives the prefix followed by "musicSettings%btnLeft".
std::string RowPath(const int32_t row, const char* const end)
{
    return std::string(AVOptionsFrame::PREFIX) + ROW_NAMES[static_cast<size_t>(row - 1)].myName + end;
}

std::string DifficultyName(const int32_t difficulty)
{
    // A difficulty outside the table leaves the row's text empty instead of reading past the end.
    return difficulty >= 0 && difficulty < static_cast<int32_t>(DIFFICULTIES.size())
        ? DIFFICULTIES[static_cast<size_t>(difficulty)]
        : std::string();
}

// The volume of a step's text, within 0 to 1 whatever the text.
float VolumeOf(const std::string& text)
{
    // Text without a leading number reads as 0 and so means silence; "7" gives 0.7, and "15" is
    // held at 10 and gives full volume.
    const long step = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<float>(std::clamp<long>(step, 0, VOLUME_STEPS)) * VOLUME_STEP;
}

} // namespace

AVOptionsFrame::Type::Type() : RtType("AVOptionsFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> AVOptionsFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<AVOptionsFrame>(manager);
}

AVOptionsFrame::AVOptionsFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& AVOptionsFrame::GetType() const { return theAVOptionsType; }

std::vector<std::string> AVOptionsFrame::Values(const int32_t row, const bool software)
{
    switch (row) {
    case AVOptionsSelectFrame::DIFFICULTY_ROW: return { DIFFICULTIES.begin(), DIFFICULTIES.end() };
    case AVOptionsSelectFrame::EFFECTS_ROW:
    case AVOptionsSelectFrame::MUSIC_ROW: {
        std::vector<std::string> steps;
        // The upper end is included, which makes eleven values, "0" to "10".
        for (int32_t step = 0; step <= VOLUME_STEPS; ++step)
            steps.push_back(std::to_string(step));
        return steps;
    }
    case AVOptionsSelectFrame::DETAIL_ROW:
        return software ? std::vector<std::string> { LOW } : std::vector<std::string> { HIGH, LOW };
    default: return {};
    }
}

std::string AVOptionsFrame::VolumeStep(const float volume)
{
    // Rounding matters because most tenths have no exact float form and a plain cast could drop a
    // step. A volume of 0.7 shows "7", which VolumeOf reads back as 0.7; 0.25 lies halfway and
    // shows "3".
    return std::to_string(static_cast<int32_t>(std::lround(volume * static_cast<float>(VOLUME_STEPS))));
}

void AVOptionsFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    // The filling is posted and not called here, so it arrives later through OnMsg.
    Screens::PostSetUp(*this, { { Ui::MsgType::FillRows } });
}

bool AVOptionsFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    Ui::Manager& manager = *GetManager();
    // The distance from InitialFocus picks the row: InitialFocus itself is row 1 and InitialFocus
    // + 2 is row 3.
    const int32_t type = msg->GetType();
    // The set-up types after InitialFocus stand for the later rows.
    if (type >= Ui::MsgType::InitialFocus && type < Ui::MsgType::InitialFocus + static_cast<int32_t>(ROW_NAMES.size()))
        Screens::Focus(manager, RowPath(type - Ui::MsgType::InitialFocus + 1, "%btnLeft"));
    else if (type == Ui::MsgType::FillRows)
        FillRows();
    else if (type == Ui::MsgType::Release1 && Screens::NameOf(origin) == "btnExit" && theGame != nullptr)
        theGame->SaveGameData();
    // Going down from the exit button wraps round to the first row.
    if (type == Ui::MsgType::NavigateDown && Screens::FocusName(manager) == "btnExit")
        Screens::Focus(manager, RowPath(AVOptionsSelectFrame::DIFFICULTY_ROW, "%btnLeft"));
    Screens::TakeLeaveRows(manager, std::string(PREFIX) + "btnExit");
    // The base class sees the message even when it was handled above, and its answer is the one
    // returned.
    return Frame::OnMsg(origin, msg);
}

void AVOptionsFrame::FillRows()
{
    if (theGame == nullptr)
        return;
    Game& game = *theGame;
    Ui::Manager& manager = *GetManager();
    game.myMenuContext = -1;
    const bool software = game.IsSoftware();
    for (int32_t row = 1; row <= static_cast<int32_t>(ROW_NAMES.size()); ++row)
        OptionRowsFrame::FillRow(manager, PREFIX, ROW_NAMES[static_cast<size_t>(row - 1)].myName, row,
            Values(row, software));
    // In row order, as the loop below pairs each text with the same index of ROW_NAMES. The detail
    // flag is stored the other way round: zero means "HIGH".
    const std::array<std::string, 4> shown
        = { DifficultyName(game.myDifficulty), VolumeStep(game.mySfxVolume), VolumeStep(game.myMusicVolume),
              game.myEffectsOff != 0 ? LOW : HIGH };
    // The current texts are set after the rows have their values, so what the game holds is what
    // stays on show.
    for (size_t i = 0; i < shown.size(); ++i)
        Screens::SetText(manager, std::string(PREFIX) + ROW_NAMES[i].myName + "%" + ROW_NAMES[i].myTextName, shown[i]);
}

AVOptionsSelectFrame::Type::Type() : RtType("AVOptionsSelectFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> AVOptionsSelectFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<AVOptionsSelectFrame>(manager);
}

AVOptionsSelectFrame::AVOptionsSelectFrame(Ui::Manager* const manager) : OptionRowsFrame(manager, ROW_NAMES) {}

const Ui::RtType& AVOptionsSelectFrame::GetType() const { return theAVOptionsRowType; }

std::string AVOptionsSelectFrame::RowName(const int32_t row)
{
    // Unlike RowPath, this accepts any number and answers an empty name outside 1 to 4.
    return row >= 1 && row <= static_cast<int32_t>(ROW_NAMES.size()) ? ROW_NAMES[static_cast<size_t>(row - 1)].myName
                                                                      : std::string();
}

void AVOptionsSelectFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus } });
}

bool AVOptionsSelectFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    const int32_t type = msg->GetType();
    // Zero means that the message came from a widget that is no row.
    const int32_t row = RowNumber(Screens::NameOf(origin));
    switch (type) {
    case Ui::MsgType::InitialFocus:
        Screens::Focus(*GetManager(), std::string(AVOptionsFrame::PREFIX) + ROW_NAMES[0].myName);
        break;
    case Ui::MsgType::NavigateLeft:
    case Ui::MsgType::NavigateRight:
        if (row != 0) {
            std::string text;
            // The game is touched only when the row reports a new text. Left and right on a row
            // end here either way and do not reach the base class.
            if (CycleRow(row, type == Ui::MsgType::NavigateLeft, text))
                Apply(row, text);
            return true;
        }
        break;
    case Ui::MsgType::NavigateUp: NoteLeavingUp(origin, type); break;
    default: break;
    }
    return Frame::OnMsg(origin, msg);
}

void AVOptionsSelectFrame::Apply(const int32_t row, const std::string& text)
{
    if (theGame == nullptr)
        return;
    Game& game = *theGame;
    switch (row) {
    case DIFFICULTY_ROW:
        // "Medium" stores 1; a text that matches nothing runs through the loop without a write.
        for (size_t i = 0; i < DIFFICULTIES.size(); ++i)
            if (text == DIFFICULTIES[i])
                game.myDifficulty = static_cast<int16_t>(i);
        break;
    case EFFECTS_ROW:
        // The volume is stored first, so it is kept even without a sound manager, and the sample
        // then plays at the new level.
        game.mySfxVolume = VolumeOf(text);
        if (theSoundManager != nullptr)
            theSoundManager->PlaySfx(EFFECT_KIND, HEARD_EFFECT, game.mySfxVolume, false, 1, 0.0f, EFFECT_PRIORITY);
        break;
    case MUSIC_ROW:
        game.myMusicVolume = VolumeOf(text);
        if (theSoundManager != nullptr)
            theSoundManager->SetMusicVolume(game.myMusicVolume);
        break;
    // Any text other than "HIGH" switches the effects off.
    case DETAIL_ROW: game.myEffectsOff = text == HIGH ? 0 : 1; break;
    default: break;
    }
}
