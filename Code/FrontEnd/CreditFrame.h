// The credits page, shown once the last level is won or chosen from the menu: the credit lines
// rise up the page one after another, round and round, until the player presses Return.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class Static;
}

// Its making tells the game flow the results are shown (state 24) and reads the credits file
// once. It steps at most every 0.04 s of frame time: every 20th step a line comes in at the
// bottom, and every line rises a unit a step until it leaves at the top.
class CreditFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 40;
    static constexpr const char* CANCEL = "pf_ROOT%creditsFrame%btnCancel";
    static constexpr const char* FRAME = "pf_ROOT%creditsFrame";
    static constexpr const char* CREDITS_FILE = "assets/Ui/Credits.txt";
    static constexpr const char* ERROR_REPORT = "ErrorReport.txt";
    static constexpr const char* MISSING_TEXT = "Couldn't find Credits.txt";
    static constexpr const char* LINE_STYLE = "textdynamicstyle1centered";
    static constexpr double STEP_SECONDS = 0.04;
    static constexpr int32_t STEPS_PER_LINE = 20;
    static constexpr float START_Y = -185.0f;
    static constexpr float LINE_Z = 100.0f;
    static constexpr float RISE = 1.0f;
    static constexpr float TOP_Y = 150.0f;
    static constexpr float LINE_WIDTH = 480.0f;
    static constexpr float LINE_HEIGHT = 40.0f;
    // A credits file longer than this, or with longer lines, is read as far as these go.
    static constexpr size_t MAX_LINES = 4096;
    static constexpr size_t MAX_LINE_LENGTH = 256;

    explicit CreditFrame(Ui::Manager* manager);
    // Its line widgets go with it.
    ~CreditFrame() override;

    const Ui::RtType& GetType() const override;
    // Posts the first focus a pass late.
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    const std::vector<std::string>& GetCreditLines() const { return myCreditLines; }
    const std::vector<Ui::Static*>& GetLineWidgets() const { return myLineWidgets; }
    int32_t GetStepCount() const { return myStepCount; }

private:
    void ReadCredits();
    void Step();
    void AddLine();
    void PostStep();

    std::vector<Ui::Static*> myLineWidgets;
    std::vector<std::string> myCreditLines;
    int32_t myStepCount = 0;
    int32_t myNextLine = 0;
    double myLastStep = 0.0;
};
