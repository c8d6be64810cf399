// The background capture: which objects draw, the copy and its repair.
#include "Common/UI/PC/BackgroundCapture.h"

#include "Technology/Code/Vandrel/Display.h"

namespace Ui {

// Keeps a copy of the back buffer and puts it back before later draws, so that static objects need
// not be drawn each time. With the mode on and nothing captured, ShouldDraw passes just the static
// objects; Capture then stores the result and turns the choice to the dynamic ones. Restore
// repairs the whole screen or single rectangles from that copy.
bool BackgroundCapture::ShouldDraw(const uint8_t dynamic) const
{
    if (!myMode)
        return true;
    return myCaptured ? dynamic != 0 : dynamic == 0;
}

void BackgroundCapture::AddRect(const int32_t left, const int32_t top, const int32_t right, const int32_t bottom,
    const int32_t frames)
{
    myRects.push_front(RectNode { left, top, right, bottom, frames });
}

void BackgroundCapture::Capture(Vandrel::Display& display)
{
    myBackground = display.CopyBackBuffer();
    myCaptured = true;
}

void BackgroundCapture::Restore(Vandrel::Display& display)
{
    const Vandrel::RefPtr<Vandrel::TextureResource> target = display.GetBackBuffer();
    if (myFullRestores > 0) {
        if (target && myBackground)
            target->CopyFrom(myBackground, 0);
        // A whole restore is used up even when a texture is missing, and the rectangles keep their
        // counts meanwhile.
        --myFullRestores;
        return;
    }
    auto node = myRects.begin();
    while (node != myRects.end()) {
        if (target && myBackground && node->myLeft < node->myRight && node->myTop < node->myBottom)
            target->CopyRectFrom(myBackground,
                Vandrel::PixelRect { node->myLeft, node->myTop, node->myRight, node->myBottom }, node->myLeft,
                node->myTop, 0);
        // A count of 2 is restored in two calls and erased in the second; a negative count is
        // never lowered, so its rectangle stays.
        if (node->myFrames > 0)
            --node->myFrames;
        node = node->myFrames == 0 ? myRects.erase(node) : std::next(node);
    }
}

void BackgroundCapture::Reset()
{
    myCaptured = false;
    myFullRestores = RESTORES_AFTER_CAPTURE;
    myBackground.Reset();
}

} // namespace Ui
