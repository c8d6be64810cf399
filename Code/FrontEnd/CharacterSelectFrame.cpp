// The character rows: their prefix by page, their pictures, and the places they write.
#include "Code/FrontEnd/CharacterSelectFrame.h"

#include "Code/FrontEnd/ScreenPictures.h"
#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Code/Game/LevelTable.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/Widgets/Static.h"

#include <array>

namespace {

// Lets the player choose a character for each of four places and shows the choice as text, a small
// picture beside the row and one large picture shared by the page. Init picks the path prefix from
// the play mode, and each row then creates its pictures when its own FillRows message arrives.
// Cycling a row writes the place's character into the game, swaps both pictures and counts the
// humans again, while moving up or down changes only the large picture. Row texts tie it together:
// they select the picture, name the character and tell a human from the computer.
const CharacterSelectFrame::Type theCharacterSelectType;

const std::array<OptionRowsFrame::Row, CharacterSelectFrame::ROWS> ROW_NAMES = { {
    { "characterSettings1", "characterOption1" },
    { "characterSettings2", "characterOption2" },
    { "characterSettings3", "characterOption3" },
    { "characterSettings4", "characterOption4" },
} };

// By picture number: the row text each stands for, its small and its large picture.
constexpr size_t PICTURES = 8;
// The three tables run in parallel, so one picture number serves them all. This order is not the
// cycling order: "Gub Junior" is picture 1 but comes after "Gubbina" in RowValues.
constexpr std::array<const char*, PICTURES> PICTURE_TEXTS
    = { "Gubbo", "Gub Junior", "Gubbina", "Professor Gub", "Baby Gub", "RANDOM", "CPU", "EMPTY" };
constexpr std::array<const char*, PICTURES> SMALL_PICTURES
    = { "gubboIcon", "gubjnrIcon", "gubbinaIcon", "profgubIcon", "babygubIcon", "randomIcon", "cpuIcon", "emptyIcon" };
constexpr std::array<const char*, PICTURES> LARGE_PICTURES = { "big_gubboIcon", "big_gubjnrIcon", "big_gubbinaIcon",
    "big_profgubIcon", "big_babygubIcon", "big_randomIcon", "big_cpuIcon", "big_emptyIcon" };

constexpr int16_t STORY = 0;
constexpr int16_t THIS_MACHINE = 1;
constexpr int16_t NETWORK = 2;

// The text of a place the play mode leaves to the computer; empty where there is none.
std::string ComputerMarker(const int16_t playMode)
{
    // The same marker gives a row its first picture in FillOwnRow and tells CountHumans which rows
    // to leave out.
    switch (playMode) {
    case STORY: return "RANDOM";
    case THIS_MACHINE: return "CPU";
    case NETWORK: return "EMPTY";
    default: return std::string();
    }
}

std::string PrefixFor(const Game& game)
{
    switch (game.myPlayMode) {
    // The host flag matters only in a network game, where the host and a joining machine have
    // different pages.
    case NETWORK: return game.myIsHost != 0 ? CharacterSelectFrame::HOST_PREFIX : CharacterSelectFrame::CLIENT_PREFIX;
    case THIS_MACHINE: return CharacterSelectFrame::LOCAL_PREFIX;
    case STORY: return CharacterSelectFrame::STORY_PREFIX;
    default: return std::string();
    }
}

} // namespace

CharacterSelectFrame::Type::Type() : RtType("CharacterSelectFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> CharacterSelectFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<CharacterSelectFrame>(manager);
}

CharacterSelectFrame::CharacterSelectFrame(Ui::Manager* const manager) : OptionRowsFrame(manager, ROW_NAMES) {}

const Ui::RtType& CharacterSelectFrame::GetType() const { return theCharacterSelectType; }

std::string CharacterSelectFrame::RowName(const int32_t row)
{
    return row >= 1 && row <= ROWS ? ROW_NAMES[static_cast<size_t>(row - 1)].myName : std::string();
}

