// What the application object needs of the game object, which a later library provides and
// installs with SetShellGameMaker before the program starts.
#pragma once
#include <cstdint>
#include <memory>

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
};

// Makes the game for software (true) or hardware rendering; null until a game library sets it.
using ShellGameMaker = std::unique_ptr<ShellGame> (*)(bool software);
void SetShellGameMaker(ShellGameMaker maker);
ShellGameMaker GetShellGameMaker();
