// The UI manager: construction, the update pass, paths, focus and hit tests.
#include "Common/UI/PC/Manager.h"

#include "Common/UI/PC/IconVisuals.h"
#include "Common/UI/PC/ModelVisual.h"
#include "Common/UI/PC/UiConstants.h"
#include "Common/UI/PC/UiMaterial.h"
#include "Common/UI/PC/UiFile.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Base/Os/Path.h"
#include "Technology/Code/Base/Os/StdioFile.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"

#include <numbers>
#include <vector>

namespace Ui {

// Runs a user interface from one update to the next: queued input becomes messages, pending
// objects receive them, tick groups fire, and animations and fades take a step, after which Draw
// renders the result through a fixed camera. Objects enter themselves in the pending list, the
// tick groups and the step sets, none of which owns them, so the passes over these allow for
// objects that vanish midway. The focus is kept as the highlight's target. In capture mode Update
// prepares the background that Draw restores, so it has to run before Draw.
Manager::Manager(Utility::Factory* const factory, Input::Manager* const inputManager, const bool keyboardOff)
    : myFactory(factory)
    , myDisplay(factory->GetDisplay())
    , myInputManager(inputManager)
    , myKeyboardOff(keyboardOff)
{
    myViewport = Vandrel::ViewportRect { 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f };
    myCamera.myPosition = Vector(0.0f, 0.0f, 2.0f);
    myCamera.myOrientation.FromAxisAngle(Vector(0.0f, 1.0f, 0.0f), std::numbers::pi_v<float>);
    // The 1 to 0.75 field of view is fixed at 4:3 whatever the display's size. The far distance of
    // 2 ends at z = 0, the plane HitTest uses, since the camera stands at z = 2.
    myCamera.myFovX = 1.0f;
    myCamera.myFovY = 0.75f;
    myCamera.myNearDistance = 1.0f;
    myCamera.myFarDistance = 2.0f;
    myEnvirons = std::make_unique<IEnvirons>(this);
    myRoot = std::make_unique<Compound>(this);
    myRoot->Init("root", 0, STATE_ENABLED, float(GetDisplayWidth()), float(GetDisplayHeight()), 1.0f);
    myRoot->SetPosition(Vector::ZERO, true);
    myRoot->SetFlags(myRoot->GetFlags() | ROOT_FLAGS);
    myCapture.SetMode(!myDisplay.GetDevice()->IsHardware());
    myHighlight = std::make_unique<Highlight>(this);
    // Last, because the device thread may call in as soon as the driver is attached.
    if (!myKeyboardOff)
        myKeyboard.AttachDevice(this);
}

Manager::~Manager()
{
    // No device thread calls in once the driver has left its device. Widgets leave their tick
    // groups and sets as they go, so these outlive them.
    myKeyboard.Detach();
    // Reset by hand so that the widgets go before the styles and packed images; these are declared
    // later and would otherwise be destroyed first. After Shutdown the pointers are already null
    // and nothing happens here.
    myPointer.reset();
    myHighlight.reset();
    myRoot.reset();
}

void Manager::Reset()
{
    myVisualAnims.clear();
    myFades.clear();
    myPointer.reset();
    // The root itself stays, so pointers to it remain good. Pending entries of the deleted widgets
    // need no clearing here: ServePending drops entries whose object is gone.
    myRoot->ClearChildren();
    RefreshStyles();
    myCapture.Reset();
}

void Manager::Shutdown()
{
    myVisualAnims.clear();
    myFades.clear();
    myPointer.reset();
    myRoot.reset();
    myHighlight.reset();
    myEnvirons.reset();
    myStyles.clear();
    ClearPackedImageFiles();
}

void Manager::Update(const uint32_t now, const uint32_t transitionEnd)
{
    myTime = now;
    myTransitionEnd = transitionEnd;
    if (!myActive) {
        // Input that arrives while inactive is dropped, so it does not come out in a burst on
        // activation. The tick count stands still as well, and tick groups resume where they
        // stopped.
        myKeyboard.ClearEvents();
        if (myPointer)
            myPointer->ClearEvents();
        return;
    }
    // Input goes before ServePending, so an object that it posts to is visited in this same
    // update.
    myKeyboard.ProcessEvents();
    if (myPointer)
        myPointer->ProcessEvents();
    ServePending();
    FireTickGroups();
    // Advanced after the groups have fired, so TicksUntil called from the steps below already
    // counts from the next update.
    ++myTickCount;
    StepSet(myVisualAnims, &Widget::StepVisualAnim);
    StepSet(myFades, &Widget::StepFade);
    if (myCapture.IsOff())
        return;
    // After the steps, so the captured background shows the state this update has reached.
    if (!myCapture.IsCaptured())
        CaptureBackground();
    // The corner where the display's statistics texts are drawn.
    myCapture.AddRect(0, 0, STATISTICS_RIGHT, STATISTICS_BOTTOM, 1);
}

void Manager::SetView()
{
    myDisplay.SetViewport(myViewport);
    myDisplay.SetView(nullptr, myCamera);
}

void Manager::Draw(const uint32_t now)
{
    myTime = now;
    if (!myActive)
        return;
    SetView();
    int32_t clearMode = Vandrel::VIEW_CLEAR_DEPTH_AND_STENCIL;
    if (!myCapture.IsOff()) {
        // Has to come before RenderScene, which draws over the repaired background without
        // clearing it.
        myCapture.Restore(myDisplay);
        clearMode = Vandrel::VIEW_CLEAR_NONE;
    }
    myDisplay.RenderScene(myTime, myEnvirons.get(), Vandrel::QUEUE_MODE_IN_ORDER, clearMode);
}

void Manager::CaptureBackground()
{
    if (!myActive)
        return;
    myCapture.Invalidate();
    // A full clear, so that nothing of an earlier frame gets into the captured picture.
    myDisplay.SetClearMode(Vandrel::CLEAR_MODE_CLEAR);
    myDisplay.BeginFrame();
    SetView();
    myDisplay.RenderScene(myTime, myEnvirons.get(), Vandrel::QUEUE_MODE_IN_ORDER, Vandrel::VIEW_CLEAR_DEPTH_AND_STENCIL);
    // Taken once the scene is drawn and while the frame is still open.
    myCapture.Capture(myDisplay);
    myDisplay.EndFrameNoPresent();
    myCapture.SetFullRedraws(BackgroundCapture::RESTORES_AFTER_CAPTURE);
}

void Manager::InvalidateCapture()
{
    if (myActive && !myCapture.IsOff())
        myCapture.Invalidate();
}

void Manager::ServePending()
{
    // Objects that become pending meanwhile go in front and wait for the next update.
    auto entry = myPending.begin();
    while (entry != myPending.end()) {
        // A copy, not a reference: RemovePending may empty the entry while the object's queue is
        // being processed, and the copy keeps the handle alive until then.
        const ObjHandleRef handle = *entry;
        Obj* const object = handle ? handle->GetObject() : nullptr;
        // The entry is tested again after ProcessQueue because that call may have emptied it. It
        // stays only if the object lives, has messages left and was not removed. Insertions at the
        // front leave this list iterator valid.
        if (object && object->ProcessQueue() && *entry)
            ++entry;
        else
            entry = myPending.erase(entry);
    }
}

void Manager::FireTickGroups()
{
    auto group = myTickGroups.begin();
    while (group != myTickGroups.end()) {
        // Taken before firing. Handlers may add groups or empty them, but groups are erased from
        // the map only here, so next stays valid.
        const auto next = std::next(group);
        if (group->second->IsEmpty())
            myTickGroups.erase(group);
        else
            group->second->Fire(myTickCount);
        group = next;
    }
}

void Manager::StepSet(std::set<Widget*>& set, bool (Widget::*const step)())
{
    // A step may delete widgets, which leave the set as they die.
    std::vector<ObjHandleRef> widgets;
    // Handles are gathered first because the set may change during the steps; a widget added by a
    // step waits for the next update.
    widgets.reserve(set.size());
    for (Widget* const widget : set)
        widgets.emplace_back(widget->GetHandle());
    for (const ObjHandleRef& handle : widgets) {
        Widget* const widget = static_cast<Widget*>(handle->GetObject());
        // The handle gives null for a widget deleted by an earlier step, and the count leaves out
        // one that was merely removed. The erase uses the pointer only as a key, so it does no
        // harm if the widget has already left the set.
        if (widget && set.count(widget) && !(widget->*step)())
            set.erase(widget);
    }
}

void Manager::AddPending(Obj* const object) { myPending.emplace_front(object->GetHandle()); }

void Manager::RemovePending(Obj* const object)
{
    // Emptied rather than erased: the update may be walking the list; it drops empty entries.
    for (ObjHandleRef& entry : myPending) {
        if (entry && entry->GetObject() == object) {
            entry.Reset();
            return;
        }
    }
}

int32_t Manager::TicksUntil(const uint16_t period, const uint16_t phase) const
{
    const auto group = myTickGroups.find(TickGroup::KeyOf(period, phase));
    return group == myTickGroups.end() ? 0 : group->second->TicksUntil(myTickCount);
}

void Manager::AddTicker(const uint16_t period, const uint16_t phase, Obj* const object)
{
    // A new key gets a null pointer in the map, which the test below fills. All tickers with the
    // same period and phase share one group.
    std::unique_ptr<TickGroup>& group = myTickGroups[TickGroup::KeyOf(period, phase)];
    if (!group)
        group = std::make_unique<TickGroup>(period, phase);
    group->Add(object);
}

void Manager::RemoveTicker(const uint16_t period, const uint16_t phase, Obj* const object)
{
    const auto group = myTickGroups.find(TickGroup::KeyOf(period, phase));
    if (group != myTickGroups.end())
        group->second->Remove(object);
}

bool Manager::HasTickGroup(const uint16_t period, const uint16_t phase) const
{
    return myTickGroups.count(TickGroup::KeyOf(period, phase)) != 0;
}

int32_t Manager::CollectElements(const int32_t type, Vandrel::ElementList& list)
{
    myRoot->CollectElements(type, list);
    myHighlight->CollectElements(type, list);
    if (myPointer)
        myPointer->CollectElements(type, list);
    // The length includes whatever the list held before the call.
    return int32_t(list.size());
}

void Manager::SetPointer(Pointer* const pointer)
{
    // Setting the current pointer again must not delete it.
    if (myPointer.get() == pointer)
        return;
    // The new pointer is in place before the old one is deleted, so the manager does not hand out
    // a dying pointer.
    std::unique_ptr<Pointer> previous = std::move(myPointer);
    myPointer.reset(pointer);
    previous.reset();
}

Widget* Manager::FindWidget(const std::string& path) const
{
    Compound* current = myRoot.get();
    std::string rest = path;
    while (!rest.empty()) {
        // For "menu%ok" the first round finds menu under the root and the second returns its child
        // ok.
        const size_t separator = rest.find('%');
        if (separator == std::string::npos)
            return current->FindChild(rest);
        // The cast gives null both for a missing child and for one that cannot have children.
        current = dynamic_cast<Compound*>(current->FindChild(rest.substr(0, separator)));
        if (!current)
            return nullptr;
        rest.erase(0, separator + 1);
    }
    // Reached with an empty path or after a closing separator: "menu%" gives menu itself.
    return current;
}

// The null test matters in the destructor, where the highlight is deleted while the widget tree
// still exists.
Widget* Manager::GetFocus() const { return myHighlight ? myHighlight->GetTarget() : nullptr; }

void Manager::SetFocus(Widget* widget)
{
    Widget* const old = GetFocus();
    if (widget == old)
        return;
    // Held as a handle because the message handlers below can delete the widget; the raw pointer
    // is fetched anew after each message.
    const ObjHandleRef next(widget ? widget->GetHandle() : nullptr);
    if (old)
        old->SendMsg(MakeMsg(FocusLost));
    // The old focus's handler may have deleted the new one.
    widget = next ? static_cast<Widget*>(next->GetObject()) : nullptr;
    if (widget)
        widget->SendMsg(MakeMsg(FocusGained));
    // And its own handler may have deleted it.
    widget = next ? static_cast<Widget*>(next->GetObject()) : nullptr;
    // Changed only after both messages, so until here GetFocus does not yet answer the new widget.
    myHighlight->SetTarget(widget);
    // The nearest frame above the focus decides how its highlight looks.
    if (widget && widget->GetParent())
        myHighlight->SetMaterial(widget->GetParent()->GetFocusMaterial());
}

bool Manager::HitTest(const float x, const float y, Widget*& out) { return myRoot->HitTest(x, y, 0.0f, out); }

void Manager::AddStyle(const std::string& name, std::unique_ptr<Style> style)
{
    if (myStyles.count(name))
        THROW_EXCEPTION("Style '%s' already exists. Style names must be unique.\n", name.c_str());
    myStyles.emplace(name, std::move(style));
}

std::unique_ptr<Style> Manager::RemoveStyle(const std::string& name)
{
    const auto found = myStyles.find(name);
    if (found == myStyles.end())
        return nullptr;
    // Moved out before the erase, which would otherwise delete the style.
    std::unique_ptr<Style> style = std::move(found->second);
    myStyles.erase(found);
    return style;
}

void Manager::RefreshStyles()
{
    for (const auto& [name, style] : myStyles)
        style->Refresh();
}

Style* Manager::FindStyleOfKind(const std::string& name, const int32_t kind) const
{
    Style* const style = FindStyle(name);
    return style && style->GetKind() == kind ? style : nullptr;
}

Style* Manager::FindStyle(const std::string& name) const
{
    const auto found = myStyles.find(name);
    return found == myStyles.end() ? nullptr : found->second.get();
}

void Manager::LoadStyles(const std::string& path)
{
    Os::Parser parser(path);
    std::string directory;
    Os::GetDirectory(path, directory);
    // Each style is registered as soon as it is read. A name already taken makes AddStyle throw in
    // the middle of the file, and the styles added before it stay.
    Style::ReadFile(parser, this, myFactory, directory,
        [this](const std::string& name, std::unique_ptr<Style> style) { AddStyle(name, std::move(style)); });
}

void Manager::LoadUi(const std::string& path, Compound* target)
{
    // Noted before anything is read, so keys pressed up to now cannot act on the new widgets, even
    // when only part of the tree is replaced.
    myKeyboard.NotePageOpened();
    if (!target)
        target = myRoot.get();
    // Comes before the clearing, so that the target keeps its children if this throws.
    target->CheckTakesLoadedChildren(target->GetName());
    target->ClearChildren();
    UiFile reader(this, path);
    target->ReadChildren(reader);
    target->ValidateTree();
}

bool Manager::HasPackedImage(const std::string& path) const
{
    const std::string key = PackedImageFileInfo::KeyOf(path);
    for (const std::unique_ptr<PackedImageFileInfo>& file : myPackedImageFiles)
        if (file->FindImage(key))
            return true;
    return false;
}

std::unique_ptr<BaseVisual> Manager::CreateVisual(Vandrel::IElement* const element, const std::string& modelPath)
{
    if (!modelPath.empty()) {
        // The model lives only until this function returns, so the visual has to take what it
        // needs from it while being constructed.
        const std::unique_ptr<Vandrel::Model> model = LoadModel(modelPath);
        return std::make_unique<BaseVisual>(this, new ModelVisual(myDisplay, element, *model));
    }
    return std::make_unique<BaseVisual>(this, static_cast<BaseIconVisual*>(new AnimIconVisual(myDisplay, element)));
}

void Manager::AddPackedImageFile(std::unique_ptr<PackedImageFileInfo> file)
{
    // Checked before any texture is created; FindPackedImage later relies on it when it indexes
    // pages and positions without testing.
    file->Check();
    std::vector<Vandrel::RefPtr<Vandrel::TextureResource>>& pages = file->GetPages();
    pages.resize(file->GetPageFiles().size());
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i] = myFactory->CreateTexture(file->GetPageFiles()[i], true, SkipsMipMaps(*this));
    // Added only once all pages exist, so a failure while creating one leaves the list as it was.
    myPackedImageFiles.push_back(std::move(file));
}

