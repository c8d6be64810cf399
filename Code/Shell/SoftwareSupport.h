// Software rendering's captured background: the level drawn once without its actors, and each
// tick only the dirty rectangles restored from it.
#pragma once
#include <cstdint>
#include <vector>

#include "Code/World/DirtyRects.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/TextureResource.h"

namespace Geometry {
class AABox;
}
namespace Vandrel {
class Display;
}

// What the capture needs of the application and the round; main thread only.
class ICaptureHost {
public:
    virtual ~ICaptureHost() = default;
    virtual bool IsFullscreen() const = 0;
    // The world render's view mode for the next frames.
    virtual void SetRenderMode(int32_t mode) = 0;
    // One frame into the back buffer, not presented.
    virtual void RenderForCapture(double time) = 0;
    // The client arena's actors, when there is one: hidden for the capture (what the arena does
    // not hide is left out of its frame), then shown.
    virtual void HideActors() = 0;
    virtual void ShowActors(bool withPlayers) = 0;
    // The same capture with the actors left as they are: only the capture's frame leaves them out.
    virtual void LeaveActorsOut() = 0;
    virtual void TakeActorsBack() = 0;
    // The game's recapture flag.
    virtual bool GetRecapture() const = 0;
    virtual void SetRecapture(bool value) = 0;
};

class SoftwareSupport : public IDirtyRects {
public:
    // Whole-screen restores after a capture in fullscreen: a flipped screen has two buffers.
    static constexpr uint32_t FULLSCREEN_REDRAWS = 2;
    // Both must outlive the support. Nothing is restored until the first Recapture.
    SoftwareSupport(Vandrel::Display& display, ICaptureHost& host);
    ~SoftwareSupport() override;
    SoftwareSupport(const SoftwareSupport&) = delete;
    SoftwareSupport& operator=(const SoftwareSupport&) = delete;

    // Appends the rectangle, restored on frames further ticks (twice as many in fullscreen).
    // Returns the count in use.
    int32_t AddRect(const DirtyRect& rect, int32_t frames) override;
    // The screen rectangle of a scene-space sphere or box for the current camera.
    DirtyRect ProjectSphere(const Vector& centre, float radius, bool clamp, float yFactor) const;
    DirtyRect ProjectBox(const Geometry::AABox& box, bool clamp, float factor, bool shrink) const;
    // The whole screen is restored on the next n ticks (never fewer than already due).
    void RequestFullRedraw(uint32_t n);
    void ClearRects();
    int32_t GetRectCount() const { return myRectCount; }
    // The array's length (grown 10 records at a time).
    int32_t GetCapacity() const { return static_cast<int32_t>(myRects.size()); }
    const DirtyRect& GetRect(int32_t i) const { return myRects[static_cast<size_t>(i)]; }
    uint32_t GetFullRedraws() const { return myFullRedraws; }
    bool IsCaptured() const { return static_cast<bool>(myCapturedColour); }
    bool IsOutlineOn() const { return myOutlines; }
    void ToggleOutlines() { myOutlines = !myOutlines; }

    // Per tick: the due full redraws and every rectangle restored from the capture, colour and
    // depth; a rectangle whose frames run out is dropped (the last one takes its place).
    void Update();
    // Per render pass, before the world: the rectangles as white outlines when they are on.
    void DrawOutlines();
    // The background captured anew: a frame with the actors, then one without them, copied;
    // the actors shown again and the frame kept from then on.
    void Recapture();
    // The same on new surfaces during a level (a full-screen switch): the actors, the texts and
    // panels keep what they show, and the game's recapture flag stays as it is. Hiding them and
    // showing them again would lose what only the round's own steps bring back: the timer under
    // a question, the lead mark, a player who is away.
    void RecaptureKeepingActors();

private:
    void Capture(bool keepActors);
    void Restore(const Vandrel::RefPtr<Vandrel::TextureResource>& colour,
        const Vandrel::RefPtr<Vandrel::TextureResource>& depth, const DirtyRect& rect) const;

    Vandrel::Display& myDisplay;
    ICaptureHost& myHost;
    std::vector<DirtyRect> myRects;
    int32_t myRectCount = 0;
    Vandrel::RefPtr<Vandrel::TextureResource> myCapturedColour;
    Vandrel::RefPtr<Vandrel::TextureResource> myCapturedDepth;
    // What the restores put into the depth buffer: the captured depth one step nearer. A frame
    // drawn in full draws the actors before the scenery, so where an actor meets the scenery at
    // one depth the scenery shows; drawn over the captured depth itself, the actor would.
    Vandrel::RefPtr<Vandrel::TextureResource> myRestoredDepth;
    bool myOutlines = false;
    uint32_t myFullRedraws = 0;
};
