// The main menu: the story, the adventure for several players, head-to-head matches and quitting.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>

// Opening it ends whatever game ran before and resets the game flow; the story button sets a
// story game up, the other buttons only follow their links. The focus wraps between the first
// and the last button.
class MainMenuFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 16;
    static constexpr const char* STORY = "pf_ROOT%menuFrame%menuOptions%btnStory";
    static constexpr const char* QUIT = "pf_ROOT%menuFrame%menuOptions%btnQuit";

    explicit MainMenuFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    // Posts the first focus a pass late.
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

private:
    static void StartOver();
    static void ChooseStory();
};
