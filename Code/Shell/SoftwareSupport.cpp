// The captured background, the dirty rectangles' restore and their outlines.
#include "Code/Shell/SoftwareSupport.h"

#include <algorithm>

#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Vandrel/Display.h"

namespace {

// The rectangle array grows by this many records when full.
constexpr size_t GROWTH = 10;
// Outlines sit inside their rectangle, so that neighbours stay apart.
constexpr int32_t OUTLINE_INSET = 4;
// How far along the view rays the outlines are drawn.
constexpr float OUTLINE_DISTANCE = 2.0f;
const Vandrel::Colour OUTLINE_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};
// The device's render option that the capture turns off.
constexpr int32_t CAPTURE_OPTION = 1;
// The clear mode that keeps what the last frame left.
constexpr int32_t CLEAR_MODE_KEEP = 0;
// How much nearer the restored depth is than the captured one (see myRestoredDepth).
constexpr uint32_t RESTORED_DEPTH_STEPS = 1;

} // namespace

SoftwareSupport::SoftwareSupport(Vandrel::Display& display, ICaptureHost& host) : myDisplay(display), myHost(host) {}

SoftwareSupport::~SoftwareSupport() = default;

int32_t SoftwareSupport::AddRect(const DirtyRect& rect, const int32_t frames)
{
    // The array is only ever filled up to myRectCount, so records past it are free slots to
    // overwrite. With 10 records in use and a length of 10, the next call makes the length 20.
    if (static_cast<size_t>(myRectCount) >= myRects.size())
        myRects.resize(static_cast<size_t>(myRectCount) + GROWTH);
    // Taken after the resize, which may move the array and leave an earlier reference dangling.
    DirtyRect& record = myRects[static_cast<size_t>(myRectCount)];
    record = rect;
    // Replaces whatever count came in with the rectangle. A request for 1 becomes 2 in fullscreen,
    // so that each of the two buffers gets its restore.
    record.myFrames = myHost.IsFullscreen() ? frames * 2 : frames;
    return ++myRectCount;
}

DirtyRect SoftwareSupport::ProjectSphere(const Vector& centre, const float radius, const bool clamp,
    const float yFactor) const
{
    return ProjectSphereRect(myDisplay, centre, radius, clamp, yFactor);
}

DirtyRect SoftwareSupport::ProjectBox(const Geometry::AABox& box, const bool clamp, const float factor,
    const bool shrink) const
{
    return ProjectBoxRect(myDisplay, box, clamp, factor, shrink);
}

// The larger count wins and the two are not added: with 1 due, a request for 3 gives 3, and a
// later request for 1 leaves it at 3.
void SoftwareSupport::RequestFullRedraw(const uint32_t n) { myFullRedraws = std::max(myFullRedraws, n); }

// Full redraws already due are not cancelled by this.
void SoftwareSupport::ClearRects()
{
    myRectCount = 0;
    myRects.clear();
}

void SoftwareSupport::Restore(const Vandrel::RefPtr<Vandrel::TextureResource>& colour,
    const Vandrel::RefPtr<Vandrel::TextureResource>& depth, const DirtyRect& rect) const
{
    // Projections of what lies off screen or behind the camera can be inverted: nothing to copy.
    if (rect.myLeft >= rect.myRight || rect.myTop >= rect.myBottom)
        return;
    const Vandrel::PixelRect area{rect.myLeft, rect.myTop, rect.myRight, rect.myBottom};
    // Colour and depth go back together: with the colour alone, the depth of what stood here would
    // stay and hide things drawn behind it later.
    if (colour)
        colour->CopyRectFrom(myCapturedColour, area, rect.myLeft, rect.myTop, 0);
    if (depth && myRestoredDepth)
        depth->CopyRectFrom(myRestoredDepth, area, rect.myLeft, rect.myTop, 0);
}

