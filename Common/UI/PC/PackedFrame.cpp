// Packed frames: the cavity walk, growing to fit, the expand shares and each child's parcel,
// size and anchor.
#include "Common/UI/PC/PackedFrame.h"

#include "Common/UI/PC/UiFile.h"


#include <algorithm>

namespace Ui {

namespace {

// Lays out children by cutting a parcel for each, in packing order, from a cavity that starts as
// the frame inside its borders and shrinks with every cut. A repack resets the cavity, divides
// spare space among the expanding entries, then grows the frame where that is allowed and needed
// before placing each entry. Growth restarts the walk, because the cavity and the shares both
// depend on the extent. When a shrink-wrapped frame has grown, the repack answers true and the
// notifying callers pass the change on to the parent.
const TypeOf<PackedFrame> thePackedFrameType("PackedFrame", 4);

// Below this a child counts as fitting: rounding must not make the frame grow for ever.
constexpr float FIT_TOLERANCE = 0.0001f;
// Indices shared by the cavity, the border and each parcel. Y points up, so top is the larger
// value.
constexpr int LEFT = 0;
constexpr int TOP = 1;
constexpr int RIGHT = 2;
constexpr int BOTTOM = 3;

// Any other side counts as vertical, which matches the default case in PlaceEntry.
bool IsHorizontal(const PackEntry& entry) { return entry.mySide == PACK_LEFT || entry.mySide == PACK_RIGHT; }

void RequestedOf(const Widget& widget, float& w, float& h) { widget.GetRequestedSize(w, h); }

} // namespace

const RtType& PackedFrame::TheType() { return thePackedFrameType; }

PackedFrame::PackedFrame(Manager* const manager)
    : Frame(manager)
{
}

const RtType& PackedFrame::GetType() const { return thePackedFrameType; }

void PackedFrame::Init(const std::string& name, FrameStyle* const style, const uint32_t flags, const int32_t state,
    const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    // Centred on the origin and still without borders: 200 by 100 gives left -100, top 50, right
    // 100, bottom -50.
    myCavity[LEFT] = -w / 2;
    myCavity[TOP] = h / 2;
    myCavity[RIGHT] = w / 2;
    myCavity[BOTTOM] = -h / 2;
}

void PackedFrame::ReadFromFile(UiFile& file) { file.ReadPackedFrame(this); }

void PackedFrame::ReadChildren(UiFile& file) { file.ReadPackedChildren(this); }

void PackedFrame::SetRequestedSize(const float w, const float h, const float d)
{
    // An explicit size ends shrink-wrapping, or the next growing repack would replace it with the
    // size the children need.
    SetFlags(GetFlags() & ~SHRINK_WRAP);
    Frame::SetRequestedSize(w, h, d);
}

bool PackedFrame::MayGrow() const
{
    // HasFlags wants every bit of its mask, so the test for any one of the drag and scroll flags
    // is written out.
    return HasFlags(SHRINK_WRAP) || (GetFlags() & (ENABLE_DRAG | SCROLL_TO_NEAREST | SCROLL_TO_SELECTED)) != 0;
}

void PackedFrame::SetSize(const float w, const float h, const float d)
{
    Frame::SetSize(w, h, d);
    // Fits the children to the size just given. Growing is off, as it would restart the extent
    // from 0.
    if ((GetFlags() & (ENABLE_DRAG | SCROLL_TO_NEAREST | SCROLL_TO_SELECTED)) == 0)
        Repack(false);
}

void PackedFrame::RemoveChild(Widget* const child)
{
    const auto found = std::find_if(myPackList.begin(), myPackList.end(),
        [child](const std::unique_ptr<PackEntry>& entry) { return entry->myWidget == child; });
    // The entry goes before the base removes the child, so a later walk cannot place it. A child
    // that was never packed goes straight to the base.
    if (found != myPackList.end())
        myPackList.erase(found);
    Frame::RemoveChild(child);
}

void PackedFrame::OnChildSizeChanged(Widget* const child)
{
    // The parent hears of it only when this frame's own size followed the child's.
    if (Repack(true) && GetParent())
        GetParent()->OnChildSizeChanged(this);
    RelayoutChild(child);
}

void PackedFrame::OnChildPositionChanged(Widget* const child, const Vector& delta)
{
    // Only a change of depth reorders; the packing owns x and y.
    if (delta.z != 0.0f)
        Compound::OnChildPositionChanged(child, delta);
    RelayoutChild(child);
}

void PackedFrame::Pack(Widget* const widget, const int32_t side, const uint32_t anchor, const uint32_t fill,
    const float padX, const float padY, const bool expand)
{
    auto entry = std::make_unique<PackEntry>();
    *entry = PackEntry { widget, side, anchor, fill, padX, padY, uint8_t(expand ? 1 : 0) };
    // The position in this list is the packing order: earlier entries cut their parcels first. The
    // entry exists before the widget becomes a child.
    myPackList.push_back(std::move(entry));
    AddChild(widget);
}

void PackedFrame::GetBorder(float& left, float& top, float& right, float& bottom) const
{
    left = myBorder[LEFT];
    top = myBorder[TOP];
    right = myBorder[RIGHT];
    bottom = myBorder[BOTTOM];
}

void PackedFrame::SetBorder(const float left, const float top, const float right, const float bottom)
{
    // Only stored: the cavity takes up new borders at the next repack.
    myBorder[LEFT] = left;
    myBorder[TOP] = top;
    myBorder[RIGHT] = right;
    myBorder[BOTTOM] = bottom;
}

// After a repack this is the space left over once the last entry was placed.
void PackedFrame::GetCavity(float out[4]) const { std::copy(myCavity, myCavity + 4, out); }

void PackedFrame::RepackAndNotify()
{
    if (Repack(true) && GetParent())
        GetParent()->OnChildSizeChanged(this);
}

void PackedFrame::ResetCavity()
{
    const Vector& extent = GetExtent();
    myCavity[LEFT] = -extent.x / 2 + myBorder[LEFT];
    myCavity[TOP] = extent.y / 2 - myBorder[TOP];
    myCavity[RIGHT] = extent.x / 2 - myBorder[RIGHT];
    myCavity[BOTTOM] = -extent.y / 2 + myBorder[BOTTOM];
}

bool PackedFrame::Repack(const bool grow)
{
    const bool growing = grow && MayGrow();
    Vector& extent = MutableExtent();
    if (growing) {
        // An unlocked axis restarts at 0, so the frame can shrink as well as grow; a locked one
        // keeps its extent.
        if (!HasFlags(LOCK_SCROLL_X))
            extent.x = 0.0f;
        if (!HasFlags(LOCK_SCROLL_Y))
            extent.y = 0.0f;
    }
    ResetCavity();
    float extraX = 0.0f;
    float extraY = 0.0f;
    ComputeExpandShares(extraX, extraY);
    if (myPackList.empty())
        return false;
    bool grew = false;
    // Growing changes every parcel before this entry: the walk starts again from the first.
    for (size_t i = 0; i < myPackList.size();) {
        // Tested before placing, while the cavity is still uncut by this entry. Two left entries
        // 40 and 20 wide, without borders or padding, first grow the extent to 40, then to 60, and
        // the third walk places both.
        if (growing && GrowToFit(*myPackList[i])) {
            ResetCavity();
            ComputeExpandShares(extraX, extraY);
            grew = true;
            i = 0;
            continue;
        }
        PlaceEntry(*myPackList[i], extraX, extraY);
        ++i;
    }
    if (grew && HasFlags(SHRINK_WRAP)) {
        // The base version is called because this class's SetSize could start another repack.
        // Without SHRINK_WRAP only the extent stays enlarged and the answer is false.
        Frame::SetSize(extent.x, extent.y, 1.0f);
        return true;
    }
    return false;
}

bool PackedFrame::GrowToFit(const PackEntry& entry)
{
    float rw = 0.0f;
    float rh = 0.0f;
    RequestedOf(*entry.myWidget, rw, rh);
    Vector& extent = MutableExtent();
    float w = 0.0f;
    float h = 0.0f;
    float d = 0.0f;
    // Read first so that depth, and an axis that does not grow, keep their requested values when
    // stored below.
    GetRequestedSize(w, h, d);
    bool grew = false;
    // Padding counts on both sides: a child 30 wide with padding 5 in a cavity 25 wide needs 15
    // more.
    const float needX = rw + 2 * entry.myPadX - (myCavity[RIGHT] - myCavity[LEFT]);
    if (needX > FIT_TOLERANCE && !HasFlags(LOCK_SCROLL_X)) {
        extent.x += needX;
        w = extent.x;
        grew = true;
    }
    const float needY = rh + 2 * entry.myPadY - (myCavity[TOP] - myCavity[BOTTOM]);
    if (needY > FIT_TOLERANCE && !HasFlags(LOCK_SCROLL_Y)) {
        extent.y += needY;
        h = extent.y;
        grew = true;
    }
    // The requested size follows without the parent being told: that waits for the repack's end.
    if (grew && HasFlags(SHRINK_WRAP))
        StoreRequestedSize(w, h, d);
    return grew;
}

float PackedFrame::Share(const bool horizontal, float space, const int32_t expanding) const
{
    // Runs end with an entry packed along the axis; each run takes its widest (or tallest)
    // member, whether it expands or not.
    size_t i = 0;
    // Leading entries packed across the axis are left out of the runs.
    while (i < myPackList.size() && IsHorizontal(*myPackList[i]) != horizontal)
        ++i;
    // With 300 to share horizontally, left 50, top 120 and left 70 form the runs 50 and 120,
    // leaving 130, or 65 for each of two expanding entries.
    while (space > 0.0f && i < myPackList.size()) {
        float largest = 0.0f;
        for (; i < myPackList.size(); ++i) {
            const PackEntry& entry = *myPackList[i];
            float rw = 0.0f;
            float rh = 0.0f;
            RequestedOf(*entry.myWidget, rw, rh);
            largest = std::max(largest, horizontal ? rw + 2 * entry.myPadX : rh + 2 * entry.myPadY);
            if (IsHorizontal(entry) == horizontal) {
                // Steps past the closing entry so that the next run does not count it again.
                ++i;
                break;
            }
        }
        space -= largest;
    }
    return space > 0.0f ? space / float(expanding) : 0.0f;
}

void PackedFrame::ComputeExpandShares(float& extraX, float& extraY)
{
    int32_t countX = 0;
    int32_t countY = 0;
    for (const auto& entry : myPackList) {
        if (!entry->myExpand)
            continue;
        (IsHorizontal(*entry) ? countX : countY) += 1;
    }
    const Vector& extent = GetExtent();
    // The count check also keeps Share from dividing by 0.
    extraX = countX > 0 ? Share(true, extent.x - myBorder[LEFT] - myBorder[RIGHT], countX) : 0.0f;
    extraY = countY > 0 ? Share(false, extent.y - myBorder[TOP] - myBorder[BOTTOM], countY) : 0.0f;
}

void PackedFrame::PlaceEntry(const PackEntry& entry, const float extraX, const float extraY)
{
    // Measured before the switch moves an edge, since the size caps below refer to the cavity as
    // this entry found it.
    const float cw = myCavity[RIGHT] - myCavity[LEFT];
    const float ch = myCavity[TOP] - myCavity[BOTTOM];
    Widget& child = *entry.myWidget;
    float rw = 0.0f;
    float rh = 0.0f;
    RequestedOf(child, rw, rh);
    float w = rw + 2 * entry.myPadX;
    float h = rh + 2 * entry.myPadY;
    float parcel[4];
    std::copy(myCavity, myCavity + 4, parcel);
    switch (entry.mySide) {
    case PACK_LEFT:
        // With a cavity from -100 to 100, a request of 40, padding 5 and a share of 20, the parcel
        // is 70 wide, from -100 to -30, and the next entry starts at -30.
        w = std::min(w + (entry.myExpand ? extraX : 0.0f), cw);
        parcel[RIGHT] = parcel[LEFT] + w;
        h = ch;
        myCavity[LEFT] += w;
        break;
    case PACK_TOP:
        w = cw;
        h = std::min(h + (entry.myExpand ? extraY : 0.0f), ch);
        parcel[BOTTOM] = parcel[TOP] - h;
        myCavity[TOP] -= h;
        break;
    case PACK_RIGHT:
        w = std::min(w, cw) + (entry.myExpand ? extraX : 0.0f);
        parcel[LEFT] = parcel[RIGHT] - w;
        h = ch;
        myCavity[RIGHT] -= w;
        break;
    default:
        w = cw;
        h = std::min(h, ch) + (entry.myExpand ? extraY : 0.0f);
        parcel[TOP] = parcel[BOTTOM] + h;
        myCavity[BOTTOM] += h;
        break;
    }
    // Filling takes the parcel less its padding, so 60 of those 70; otherwise the child keeps its
    // requested 40 if the cavity has room.
    float width = (entry.myFill & FILL_X) ? w - 2 * entry.myPadX : std::min(rw, cw - 2 * entry.myPadX);
    float height = (entry.myFill & FILL_Y) ? h - 2 * entry.myPadY : std::min(rh, ch - 2 * entry.myPadY);
    float presentW = 0.0f;
    float presentH = 0.0f;
    child.GetSize(presentW, presentH);
    // Skipped when nothing changed, because SetSize on a nested packed frame can repack all its
    // children.
    if (width != presentW || height != presentH)
        child.SetSize(width, height, 1.0f);
    Vector position = child.GetPosition();
    // The position is the child's centre and z is kept. Without an anchor it sits mid-parcel, at
    // -65 in the example; west gives -100 + 20 + 5 = -75. If opposite anchors are both set, south
    // and west win because they are applied later.
    position.x = (parcel[LEFT] + parcel[RIGHT]) / 2;
    position.y = (parcel[TOP] + parcel[BOTTOM]) / 2;
    if (entry.myAnchor & ANCHOR_NORTH)
        position.y = parcel[TOP] - height / 2 - entry.myPadY;
    if (entry.myAnchor & ANCHOR_SOUTH)
        position.y = parcel[BOTTOM] + height / 2 + entry.myPadY;
    if (entry.myAnchor & ANCHOR_EAST)
        position.x = parcel[RIGHT] - width / 2 - entry.myPadX;
    if (entry.myAnchor & ANCHOR_WEST)
        position.x = parcel[LEFT] + width / 2 + entry.myPadX;
    child.SetPosition(position, true);
}

} // namespace Ui
