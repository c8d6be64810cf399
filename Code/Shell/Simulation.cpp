// The application object's construction, clocks, start-up and shutdown.
#include "Code/Shell/Simulation.h"

#include <cmath>
#include <ctime>
#include "Code/Preferences/SetupInfo.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/ClearColour.h"
#include "Code/Shell/ShellGame.h"
#include "Code/Shell/ShellPreferences.h"
#include "Code/Shell/SoftwareSupport.h"
#include "Code/Shell/WelcomeScreen.h"
#include "Code/Sound/SoundManager.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/Camera.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Code/World/Physics.h"
#include "Code/World/WorldClock.h"
#include "Common/Network/Pure/NetSettings.h"
#include "Platform/Win32/WinProcess.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Base/Os/FileSystem.h"
#include "Technology/Code/Input/win32/Manager.h"
#include "Technology/Code/Vandrel/AnimManager/KeyAlloc.h"
#include "Technology/Code/Vandrel/AnimManager/Track.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"

// Starts and stops the program's main objects and supplies its clocks. Init applies the debug
// switches, makes the sound manager and the display, copies the setup into the preferences and the
// screen size, and opens the display; the game, the camera and the light follow. One process-wide
// Simulation holds the state, while global pointers give other code the main objects. Init also
// hands the world plain functions for the game time and for sound ids, and Shutdown withdraws them
// before it deletes the sound manager.
SoundManager* theSoundManager = nullptr;
Camera* theCamera = nullptr;
Input::Manager* theInputManager = nullptr;

namespace {

constexpr uint32_t MAX_COMPUTER_NAME = 30;
// The front-end music's volume when there is no game to hold the player's.
constexpr float MUSIC_VOLUME = 0.5f;
// The display's colour codes: 32-bit colour, and the 16-bit colour software rendering plays in.
constexpr int32_t COLOUR_CODE_32 = 1;
constexpr int32_t COLOUR_CODE_16 = 2;
constexpr int32_t SOFTWARE_COLOUR_BITS = 16;

// The simulation whose game clock the world's rules read, from Init to Shutdown.
const Simulation* theWorldClock = nullptr;

// A plain function, since the world's rules take a function pointer; the time is 0 while no
// simulation is published in theWorldClock.
double WorldGameTime()
{
    return theWorldClock ? theWorldClock->GetGameTime() : 0.0;
}

int PhysicsSoundId(const std::string& tag)
{
    return theSoundManager ? theSoundManager->GetIdFromName(tag) : -1;
}

} // namespace

uint32_t& ScreenWidth()
{
    static uint32_t theWidth = 1024;
    return theWidth;
}

uint32_t& ScreenHeight()
{
    static uint32_t theHeight = 768;
    return theHeight;
}

Simulation& TheSimulation()
{
    static Simulation theSimulation;
    return theSimulation;
}

