// Recording platform layers with a resource table over each, for the device-resource tests.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Platform/D3D8/RecordingD3D8.h"
#include "Platform/DDraw7/RecordingDDraw7.h"
#include "Technology/Code/DisplayDevices/Hardware/HwResourceTable.h"
#include "Technology/Code/DisplayDevices/Software/SwResourceTable.h"

namespace Rigs {

// A recording hardware device of the default tables (2048-texel textures, eight blend stages).
struct Hardware {
    // Shared with the recording interface made from it, which is how a test can read back the
    // calls. It must stay declared before myDirect3D, whose initialiser uses it.
    std::shared_ptr<Platform::D3D8::RecordingTables> myTables =
        std::make_shared<Platform::D3D8::RecordingTables>(Platform::D3D8::RecordingTables::Default());
    std::unique_ptr<Platform::D3D8::IDirect3D> myDirect3D = Platform::D3D8::MakeRecordingDirect3D(myTables);
    std::unique_ptr<Platform::D3D8::IDirect3DDevice> myDevice;
    // Declared after myDevice and so destroyed before it: the table is given only a raw pointer to
    // the device.
    Vandrel::HwResourceTable myTable;

    explicit Hardware(const Platform::D3D8::Caps* caps = nullptr)
    {
        Platform::D3D8::PresentParameters parameters;
        parameters.myBackBufferWidth = 640;
        parameters.myBackBufferHeight = 480;
        parameters.myBackBufferFormat = Platform::D3D8::FMT_X8R8G8B8;
        myDirect3D->CreateDevice(0, Platform::D3D8::DEVTYPE_HAL, nullptr, 0x40, parameters, myDevice);
        // Caps passed in replace what the table is told, not what the device was created from.
        // Null means those of the first adapter's first device.
        myTable.SetDevice(myDevice.get(), caps ? *caps : myTables->myAdapters[0].myDevices[0].myCaps);
        // Creating the device may record calls too; clearing them leaves Calls with only what the
        // test causes.
        myTables->myCalls.clear();
    }
    std::vector<std::string> Calls(const std::string& name) const { return myTables->CallsNamed(name); }
};

// A recording software device of the default tables, with its texture formats listed and a
// 32-bit back buffer.
struct Software {
    std::shared_ptr<Platform::DDraw7::RecordingTables> myTables =
        std::make_shared<Platform::DDraw7::RecordingTables>(Platform::DDraw7::RecordingTables::Default());
    std::unique_ptr<Platform::DDraw7::IDirectDraw> myDirectDraw = Platform::DDraw7::MakeRecordingDirectDraw(myTables);
    std::unique_ptr<Platform::DDraw7::IDirect3D> myDirect3D;
    std::unique_ptr<Platform::DDraw7::IDirect3DDevice> myDevice;
    std::shared_ptr<Platform::DDraw7::ISurface> myBackBuffer;
    Vandrel::SwTextureFormats myFormats;
    Vandrel::SwResourceTable myTable;

    Software()
    {
        // Fills myDirect3D, which creates the device below.
        myDirectDraw->GetDirect3D(myDirect3D);
        Platform::DDraw7::SurfaceDesc desc;
        // The flags tell DirectDraw which fields of the description are valid, so a field filled
        // in below needs its flag here.
        desc.myFlags = Platform::DDraw7::SD_CAPS | Platform::DDraw7::SD_WIDTH | Platform::DDraw7::SD_HEIGHT;
        // A render target needs the 3D device capability, and a software rasteriser needs its
        // target in system memory.
        desc.myCaps = Platform::DDraw7::SCAPS_OFFSCREENPLAIN | Platform::DDraw7::SCAPS_SYSTEMMEMORY |
                      Platform::DDraw7::SCAPS_3DDEVICE;
        desc.myWidth = 640;
        desc.myHeight = 480;
        myDirectDraw->CreateSurface(desc, myBackBuffer);
        myDirect3D->CreateDevice(Platform::DDraw7::DEVICE_RGB, myBackBuffer, myDevice);
        // Needs the finished device, and has to run before the formats are handed to the table.
        myFormats.Build(*myDevice, myTables->myDevices[0]);
        myTable.SetPlatform(myDirectDraw.get(), myDirect3D.get());
        myTable.SetTextureFormats(myFormats);
        // Stated by hand, not read from myBackBuffer, whose description above names no pixel
        // format.
        myTable.SetBackBufferFormat(Vandrel::ChannelMasks{32, 0, 0xFF0000, 0xFF00, 0xFF});
        myTables->myCalls.clear();
    }
    std::vector<std::string> Calls(const std::string& name) const { return myTables->CallsNamed(name); }
};

} // namespace Rigs