void SoftwareSupport::Update()
{
    // Without a capture nothing is counted down either, so rectangles and full redraws stay due
    // until there is one.
    if (!myCapturedColour)
        return;
    // Fetched on each call and not kept, since a change of display mode gives the display new
    // surfaces.
    const Vandrel::RefPtr<Vandrel::TextureResource> colour = myDisplay.GetBackBuffer();
    const Vandrel::RefPtr<Vandrel::TextureResource> depth = myDisplay.GetDepthBuffer();
    if (myFullRedraws > 0) {
        if (colour)
            colour->CopyFrom(myCapturedColour, 0);
        if (depth && myRestoredDepth)
            depth->CopyFrom(myRestoredDepth, 0);
        --myFullRedraws;
    }
    // The rectangles are walked even after a full restore, because their counts must still run
    // down.
    int32_t i = 0;
    while (i < myRectCount) {
        DirtyRect& record = myRects[static_cast<size_t>(i)];
        Restore(colour, depth, record);
        // Dropping a record moves the last one into its place, so i stays put and the moved record
        // is still restored this tick. With counts A 1, B 2, C 1: A goes and C takes slot 0, C
        // goes and B takes it, then B is restored and stays with 1 left.
        if (--record.myFrames <= 0) {
            record = myRects[static_cast<size_t>(myRectCount - 1)];
            --myRectCount;
        } else {
            ++i;
        }
    }
}

void SoftwareSupport::DrawOutlines()
{
    if (!myOutlines)
        return;
    for (int32_t i = 0; i < myRectCount; ++i) {
        const DirtyRect& rect = myRects[static_cast<size_t>(i)];
        const int32_t left = rect.myLeft + OUTLINE_INSET;
        const int32_t top = rect.myTop + OUTLINE_INSET;
        const int32_t right = rect.myRight - OUTLINE_INSET;
        const int32_t bottom = rect.myBottom - OUTLINE_INSET;
        // The inset takes 8 pixels off each dimension, so a rectangle from 100 to 108 shrinks to
        // 104 to 104 and gets no outline.
        if (left >= right || top >= bottom)
            continue;
        // The corners run round the rectangle from the top left, so joining each to the next, and
        // the last to the first, closes the outline.
        const int32_t xs[4] = {left, right, right, left};
        const int32_t ys[4] = {top, top, bottom, bottom};
        Vector corners[4];
        for (int32_t c = 0; c < 4; ++c) {
            float u = 0.0f;
            float v = 0.0f;
            myDisplay.PixelToNormalised(xs[c], ys[c], u, v);
            Vector direction;
            Vector origin;
            // The lines are given as scene points, so each pixel corner becomes a ray from the
            // current view and the point is taken a fixed way along it.
            myDisplay.UnprojectFromScreen(u, v, direction, origin);
            corners[c] = origin + direction * OUTLINE_DISTANCE;
        }
        for (int32_t c = 0; c < 4; ++c)
            myDisplay.AddLineOneColour(corners[c], corners[(c + 1) % 4], OUTLINE_COLOUR);
    }
}

void SoftwareSupport::Recapture() { Capture(false); }

void SoftwareSupport::RecaptureKeepingActors() { Capture(true); }

void SoftwareSupport::Capture(const bool keepActors)
{
    const bool option = myDisplay.GetRenderOption(CAPTURE_OPTION);
    // The capture must start from cleared buffers, or remains of earlier frames would become part
    // of the background.
    myDisplay.SetClearMode(Vandrel::CLEAR_MODE_CLEAR);
    myHost.SetRenderMode(Vandrel::VIEW_CLEAR_DEPTH_AND_STENCIL);
    myDisplay.SetRenderOption(CAPTURE_OPTION, false);
    myHost.RenderForCapture(0.0);
    // Either call has to come before the second render, as it gathers the elements which that
    // render leaves out.
    if (keepActors)
        myHost.LeaveActorsOut();
    else
        myHost.HideActors();
    myHost.RenderForCapture(0.0);
    // The buffers now hold the scenery alone, so the copies must be taken before anything else is
    // drawn.
    myCapturedColour = myDisplay.CopyBackBuffer();
    myCapturedDepth = myDisplay.CopyDepthBuffer();
    // A second copy, because only the restored depth is shifted and the captured one keeps its
    // values.
    myRestoredDepth = myDisplay.CopyDepthBuffer();
    myDisplay.MoveDepthNearer(myRestoredDepth, RESTORED_DEPTH_STEPS);
    if (keepActors) {
        myHost.TakeActorsBack();
    } else {
        // The flag is read before it is set, so ShowActors gets the value from before this capture
        // and later captures pass true.
        myHost.ShowActors(myHost.GetRecapture());
        myHost.SetRecapture(true);
    }
    // These two modes are not saved like the render option: the capture always ends in the keeping
    // state that the restores rely on.
    myDisplay.SetClearMode(CLEAR_MODE_KEEP);
    myHost.SetRenderMode(Vandrel::VIEW_CLEAR_NONE);
    myDisplay.SetRenderOption(CAPTURE_OPTION, option);
    if (myHost.IsFullscreen())
        RequestFullRedraw(FULLSCREEN_REDRAWS);
}