// Reads the software option as it stands on the first TheSimulation call; Init later overwrites
// both sizes with the setup's.
Simulation::Simulation()
{
    if (*GetDebugPreferences().mySoftware) {
        ScreenWidth() = 320;
        ScreenHeight() = 200;
    }
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
Simulation::~Simulation() = default;

bool Simulation::HasFixedStep() { return *GetDebugPreferences().myFrameRate > 0; }

// The rate is looked up on each call, so changing the preference from 0 to a positive rate
// switches clocks at once, and the two clocks need not agree.
double Simulation::GetFrameTime() const { return HasFixedStep() ? myFrameClock : myRealTimer.Elapsed(); }

// The offset comes off both branches. Paused at 12 with an offset of 2, the clock stands at 10;
// resumed at frame time 17, it goes on from 10 only if AddTimeOffset(5) was called.
double Simulation::GetGameTime() const
{
    if (myGame && myGame->IsPaused())
        return myGame->GetPausedAt() - myTimeOffset;
    return GetFrameTime() - myTimeOffset;
}

// At a rate of 50 the clock starts at 0.02, one whole step in, not at 0.
void Simulation::StartFrameClock()
{
    // A rate of 0 has no step: it runs on the real clock, as negative rates do.
    myFrameClock = HasFixedStep() ? 1.0 / *GetDebugPreferences().myFrameRate : 0.0;
}

void Simulation::SetGame(std::unique_ptr<ShellGame> game) { myGame = std::move(game); }

// The loader and track switches are copied here, so a later change of those preferences takes
// effect at the next Init. Clearing the key pool preference does not take installed pools out
// again.
void Simulation::ApplyDebugSwitches()
{
    const DebugPreferences& debug = GetDebugPreferences();
    Network::SetDropPercentage(*debug.myDropPercentage);
    XLoader::DecomposeMatrixKeys = *debug.myDecomposeKeys;
    AnimSystem::Track::defaultInterpolate = *debug.myTracks;
    if (*debug.myKeyPools)
        KeyAlloc::InstallPools();
}

bool Simulation::Init(void* const window)
{
    ApplyDebugSwitches();
    myFrameCount = 0;
    myAnimationTime = 0.0f;
    // The world's render mode and the outline key start afresh with each display.
    myRenderMode = 0;
    myOutlineKeyState = 1;
    myRestoredState = -1;
    theSoundManager = new SoundManager();
    theSoundManager->SetMusicFolder("assets/music/");
    theWorldClock = this;
    SetGameTimeSource(&WorldGameTime);
    Physics::SetSoundIdSource(&PhysicsSoundId);
    theDisplay = new Vandrel::Display();

    char name[MAX_COMPUTER_NAME] = {};
    // Goes in as the buffer's capacity. If the call fails, the session's server name is left as it
    // was.
    uint32_t size = MAX_COMPUTER_NAME;
    if (Platform::Win32::GetComputerNameA(name, &size))
        GetNetSession().SetServerName(name);

    const DebugPreferences& debug = GetDebugPreferences();
    StartFrameClock();
    const SetupInfo& setup = SetupInfo::Instance();
    *debug.mySoftware = !setup.IsHardware();
    *debug.myFullscreen = !setup.IsWindowed();
    myColourCode = setup.GetDepth() == SOFTWARE_COLOUR_BITS ? COLOUR_CODE_16 : COLOUR_CODE_32;
    mySoftware = !setup.IsHardware();
    if (mySoftware)
        CreateSoftwareSupport();
    // Software rendering asks for 16-bit colour whatever depth the setup names; OpenDisplay may
    // still raise it to 32-bit once the display reports its depth.
    if (*debug.mySoftware)
        myColourCode = COLOUR_CODE_16;
    *debug.myScreenWidth = static_cast<int>(setup.GetWidth());
    *debug.myScreenHeight = static_cast<int>(setup.GetHeight());
    // Must be set before OpenDisplay, which takes the mode's size from these two and not from the
    // setup.
    ScreenWidth() = setup.GetWidth();
    ScreenHeight() = setup.GetHeight();
    myFullscreen = *debug.myFullscreen;

    bool opened = false;
    OpenDisplay(window, opened);
    // The sound manager, the display object and the world's time source stay in place after this
    // return, until Shutdown.
    if (!opened)
        return false;
    ShowWelcome();
    // The maker needs mySoftware settled. With no maker installed myGame stays null, which the
    // steps below test for.
    if (const ShellGameMaker maker = GetShellGameMaker())
        myGame = maker(mySoftware);
    Maths::CSRand(static_cast<unsigned>(std::time(nullptr)));
    if (myGame)
        myGame->LoadSaves(!*GetBuildPreferences().myReleaseBuild);
    // Comes after the game is made, because the camera is given the game's camera host.
    theCamera = new Camera(myGame ? myGame->GetCameraHost() : nullptr);
    CreateLight();
    std::string root;
    FileSystem::GetCurrentDirectory(root);
    FileServices::Instance().SetAlias("ROOT", root);
    FileServices::Instance().SetAlias("UI", "$ROOT//assets//Ui");
    if (myGame) {
        if (theInputManager)
            myGame->CreateJoysticks(*theInputManager);
        myGame->CheckControllers();
    }
    const float musicVolume = myGame ? myGame->GetMusicVolume() : MUSIC_VOLUME;
    theSoundManager->PlayMusic(SoundManager::GetFrontEndMusicName(), musicVolume, true);
    // Set last, so IsInitialised turns true only when every start-up step is done.
    myInitialised = true;
    return true;
}

void Simulation::OpenDisplay(void* const window, bool& opened)
{
    const int32_t kind = mySoftware ? Vandrel::DEVICE_KIND_SOFTWARE : Vandrel::DEVICE_KIND_HARDWARE;
    opened = theDisplay->Open(window, kind, myFullscreen);
    if (!opened)
        return;
    // The software device's window draws at the desktop's depth and its pictures are made in
    // that format, which its blitters need the screen to keep: its full screen plays at that
    // depth too, and only a 16-bit desktop plays in 16-bit colour.
    if (mySoftware && theDisplay->GetBitsPerPixel() != SOFTWARE_COLOUR_BITS)
        myColourCode = COLOUR_CODE_32;
    const int32_t width = static_cast<int32_t>(ScreenWidth());
    const int32_t height = static_cast<int32_t>(ScreenHeight());
    // A mode the display refuses is no failure: opened stays true and the display goes on as Open
    // left it.
    if (theDisplay->CheckMode(myFullscreen, width, height, myColourCode, 0, false))
        theDisplay->ChangeMode(myFullscreen, width, height, myColourCode, 0, false);
    theDisplay->SetClearColour(START_UP_CLEAR_COLOUR);
}

void Simulation::ShowWelcome()
{
    ShowWelcomeImage(*theDisplay);
    if (!*GetBuildPreferences().myReleaseBuild) {
        QueueVersionTexts(*theDisplay, ScreenWidth(), ScreenHeight());
        // The software device's first frames are captures that are never presented: the texts
        // go onto the welcome image now, in a frame that keeps what the back buffer holds.
        if (mySoftware) {
            theDisplay->SetClearMode(0);
            theDisplay->BeginFrame();
            theDisplay->EndFrame();
        }
    }
    if (myFrameObserver)
        myFrameObserver(0);
}

void Simulation::CreateLight()
{
    myLight = new Entity();
    myLight->SetName("light");
    myLight->SetPosition(0.0f, 0.0f, -20.0f);
    myLight->SetRotationAxisAngle(Vector{1.0f, 0.0f, 0.0f}, static_cast<float>(M_PI / 4));
    Vandrel::LightDesc desc;
    desc.myKind = 1;
    desc.myPosition = Vector{0.0f, 100.0f, 0.0f};
    desc.myDirection = Vector{0.0f, -1.0f, 0.0f};
    desc.myAmbient = Vandrel::Colour{0.1f, 0.1f, 0.1f, 0.1f};
    desc.myDiffuse = Vandrel::Colour{0.8f, 0.8f, 0.8f, 0.8f};
    desc.mySpecular = Vandrel::Colour{0.8f, 0.8f, 0.8f, 0.8f};
    desc.myRange = 500.0f;
    desc.myFalloff = 1.0f;
    desc.myTheta = 0.5f;
    desc.myPhi = 1.0f;
    desc.mySpare = 1.0f;
    const Vandrel::RefPtr<Vandrel::Light> light = theDisplay->CreateLight(myLight, desc);
    // The display may give no light; the entity still joins the world below, and only the list of
    // lights stays empty.
    if (light)
        myLights.push_back(light);
    WorldEnv().Add(myLight);
}

void Simulation::Shutdown()
{
    // The session is closed first, while the game, the display and the sound manager still exist.
    if (myGame)
        myGame->CloseSession();
    // The lights were made by the display for the light entity, so these references go before
    // either of them.
    myLights.clear();
    if (myLight) {
        WorldEnv().Remove(myLight, true);
        myLight = nullptr;
    }
    // The software support and the game go while the display is still open; closing it comes after
    // them.
    DeleteSoftwareSupport();
    myGame.reset();
    if (theDisplay) {
        theDisplay->Close();
        delete theDisplay;
        theDisplay = nullptr;
    }
    delete theCamera;
    theCamera = nullptr;
    // Both sources are cleared before the sound manager is deleted, so the world is not left
    // calling into a simulation that has stopped.
    Physics::SetSoundIdSource(nullptr);
    SetGameTimeSource(nullptr);
    theWorldClock = nullptr;
    delete theSoundManager;
    theSoundManager = nullptr;
    myInitialised = false;
}

// Init does not call this. It has to run before Init if the game is to get joysticks, since Init
// makes them only when theInputManager is already set.
bool Simulation::CreateInputManager(void* const window)
{
    theInputManager = new Input::Manager(window);
    return theInputManager != nullptr;
}
