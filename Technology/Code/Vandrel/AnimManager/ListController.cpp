// The list controller: loading its anims' sources, playing them by id, and each frame's fades,
// choice of the heaviest anims, weight normalisation and channels.
#include "Technology/Code/Vandrel/AnimManager/ListController.h"

#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/Path.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"

#include <cfloat>

namespace AnimSystem {

namespace {

// One loader shared by every list controller; it must be set before one is constructed, because
// LoadSources throws while it is null.
ListController::SourceLoader theSourceLoader = nullptr;

} // namespace

void ListController::SetSourceLoader(const SourceLoader loader)
{
    theSourceLoader = loader;
}

ListController::SourceLoader ListController::GetSourceLoader()
{
    return theSourceLoader;
}

ListController::ListController(const AnimList& list, Vandrel::BaseElement* const root)
    : myRoot(root)
{
    if (list.GetAnims().empty())
        THROW_EXCEPTION("Animation list empty");
    for (const AnimList::Anim& anim : list.GetAnims()) {
        // A std::list never moves its elements, so the pointers stored in myById and myPositions
        // stay good while more states are added. A vector would break them when it grew.
        State& state = myStates.emplace_back();
        state.myAnim = anim;
        // A repeated id overwrites the earlier entry, so Play and FindState reach the last anim
        // with that id.
        myById[static_cast<uint32_t>(anim.myId)] = &state;
        myPositions.push_back(&state);
    }
    // A constructor that throws never gets its destructor run, so the controllers registered up to
    // then are taken out here. States not yet loaded have no controllers and are passed over.
    try {
        for (State& state : myStates)
            LoadSources(state);
    } catch (...) {
        // The registry would otherwise keep driving a tree that may go before it.
        Unregister();
        throw;
    }
    // Poses the first anim without making it active: its weight stays 0, and the next Update stops
    // its controllers unless Play has been called for it.
    Activate(myStates.front(), true);
}

ListController::~ListController()
{
    // Must come before the states are cleared, since the controllers to remove are found through
    // them.
    Unregister();
    myHandler.Reset();
    myStates.clear();
    myById.clear();
}

void ListController::Unregister()
{
    for (State& state : myStates)
        for (const auto& controller : state.myControllers)
            AnimRegistry::Instance().RemoveController(controller.Get());
}

void ListController::LoadSources(State& state)
{
    // Taken by reference on purpose: the events added below keep the address of each mark, so the
    // state's sources and marks must not be copied, moved or resized afterwards.
    for (AnimList::Source& source : state.myAnim.mySources) {
        std::string path;
        Os::MakePath(AnimRegistry::Instance().myDirectory, source.myFilename, std::string(), path);
        if (!theSourceLoader)
            THROW_EXCEPTION("AnimSystem::ListController - no loader for animation source '%s'\n", path.c_str());
        const Vandrel::RefPtr<Controller> controller(theSourceLoader(path));
        // The file read, but gave nothing to play: no animation set or no frame.
        if (!controller)
            THROW_EXCEPTION("AnimSystem::ListController - animation source '%s' holds no animation\n", path.c_str());
        controller->Bind(myRoot);
        controller->myPlaying = 0;
        // Stored before it is registered, so that Unregister can find every controller the
        // registry was given, even if a later step throws.
        state.myControllers.push_back(controller);
        AnimRegistry::Instance().AddController(controller.Get());
        controller->SetLoopMode(source.myRepeat == 1 ? 1 : 0);
        controller->myTime = 0.0f;
        controller->BindSkinnedMeshes(myRoot);
        // Marks are placed by fraction of the duration. Frame 15 of a two-second animation becomes
        // 15 * 0.0333 / 2 = 0.25; with frame -1 the listed time is used as it stands.
        for (AnimList::Ntag& ntag : source.myNtags) {
            // A frame of a zero-length animation marks its start.
            if (ntag.myFrame != -1)
                ntag.myTime = controller->myDuration > 0.0f
                    ? static_cast<float>(ntag.myFrame) * FRAME_TIME / controller->myDuration
                    : 0.0f;
            controller->AddEvent(ntag.myTime, &ntag);
        }
    }
}

void ListController::Activate(State& state, const bool deactivatePrevious)
{
    if (deactivatePrevious && myCurrent) {
        for (const auto& controller : myCurrent->myControllers) {
            controller->SetNotificationHandler(nullptr);
            controller->myPlaying = 0;
        }
    }
    for (size_t i = 0; i < state.myControllers.size(); ++i) {
        Controller& controller = *state.myControllers[i];
        // Controllers and sources share an index because LoadSources adds exactly one controller
        // per source, in order.
        controller.SetLoopMode(state.myAnim.mySources[i].myRepeat == 1 ? 1 : 0);
        controller.myTime = 0.0f;
        controller.SetNotificationHandler(myHandler.Get());
        controller.BindSkinnedMeshes(myRoot);
        controller.myPlaying = 1;
        // An update of no time applies the pose at time 0 without moving the clock.
        controller.Update(0.0f);
    }
    myCurrent = &state;
}

const ListController::State* ListController::FindState(const int32_t id) const
{
    const auto found = myById.find(static_cast<uint32_t>(id));
    return found == myById.end() ? nullptr : found->second;
}

// Mostly sets targets: the weight and speed themselves move in Update, through Fade. A fade time
// of 0 therefore reaches its target at the next unpaused Update, not inside this call.
void ListController::Play(const int32_t id, const bool restart, const float fadeTime, const float weight, const float speed)
{
    const auto found = myById.find(static_cast<uint32_t>(id));
    if (found == myById.end())
        THROW_EXCEPTION("Invalid animation Id");
    State& state = *found->second;
    state.myFadeTime = fadeTime;
    if (restart)
        for (const auto& controller : state.myControllers)
            controller->myTime = 0.0f;
    // Nothing to fade from or to. This also cancels an anim started since the last Update, as its
    // weight is still 0.
    if (weight == 0.0f && state.myWeight == 0.0f) {
        state.myTargetWeight = 0.0f;
        state.myTargetSpeed = speed;
        for (const auto& controller : state.myControllers) {
            controller->mySpeed = speed;
            controller->SetWeight(0.0f);
            controller->myPlaying = 0;
        }
        state.myActive = 0;
        state.mySelected = 0;
        return;
    }
    state.myTargetWeight = weight;
    state.myTargetSpeed = speed;
    // An anim at its target skips Fade but is still ranked. Speed counts too, so a change of speed
    // alone still runs a fade.
    state.myAtTarget = weight == state.myWeight && speed == state.mySpeed ? 1 : 0;
    state.myActive = 1;
    for (const auto& controller : state.myControllers)
        controller->myPlaying = 1;
}

void ListController::Pause(const bool on)
{
    if (on == (myPaused != 0))
        return;
    myPaused = on ? 1 : 0;
    // The controllers have clocks of their own, so each needs the flag; the list's own flag
    // freezes the fades by making Update return early.
    for (const State& state : myStates)
        for (const auto& controller : state.myControllers)
            controller->myPaused = myPaused;
}

void ListController::SetBlendCount(const uint32_t count)
{
    myBlendCount = count == 0 ? 1 : (count > MAX_BLEND_COUNT ? MAX_BLEND_COUNT : count);
}

void ListController::Fade(State& state, const float dt) const
{
    // The last step takes the targets exactly, so no rounding error is left. An anim faded to 0
    // turns inactive here, which keeps it out of this same update's ranking.
    if (state.myFadeTime <= dt) {
        state.myWeight = state.myTargetWeight;
        state.mySpeed = state.myTargetSpeed;
        state.myFadeTime = 0.0f;
        state.myAtTarget = 1;
        if (state.myTargetWeight == 0.0f) {
            for (const auto& controller : state.myControllers)
                controller->SetWeight(0.0f);
            state.myActive = 0;
        }
    } else {
        // The share is of the time still remaining, which makes the whole fade linear. From 0 to 1
        // over 1 s in steps of 0.25 s, m is 0.25, 0.333 and 0.5, giving 0.25, 0.5 and 0.75; the
        // fourth step lands on 1.
        const float m = dt / state.myFadeTime;
        state.myWeight = (1.0f - m) * state.myWeight + m * state.myTargetWeight;
        state.mySpeed = myImmediateSpeed ? state.myTargetSpeed : (1.0f - m) * state.mySpeed + m * state.myTargetSpeed;
        state.myFadeTime -= dt;
    }
    for (const auto& controller : state.myControllers)
        controller->mySpeed = state.mySpeed;
}

void ListController::Rank(Slot (&slots)[MAX_BLEND_COUNT], const float weight, const int32_t position)
{
    for (uint32_t k = 0; k < MAX_BLEND_COUNT; ++k) {
        if (weight > slots[k].myWeight) {
            // Shifts from the end so that no slot is overwritten before it is copied; the lightest
            // entry drops out. Weights 0.2, 0.7 and 0.5 end up as 0.7, 0.5, 0.2.
            for (uint32_t later = MAX_BLEND_COUNT - 1; later > k; --later)
                slots[later] = slots[later - 1];
            slots[k] = Slot { weight, position };
            return;
        }
    }
}

void ListController::Blend(const Slot (&slots)[MAX_BLEND_COUNT])
{
    float sum = 0.0f;
    for (uint32_t k = 0; k < myBlendCount; ++k)
        if (slots[k].myPosition != -1)
            sum += slots[k].myWeight;
    // Weights that cancel out (or an update of no time at the start of a fade) have nothing to
    // normalise by: they are applied as they stand.
    const float norm = sum == 0.0f ? 1.0f : 1.0f / sum;
    // With a blend count of 2 and weights 0.6, 0.3 and 0.3, the sum is 0.9 and the first two play
    // at 0.667 and 0.333. The third stays stopped, as Update left it.
    for (uint32_t k = 0; k < myBlendCount; ++k) {
        if (slots[k].myPosition == -1)
            continue;
        State& state = *myPositions[static_cast<size_t>(slots[k].myPosition)];
        for (const auto& controller : state.myControllers) {
            controller->myPlaying = 1;
            controller->SetWeight(slots[k].myWeight * norm);
        }
        state.mySelected = 1;
    }
}

void ListController::AssignChannels()
{
    // Channels are numbered in list order, not by weight, and without gaps: if the anims at
    // positions 1 and 4 are selected, they get channels 0 and 1. An unselected state keeps its old
    // number.
    int32_t channel = 0;
    for (State& state : myStates) {
        if (!state.mySelected)
            continue;
        state.myChannel = channel;
        for (const auto& controller : state.myControllers)
            controller->SetChannelIndex(channel);
        ++channel;
    }
    myChannelCount = channel;
}

void ListController::Update(const float dt)
{
    if (myPaused)
        return;
    Slot slots[MAX_BLEND_COUNT];
    // Position -1 marks an empty slot, and the very low weight lets even an active anim of weight
    // 0 take it.
    for (Slot& slot : slots)
        slot = Slot { -FLT_MAX, -1 };
    // Counts in step with the list, matching the order in which the constructor filled
    // myPositions.
    int32_t position = 0;
    for (State& state : myStates) {
        for (const auto& controller : state.myControllers)
            controller->myPlaying = 0;
        state.mySelected = 0;
        // Fading comes first so that the ranking uses this frame's weight; myActive is tested
        // again below because Fade can clear it.
        if (state.myActive && !state.myAtTarget)
            Fade(state, dt);
        if (state.myActive)
            Rank(slots, state.myWeight, position);
        ++position;
    }
    // Blend marks the selected states that AssignChannels then numbers, so the order matters.
    Blend(slots);
    AssignChannels();
}

} // namespace AnimSystem
