// The list controller of a game object: the anims of its animation list played on its model,
// started, stopped and cross-faded by id, with the heaviest few blended on distinct channels.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/AnimManager/AnimList.h"
#include "Technology/Code/Vandrel/AnimManager/Controller.h"
#include "Technology/Code/Vandrel/ElementTarget.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Vandrel {
class BaseElement;
}

namespace AnimSystem {

class ListController : public PtrUtil::Target {
public:
    static constexpr uint32_t MAX_BLEND_COUNT = 4;
    // Seconds per frame of a notification mark given as a frame: 30 frames a second.
    static constexpr float FRAME_TIME = 0.033333335f;

    // One anim of the list: its fade and the controllers of its sources.
    struct State {
        int32_t myChannel = 0;
        float myWeight = 0.0f;
        float myTargetWeight = 0.0f;
        float mySpeed = 1.0f;
        float myTargetSpeed = 1.0f;
        // Remaining, in seconds of animation time.
        float myFadeTime = 0.0f;
        uint8_t myAtTarget = 1;
        uint8_t myActive = 0;
        // Among the blended anims in the last update.
        uint8_t mySelected = 0;
        // The controllers' events point into this copy's marks.
        AnimList::Anim myAnim;
        // One per source, in source order.
        std::vector<Vandrel::RefPtr<Controller>> myControllers;
    };

    // The animation of one source file: a new controller (the caller owns it), or null when the
    // file holds no animation to play. The .x loader installs one.
    using SourceLoader = Controller* (*)(const std::string& path);
    static void SetSourceLoader(SourceLoader loader);
    static SourceLoader GetSourceLoader();

    // Loads every source of every anim from the registry's directory and binds it to the tree
    // under root, which must outlive this; the first anim is posed at its start.
    ListController(const AnimList& list, Vandrel::BaseElement* root);
    // Takes this object's controllers out of the registry.
    ~ListController() override;
    // Its controllers' events point into its own states.
    ListController(const ListController&) = delete;
    ListController& operator=(const ListController&) = delete;

    // Fades the anim of that id to weight and speed over fadeTime; a cross-fade is two calls, the
    // old anim to 0 and the new one to 1. Weight 0 on an anim at weight 0 stops it at once.
    void Play(int32_t id, bool restart, float fadeTime, float weight, float speed);
    // Stops or restarts every clock; a call that changes nothing does nothing.
    void Pause(bool on);
    // 1 to 4: 0 counts as 1, more than 4 as 4.
    void SetBlendCount(uint32_t count);
    // The registry calls this before every controller's update of the frame.
    virtual void Update(float dt);

    // The state of the anim of that id, or null.
    const State* FindState(int32_t id) const;
    const std::list<State>& GetStates() const { return myStates; }
    uint32_t GetBlendCount() const { return myBlendCount; }
    int32_t GetChannelCount() const { return myChannelCount; }
    bool IsPaused() const { return myPaused != 0; }

    // Non-zero: during a fade the speed takes its target at once and only the weight fades.
    uint8_t myImmediateSpeed = 0;

protected:
    // An object with no anims, for what stands in for a list controller in the registry.
    ListController() = default;

private:
    struct Slot {
        float myWeight;
        int32_t myPosition;
    };

    void LoadSources(State& state);
    // Takes every controller out of the registry; its states go with the object.
    void Unregister();
    void Activate(State& state, bool deactivatePrevious);
    void Fade(State& state, float dt) const;
    // Keeps the slots in descending weight order; equal weights keep list order.
    static void Rank(Slot (&slots)[MAX_BLEND_COUNT], float weight, int32_t position);
    void Blend(const Slot (&slots)[MAX_BLEND_COUNT]);
    void AssignChannels();

    uint32_t myBlendCount = MAX_BLEND_COUNT;
    // Ids compare as unsigned.
    std::map<uint32_t, State*> myById;
    std::list<State> myStates;
    // The states by list position.
    std::vector<State*> myPositions;
    Vandrel::BaseElement* myRoot = nullptr;
    State* myCurrent = nullptr;
    // Handed to the controllers of an activated anim; null there means the shared NullNotify.
    Vandrel::RefPtr<NotificationHandler> myHandler;
    int32_t myChannelCount = 0;
    uint8_t myPaused = 0;
};

} // namespace AnimSystem
