// The waiting and joining pages of a network game, with their way out.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>

// "btnCancel" ends the network session; its link leaves the page.
class WaitFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 38;
    static constexpr const char* CANCEL = "pf_ROOT%waitFrame%infoFrame%btnCancel";

    explicit WaitFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;
};
