// The packed frame: children packed one after another against a side of the free rectangle,
// each sized and anchored in its parcel, leftover space shared among those that expand, and a
// frame that may grow enlarged until every child fits.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>
#include <vector>

namespace Ui {

// Sides, anchors and fills of a pack command.
constexpr int32_t PACK_LEFT = 0;
constexpr int32_t PACK_TOP = 1;
constexpr int32_t PACK_RIGHT = 2;
constexpr int32_t PACK_BOTTOM = 3;
constexpr uint32_t ANCHOR_NORTH = 1;
constexpr uint32_t ANCHOR_EAST = 4;
constexpr uint32_t ANCHOR_SOUTH = 8;
constexpr uint32_t ANCHOR_WEST = 16;
constexpr uint32_t FILL_X = 1;
constexpr uint32_t FILL_Y = 2;

struct PackEntry {
    Widget* myWidget = nullptr;
    int32_t mySide = PACK_LEFT;
    uint32_t myAnchor = 0;
    uint32_t myFill = 0;
    float myPadX = 0.0f;
    float myPadY = 0.0f;
    uint8_t myExpand = 0;
};

// Child space: x to the right, y upward, the box centred on the origin.
class PackedFrame : public Frame {
public:
    static const RtType& TheType();

    explicit PackedFrame(Manager* manager);

    const RtType& GetType() const override;
    // An explicit size ends shrink-wrapping.
    void SetRequestedSize(float w, float h, float d) override;
    // Repacks unless the frame scrolls.
    void SetSize(float w, float h, float d) override;
    void RemoveChild(Widget* child) override;
    void OnChildSizeChanged(Widget* child) override;
    void OnChildPositionChanged(Widget* child, const Vector& delta) override;
    void Init(const std::string& name, FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    // A packed frame block, whose children are packed.
    void ReadFromFile(UiFile& file) override;
    void ReadChildren(UiFile& file) override;
    bool RecomputeExtent(bool grow) override { return Repack(grow); }

    // Appends the entry and adds the child, which packs it.
    virtual void Pack(Widget* widget, int32_t side, uint32_t anchor, uint32_t fill, float padX, float padY,
        bool expand);
    virtual void GetBorder(float& left, float& top, float& right, float& bottom) const;
    // Stores only: the next packing uses it.
    virtual void SetBorder(float left, float top, float right, float bottom);
    virtual void RepackAndNotify();
    // Lays every entry out; with grow a frame that may grow first enlarges until all fit.
    // True when a shrink-wrapping frame grew.
    virtual bool Repack(bool grow);
    virtual void PlaceEntry(const PackEntry& entry, float extraX, float extraY);
    // Enlarges the extent along each unlocked axis where the entry does not fit the cavity.
    virtual bool GrowToFit(const PackEntry& entry);
    virtual void ComputeExpandShares(float& extraX, float& extraY);

    const std::vector<std::unique_ptr<PackEntry>>& GetPackList() const { return myPackList; }
    // left, top, right, bottom.
    void GetCavity(float out[4]) const;

private:
    bool MayGrow() const;
    void ResetCavity();
    // The share of leftover space along one axis.
    float Share(bool horizontal, float space, int32_t expanding) const;

    float myCavity[4] = {};
    float myBorder[4] = {};
    std::vector<std::unique_ptr<PackEntry>> myPackList;
};

} // namespace Ui
