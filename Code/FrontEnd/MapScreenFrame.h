// The world map page: the walk on to the next world that ends in the level's start, or the
// choice of where a story begins among the worlds already reached.
#pragma once
#include "Common/UI/PC/Frame.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <memory>

// A walk steps once a pass of its message queue, timed by the frame clock. Walking on, the
// jingle plays for the 2.5 s walk and the level then starts by itself (state 4); choosing, left
// and right walk a world back or on in 0.8 s and Return starts the world's first level.
class MapScreenFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 37;
    static constexpr double WALK_ON_SECONDS = 2.5;
    static constexpr double CHOOSING_WALK_SECONDS = 0.8;
    // The widgets' path from the top frame, ending in "%".
    static constexpr const char* OBJECTS = "pf_ROOT%mapscreenFrame%mapscreenObjects%";
    static constexpr const char* LOADING_TEXT = "Loading . . .";
    static constexpr const char* JINGLE = "SFX_JINGLE_MULTIPLAYER_FINISH";
    // Key-down codes.
    static constexpr int32_t KEY_RETURN = 28;
    static constexpr int32_t KEY_LEFT = 203;
    static constexpr int32_t KEY_RIGHT = 205;
    // The menu context while the map shows.
    static constexpr int32_t MENU_CONTEXT = 8;
    // The icon stands half a unit above the walk's line.
    static constexpr float ICON_LIFT = 0.5f;

    explicit MapScreenFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    // Posts the first focus, the second set-up step and the first walk step.
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // The map's point of world (1 to 6); 0 is where the story starts.
    static Vector MapPoint(int32_t point);

    bool IsReady() const { return myReady; }
    bool IsLeaving() const { return myLeaving; }
    const Vector& GetWalkStart() const { return myWalkFrom; }
    const Vector& GetWalkEnd() const { return myWalkTo; }

private:
    // The game flow opened the map to walk on to a new world (not the player choosing).
    static bool IsWalkingOn();
    void StartWalk();
    void ShowChoosingTexts();
    void StepWalk();
    void OnKey(int32_t code);
    void Walk(bool back);
    // The level of the world where the walk ends is the one to load; the game flow starts it.
    void StartLevel();
    // The icon that moves: the family with the baby once that character is unlocked.
    std::string MovingIcon() const;

    Vector myWalkFrom = Vector::ZERO;
    Vector myWalkTo = Vector::ZERO;
    double myWalkStart = 0.0;
    uint32_t myJingle = 0;
    bool myReady = false;
    bool myWalkingBack = false;
    bool myLeaving = false;
};
