// The animation of one named scene node: its tracks and the element whose channel they drive.
#pragma once
#include "Technology/Code/Vandrel/AnimManager/Track.h"
#include "Technology/Code/Vandrel/ElementTarget.h"

#include <string>
#include <vector>

namespace Vandrel {
class BaseElement;
}

namespace AnimSystem {

class ControlledElement : public PtrUtil::Target {
public:
    // The target is not counted; null until a controller binds one.
    explicit ControlledElement(const std::string& name, Vandrel::BaseElement* target = nullptr);
    ~ControlledElement() override;

    // A new empty track; valid until the next AddTrack.
    Track& AddTrack(int32_t type);
    // The latest last-key time of the tracks, never below 0.
    float GetDuration() const;
    // Writes every track's value at time into the target's channel; nothing without a target.
    void Update(float time);
    // Asks the cache for the tracks' keys the next update reads; the element and its tracks
    // are best fetched a step before (PrefetchTracks).
    void PrefetchKeys() const;
    void PrefetchTracks() const;
    void SetChannelIndex(int32_t index) { myChannel = index; }
    void SetWeight(float weight) { myWeight = weight; }
    // Every track loops when mode is 1 and holds its ends otherwise.
    void SetLoop(int32_t mode);

    const std::string& GetName() const { return myName; }
    const std::vector<Track>& GetTracks() const { return myTracks; }

    float myTime = 0.0f;
    Vandrel::BaseElement* myTarget;

private:
    void Apply(const Track& track, const float* value) const;

    std::vector<Track> myTracks;
    std::string myName;
    int32_t myChannel = 0;
    float myWeight = 1.0f;
};

} // namespace AnimSystem
