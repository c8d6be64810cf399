// The network game's character rows: the host's page and the joining machine's page.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>

// Both fill their rows with the characters, empty the four places and keep the menu cursor (the
// rows, then "btnStartGame" and "btnExit") in step with the keys; the game's Enter on
// "btnStartGame" goes on. A joining machine's cursor skips the rows the host's game already holds.
class ServerJoinFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 21;
    static constexpr int32_t MENU_CONTEXT = 5;
    static constexpr const char* PREFIX = "pf_ROOT%serverJoinFrame%characterSelectSettings%";

    explicit ServerJoinFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;
    // The cursor's last position: "btnExit", 5 less the places a joining machine cannot take.
    static int32_t LastPosition();
};

class ClientJoinFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 20;
    static constexpr const char* PREFIX = "pf_ROOT%clientJoinFrame%characterSelectSettings%";

    explicit ClientJoinFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    // "btnExit" also leaves the page's menu context.
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;
};
