// What the shell's tests share: the "Debug" and "Build" options set for a test and put back,
// and a game object that reports what it was asked.
#pragma once
#include <gtest/gtest.h>
#include <stdexcept>
#include "Code/Shell/KeyboardState.h"
#include "Code/Shell/ShellFlags.h"
#include "Code/Shell/ShellGame.h"
#include "Code/Shell/ShellPreferences.h"

namespace ShellFixture {

// Saves the options a test may set and the run's flags, and puts them back.
class Options {
public:
    Options()
        : myDebug(GetDebugPreferences()), myBuild(GetBuildPreferences()), myRate(*myDebug.myFrameRate),
          myRelease(*myBuild.myReleaseBuild), myDisplay(*myBuild.myDebugDisplay)
    {
        std::copy(KeyboardState::GetTable(), KeyboardState::GetTable() + KeyboardState::KEY_COUNT, myKeys);
        std::fill(KeyboardState::GetTable(), KeyboardState::GetTable() + KeyboardState::KEY_COUNT, 0);
        myStamp = KeyboardState::GateStamp();
    }
    ~Options()
    {
        *myDebug.myFrameRate = myRate;
        *myBuild.myReleaseBuild = myRelease;
        *myBuild.myDebugDisplay = myDisplay;
        std::copy(myKeys, myKeys + KeyboardState::KEY_COUNT, KeyboardState::GetTable());
        KeyboardState::GateStamp() = myStamp;
        QuitFlag() = false;
        PausedFlag() = false;
    }

    void SetFrameRate(const int rate) const { *myDebug.myFrameRate = rate; }
    void SetReleaseBuild(const bool release) const { *myBuild.myReleaseBuild = release; }

private:
    const DebugPreferences& myDebug;
    const BuildPreferences& myBuild;
    int myRate;
    bool myRelease;
    bool myDisplay;
    uint8_t myKeys[KeyboardState::KEY_COUNT] = {};
    double myStamp = 0.0;
};

// Counts the calls; paused at a given time when asked; a key press may be made to throw.
class FakeGame : public ShellGame {
public:
    void Update() override { ++myUpdates; }
    void PostUpdate() override { ++myPostUpdates; }
    void DrawUi() override { ++myDraws; }
    void OnKeyDown(const uintptr_t key) override
    {
        myKeys.push_back(key);
        if (myThrowOnKey)
            myThrowOnKey();
    }
    bool IsPaused() const override { return myPaused; }
    double GetPausedAt() const override { return myPausedAt; }
    int32_t GetState() const override { return -1; }
    bool IsFrontEndActive() const override { return myFrontEndActive; }
    bool IsCaptureOff() const override { return myCaptureOff; }

    int myUpdates = 0;
    int myPostUpdates = 0;
    int myDraws = 0;
    std::vector<uintptr_t> myKeys;
    bool myPaused = false;
    double myPausedAt = 0.0;
    bool myFrontEndActive = false;
    bool myCaptureOff = true;
    std::function<void()> myThrowOnKey;
};

} // namespace ShellFixture
