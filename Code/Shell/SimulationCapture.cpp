// The application object's part in software rendering: the support's life, the frame it
// captures, the full redraw the game asks for and the outline key.
#include "Code/Shell/Simulation.h"

#include "Code/Session/NetSession.h"
#include "Code/Shell/KeyboardState.h"
#include "Code/Shell/ShellGame.h"
#include "Code/Shell/ShellPreferences.h"
#include "Code/Shell/SoftwareSupport.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/Camera.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Code/World/GameMaths.h"
#include "Code/World/RoundState.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Environs.h"

namespace {

// While the flow is in these states the level is being changed: nothing is restored.
constexpr int32_t STATE_LOADING = 3;
constexpr int32_t STATE_MAP = 4;
constexpr int32_t KEY_DOWN = 2;

// A list's visible elements less those a capture leaves out.
class CaptureEnvirons : public Vandrel::IEnvirons {
public:
    CaptureEnvirons(Vandrel::IEnvirons& list, const CaptureLeftOut& leftOut) : myList(list), myLeftOut(leftOut) {}
    bool Collect(const int32_t type, Vandrel::ElementList& out) override
    {
        Vandrel::ElementList all;
        myList.Collect(type, all);
        Keep(all, out);
        return true;
    }
    bool CollectForView(const Frustum& frustum, const int32_t type, Vandrel::ElementList& out) override
    {
        Vandrel::ElementList all;
        myList.CollectForView(frustum, type, all);
        Keep(all, out);
        return true;
    }

private:
    void Keep(const Vandrel::ElementList& all, Vandrel::ElementList& out) const
    {
        for (Vandrel::IElement* const element : all)
            if (myLeftOut.count(element) == 0)
                out.push_back(element);
    }

    Vandrel::IEnvirons& myList;
    const CaptureLeftOut& myLeftOut;
};

void CollectShown(Env& list, CaptureLeftOut& out)
{
    Vandrel::ElementList shown;
    list.Collect(Vandrel::COMPONENT_VISUAL, shown);
    out.insert(shown.begin(), shown.end());
}

class SimulationCaptureHost : public ICaptureHost {
public:
    SimulationCaptureHost(Simulation& simulation, int32_t& renderMode)
        : mySimulation(simulation), myRenderMode(renderMode)
    {
    }
    bool IsFullscreen() const override { return mySimulation.IsFullscreen(); }
    void SetRenderMode(const int32_t mode) override { myRenderMode = mode; }
    void RenderForCapture(const double time) override { mySimulation.RenderForCapture(time, myLeftOut); }
    // Besides the actors the arena hides, a level in play shows its pellets, flowers, fruit,
    // power-ups, signs and panel lines: each is drawn anew over the background every frame, and
    // only restored where it changes, so none of them may be in it. The capture draws the
    // level's scenery alone, and what it leaves out stays as it was.
    void HideActors() override
    {
        if (IArena* const arena = GetNetSession().GetClientArenaToChange()) {
            arena->HideActors();
            LeaveOut(*arena);
        }
    }
    void ShowActors(const bool withPlayers) override
    {
        myLeftOut.clear();
        if (IArena* const arena = GetNetSession().GetClientArenaToChange())
            arena->ShowActors(withPlayers);
    }
    void LeaveActorsOut() override
    {
        if (IArena* const arena = GetNetSession().GetClientArenaToChange())
            LeaveOut(*arena);
    }
    // The scenery is in the background from now on, as after ShowActors.
    void TakeActorsBack() override
    {
        myLeftOut.clear();
        if (IArena* const arena = GetNetSession().GetClientArenaToChange())
            arena->ShowLevelObjects(false);
    }
    bool GetRecapture() const override
    {
        const ShellGame* const game = mySimulation.GetGame();
        return game == nullptr || game->GetRecapture();
    }
    void SetRecapture(const bool value) override
    {
        if (ShellGame* const game = mySimulation.GetGame())
            game->SetRecapture(value);
    }

private:
    // Whatever shows besides the scenery, the scenery shown for the capture.
    void LeaveOut(IArena& arena)
    {
        arena.ShowLevelObjects(false);
        CollectShown(WorldEnv(), myLeftOut);
        CollectShown(OverlayEnv(), myLeftOut);
        arena.ShowLevelObjects(true);
    }

    Simulation& mySimulation;
    int32_t& myRenderMode;
    // From HideActors to ShowActors: what is shown besides the scenery.
    CaptureLeftOut myLeftOut;
};

} // namespace

void Simulation::CreateSoftwareSupport()
{
    myCaptureHost = std::make_unique<SimulationCaptureHost>(*this, myRenderMode);
    mySoftwareSupport = std::make_unique<SoftwareSupport>(*theDisplay, *myCaptureHost);
    SetDirtyRects(mySoftwareSupport.get());
}

