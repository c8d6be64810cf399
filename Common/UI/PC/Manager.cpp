// The UI manager: construction, the update pass, paths, focus and hit tests.
#include "Common/UI/PC/Manager.h"

#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/Display.h"

#include <vector>

namespace Ui {

Manager::Manager(Vandrel::Display& display, Utility::Factory* const factory, Input::Manager* const inputManager,
    const bool keyboardOff)
    : myFactory(factory)
    , myDisplay(display)
    , myInputManager(inputManager)
    , myKeyboardOff(keyboardOff)
{
    myRoot = std::make_unique<Compound>(this);
    myRoot->Init("root", 0, STATE_ENABLED, float(GetDisplayWidth()), float(GetDisplayHeight()), 1.0f);
    myRoot->SetPosition(Vector::ZERO, true);
    myRoot->SetFlags(myRoot->GetFlags() | ROOT_FLAGS);
    myHighlight = std::make_unique<Highlight>(this);
}

Manager::~Manager()
{
    // Widgets leave their tick groups and sets as they go, so these outlive them.
    myHighlight.reset();
    myRoot.reset();
}

void Manager::Reset()
{
    myVisualAnims.clear();
    myFades.clear();
    myRoot->ClearChildren();
}

void Manager::Shutdown()
{
    myVisualAnims.clear();
    myFades.clear();
    myRoot.reset();
    myHighlight.reset();
}

void Manager::Update(const uint32_t now, const uint32_t transitionEnd)
{
    myTime = now;
    myTransitionEnd = transitionEnd;
    if (!myActive)
        return;
    ServePending();
    FireTickGroups();
    ++myTickCount;
    StepSet(myVisualAnims, &Widget::StepVisualAnim);
    StepSet(myFades, &Widget::StepFade);
}

void Manager::ServePending()
{
    // Objects that become pending meanwhile go in front and wait for the next update.
    auto entry = myPending.begin();
    while (entry != myPending.end()) {
        const ObjHandleRef handle = *entry;
        Obj* const object = handle ? handle->GetObject() : nullptr;
        if (object && object->ProcessQueue() && *entry)
            ++entry;
        else
            entry = myPending.erase(entry);
    }
}

void Manager::FireTickGroups()
{
    auto group = myTickGroups.begin();
    while (group != myTickGroups.end()) {
        const auto next = std::next(group);
        if (group->second->IsEmpty())
            myTickGroups.erase(group);
        else
            group->second->Fire(myTickCount);
        group = next;
    }
}

void Manager::StepSet(std::set<Widget*>& set, bool (Widget::*const step)())
{
    // A step may delete widgets, which leave the set as they die.
    std::vector<ObjHandleRef> widgets;
    widgets.reserve(set.size());
    for (Widget* const widget : set)
        widgets.emplace_back(widget->GetHandle());
    for (const ObjHandleRef& handle : widgets) {
        Widget* const widget = static_cast<Widget*>(handle->GetObject());
        if (widget && set.count(widget) && !(widget->*step)())
            set.erase(widget);
    }
}

void Manager::AddPending(Obj* const object) { myPending.emplace_front(object->GetHandle()); }

void Manager::RemovePending(Obj* const object)
{
    // Emptied rather than erased: the update may be walking the list; it drops empty entries.
    for (ObjHandleRef& entry : myPending) {
        if (entry && entry->GetObject() == object) {
            entry.Reset();
            return;
        }
    }
}

int32_t Manager::TicksUntil(const uint16_t period, const uint16_t phase) const
{
    const auto group = myTickGroups.find(TickGroup::KeyOf(period, phase));
    return group == myTickGroups.end() ? 0 : group->second->TicksUntil(myTickCount);
}

void Manager::AddTicker(const uint16_t period, const uint16_t phase, Obj* const object)
{
    std::unique_ptr<TickGroup>& group = myTickGroups[TickGroup::KeyOf(period, phase)];
    if (!group)
        group = std::make_unique<TickGroup>(period, phase);
    group->Add(object);
}

void Manager::RemoveTicker(const uint16_t period, const uint16_t phase, Obj* const object)
{
    const auto group = myTickGroups.find(TickGroup::KeyOf(period, phase));
    if (group != myTickGroups.end())
        group->second->Remove(object);
}

bool Manager::HasTickGroup(const uint16_t period, const uint16_t phase) const
{
    return myTickGroups.count(TickGroup::KeyOf(period, phase)) != 0;
}

int32_t Manager::CollectElements(const int32_t type, Vandrel::ElementList& list)
{
    myRoot->CollectElements(type, list);
    myHighlight->CollectElements(type, list);
    return int32_t(list.size());
}

Widget* Manager::FindWidget(const std::string& path) const
{
    Compound* current = myRoot.get();
    std::string rest = path;
    while (!rest.empty()) {
        const size_t separator = rest.find('%');
        if (separator == std::string::npos)
            return current->FindChild(rest);
        current = dynamic_cast<Compound*>(current->FindChild(rest.substr(0, separator)));
        if (!current)
            return nullptr;
        rest.erase(0, separator + 1);
    }
    return current;
}

Widget* Manager::GetFocus() const { return myHighlight ? myHighlight->GetTarget() : nullptr; }

void Manager::SetFocus(Widget* widget)
{
    Widget* const old = GetFocus();
    if (widget == old)
        return;
    const ObjHandleRef next(widget ? widget->GetHandle() : nullptr);
    if (old)
        old->SendMsg(MakeMsg(FocusLost));
    // The old focus's handler may have deleted the new one.
    widget = next ? static_cast<Widget*>(next->GetObject()) : nullptr;
    if (widget)
        widget->SendMsg(MakeMsg(FocusGained));
    myHighlight->SetTarget(widget);
}

bool Manager::HitTest(const float x, const float y, Widget*& out) { return myRoot->HitTest(x, y, 0.0f, out); }

int32_t Manager::GetDisplayWidth() const { return myDisplay.GetDevice()->GetWidth(); }

int32_t Manager::GetDisplayHeight() const { return myDisplay.GetDevice()->GetHeight(); }

} // namespace Ui
