// A widget with children: owned, held by depth and by selection order, found by name, with one
// selected child and the focus navigation among them.
#pragma once
#include "Common/UI/PC/RtType.h"
#include "Common/UI/PC/Widget.h"
#include "Technology/Code/Vandrel/Material.h"

#include <map>
#include <vector>

namespace Ui {

// Every child is held once in each list and once in the name map; its cookies are its positions
// in the two lists.
class Compound : public Widget {
public:
    class Type : public RtType {
    public:
        Type();
        std::unique_ptr<Widget> Create(Manager* manager) const override;
    };
    static const Type& TheType();

    explicit Compound(Manager* manager);
    // Removes and deletes every child, first of the depth list first.
    ~Compound() override;

    const RtType& GetType() const override;
    // Only while inside the parent and not hidden: every child in depth order.
    int32_t CollectElements(int32_t type, Vandrel::ElementList& list) override;
    // Throws: a plain compound cannot be described in a file.
    void ReadFromFile(UiFile& file) override;
    // The file's children block into this compound.
    virtual void ReadChildren(UiFile& file);
    // This compound's, then the same on every child whether or not its own changed.
    void SetState(int32_t state) override;
    void SetSize(float w, float h, float d) override;
    // Answers true on any hit of this compound, out the first child hit in order or this.
    bool HitTest(float x, float y, float z, Widget*& out) override;
    bool OnMsg(Widget* origin, const MsgRef& msg) override;

    // Throws when a child of that name exists already (nothing changes then). A child of another
    // parent leaves it first.
    virtual void AddChild(Widget* child);
    // Detaches without deleting; the selection moves to the next in order, else the last.
    virtual void RemoveChild(Widget* child);
    // The child's requested size is granted with depth 1.
    virtual void OnChildSizeChanged(Widget* child);
    virtual void OnChildPositionChanged(Widget* child, const Vector& delta);
    virtual void OnChildFocused(Widget* child);
    virtual void OnChildUnfocused(Widget* child);
    // By current z, largest first.
    const std::vector<Widget*>& GetDepthList() const { return myDepthList; }
    // By order number, ascending as unsigned.
    const std::vector<Widget*>& GetOrderList() const { return myOrderList; }
    // Direct children only; null when none has that name.
    virtual Widget* FindChild(const std::string& name) const;
    // Removes and deletes every child; nothing is selected afterwards.
    virtual void ClearChildren();
    // False for controls whose children are their own parts, which a loaded file must not replace.
    virtual bool TakesLoadedChildren() const { return true; }
    // Throws "'%s' is of incorrect type." naming shownAs when this compound takes no loaded children.
    void CheckTakesLoadedChildren(const std::string& shownAs) const;
    // Null when nothing is selected.
    virtual Widget* GetSelected() const { return mySelection; }
    // Null clears; a widget without AllowSelect, or not a child, leaves the selection as it was.
    // Answers the selection.
    virtual Widget* Select(Widget* widget);
    // The next child in order from from (excluded) whose flags hold every bit of mask, wrapping
    // with Wrap; null when none, or when the search comes back to from.
    virtual Widget* PrevSelectable(Widget* from, uint32_t mask);
    virtual Widget* NextSelectable(Widget* from, uint32_t mask);
    virtual Widget* FindFirstWithFlags(uint32_t mask);
    virtual Widget* GetSelectedLeaf();
    virtual Widget* GetDefaultFocus();
    virtual void RefreshDepthCookies();
    virtual void RefreshOrderCookies();
    // The parent's answer; empty at the root.
    virtual Vandrel::RefPtr<Vandrel::Material> GetFocusMaterial();
    virtual bool IsNavigationEnabled() const { return myNavigation != 0; }
    virtual void SetNavigationEnabled(uint8_t navigation) { myNavigation = navigation; }
    virtual Vector GetChildOrigin() { return Vector::ZERO; }
    virtual Quaternion GetChildRotation() { return Quaternion::IDENTITY; }
    virtual void GetChildOriginWorld(Vector& out) { GetWorldPosition(out, Vector::ZERO); }
    virtual void GetChildRotationWorld(Quaternion& out) { GetWorldOrientation(out); }
    virtual void RelayoutAll();
    // Whether the child's bounds overlap this box, touching included.
    virtual void RelayoutChild(Widget* child);

    // Every compound below must point back at its parent from the right places; throws otherwise.
    void ValidateTree() const;

private:
    // Moves the focus one selectable child on; false when it cannot.
    bool MoveFocus(bool forward);
    // The child of this compound that is widget or holds it; null when none does.
    Widget* ChildHolding(Widget* widget) const;
    void SortDepth();
    void SortOrder();
    void ValidateList(const std::vector<Widget*>& list, bool depth) const;

    std::vector<Widget*> myDepthList;
    std::vector<Widget*> myOrderList;
    Widget* mySelection = nullptr;
    std::map<std::string, Widget*> myNames;
    uint8_t myNavigation = 1;
};

} // namespace Ui
