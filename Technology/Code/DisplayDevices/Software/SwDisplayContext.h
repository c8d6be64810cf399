// The software device's hold on the software graphics layer: the surface manager and the
// rasteriser object, the software device, the screen's surfaces (primary, back buffer,
// depth buffer), what start-up learned (capabilities, the desktop, the RGB device, the
// display modes), the selected mode and the parameters the surfaces were made with.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/DDraw7/DDraw7.h"

namespace Vandrel {

class SwDisplayContext {
public:
    struct Mode {
        uint32_t myWidth = 0;
        uint32_t myHeight = 0;
        uint32_t myBitDepth = 0;
        friend bool operator==(const Mode&, const Mode&) = default;
    };
    struct SurfaceParams {
        Platform::DDraw7::WindowHandle myWindow = nullptr;
        bool myFullscreen = false;
        uint32_t myWidth = 0;
        uint32_t myHeight = 0;
        uint32_t myBitDepth = 0;
        bool myDepthBuffer = true;
    };

    SwDisplayContext() = default;
    ~SwDisplayContext() { Release(); }
    SwDisplayContext(const SwDisplayContext&) = delete;
    SwDisplayContext& operator=(const SwDisplayContext&) = delete;

    // Makes the surface manager (false when it cannot be made) and its rasteriser object,
    // reads the capabilities and the desktop, keeps the RGB device's description and lists
    // the display modes: never 8 bits, 16, 24 and 32 bits only where the RGB device renders
    // at that depth, any other depth always.
    bool Start();
    // The screen's surfaces for the parameters: cooperative level (and display mode in full
    // screen), primary with its back buffer (flipping in full screen; with a clipper on the
    // window and a system-memory back buffer in a window), the RGB device on the back buffer
    // and, when asked, a 16-bit depth buffer attached to it. False at the first failure
    // (what was made stays until released).
    bool CreateSurfaces(const SurfaceParams& params);
    // Back to the normal cooperative level; the device and the surfaces go.
    void ReleaseSurfaces();
    // The surfaces, the mode list and both layer objects go.
    void Release();

    Platform::DDraw7::IDirectDraw* GetDirectDraw() const { return myDirectDraw.get(); }
    Platform::DDraw7::IDirect3D* GetDirect3D() const { return myDirect3D.get(); }
    Platform::DDraw7::IDirect3DDevice* GetDevice() const { return myDevice.get(); }
    const std::shared_ptr<Platform::DDraw7::ISurface>& GetPrimary() const { return myPrimary; }
    const std::shared_ptr<Platform::DDraw7::ISurface>& GetBackBuffer() const { return myBackBuffer; }
    const std::shared_ptr<Platform::DDraw7::ISurface>& GetDepthBuffer() const { return myDepthBuffer; }
    const Platform::DDraw7::SurfaceDesc& GetDesktop() const { return myDesktop; }
    const Platform::DDraw7::DeviceDesc& GetRgbDevice() const { return myRgbDevice; }
    const std::vector<Mode>& GetModes() const { return myModes; }
    // The index into the mode list that mode selection found, -1 for none.
    int32_t GetSelectedMode() const { return mySelectedMode; }
    void SetSelectedMode(const int32_t index) { mySelectedMode = index; }
    const SurfaceParams& GetParams() const { return myParams; }
    bool IsCreated() const { return myCreated; }

private:
    bool CreateScreen(const SurfaceParams& params);
    bool CreateDepthBuffer();

    std::unique_ptr<Platform::DDraw7::IDirectDraw> myDirectDraw;
    std::unique_ptr<Platform::DDraw7::IDirect3D> myDirect3D;
    std::unique_ptr<Platform::DDraw7::IDirect3DDevice> myDevice;
    std::shared_ptr<Platform::DDraw7::IClipper> myClipper;
    std::shared_ptr<Platform::DDraw7::ISurface> myPrimary;
    std::shared_ptr<Platform::DDraw7::ISurface> myBackBuffer;
    std::shared_ptr<Platform::DDraw7::ISurface> myDepthBuffer;
    Platform::DDraw7::Caps myDriverCaps;
    Platform::DDraw7::Caps myEmulationCaps;
    Platform::DDraw7::SurfaceDesc myDesktop;
    Platform::DDraw7::DeviceDesc myRgbDevice;
    std::vector<Mode> myModes;
    int32_t mySelectedMode = -1;
    SurfaceParams myParams;
    bool myCreated = false;
};

} // namespace Vandrel
