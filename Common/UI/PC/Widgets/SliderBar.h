// The slider, a track with a push button for its thumb dragged along it, and the scroll bar, a
// slider that scrolls a frame's view and follows it.
#pragma once
#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/IElement.h"
#include "Common/UI/PC/ObjHandle.h"

#include <memory>

namespace Ui {

class BarStyle;
class BaseVisual;
class Frame;
class PushButton;

// Horizontal when the requested width is above the requested height. Value 0 is the left (or
// bottom) end, 1 the right (or top) end.
class SliderBar : public Compound {
public:
    static const RtType& TheType();

    explicit SliderBar(Manager* manager);
    ~SliderBar() override;

    const RtType& GetType() const override;
    // The track as a Static's image, then the children; under the capture the track always
    // asks to be redrawn for two frames.
    int32_t CollectElements(int32_t type, Vandrel::ElementList& list) override;
    // Bar style, name, then the size.
    void ReadFromFile(UiFile& file) override;
    void SetSize(float w, float h, float d) override;
    // Track and thumb together.
    void FadeTo(float alpha, int32_t steps) override;
    void StopFade() override;
    bool StepFade() override;
    // Only a pressed thumb drags.
    bool OnMsg(Widget* origin, const MsgRef& msg) override;
    // Its thumb is its part: no file replaces it.
    bool TakesLoadedChildren() const override { return false; }

    virtual void Init(const std::string& name, BarStyle* style, float w, float h, float d);
    virtual float GetValue() const { return myValue; }
    // Not clamped; the thumb glides there.
    virtual void SetValue(float value);
    virtual float GetThumbSize() const { return myThumbSize; }
    // The thumb's length as a fraction of the track's.
    virtual void SetThumbSize(float fraction);
    // Moves the thumb at once, kept on the track, and takes the value from where it lands.
    virtual void OnDrag(float dx, float dy);

    bool IsHorizontal() const;
    // The first push button among the children; null when code has taken it away.
    PushButton* GetThumb() const;
    BaseVisual* GetTrackVisual() const { return myTrackVisual.get(); }

private:
    BarStyle* myStyle = nullptr;
    std::unique_ptr<IElement> myTrackElement;
    std::unique_ptr<BaseVisual> myTrackVisual;
    float myValue = 0.0f;
    float myThumbSize = 0.1f;
};

// Attached to its frame for its whole life; each holds the other only by liveness handle, so
// whichever goes first leaves the other nothing to touch.
class ScrollBar : public SliderBar {
public:
    static const RtType& TheType();

    explicit ScrollBar(Manager* manager);
    // Leaves its frame.
    ~ScrollBar() override;

    const RtType& GetType() const override;
    // As a slider, then the name of a frame of the same block.
    void ReadFromFile(UiFile& file) override;
    // The end of a thumb drag settles the frame on its nearest child.
    bool OnMsg(Widget* origin, const MsgRef& msg) override;
    void SetValue(float value) override;
    void OnDrag(float dx, float dy) override;

    using SliderBar::Init;
    // Not selectable; attaches itself to frame along its own direction.
    virtual void Init(const std::string& name, BarStyle* style, float w, float h, float d, Frame* frame);
    // Thumb and value from the frame's view and scroll, without telling the frame back.
    virtual void SyncFromFrame();

    // Null once the frame has gone.
    Frame* GetFrame() const;

private:
    void ScrollFrame();

    ObjHandleRef myFrame;
};

} // namespace Ui