void Simulation::DeleteSoftwareSupport()
{
    SetDirtyRects(nullptr);
    mySoftwareSupport.reset();
    myCaptureHost.reset();
}

void Simulation::ToggleOutlinesOnKey()
{
    if (!*GetDebugPreferences().myOutlineKey)
        return;
    int32_t state = myOutlineKeyState;
    KeyboardState::GetKeyState(0, 'O', state);
    if (state != KEY_DOWN && myOutlineKeyState == KEY_DOWN && mySoftwareSupport)
        mySoftwareSupport->ToggleOutlines();
    myOutlineKeyState = state;
}

void Simulation::RestoreDirtyRects()
{
    if (!mySoftwareSupport)
        return;
    const int32_t state = myGame ? myGame->GetState() : RoundStateValue::FRONT_END;
    // A new state shows, hides and moves much at once, and what was drawn while the level
    // changed lies outside every rectangle: the first tick of each state puts the whole
    // background back.
    if (myDrawnInFull) {
        mySoftwareSupport->ClearRects();
        return;
    }
    if (state != myRestoredState)
        mySoftwareSupport->RequestFullRedraw(1);
    myRestoredState = state;
    if (state != STATE_LOADING && state != STATE_MAP)
        mySoftwareSupport->Update();
}

void Simulation::RedrawAllWhenDue()
{
    if (!mySoftware || !mySoftwareSupport || !myGame || !myGame->IsRedrawAllDue())
        return;
    if (myLight)
        myLight->SetPosition(GameToScene(GetEnvironmentLight()));
    OverlayEnv().RefreshAll();
    WorldEnv().RefreshAll();
    if (theCamera) {
        theCamera->Update();
        theCamera->Apply();
    }
    mySoftwareSupport->Recapture();
    myGame->ClearRedrawAll();
}

void Simulation::DrawInFull(const std::function<void()>& look)
{
    if (!theDisplay || !theDisplay->GetDevice())
        return;
    const Vandrel::RefPtr<Vandrel::TextureResource> colour = theDisplay->CopyBackBuffer();
    const Vandrel::RefPtr<Vandrel::TextureResource> depth = theDisplay->CopyDepthBuffer();
    IArena* const arena = GetNetSession().GetClientArenaToChange();
    if (arena)
        arena->ShowLevelObjects(true);
    const int32_t renderMode = myRenderMode;
    myRenderMode = Vandrel::VIEW_CLEAR_DEPTH_AND_STENCIL;
    theDisplay->SetClearMode(Vandrel::CLEAR_MODE_CLEAR);
    // The poses stay those of the frame presented: no refresh.
    theDisplay->BeginFrame();
    ApplyCamera();
    RenderScenes(static_cast<uint32_t>(myRenderedFrameTime * TICKS_PER_SECOND), WorldEnv(), OverlayEnv());
    theDisplay->EndFrameNoPresent();
    ApplyCamera();
    look();
    if (arena)
        arena->ShowLevelObjects(false);
    myRenderMode = renderMode;
    const Vandrel::RefPtr<Vandrel::TextureResource> back = theDisplay->GetBackBuffer();
    const Vandrel::RefPtr<Vandrel::TextureResource> depthBuffer = theDisplay->GetDepthBuffer();
    if (back && colour)
        back->CopyFrom(colour, 0);
    if (depthBuffer && depth)
        depthBuffer->CopyFrom(depth, 0);
}

void Simulation::SetDrawnInFull(const bool full)
{
    if (!mySoftwareSupport || full == myDrawnInFull)
        return;
    myDrawnInFull = full;
    if (IArena* const arena = GetNetSession().GetClientArenaToChange())
        arena->ShowLevelObjects(full);
    if (!full)
        mySoftwareSupport->RequestFullRedraw(1);
}

void Simulation::RenderForCapture(const double time, const CaptureLeftOut& leftOut)
{
    if (!theDisplay || !theDisplay->GetDevice())
        return;
    OverlayEnv().RefreshAll();
    WorldEnv().RefreshAll();
    if (theCamera)
        theCamera->Update();
    WorldEnv().MarkAllDirty();
    theDisplay->BeginFrame();
    ApplyCamera();
    CaptureEnvirons world(WorldEnv(), leftOut);
    CaptureEnvirons overlay(OverlayEnv(), leftOut);
    RenderScenes(static_cast<uint32_t>(time * TICKS_PER_SECOND), world, overlay);
    theDisplay->EndFrameNoPresent();
    ApplyCamera();
}
