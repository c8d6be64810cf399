// Compounds: the selection, the searches for selectable children and the focus navigation.
#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/Manager.h"

#include <algorithm>

namespace Ui {

namespace {

// Steps from from (excluded) through list by step, wrapping when wrap; the first widget whose
// flags hold mask, or null when there is none or the search comes back to from.
Widget* Search(const std::vector<Widget*>& list, Widget* const from, const uint32_t mask, const int step,
    const bool wrap)
{
    // An empty list ends here, before the wrap below could produce an index into it.
    const int count = int(list.size());
    if (count == 0)
        return nullptr;
    const auto found = std::find(list.begin(), list.end(), from);
    // When from is null or not in the list, the start lies just outside it, so the first step
    // lands on index 0 going forward or on the last index going back.
    const int start = found != list.end() ? int(found - list.begin()) : (step > 0 ? -1 : count);
    int at = start;
    // The counter ends a wrapping search whose start is outside the list, as at can then never
    // equal start. With 3 entries it takes at most 4 steps.
    for (int visited = 0; visited <= count; ++visited) {
        at += step;
        if (at < 0 || at >= count) {
            if (!wrap)
                return nullptr;
            at = at < 0 ? count - 1 : 0;
        }
        // A full circle without a match. From index 1 of 3 going forward, the search tries 2,
        // wraps to 0 and stops on returning to 1.
        if (at == start)
            return nullptr;
        if (list[at]->HasFlags(mask))
            return list[at] == from ? nullptr : list[at];
    }
    return nullptr;
}

} // namespace

Widget* Compound::Select(Widget* const widget)
{
    // The selection is a place in the order list, so only a child can hold it.
    if (!widget)
        mySelection = nullptr;
    else if (widget->HasFlags(ALLOW_SELECT) && widget->GetParent() == this)
        mySelection = widget;
    return mySelection;
}

Widget* Compound::PrevSelectable(Widget* const from, const uint32_t mask)
{
    return Search(myOrderList, from, mask, -1, HasFlags(WRAP));
}

Widget* Compound::NextSelectable(Widget* const from, const uint32_t mask)
{
    return Search(myOrderList, from, mask, 1, HasFlags(WRAP));
}

// Searches depth first, and a compound answers itself only after its children gave nothing, so the
// deepest match on a branch wins. A child lacking the flags hides everything below it, even
// descendants that hold them.
Widget* Compound::FindFirstWithFlags(const uint32_t mask)
{
    for (Widget* const child : myOrderList) {
        if (!child->HasFlags(mask))
            continue;
        Compound* const compound = dynamic_cast<Compound*>(child);
        if (!compound)
            return child;
        if (Widget* const found = compound->FindFirstWithFlags(mask))
            return found;
    }
    return HasFlags(mask) ? this : nullptr;
}

// Follows the selections downwards and stops at a plain widget or at a compound with nothing
// selected, so the answer is never null.
Widget* Compound::GetSelectedLeaf()
{
    if (!mySelection)
        return this;
    Compound* const compound = dynamic_cast<Compound*>(mySelection);
    return compound ? compound->GetSelectedLeaf() : mySelection;
}

Widget* Compound::GetDefaultFocus()
{
    // Here the remembered selection decides, and a compound without one answers itself whether or
    // not it has ALLOW_SELECT. Without SELECT_FOCUSED the first selectable child in order decides
    // instead.
    if (HasFlags(SELECT_FOCUSED)) {
        if (!mySelection)
            return this;
        Compound* const compound = dynamic_cast<Compound*>(mySelection);
        return compound ? compound->GetDefaultFocus() : mySelection;
    }
    for (Widget* const child : myOrderList) {
        if (!child->HasFlags(ALLOW_SELECT))
            continue;
        Compound* const compound = dynamic_cast<Compound*>(child);
        if (!compound)
            return child;
        if (Widget* const focus = compound->GetDefaultFocus())
            return focus;
    }
    return HasFlags(ALLOW_SELECT) ? this : nullptr;
}

bool Compound::OnMsg(Widget* const origin, const MsgRef& msg)
{
    const int32_t type = msg->GetType();
    switch (type) {
    case FocusSomething:
        // An existing focus is kept, and the message counts as handled either way.
        if (!GetManager()->GetFocus())
            GetManager()->SetFocus(FindFirstWithFlags(ALLOW_SELECT));
        return true;
    case NavigateLeft:
    case NavigateRight:
    case NavigateUp:
    case NavigateDown: {
        // Answers false at once, so Widget::OnMsg does not see the message, unlike a move that
        // fails below.
        if (!IsNavigationEnabled())
            return false;
        const bool across = type == NavigateLeft || type == NavigateRight;
        // A compound with LEFT_RIGHT reacts to left and right only, one without it to up and down
        // only. NavigateUp on a LEFT_RIGHT compound compares false with true and goes on to
        // Widget::OnMsg.
        if (across == HasFlags(LEFT_RIGHT) && MoveFocus(type == NavigateRight || type == NavigateDown))
            return true;
        break;
    }
    default:
        break;
    }
    return Widget::OnMsg(origin, msg);
}

bool Compound::MoveFocus(const bool forward)
{
    // With SelectFocused the selection leads and follows; otherwise the focus's own branch does.
    const bool selecting = HasFlags(SELECT_FOCUSED);
    Widget* const focus = GetManager()->GetFocus();
    Widget* const from = selecting ? mySelection : ChildHolding(focus);
    // With SELECT_FOCUSED an empty selection is allowed: the search then starts at an end of the
    // list. Otherwise the focus must lie below this compound.
    if (!selecting && !from)
        return false;
    Widget* const next = forward ? NextSelectable(from, ALLOW_SELECT) : PrevSelectable(from, ALLOW_SELECT);
    if (!next || next == (selecting ? mySelection : focus))
        return false;
    Compound* const compound = dynamic_cast<Compound*>(next);
    // Focus goes to the default inside a compound, while the selection below takes next itself,
    // which is the direct child.
    GetManager()->SetFocus(compound ? compound->GetDefaultFocus() : next);
    if (selecting)
        Select(next);
    return true;
}

Widget* Compound::ChildHolding(Widget* widget) const
{
    // Climbs until the parent is this compound. A null widget, this compound itself or one outside
    // it runs out of parents and gives null.
    while (widget && widget->GetParent() != this)
        widget = widget->GetParent();
    return widget;
}

} // namespace Ui
