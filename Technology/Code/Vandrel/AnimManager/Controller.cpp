// Controllers: the clock, event and end notifications, and binding to element trees and
// skinned meshes.
#include "Technology/Code/Vandrel/AnimManager/Controller.h"

#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/SkinnedMeshCallback.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace AnimSystem {

namespace {

// Visits the tree breadth-first, children in order.
template <typename Visit>
void BreadthFirst(Vandrel::BaseElement* const root, const Visit& visit)
{
    std::deque<Vandrel::BaseElement*> queue;
    if (root)
        queue.push_back(root);
    while (!queue.empty()) {
        Vandrel::BaseElement* const node = queue.front();
        queue.pop_front();
        visit(*node);
        // Children are read after the visit, so a visit that changes them changes the walk.
        // Visited nodes are not recorded: the structure must be a tree without cycles.
        for (Vandrel::BaseElement* const child : node->myChildren)
            if (child)
                queue.push_back(child);
    }
}

} // namespace

// Starting with the shared NullNotify, and going back to it when a null handler is set, lets
// notifications be sent without a null test.
Controller::Controller()
    : myHandler(&NullNotify::Instance())
{
}

Controller::~Controller()
{
    myHandler.Reset();
    myElements.clear();
    myElementsByName.clear();
    myEvents.clear();
}

void Controller::AddElement(ControlledElement* const element)
{
    myElements.emplace_back(element);
    std::sort(myElements.begin(), myElements.end(),
        [](const auto& a, const auto& b) { return std::less<>()(a.Get(), b.Get()); });
    // Measured once, at this call, so an element's keys must be in place before it is added.
    myDuration = std::max(myDuration, element->GetDuration());
}

// The time is a fraction of the duration: a mark at 2 in an animation of length 4 is entered as
// 0.5.
void Controller::AddEvent(const float normalisedTime, const Ntag* const ntag)
{
    myEvents.emplace(normalisedTime, ntag);
}

void Controller::Update(const float dt)
{
    // Copied even when paused: equal times give FireEvents an empty interval, so a paused
    // controller sends nothing yet still writes its pose.
    myPreviousTime = myTime;
    if (!myPaused)
        myTime += dt * mySpeed;
    // The clock has moved on already, so a controller that is not playing keeps time without
    // notifying or posing.
    if (myPlaying != 1)
        return;
    FireEvents();
    // A frame of many controllers waits on memory more than it computes: each element's
    // record, tracks and keys are asked for a few elements ahead, so that their fetches overlap.
    const size_t count = myElements.size();
    // The distances are staggered because each fetch needs the one before it. Element 4 has its
    // record requested at step 0, its tracks at step 1 and its keys at step 2, and is updated at
    // step 4.
    for (size_t i = 0; i < count; ++i) {
        if (i + 4 < count)
            __builtin_prefetch(myElements[i + 4].Get());
        if (i + 3 < count)
            myElements[i + 3]->PrefetchTracks();
        if (i + 2 < count)
            myElements[i + 2]->PrefetchKeys();
        myElements[i]->Update(myTime);
    }
    // Runs only after every element has written its channel; the matrices returned are discarded.
    for (const auto& element : myElements) {
        if (element->myTarget) {
            Matrix4 scratch;
            element->myTarget->GetMatrix(scratch, 0);
        }
    }
}

void Controller::Notify(const Ntag& ntag)
{
    myHandler->Notify(this, ntag.myType, ntag.myParam);
}

void Controller::FireEventsBetween(const float from, const float to)
{
    for (auto event = myEvents.upper_bound(from); event != myEvents.end() && event->first < to; ++event)
        Notify(*event->second);
}

