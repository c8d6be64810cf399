// The credits page, shown once the last level is won: the game flow waits on it for Return.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>

// Its making tells the game flow the results are shown (state 24). The rolling credit lines
// come with the credits file.
class CreditFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 40;
    static constexpr const char* CANCEL = "pf_ROOT%creditsFrame%btnCancel";

    explicit CreditFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    // Posts the first focus a pass late.
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;
};
