// The one object of a whole user interface: the root, the focus, queued messages, tick groups,
// animations and fades, and widgets found by path.
#pragma once
#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/Highlight.h"
#include "Common/UI/PC/ObjHandle.h"
#include "Common/UI/PC/TickGroup.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Input {
class Manager;
}
namespace Utility {
class Factory;
}
namespace Vandrel {
class Display;
}

namespace Ui {

// Made once by the game over an open display, deleted at shutdown. Main thread only.
class Manager {
public:
    // The root's flags beside those the screens give it: Wrap and LeftRight.
    static constexpr uint32_t ROOT_FLAGS = WRAP | LEFT_RIGHT;

    // display is the factory's display (the factory may be null where nothing is built from
    // files); none of the three is owned.
    Manager(Vandrel::Display& display, Utility::Factory* factory, Input::Manager* inputManager, bool keyboardOff);
    virtual ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Empties the animation and fade sets and deletes the widget tree under the root.
    virtual void Reset();
    // Deletes the root and the highlight; only destruction may follow.
    virtual void Shutdown();
    // Delivers due messages, fires tick groups, steps animations and fades; while inactive
    // nothing but the input queues changes.
    virtual void Update(uint32_t now, uint32_t transitionEnd);
    // Called by an object whose empty queue receives a message; served from the next update.
    virtual void AddPending(Obj* object);
    virtual void RemovePending(Obj* object);
    virtual uint32_t GetTickCount() const { return myTickCount; }
    // Updates until the group of period and phase fires next; 0 when there is no such group.
    virtual int32_t TicksUntil(uint16_t period, uint16_t phase) const;
    virtual void AddTicker(uint16_t period, uint16_t phase, Obj* object);
    // The group stays until the next update finds it empty.
    virtual void RemoveTicker(uint16_t period, uint16_t phase, Obj* object);
    virtual Vandrel::Display* GetDisplay() const { return &myDisplay; }
    virtual Utility::Factory* GetFactory() const { return myFactory; }
    virtual Input::Manager* GetInputManager() const { return myInputManager; }
    virtual bool IsActive() const { return myActive; }
    virtual void SetActive(bool active) { myActive = active; }
    virtual uint32_t GetTransitionEnd() const { return myTransitionEnd; }
    virtual uint32_t GetTime() const { return myTime; }
    // The root's elements, then the highlight's; answers the list's length.
    virtual int32_t CollectElements(int32_t type, Vandrel::ElementList& list);
    virtual void AddVisualAnim(Widget* widget) { myVisualAnims.insert(widget); }
    virtual void RemoveVisualAnim(Widget* widget) { myVisualAnims.erase(widget); }
    virtual void AddFade(Widget* widget) { myFades.insert(widget); }
    virtual void RemoveFade(Widget* widget) { myFades.erase(widget); }
    virtual Compound* GetRoot() const { return myRoot.get(); }
    // Names separated by '%' from the root, case counting; "" is the root. Null when a part is
    // missing or an inner part is not a compound.
    virtual Widget* FindWidget(const std::string& path) const;
    // The highlight's live target, or null.
    virtual Widget* GetFocus() const;
    // Sends focus lost to the old focus and focus gained to the new at once; nothing when widget
    // is the focus already.
    virtual void SetFocus(Widget* widget);
    virtual void SetHighlightMarginX(int32_t margin) { myHighlight->SetMarginX(margin); }
    virtual void SetHighlightMarginY(int32_t margin) { myHighlight->SetMarginY(margin); }
    // The point (x, y, 0) through the root's hit test.
    virtual bool HitTest(float x, float y, Widget*& out);

    Highlight* GetHighlight() const { return myHighlight.get(); }
    bool IsKeyboardOff() const { return myKeyboardOff; }
    // The display device's size in pixels.
    int32_t GetDisplayWidth() const;
    int32_t GetDisplayHeight() const;
    size_t GetPendingCount() const { return myPending.size(); }
    bool HasTickGroup(uint16_t period, uint16_t phase) const;

private:
    void ServePending();
    void FireTickGroups();
    // Steps every widget of set once; a widget whose step reports it finished leaves the set.
    void StepSet(std::set<Widget*>& set, bool (Widget::*step)());

    std::list<ObjHandleRef> myPending;
    std::map<uint32_t, std::unique_ptr<TickGroup>> myTickGroups;
    uint32_t myTickCount = 0;
    Utility::Factory* const myFactory;
    Vandrel::Display& myDisplay;
    Input::Manager* const myInputManager;
    const bool myKeyboardOff;
    std::set<Widget*> myVisualAnims;
    std::set<Widget*> myFades;
    uint32_t myTime = 0;
    uint32_t myTransitionEnd = 0;
    bool myActive = true;
    std::unique_ptr<Compound> myRoot;
    std::unique_ptr<Highlight> myHighlight;
};

} // namespace Ui
