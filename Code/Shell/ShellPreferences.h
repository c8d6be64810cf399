// The application object's preference blocks: "Debug", "Environment" and "Build".
#pragma once
#include <cstdint>

class Vector;

// Block "Debug", in registration order.
struct DebugPreferences {
    bool* myFullscreen;       // overwritten from the setup by Init
    bool* mySoftware;         // overwritten from the setup by Init
    int* myScreenWidth;       // overwritten from the setup by Init
    int* myScreenHeight;      // overwritten from the setup by Init
    int* myFrameRate;         // above 0: a fixed step of 1/rate seconds per tick; else real time
    bool* myAnimation;        // models animate and every frame advances the animation system
    int* myRenderPasses;      // render passes per frame
    bool* myUnused;           // read by nothing
    bool* myOutlineKey;       // the O key toggles the software support's outlines
    bool* myBrowserKeys;      // the preference browser's value keys
    bool* myKeyPools;         // install the animation key pools
    bool* myDecomposeKeys;    // the .x loader's key-set switch
    bool* myTracks;           // the animation tracks' switch
    int* myDropPercentage;    // the network sender's deliberate loss
};
const DebugPreferences& GetDebugPreferences();

// Block "Environment": the light's position in game space.
Vector& GetEnvironmentLight();

// Block "Build" (Config/BuildPreferences).
struct BuildPreferences {
    bool* myDebugDisplay;     // frame statistics and the preference browser's text and selection
    bool* myReleaseBuild;     // no version texts, no default save files, no debug keys
    bool* myUnused;           // read by nothing
};
const BuildPreferences& GetBuildPreferences();
