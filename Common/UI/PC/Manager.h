// The one object of a whole user interface: the root, the focus, queued messages, tick groups,
// animations and fades, and widgets found by path.
#pragma once
#include "Common/UI/PC/BackgroundCapture.h"
#include "Common/UI/PC/BaseVisual.h"
#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/Highlight.h"
#include "Common/UI/PC/IEnvirons.h"
#include "Common/UI/PC/IUiSound.h"
#include "Common/UI/PC/Keyboard.h"
#include "Common/UI/PC/ObjHandle.h"
#include "Common/UI/PC/PackedImage.h"
#include "Common/UI/PC/Pointer.h"
#include "Common/UI/PC/Style.h"
#include "Common/UI/PC/TickGroup.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"
#include "Technology/Code/Vandrel/SceneRenderer.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Input {
class Manager;
}
namespace Utility {
class Factory;
}
namespace Vandrel {
class Display;
class Model;
}

namespace Ui {

// Made once by the game over an open display, deleted at shutdown. Main thread only.
class Manager {
public:
    // The root's flags beside those the screens give it: Wrap and LeftRight.
    static constexpr uint32_t ROOT_FLAGS = WRAP | LEFT_RIGHT;

    // Over the factory's display, which must be open; neither the factory nor the input manager
    // is owned. keyboardOff leaves the keyboard driver unattached.
    Manager(Utility::Factory* factory, Input::Manager* inputManager, bool keyboardOff);
    virtual ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Empties the animation and fade sets, deletes the widget tree under the root and refreshes
    // the styles.
    virtual void Reset();
    // Deletes the root, the highlight and the styles; only destruction may follow.
    virtual void Shutdown();
    // Turns queued input into messages, delivers due messages, fires tick groups, steps
    // animations and fades; while inactive it only empties the input queues.
    virtual void Update(uint32_t now, uint32_t transitionEnd);
    // The whole screen through the UI's camera, over the repaired background in capture mode
    // (nothing cleared) or after clearing depth and stencil; nothing while inactive.
    virtual void Draw(uint32_t now);
    // Called by an object whose empty queue receives a message; served from the next update.
    virtual void AddPending(Obj* object);
    virtual void RemovePending(Obj* object);
    virtual uint32_t GetTickCount() const { return myTickCount; }
    // Updates until the group of period and phase fires next; 0 when there is no such group.
    virtual int32_t TicksUntil(uint16_t period, uint16_t phase) const;
    virtual void AddTicker(uint16_t period, uint16_t phase, Obj* object);
    // The group stays until the next update finds it empty.
    virtual void RemoveTicker(uint16_t period, uint16_t phase, Obj* object);
    virtual Vandrel::Display* GetDisplay() const { return &myDisplay; }
    virtual Utility::Factory* GetFactory() const { return myFactory; }
    virtual Input::Manager* GetInputManager() const { return myInputManager; }
    // Not owned; null makes the UI silent. The installer keeps it alive while the manager lives.
    void SetSound(IUiSound* sound) { mySound = sound; }
    IUiSound* GetSound() const { return mySound; }
    virtual bool IsActive() const { return myActive; }
    virtual void SetActive(bool active) { myActive = active; }
    virtual uint32_t GetTransitionEnd() const { return myTransitionEnd; }
    virtual uint32_t GetTime() const { return myTime; }
    // The root's elements, then the highlight's; answers the list's length.
    virtual int32_t CollectElements(int32_t type, Vandrel::ElementList& list);
    virtual void AddVisualAnim(Widget* widget) { myVisualAnims.insert(widget); }
    virtual void RemoveVisualAnim(Widget* widget) { myVisualAnims.erase(widget); }
    virtual void AddFade(Widget* widget) { myFades.insert(widget); }
    virtual void RemoveFade(Widget* widget) { myFades.erase(widget); }
    virtual Compound* GetRoot() const { return myRoot.get(); }
    // Names separated by '%' from the root, case counting; "" is the root. Null when a part is
    // missing or an inner part is not a compound.
    virtual Widget* FindWidget(const std::string& path) const;
    // The highlight's live target, or null.
    virtual Widget* GetFocus() const;
    // Sends focus lost to the old focus and focus gained to the new at once, and gives the
    // highlight the focus material of the new focus's parent; nothing when widget is the focus
    // already.
    virtual void SetFocus(Widget* widget);
    virtual void SetHighlightMarginX(int32_t margin) { myHighlight->SetMarginX(margin); }
    virtual void SetHighlightMarginY(int32_t margin) { myHighlight->SetMarginY(margin); }
    // The point (x, y, 0) through the root's hit test.
    virtual bool HitTest(float x, float y, Widget*& out);
    // Keeps style under name; throws, freeing the style, when the name is taken.
    virtual void AddStyle(const std::string& name, std::unique_ptr<Style> style);
    // Hands the style of that name back to the caller; null when there is none.
    virtual std::unique_ptr<Style> RemoveStyle(const std::string& name);
    // Every style's Refresh, in name order.
    virtual void RefreshStyles();
    // Null unless the style of that name is of kind.
    virtual Style* FindStyleOfKind(const std::string& name, int32_t kind) const;
    virtual Style* FindStyle(const std::string& name) const;
    // Reads a file of style blocks; any other token is the parser's error. The file services'
    // and the parser's exceptions pass through.
    virtual void LoadStyles(const std::string& path);
    // Clears target (the root when null), reads the file's children block into it and checks the
    // tree. What the file added before an error stays.
    virtual void LoadUi(const std::string& path, Compound* target);
    // Whether a packed-image file holds an image of path's file name (extension included).
    virtual bool HasPackedImage(const std::string& path) const;
    // A model with no surfaces read from the file at path, owned by the caller.
    virtual std::unique_ptr<Vandrel::Model> LoadModel(const std::string& path);

