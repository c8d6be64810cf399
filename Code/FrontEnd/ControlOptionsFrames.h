// The control options: the keyboard or one of the usable joysticks for each of the four players.
// The page tells the game's key handler where the player is (the rows or the way out, and which
// player), so that Return opens the key page of a keyboard player or leaves to the main menu.
#pragma once
#include "Code/FrontEnd/OptionRowsFrame.h"

#include <memory>

// Fills each row with the keyboard and the usable joysticks, a player's joystick that is no
// more usable becoming the keyboard.
class ControlOptionsFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 32;
    static constexpr const char* PREFIX = "pf_ROOT%controloptionsFrame%optionsSelectSettings%";
    // The key handler's contexts of this page.
    static constexpr int32_t CONTEXT_EXIT = 0;
    static constexpr int32_t CONTEXT_ROWS = 1;

    explicit ControlOptionsFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // "Keyboard" for -1, "Joy 1" to "Joy 4" for 0 to 3, and "Keyboard" for anything else.
    static std::string LabelOf(int32_t controller);
    // The label of the player's controller.
    static std::string ControllerLabel(int32_t player);
    // The player's controller becomes the keyboard when it is not below the usable joysticks.
    static void ClampController(int32_t player);

private:
    void FillRows();
    // The focus tells where the player is, whichever way it got there.
    void FollowFocus(const Ui::Widget* focus) const;
};

// The four rows, one a player; each change sets that player's controller at once.
class ControlOptionsSelectFrame : public OptionRowsFrame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 33;
    static constexpr int32_t ROWS = 4;

    explicit ControlOptionsSelectFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // Each appends the controller's label to that row's values.
    using OptionRowsFrame::AppendRowOption1;
    using OptionRowsFrame::AppendRowOption2;
    using OptionRowsFrame::AppendRowOption3;
    using OptionRowsFrame::AppendRowOption4;
    void AppendRowOption1(int32_t controller);
    void AppendRowOption2(int32_t controller);
    void AppendRowOption3(int32_t controller);
    void AppendRowOption4(int32_t controller);

    // The inverse of the labels; the keyboard (-1) for any other text.
    static int32_t LabelToController(const std::string& label);
    // Row 1 to 4's name (players 0 to 3).
    static std::string RowName(int32_t row);
};
