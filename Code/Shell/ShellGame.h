// What the application object needs of the game object, which a later library provides and
// installs with SetShellGameMaker before the program starts.
#pragma once
#include <cstdint>
#include <memory>

namespace Input {
class Manager;
}
class ICameraHost;

class ShellGame {
public:
    virtual ~ShellGame() = default;

    // The front-end and round state machine, ending with KeyboardState::Refresh.
    virtual void Update() = 0;
    // After the frame clock's step: what the visible level objects add.
    virtual void PostUpdate() = 0;
    // The UI, drawn at the end of every render pass.
    virtual void DrawUi() = 0;
    // A key press that reached the window once the application is initialised.
    virtual void OnKeyDown(uintptr_t key) = 0;
    // While paused the game clock stands at the pause time.
    virtual bool IsPaused() const = 0;
    virtual double GetPausedAt() const = 0;
    // The flow's state; -1 in the front end.
    virtual int32_t GetState() const = 0;
    // Software rendering: the UI's pages are shown, and whether their background is still to be
    // captured (the UI then keeps repairing the frame from that capture).
    virtual bool IsFrontEndActive() const { return false; }
    virtual bool IsCaptureOff() const { return true; }
    // Software rendering: the UI's background capture holds a picture, and the count of whole
    // redraws it is to make from it.
    virtual bool IsBackgroundCaptured() const { return false; }
    virtual void SetBackgroundRedraws(int32_t /*count*/) {}
    // Software rendering: the level's background is to be captured anew (the tick does it and
    // clears the request).
    virtual bool IsRedrawAllDue() const { return false; }
    virtual void ClearRedrawAll() {}
    // Software rendering: whether a capture shows the players again afterwards.
    virtual bool GetRecapture() const { return true; }
    virtual void SetRecapture(bool /*value*/) {}

    // Start-up, in this order once the game is made: the reference save files (unless a release
    // build), then the save file; the joysticks the input manager finds; every controller that
    // names no usable joystick back to the keyboard, saved. Shutdown closes the session first.
    virtual void LoadSaves(bool /*writeReferenceFiles*/) {}
    virtual void CreateJoysticks(Input::Manager& /*manager*/) {}
    virtual void CheckControllers() {}
    virtual void CloseSession() {}
    // The volume the front-end music starts at.
    virtual float GetMusicVolume() const { return 0.5f; }
    // What the game camera films; null films nothing but its fixed pose.
    virtual ICameraHost* GetCameraHost() { return nullptr; }
};

// Makes the game for software (true) or hardware rendering; null until a game library sets it.
using ShellGameMaker = std::unique_ptr<ShellGame> (*)(bool software);
void SetShellGameMaker(ShellGameMaker maker);
ShellGameMaker GetShellGameMaker();
