// The join pages of the story and of a game on this machine: the players take their places in
// the character rows, then go on.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>

// Fills the page's rows (on every arrival of the filling, the rows' own bubbling up included),
// focuses the first row's left arrow, and hands the focus between the rows and the way back.
class StoryJoinFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 25;
    static constexpr const char* PREFIX = "pf_ROOT%storyJoinFrame%characterSelectSettings%";

    explicit StoryJoinFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    // "btnContinue" sends a story not yet past its first world to level 0 with the walk on the
    // map, and lets a player who has come further choose the world on the map.
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;
};

class MultiplayerJoinFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 19;
    static constexpr const char* PREFIX = "pf_ROOT%multiplayerJoinFrame%characterSelectSettings%";

    explicit MultiplayerJoinFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    // "btnStartGame" starts the game.
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;
};
