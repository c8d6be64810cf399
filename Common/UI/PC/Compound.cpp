// Compounds: children in two orders and by name, sizes and placement of children, hit tests and
// the tree check.
#include "Common/UI/PC/Compound.h"

#include "Common/UI/PC/UiFile.h"
#include "Common/UI/PC/UiMaths.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <algorithm>

namespace Ui {

namespace {

// Owns child widgets and keeps them in a depth list, a selection order list and a name map, which
// AddChild and RemoveChild change together. Each change re-sorts or renumbers the lists, so that a
// child's two cookies match its places in them. Layout marks which children overlap this box, and
// CollectElements reads that mark to skip whole branches. Hit tests walk the order list in the
// children's own space. ValidateTree checks the links and cookies of nested compounds.
const Compound::Type theCompoundType;

// Erases widget from list; false when it was not there.
bool Unlink(std::vector<Widget*>& list, Widget* const widget)
{
    const auto found = std::find(list.begin(), list.end(), widget);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace

Compound::Type::Type()
    : RtType("Compound", 2)
{
}

std::unique_ptr<Widget> Compound::Type::Create(Manager* const manager) const
{
    return std::make_unique<Compound>(manager);
}

const Compound::Type& Compound::TheType() { return theCompoundType; }

Compound::Compound(Manager* const manager)
    : Widget(manager)
{
}

Compound::~Compound() { ClearChildren(); }

const RtType& Compound::GetType() const { return theCompoundType; }

int32_t Compound::CollectElements(const int32_t type, Vandrel::ElementList& list)
{
    // Returning here leaves out the whole branch below, whatever the state of the children. The
    // inside mark is the one the parent set in RelayoutChild.
    if (!IsInsideParent() || GetState() == STATE_HIDDEN)
        return 0;
    int32_t count = 0;
    for (Widget* const child : myDepthList)
        count += child->CollectElements(type, list);
    return count;
}

void Compound::ReadFromFile(UiFile&) { THROW_EXCEPTION("Compound creation not supported"); }

void Compound::ReadChildren(UiFile& file) { file.ReadChildren(this); }

void Compound::SetState(const int32_t state)
{
    Widget::SetState(state);
    for (Widget* const child : myDepthList)
        child->SetState(state);
}

void Compound::SetSize(const float w, const float h, const float d)
{
    Widget::SetSize(w, h, d);
    // The children keep their sizes and places, but a different box can change which of them
    // overlap it.
    RelayoutAll();
}

bool Compound::HitTest(const float x, const float y, const float z, Widget*& out)
{
    if (!Widget::HitTest(x, y, z, out))
        return false;
    // Undoes the transforms from the outside in: this widget's position, its orientation, then the
    // child origin and the child rotation. Another order would give the children a wrong point.
    Vector p = Vector(x, y, z) - GetPosition();
    RotateByInverse(p, GetOrientation());
    p -= GetChildOrigin();
    RotateByInverse(p, GetChildRotation());
    for (Widget* const child : myOrderList) {
        if (child->HitTest(p.x, p.y, p.z, out))
            break;
    }
    return true;
}

void Compound::AddChild(Widget* const child)
{
    // The name is checked before anything changes, so a throw leaves both parents intact. The same
    // child may be added again: it is removed below and then appended anew.
    const Widget* const named = FindChild(child->GetName());
    if (named && named != child)
        THROW_EXCEPTION("Child widget named '%s' already exists.", child->GetName().c_str());
    // Must come before the insertions, because RemoveChild clears the parent and the cookies, and
    // for a repeated add it would take out the new entries.
    if (child->GetParent())
        child->GetParent()->RemoveChild(child);
    myDepthList.push_back(child);
    myOrderList.push_back(child);
    child->SetParent(this);
    myNames[child->GetName()] = child;
    // The first child that Select accepts becomes the selection; one without ALLOW_SELECT leaves
    // it null for the next child to fill.
    if (!mySelection)
        Select(child);
    SortDepth();
    SortOrder();
}

void Compound::RemoveChild(Widget* const child)
{
    if (child->GetParent() != this)
        return;
    Unlink(myDepthList, child);
    // The name is the map's key, so it must still be the one the child was added under.
    myNames.erase(child->GetName());
    child->SetDepthCookie(NO_COOKIE);
    child->SetParent(nullptr);
    // The neighbour is looked up while the child is still in the order list. With A, B, C in
    // order, removing a selected B selects C, and removing a selected C selects B.
    if (mySelection == child) {
        const auto at = std::find(myOrderList.begin(), myOrderList.end(), child);
        if (at + 1 != myOrderList.end())
            mySelection = *(at + 1);
        else if (at != myOrderList.begin())
            mySelection = *(at - 1);
        else
            mySelection = nullptr;
    }
    Unlink(myOrderList, child);
    child->SetOrderCookie(NO_COOKIE);
    // Everything behind the removed child has moved up one place, so the cookies are numbered
    // again.
    RefreshDepthCookies();
    RefreshOrderCookies();
}

void Compound::OnChildSizeChanged(Widget* const child)
{
    float w = 0.0f;
    float h = 0.0f;
    child->GetRequestedSize(w, h);
    child->SetSize(w, h, 1.0f);
    RelayoutChild(child);
}

void Compound::OnChildPositionChanged(Widget* const child, const Vector& delta)
{
    // Only depth affects the list order; a move in x or y just needs the overlap test below.
    if (delta.z != 0.0f)
        SortDepth();
    RelayoutChild(child);
}

void Compound::OnChildFocused(Widget*) { }

void Compound::OnChildUnfocused(Widget*) { }

Widget* Compound::FindChild(const std::string& name) const
{
    const auto found = myNames.find(name);
    return found == myNames.end() ? nullptr : found->second;
}

void Compound::ClearChildren()
{
    // The front is read afresh each round because RemoveChild shortens the list. The loop ends
    // only if every listed child has this compound as its parent, as RemoveChild ignores others.
    while (!myDepthList.empty()) {
        Widget* const child = myDepthList.front();
        RemoveChild(child);
        delete child;
    }
    mySelection = nullptr;
}

void Compound::CheckTakesLoadedChildren(const std::string& shownAs) const
{
    if (!TakesLoadedChildren())
        THROW_EXCEPTION("'%s' is of incorrect type.", shownAs.c_str());
}

void Compound::RefreshDepthCookies()
{
    for (size_t i = 0; i < myDepthList.size(); ++i)
        myDepthList[i]->SetDepthCookie(int32_t(i));
}

void Compound::RefreshOrderCookies()
{
    for (size_t i = 0; i < myOrderList.size(); ++i)
        myOrderList[i]->SetOrderCookie(int32_t(i));
}

Vandrel::RefPtr<Vandrel::Material> Compound::GetFocusMaterial()
{
    return GetParent() ? GetParent()->GetFocusMaterial() : Vandrel::RefPtr<Vandrel::Material>();
}

void Compound::RelayoutAll()
{
    for (Widget* const child : myDepthList)
        RelayoutChild(child);
}

void Compound::RelayoutChild(Widget* const child)
{
    Geometry::AABox bounds;
    child->GetBounds(bounds);
    child->SetInsideParent(GetShape().IntersectsBox(bounds));
}

void Compound::SortDepth()
{
    // The sort is stable, so children of equal z keep their relative order and a newly added one
    // goes behind them.
    std::stable_sort(myDepthList.begin(), myDepthList.end(),
        [](Widget* const a, Widget* const b) { return a->GetPosition().z > b->GetPosition().z; });
    RefreshDepthCookies();
}

void Compound::SortOrder()
{
    std::stable_sort(myOrderList.begin(), myOrderList.end(), [](const Widget* const a, const Widget* const b) {
        // Compared as unsigned, an order of -1 becomes 4294967295 and sorts last.
        return uint32_t(a->GetOrder()) < uint32_t(b->GetOrder());
    });
    RefreshOrderCookies();
}

void Compound::ValidateTree() const
{
    ValidateList(myDepthList, true);
    ValidateList(myOrderList, false);
}

void Compound::ValidateList(const std::vector<Widget*>& list, const bool depth) const
{
    for (size_t i = 0; i < list.size(); ++i) {
        // Plain widgets are passed over: only children that are compounds have their links
        // checked, and each is descended into from both lists.
        const Compound* const child = dynamic_cast<const Compound*>(list[i]);
        if (!child)
            continue;
        const char* const childName = child->GetName().c_str();
        if (child->GetParent() != this)
            THROW_EXCEPTION("Invalid link, child:%s -> parent:%s link - Tobb", childName, GetName().c_str());
        const int32_t cookie = depth ? child->GetDepthCookie() : child->GetOrderCookie();
        if (cookie != int32_t(i))
            THROW_EXCEPTION("Invalid parent cookie, child:%s -> parent:%s link - Tobb", childName, GetName().c_str());
        child->ValidateTree();
    }
}

} // namespace Ui
