// The on-screen mouse pointer: mouse notifications from the device's thread queued as events,
// then on the main thread accelerated moves clamped to the screen, hover, presses, drags with
// either button and the wheel as up and down navigation.
#pragma once
#include "Common/UI/PC/IElement.h"
#include "Common/UI/PC/Obj.h"
#include "Technology/Code/Input/MouseNotifier.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Ui {

class BaseVisual;
class Widget;

struct PointerEvent {
    static constexpr int32_t MOVE = 1;
    static constexpr int32_t DOWN1 = 2;
    static constexpr int32_t UP1 = 3;
    static constexpr int32_t DOWN2 = 4;
    static constexpr int32_t UP2 = 5;

    int32_t myKind = MOVE;
    int32_t myDx = 0;
    int32_t myDy = 0;
    int32_t myWheel = 0;
    uint32_t myTime = 0;
};

// Screen space: the origin at the centre, y upward, a unit a pixel. Owned by the manager, which
// it registers with on construction; drawn every frame above the interface.
class Pointer : public Input::MouseNotifier, public Obj {
public:
    // A move of d counts goes sign(d) x |d|^EXPONENT x SCALE units.
    static constexpr double EXPONENT = 1.6;
    static constexpr double SCALE = 0.32;
    // An icon pointer sits this far in front of the root.
    static constexpr float ICON_DEPTH = 0.99f;

    // modelFile empty makes an icon pointer.
    Pointer(Manager* manager, const std::string& materialFile, const std::string& textureFile,
        const std::string& modelFile, float width, float height, float hotX, float hotY);
    // Leaves the mouse first, then the manager.
    ~Pointer() override;

    // Device thread.
    void OnMove(int32_t dx, int32_t dy, int32_t dWheel) override;
    void ButtonDown(uint32_t button, uint32_t heldMs) override;
    void ButtonUp(uint32_t button, uint32_t heldMs) override;

    // What it posted to itself: presses and releases go to the widget under the hot spot, or
    // nowhere; moves drive hover and the wheel.
    bool HandleMsg(const MsgRef& msg) override;
    // Under the capture only when it lets the pointer draw, and then the covered rectangle is
    // handed over for two frames.
    int32_t CollectElements(int32_t type, Vandrel::ElementList& list) override;
    void GetWorldPosition(Vector& out, const Vector& offset) override;
    void GetWorldOrientation(Quaternion& out) override;

    virtual void GetSize(float& width, float& height) const;
    virtual void SetSize(float width, float height);
    virtual void GetHotspot(float& x, float& y) const;
    virtual void SetHotspot(float x, float y);
    virtual void GetHotspotPosition(float& x, float& y) const;
    // Main thread: handles the queued events in order.
    virtual void ProcessEvents();
    virtual void ClearEvents();
    virtual void SetBounds(int32_t minX, int32_t maxX, int32_t maxY, int32_t minY);
    virtual void Move(float dx, float dy, int32_t wheel);
    virtual void Press1();
    virtual void Release1();
    virtual void Press2();
    virtual void Release2();
    // Nothing when the handle is empty or its widget dead.
    virtual void PostToHandle(const ObjHandleRef& handle, int32_t type, float first, float second);
    virtual void SendToHandle(const ObjHandleRef& handle, int32_t type, float first, float second);

    // Tests: waits up to limit until count events are queued.
    bool WaitForEvents(size_t count, std::chrono::milliseconds limit);

    const Vector& GetPosition() const { return myPosition; }
    void SetPosition(float x, float y);
    Obj* GetHover() const { return Alive(myHover); }
    Obj* GetCapture() const { return Alive(myCapture); }
    bool IsDragging() const { return myDragging1 || myDragging2; }

private:
    static Obj* Alive(const ObjHandleRef& handle) { return handle.Get() ? handle->GetObject() : nullptr; }
    static float Accelerate(float counts);
    void Queue(const PointerEvent& event);
    void PostToSelf(int32_t type, float first, float second, float third, int32_t delay = 0);
    void MarkCovered();
    // Buttons held now as the mouse shows them: bit 0 the first, bit 1 the second.
    uint8_t HeldButtons() const;
    void Hover(Widget* under);
    void Wheel(int32_t wheel);

    std::unique_ptr<IElement> myElement;
    std::unique_ptr<BaseVisual> myVisual;
    float myWidth = 0.0f;
    float myHeight = 0.0f;
    float myHotX = 0.0f;
    float myHotY = 0.0f;
    std::string myModelFile;
    Vector myPosition;
    Quaternion myOrientation = Quaternion::IDENTITY;
    ObjHandleRef myHover;
    ObjHandleRef myCapture;
    uint8_t myDragging1 = 0;
    uint8_t myDragging2 = 0;
    uint8_t myHeld = 0;
    int32_t myMinX = -320;
    int32_t myMaxX = 320;
    int32_t myMaxY = 240;
    int32_t myMinY = -240;
    std::mutex myEventLock;
    std::condition_variable myEventQueued;
    std::vector<PointerEvent> myEvents;
};

} // namespace Ui