void Controller::FireEvents()
{
    // A zero-length animation has no normalised time: it sends nothing.
    if (myDuration > 0.0f && !myEvents.empty()) {
        const bool looping = myLoopMode == 1;
        // Looping folds the clock into one pass: time 5 with duration 2 leaves 1, so 0.5.
        // Otherwise it runs on to 2.5, beyond the marks, so they are not sent again.
        const float current = (looping ? std::fmod(myTime, myDuration) : myTime) / myDuration;
        const float previous = (looping ? std::fmod(myPreviousTime, myDuration) : myPreviousTime) / myDuration;
        if (previous <= current) {
            FireEventsBetween(previous, current);
        } else {
            // When a loop wraps, say from 0.9 to 0.1, the marks after 0.9 go out first and then
            // those before 0.1, which keeps them in playing order.
            FireEventsBetween(previous, INFINITY);
            for (auto event = myEvents.begin(); event != myEvents.end() && event->first < current; ++event)
                Notify(*event->second);
        }
    }
    // An animation no longer than the margin has no end to announce.
    const float span = myDuration - END_MARGIN;
    // Compares how many whole spans each time holds. With duration 1.06666 the span is about 1, so
    // a step from 0.98 to 1.01 goes from 0 to 1 and notifies. A step across several spans still
    // sends one notification.
    if (span > 0.0f && std::floor(myPreviousTime / span) < std::floor(myTime / span))
        myHandler->Notify(this, myLoopMode == 1 ? 1 : 0, 0);
}

// Elements lie in address order, so if two share a name the one at the lower address is found, not
// the one added first.
ControlledElement* Controller::FindElement(const std::string& name) const
{
    for (const auto& element : myElements)
        if (element->GetName() == name)
            return element.Get();
    return nullptr;
}

void Controller::Bind(Vandrel::BaseElement* const root)
{
    BreadthFirst(root, [this](Vandrel::BaseElement& node) {
        if (ControlledElement* const element = FindElement(node.GetName())) {
            element->myTarget = &node;
            // BindSkinnedMeshes looks its bones up in this map, which only Bind fills, so Bind
            // must run first.
            myElementsByName[node.GetName()] = element;
        }
    });
}

void Controller::BindSkinnedMeshes(Vandrel::BaseElement* const root)
{
    BreadthFirst(root, [this](Vandrel::BaseElement& node) {
        auto* const visual = dynamic_cast<Vandrel::Visual*>(node.GetComponent());
        if (!visual)
            return;
        // Done for every visual in the tree, before it is known whether any surface is skinned.
        visual->SetElement(nullptr);
        for (int32_t entry = 0; entry < visual->GetMeshCount(); ++entry) {
            Vandrel::RefPtr<Vandrel::Mesh> mesh;
            int32_t surface = 0;
            visual->GetMesh(mesh, entry, surface);
            if (!mesh || surface < 0 || static_cast<uint32_t>(surface) >= mesh->GetSurfaceCount())
                continue;
            auto* const skin =
                dynamic_cast<Vandrel::SkinnedMeshCallback*>(mesh->GetSurfaceCallback(static_cast<uint32_t>(surface)));
            if (!skin)
                continue;
            for (uint32_t bone = 0; bone < skin->GetBoneCount(); ++bone) {
                const auto found = myElementsByName.find(skin->GetBoneName(bone));
                // A bone whose name has no bound element is passed over and keeps the source it
                // had.
                if (found != myElementsByName.end() && found->second->myTarget)
                    skin->SetBoneMatrixSource(bone, found->second->myTarget->WorldMatrix());
            }
        }
    });
}

void Controller::SetNotificationHandler(NotificationHandler* const handler)
{
    myHandler = handler ? handler : &NullNotify::Instance();
}

// Reaches only the elements held now; one added later keeps its own channel until the next call.
// SetWeight and SetLoopMode work the same way.
void Controller::SetChannelIndex(const int32_t index)
{
    myChannel = index;
    for (const auto& element : myElements)
        element->SetChannelIndex(index);
}

void Controller::SetWeight(const float weight)
{
    myWeight = weight;
    for (const auto& element : myElements)
        element->SetWeight(weight);
}

void Controller::SetLoopMode(const int32_t mode)
{
    myLoopMode = mode;
    for (const auto& element : myElements)
        element->SetLoop(mode);
}

} // namespace AnimSystem
