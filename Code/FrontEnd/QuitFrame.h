// The quit page: whether to leave the program.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>

// Opening it ends a network game still set up; "yes" ends the main loop, "no" follows its link
// back. The focus wraps between the two.
class QuitFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 39;
    static constexpr const char* YES = "pf_ROOT%quitFrame%quitOptions%btnYes";
    static constexpr const char* NO = "pf_ROOT%quitFrame%quitOptions%btnNo";

    explicit QuitFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;
};
