// The world map page: the walk on to the next world that ends in the level's start, or the
// choice of where a story begins.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>

// While the walk lasts it steps once a pass of its message queue; when it is over it asks the
// game flow to start the level (state 4) unless the player is choosing, who starts it with
// Return. The icon's walk itself and the choosing of other worlds come with the map's pictures.
class MapScreenFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 37;
    // Seconds of the walk on to a new world, and of a walk while choosing.
    static constexpr double WALK_ON_SECONDS = 2.5;
    static constexpr double CHOOSING_WALK_SECONDS = 0.8;
    // The widgets' path from the top frame, ending in "%".
    static constexpr const char* OBJECTS = "pf_ROOT%mapscreenFrame%mapscreenObjects%";
    static constexpr const char* LOADING_TEXT = "Loading . . .";
    // What Return is as a key-down code.
    static constexpr int32_t KEY_RETURN = 28;
    // The menu context while the map shows.
    static constexpr int32_t MENU_CONTEXT = 8;

    explicit MapScreenFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    // Posts the first focus, the second set-up step and the first walk step.
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    bool IsReady() const { return myReady; }
    bool IsLeaving() const { return myLeaving; }

private:
    // The game flow opened the map to walk on to a new world (not the player choosing).
    static bool IsWalkingOn();
    void StartWalk();
    void ShowChoosingTexts();
    void StepWalk();
    // The level of the world where the walk ends is the one to load; the game flow starts it.
    void StartLevel();

    double myWalkStart = 0.0;
    bool myReady = false;
    bool myLeaving = false;
};