    // A model visual of the model at modelPath, or without one an animated icon, on element.
    std::unique_ptr<BaseVisual> CreateVisual(Vandrel::IElement* element, const std::string& modelPath);
    // Refuses (throwing, naming the image and the file, the file freed) a description whose
    // frames lie on undeclared pages or outnumber their positions; otherwise creates its pages
    // as sprites and keeps it.
    void AddPackedImageFile(std::unique_ptr<PackedImageFileInfo> file);
    void ClearPackedImageFiles() { myPackedImageFiles.clear(); }
    // Gives visual's icon the frames of the first image named as path's file name, in the order
    // the files were added; false when none is.
    bool FindPackedImage(BaseVisual* visual, const std::string& path) const;
    const std::vector<std::unique_ptr<PackedImageFileInfo>>& GetPackedImageFiles() const { return myPackedImageFiles; }

    BackgroundCapture& GetCapture() { return myCapture; }
    // One frame of the objects that are not dynamic, kept as the background and not presented;
    // the next two draws restore it whole. Nothing while inactive.
    void CaptureBackground();
    // While active in capture mode: the next update captures again.
    void InvalidateCapture();
    IEnvirons* GetEnvirons() const { return myEnvirons.get(); }
    const Vandrel::ViewportRect& GetViewport() const { return myViewport; }
    const Vandrel::ViewDesc& GetCamera() const { return myCamera; }

    Highlight* GetHighlight() const { return myHighlight.get(); }
    Keyboard& GetKeyboard() { return myKeyboard; }
    // Takes pointer over, deleting the one before; null deletes the current one.
    virtual void SetPointer(Pointer* pointer);
    virtual Pointer* GetPointer() const { return myPointer.get(); }
    // Lets go of the pointer without deleting it: for a pointer deleted by someone else.
    void ReleasePointer() { (void)myPointer.release(); }
    bool IsKeyboardOff() const { return myKeyboardOff; }
    // The display device's size in pixels.
    int32_t GetDisplayWidth() const;
    int32_t GetDisplayHeight() const;
    size_t GetPendingCount() const { return myPending.size(); }
    bool HasTickGroup(uint16_t period, uint16_t phase) const;

private:
    void ServePending();
    void FireTickGroups();
    // Steps every widget of set once; a widget whose step reports it finished leaves the set.
    void StepSet(std::set<Widget*>& set, bool (Widget::*step)());
    // The whole-screen viewport and the UI's camera on the display.
    void SetView();

    std::list<ObjHandleRef> myPending;
    std::map<uint32_t, std::unique_ptr<TickGroup>> myTickGroups;
    uint32_t myTickCount = 0;
    Utility::Factory* const myFactory;
    Vandrel::Display& myDisplay;
    Input::Manager* const myInputManager;
    IUiSound* mySound = nullptr;
    const bool myKeyboardOff;
    std::set<Widget*> myVisualAnims;
    std::set<Widget*> myFades;
    uint32_t myTime = 0;
    uint32_t myTransitionEnd = 0;
    bool myActive = true;
    Vandrel::ViewportRect myViewport;
    Vandrel::ViewDesc myCamera;
    BackgroundCapture myCapture;
    std::unique_ptr<IEnvirons> myEnvirons;
    Keyboard myKeyboard;
    std::unique_ptr<Compound> myRoot;
    std::unique_ptr<Highlight> myHighlight;
    std::unique_ptr<Pointer> myPointer;
    std::map<std::string, std::unique_ptr<Style>> myStyles;
    std::vector<std::unique_ptr<PackedImageFileInfo>> myPackedImageFiles;
};

} // namespace Ui
