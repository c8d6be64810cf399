// An animation controller: the controlled elements of one animation, its clock, its binding to
// a scene element tree and to skinned meshes, and its event and end notifications.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/AnimManager/ControlledElement.h"
#include "Technology/Code/Vandrel/AnimManager/Notification.h"

#include <map>
#include <string>
#include <vector>

namespace Vandrel {
class BaseElement;
}

namespace AnimSystem {

class Controller : public PtrUtil::Target {
public:
    // The margin before the end at which the end notification comes.
    static constexpr float END_MARGIN = 0.06666f;

    Controller();
    ~Controller() override;

    // Takes a reference; the duration grows to the element's.
    void AddElement(ControlledElement* element);
    // Several events may share a time; the record is not owned and must outlive its use here.
    void AddEvent(float normalisedTime, const Ntag* ntag);
    // Advances the clock by dt x speed unless paused; when playing, notifies and drives the elements.
    void Update(float dt);
    // The first element of exactly that name, or null.
    ControlledElement* FindElement(const std::string& name) const;
    // Breadth-first: each node named like an element becomes its target (the last such node wins).
    void Bind(Vandrel::BaseElement* root);
    // Breadth-first: every mesh visual of the tree draws without its node's transform, and the
    // bones of its skinned surfaces follow the bound elements of their names.
    void BindSkinnedMeshes(Vandrel::BaseElement* root);
    // Null installs the shared NullNotify.
    void SetNotificationHandler(NotificationHandler* handler);
    void SetChannelIndex(int32_t index);
    void SetWeight(float weight);
    void SetLoopMode(int32_t mode);

    const std::vector<Vandrel::RefPtr<ControlledElement>>& GetElements() const { return myElements; }
    int32_t GetLoopMode() const { return myLoopMode; }

    // Read and written directly by the list controller.
    uint8_t myPlaying = 1;
    uint8_t myPaused = 0;
    float myTime = 0.0f;
    float myPreviousTime = 0.0f;
    float myDuration = 0.0f;
    float mySpeed = 1.0f;

private:
    void Notify(const Ntag& ntag);
    void FireEvents();
    void FireEventsBetween(float from, float to);

    std::map<std::string, ControlledElement*> myElementsByName;
    std::vector<Vandrel::RefPtr<ControlledElement>> myElements;
    int32_t myChannel = 0;
    float myWeight = 1.0f;
    int32_t myLoopMode = 1;
    Vandrel::RefPtr<NotificationHandler> myHandler;
    std::multimap<float, const Ntag*> myEvents;
};

} // namespace AnimSystem
