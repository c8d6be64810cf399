// The network type page: this machine hosts a game or joins one.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>

// Keeps the menu cursor (0 host, 1 join, 2 back) in step with the focus; the game's Enter on
// "join" starts the search, the host button's link opens the host's rows.
class NetworkTypeFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 28;
    static constexpr int32_t MENU_CONTEXT = 7;
    static constexpr const char* PREFIX = "pf_ROOT%networkmultiplayerFrame%networkmultiplayerSelectFrame%";

    explicit NetworkTypeFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;
};
