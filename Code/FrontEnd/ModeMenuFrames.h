// The mode menus: head-to-head and the adventure for several players, each played on this
// machine or over the local network.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>

// Each writes the game's shape (play mode, head-to-head, places, their characters, the start)
// when one of its two game buttons is activated; the button's link opens the next page. The
// focus wraps between the first button and the way back.
class HeadToHeadFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 26;
    static constexpr const char* OPTIONS = "pf_ROOT%multiheadtoheadFrame%menuOptions%";

    explicit HeadToHeadFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;
};

class MultiAdventureFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 27;
    static constexpr const char* OPTIONS = "pf_ROOT%multiadventureFrame%menuOptions%";

    explicit MultiAdventureFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;
};