bool Manager::FindPackedImage(BaseVisual* const visual, const std::string& path) const
{
    const std::string key = PackedImageFileInfo::KeyOf(path);
    for (const std::unique_ptr<PackedImageFileInfo>& file : myPackedImageFiles) {
        const PackedImage* const image = file->FindImage(key);
        if (!image)
            continue;
        std::vector<Vandrel::IconFrame> frames;
        // Frames and positions run in parallel: frame i is placed at position i. Its pixel
        // rectangle is turned from a size into edges, so x 32 with width 16 becomes left 32 and
        // right 48.
        for (size_t i = 0; i < image->GetFrames().size(); ++i) {
            const PackedImage::Frame& frame = image->GetFrames()[i];
            const PackedImage::Position& position = image->GetPositions()[i];
            frames.push_back(Vandrel::IconFrame { position.myX, position.myY, file->GetPages()[frame.myPage],
                Vandrel::PixelRect { int32_t(frame.myX), int32_t(frame.myY), int32_t(frame.myX + frame.myWidth),
                    int32_t(frame.myY + frame.myHeight) } });
        }
        // A null visual, or one without an icon, still gets true: the answer says whether the
        // image was found, not whether it was applied.
        if (BaseIconVisual* const icon = visual ? visual->GetIcon() : nullptr)
            icon->SetFrames(int32_t(frames.size()), frames.data());
        return true;
    }
    return false;
}

std::unique_ptr<Vandrel::Model> Manager::LoadModel(const std::string& path)
{
    const std::unique_ptr<Os::StdioFile> stream = FileServices::Instance().OpenFile(path);
    auto model = std::make_unique<Vandrel::Model>(0);
    model->Load(*stream);
    return model;
}

// Asked of the device at each call, whereas the root was given its size once, in the constructor.
int32_t Manager::GetDisplayWidth() const { return myDisplay.GetDevice()->GetWidth(); }

int32_t Manager::GetDisplayHeight() const { return myDisplay.GetDevice()->GetHeight(); }

} // namespace Ui
