// The world an adventure starts in: a row of the worlds the story has reached at the current
// difficulty, and the start.
#pragma once
#include "Code/FrontEnd/OptionRowsFrame.h"

#include <memory>

// Opening the page sets the start to the forest's first level with every level to play; the
// row's choice moves it to the chosen world's first level; "btnStartGame" starts the game.
class WorldSelectFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 17;
    static constexpr const char* PREFIX = "pf_ROOT%worldselectFrame%levelSelectSettingsFrame%";
    static constexpr const char* ROW = "levelSelectSettings";

    explicit WorldSelectFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // The worlds offered at story progress: one per four levels reached and the first, at most
    // all six; none below -3.
    static std::vector<std::string> WorldsReached(int32_t progress);
};

// The row of worlds; its choice sets the game's start level and the levels to play.
class WorldSelectTypeFrame : public OptionRowsFrame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 18;

    explicit WorldSelectTypeFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // The game starts at level's display name, with every level from there on to play.
    static void StartAt(const std::string& level);
};