size_t CharacterSelectFrame::PictureOf(const std::string& text)
{
    // The match is exact, and the 0 returned for an unknown text is also the number of "Gubbo", so
    // a caller cannot tell the two apart.
    for (size_t i = 0; i < PICTURES; ++i)
        if (text == PICTURE_TEXTS[i])
            return i;
    return 0;
}

std::vector<std::string> CharacterSelectFrame::RowValues(const bool story)
{
    std::vector<std::string> values = { story ? "RANDOM" : "CPU", "Gubbo", "Gubbina", "Gub Junior", "Professor Gub" };
    // Without a game the extra character counts as locked.
    if (theGame != nullptr && theGame->myUnlocks[0] != 0)
        values.emplace_back("Baby Gub");
    return values;
}

void CharacterSelectFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    // The prefix must be in place before the posted messages arrive, because FillOwnRow looks the
    // row up by it.
    if (theGame != nullptr)
        SetPathPrefix(PrefixFor(*theGame));
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus }, { Ui::MsgType::FillRows } });
}

bool CharacterSelectFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    const int32_t type = msg->GetType();
    const int32_t row = RowNumber(Screens::NameOf(origin));
    switch (type) {
    case Ui::MsgType::InitialFocus:
        // Only the story page is found here; the join screen above sets the real focus.
        GetManager()->SetFocus(GetManager()->FindWidget(std::string(STORY_PREFIX) + RowName(1)));
        break;
    case Ui::MsgType::FillRows:
        // A FillRows message from another widget is passed over, so a row fills only itself.
        if (origin == this)
            FillOwnRow();
        break;
    case Ui::MsgType::NavigateLeft:
    case Ui::MsgType::NavigateRight:
        // A left or right on a row is used up here; from anything else it goes on to the base
        // class.
        if (row != 0) {
            Cycle(row, type == Ui::MsgType::NavigateLeft);
            return true;
        }
        break;
    case Ui::MsgType::NavigateUp:
        // The large picture changes to that of the row above before the base class handles the
        // move. The null test keeps a row that is not on the page from giving an empty text, which
        // would show picture 0.
        if (row >= 2 && FindRowText(row - 1) != nullptr)
            ShowBigIcon(RowText(row - 1));
        NoteLeavingUp(origin, type);
        break;
    case Ui::MsgType::NavigateDown:
        // The same for the row below; going down from row 4 leaves the large picture as it is.
        if (row >= 1 && row < ROWS && FindRowText(row + 1) != nullptr)
            ShowBigIcon(RowText(row + 1));
        break;
    default: break;
    }
    return Frame::OnMsg(origin, msg);
}

void CharacterSelectFrame::FillOwnRow()
{
    Ui::Manager& manager = *GetManager();
    const std::string& name = GetName();
    // Taken rows go first, so the lookup below sees the page as it will stay.
    DetachRowsTaken();
    if (Ui::Widget* const self = manager.FindWidget(GetPathPrefix() + name)) {
        const Vector at = self->GetPosition();
        // All eight pictures are created up front and ShowPicture later picks one. The row's name
        // leads each picture's name, as in "characterSettings2gubboIcon", which keeps the rows'
        // sets apart and matches the path ShowRowIcon builds.
        for (size_t i = 0; i < PICTURES; ++i)
            Screens::AddPicture(manager, name + SMALL_PICTURES[i], SMALL_PICTURES[i], SMALL_SIDE,
                Vector { at.x + SMALL_OFFSET_X, at.y, at.z });
    }
    // Only the last row adds the large pictures, so the page has a single set. The test goes by
    // name, so it also holds when that row has been detached.
    if (name == RowName(ROWS))
        for (size_t i = 0; i < PICTURES; ++i)
            Screens::AddPicture(manager, LARGE_PICTURES[i], LARGE_PICTURES[i], LARGE_SIDE,
                Vector { LARGE_X, LARGE_Y, 0.0f });
    // The marker's picture is chosen last because the pictures have to exist before one can be
    // shown.
    if (theGame != nullptr && !ComputerMarker(theGame->myPlayMode).empty())
        ShowRowIcon(ComputerMarker(theGame->myPlayMode), name);
}

