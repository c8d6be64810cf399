// The credits page's file, its rising lines and its first focus.
#include "Code/FrontEnd/CreditFrame.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Code/Shell/Simulation.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/Style.h"
#include "Common/UI/PC/StyleKinds.h"
#include "Common/UI/PC/Widgets/Static.h"

#include <algorithm>
#include <fstream>

namespace {

// Scrolls the lines of a text file up the page, over and over. The constructor reads the file, and
// InitialFocus then starts a chain of FillRows messages in which each one handled posts the next.
// Step runs from that chain when enough frame time has passed, raising the lines on show and now
// and then adding one. The widgets in myLineWidgets belong to this frame, though another widget
// displays them.
const CreditFrame::Type theCreditType;

// The next line of file without its break, cut to the first MAX_LINE_LENGTH characters (the
// rest of a longer line is read past); false when nothing was left to read.
bool ReadLine(std::istream& file, std::string& line)
{
    // A final line without a break still returns true, because any records that something was
    // read. The character stays an int so that a byte of 0xFF is not taken for the end of the
    // file.
    line.clear();
    bool any = false;
    for (int c = file.get(); c != std::char_traits<char>::eof(); c = file.get()) {
        any = true;
        if (c == '\n')
            return true;
        if (line.size() < CreditFrame::MAX_LINE_LENGTH)
            line.push_back(static_cast<char>(c));
    }
    return any;
}

} // namespace

CreditFrame::Type::Type() : RtType("CreditFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> CreditFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<CreditFrame>(manager);
}

CreditFrame::CreditFrame(Ui::Manager* const manager) : Frame(manager)
{
    if (theGame != nullptr)
        theGame->myState = ROUND_RESULTS_SHOWN;
    ReadCredits();
}

CreditFrame::~CreditFrame()
{
    for (Ui::Static* const line : myLineWidgets) {
        // Taken out of its parent before deletion, so that the parent keeps no pointer to a freed
        // widget.
        if (line->GetParent() != nullptr)
            line->GetParent()->RemoveChild(line);
        delete line;
    }
}

void CreditFrame::ReadCredits()
{
    std::ifstream file(CREDITS_FILE);
    if (!file) {
        std::ofstream report(ERROR_REPORT, std::ios::app);
        report << MISSING_TEXT;
        return;
    }
    // Every line counts, empty ones too: a read that finds nothing after the last line break
    // (or in an empty file) is one more, empty, line.
    std::string line;
    // "A\nB" gives two lines, as reading "B" reaches the end of the file; "A\nB\n" gives three,
    // the last one empty.
    while (myCreditLines.size() < MAX_LINES) {
        const bool read = ReadLine(file, line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        myCreditLines.push_back(line);
        if (!read || file.eof())
            break;
    }
}

const Ui::RtType& CreditFrame::GetType() const { return theCreditType; }

void CreditFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags, const int32_t state,
    const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus, 1 } });
}

bool CreditFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    if (msg->GetType() == Ui::MsgType::InitialFocus) {
        Screens::Focus(*GetManager(), CANCEL);
        if (theGame != nullptr)
            theGame->myMenuContext = -1;
        // Starting the clock here makes the first step wait the full STEP_SECONDS.
        myLastStep = TheSimulation().GetFrameTime();
        PostStep();
    } else if (msg->GetType() == Ui::MsgType::FillRows && origin == this) {
        // Only the frame's own FillRows gets here; answering others would start further chains
        // beside this one. Step restarts the clock, so a long delay gives one step, not several to
        // catch up.
        if (TheSimulation().GetFrameTime() - myLastStep > STEP_SECONDS)
            Step();
        PostStep();
    }
    return Frame::OnMsg(origin, msg);
}

void CreditFrame::PostStep() { Screens::PostSetUp(*this, { { Ui::MsgType::FillRows, 1 } }); }

void CreditFrame::Step()
{
    ++myStepCount;
    // A line added here is already in the list below, so it makes its first rise in the same step.
    if (myStepCount % STEPS_PER_LINE == 0 && !myCreditLines.empty())
        AddLine();
    for (auto at = myLineWidgets.begin(); at != myLineWidgets.end();) {
        Ui::Static* const line = *at;
        Vector position = line->GetPosition();
        position.y += RISE;
        if (position.y > TOP_Y) {
            if (line->GetParent() != nullptr)
                line->GetParent()->RemoveChild(line);
            delete line;
            // Erasing returns the next line's position, so the loop goes on without the increment
            // at its end.
            at = myLineWidgets.erase(at);
            continue;
        }
        line->SetPosition(position, false);
        ++at;
    }
    myLastStep = TheSimulation().GetFrameTime();
}

void CreditFrame::AddLine()
{
    // After the last line the credits begin again. The list must not be empty, which Step checks
    // before calling.
    if (myNextLine >= static_cast<int32_t>(myCreditLines.size()))
        myNextLine = 0;
    auto* const frame = dynamic_cast<Ui::Compound*>(GetManager()->FindWidget(FRAME));
    // Leaving here does not advance myNextLine, so the same line is tried again next time.
    if (frame == nullptr)
        return;
    auto* const style = dynamic_cast<Ui::StaticStyle*>(GetManager()->FindStyleOfKind(LINE_STYLE, Ui::STYLE_STATIC));
    auto line = std::make_unique<Ui::Static>(GetManager());
    // The step count only grows, which gives each line widget a name of its own even when the same
    // text comes round again.
    line->Init("credit " + std::to_string(myStepCount), style, 0, LINE_WIDTH, LINE_HEIGHT, 1.0f,
        myCreditLines[static_cast<size_t>(myNextLine)]);
    line->SetPosition(Vector { 0.0f, START_Y, LINE_Z }, false);
    line->SetDynamic(1);
    // The frame shows it; the screen keeps it and deletes it.
    frame->AddChild(line.get());
    myLineWidgets.push_back(line.release());
    ++myNextLine;
}
