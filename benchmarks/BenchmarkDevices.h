// The display devices as the benchmark scenes run on them: the software device in a 640 x 480
// window of its own on the real software layer, and the hardware device full screen at
// 640 x 480 on the OpenGL layer; each opened while it lives.
#pragma once
#include <cstdint>
#include "Platform/D3D8/GlDirect3D.h"
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"

namespace BenchmarkDevices {

// The OpenGL layer and the software layer's memory estimate while it lives.
class GlLayers {
public:
    GlLayers()
        : myD3D8(Platform::D3D8::SetCreator(Platform::D3D8::GlCreator())),
          myDDraw(Platform::DDraw7::SetCreator(Platform::DDraw7::SoftwareCreator()))
    {
    }
    ~GlLayers()
    {
        Platform::DDraw7::SetCreator(std::move(myDDraw));
        Platform::D3D8::SetCreator(std::move(myD3D8));
    }
    GlLayers(const GlLayers&) = delete;
    GlLayers& operator=(const GlLayers&) = delete;

private:
    Platform::D3D8::Creator myD3D8;
    Platform::DDraw7::Creator myDDraw;
};

class Software {
public:
    Software(uint32_t width, uint32_t height)
        : myOld(Platform::DDraw7::SetCreator(Platform::DDraw7::SoftwareCreator())),
          myWindow(Platform::Win32::CreateWindow("Sorvanto", Platform::Win32::WS_POPUP, 0, 0, static_cast<int>(width),
                                                 static_cast<int>(height)))
    {
        myDevice = std::make_unique<Vandrel::SwDevice>();
        myOpen = myWindow && myDevice->Initialise(Vandrel::DeviceSettings(), myWindow) &&
                 myDevice->GetWidth() == static_cast<int32_t>(width);
    }
    ~Software()
    {
        myDevice.reset();
        Platform::Win32::DestroyWindow(myWindow);
        Platform::DDraw7::SetCreator(std::move(myOld));
    }
    Software(const Software&) = delete;
    Software& operator=(const Software&) = delete;

    bool Open() const { return myOpen; }
    Vandrel::SwDevice& Device() { return *myDevice; }

private:
    Platform::DDraw7::Creator myOld;
    Platform::Win32::HWND myWindow;
    std::unique_ptr<Vandrel::SwDevice> myDevice;
    bool myOpen = false;
};

class Hardware {
public:
    Hardware(uint32_t width, uint32_t height) : myDevice(std::make_unique<Vandrel::HwDevice>())
    {
        Vandrel::DeviceSettings settings;
        settings.myFullscreen = true;
        myOpen = myDevice->Initialise(settings, nullptr) && myDevice->GetWidth() == static_cast<int32_t>(width) &&
                 myDevice->GetHeight() == static_cast<int32_t>(height);
    }
    ~Hardware() { myDevice.reset(); }
    Hardware(const Hardware&) = delete;
    Hardware& operator=(const Hardware&) = delete;

    bool Open() const { return myOpen; }
    Vandrel::HwDevice& Device() { return *myDevice; }

private:
    GlLayers myLayers;
    std::unique_ptr<Vandrel::HwDevice> myDevice;
    bool myOpen = false;
};

} // namespace BenchmarkDevices