void CharacterSelectFrame::DetachRowsTaken()
{
    // On a joining machine the places the server's game has taken already are no rows.
    if (theGame == nullptr || theGame->myPlayMode != NETWORK || theGame->myIsHost != 0)
        return;
    const int32_t taken = theGame->mySelectedRow;
    for (int32_t i = 0; i < ROWS; ++i) {
        // The places go from the bottom up: with 1 taken only row 4 is detached, with 3 taken rows
        // 2 to 4 are, and with 0 none.
        if (i < ROWS - taken)
            continue;
        Ui::Widget* const row = GetManager()->FindWidget(std::string(CLIENT_PREFIX) + RowName(i + 1));
        // Each row's filling runs this loop, so a row that is no longer found under the client
        // prefix is simply passed over.
        if (row == nullptr || row->GetParent() == nullptr)
            continue;
        // A detached row still serves its queued set-up messages, so it must outlive them: the
        // top frame keeps it, hidden far off the screen, until the page goes.
        row->GetParent()->RemoveChild(row);
        Vector away = row->GetPosition();
        away.x += 10000.0f;
        row->SetPosition(away, true);
        if (auto* const top = dynamic_cast<Ui::Compound*>(GetManager()->FindWidget(Screens::ROOT)))
            top->AddChild(row);
    }
}

void CharacterSelectFrame::Cycle(const int32_t row, const bool left)
{
    std::string text;
    // When the row reports no change, neither the game nor the pictures are touched.
    if (!CycleRow(row, left, text))
        return;
    if (theGame == nullptr)
        return;
    const size_t place = static_cast<size_t>(row - 1);
    // The game keeps what the tables find for the text, not the text itself.
    theGame->myCharacterNames[place] = LevelTable::FindPath(text);
    theGame->myCharacterIndex[place] = CharacterTable::FindIndex(text);
    ShowRowIcon(text, RowName(row));
    // The count reads the rows' texts, so it has to follow CycleRow. The story has one human
    // whatever the rows say.
    theGame->myLocalHumans = theGame->myPlayMode == STORY ? 1 : CountHumans();
}

void CharacterSelectFrame::ShowRowIcon(const std::string& text, const std::string& rowName)
{
    Screens::ShowPicture(*GetManager(), std::string(Screens::ROOT) + "%" + rowName, SMALL_PICTURES, PictureOf(text));
    ShowBigIcon(text);
}

void CharacterSelectFrame::ShowBigIcon(const std::string& text)
{
    // The path has no row name in it, since the large pictures belong to the page and not to a
    // row.
    Screens::ShowPicture(*GetManager(), std::string(Screens::ROOT) + "%", LARGE_PICTURES, PictureOf(text));
}

int32_t CharacterSelectFrame::CountHumans() const
{
    if (theGame == nullptr)
        return 0;
    const std::string marker = ComputerMarker(theGame->myPlayMode);
    // The story gets 0 here; Cycle sets its single player without asking.
    if (theGame->myPlayMode != THIS_MACHINE && theGame->myPlayMode != NETWORK)
        return 0;
    int32_t humans = 0;
    // On this machine "Gubbo", "CPU", "CPU", "Gubbina" gives 2. The null test is needed because
    // RowText answers an empty text for a missing row, which differs from the marker and would
    // count as a human.
    for (int32_t row = 1; row <= ROWS; ++row)
        if (FindRowText(row) != nullptr && RowText(row) != marker)
            ++humans;
    return humans;
}

std::string CharacterSelectFrame::RowText(const int32_t row) const
{
    std::string text;
    if (const Ui::Static* const widget = FindRowText(row))
        widget->GetText(text);
    return text;
}
