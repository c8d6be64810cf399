// The parts of a hardware device over a platform device, as its renderer, resources, queue,
// lines and texts need them, with the makers of meshes, materials and draws (RigMakers.h).
#pragma once
#include <cstring>
#include <memory>
#include <vector>
#include "Platform/D3D8/RecordingD3D8.h"
#include "Technology/Code/DisplayDevices/Common/DrawQueue.h"
#include "Technology/Code/DisplayDevices/Hardware/HwResourceTable.h"
#include "Technology/Code/DisplayDevices/Common/QueuedText.h"
#include "Technology/Code/DisplayDevices/Hardware/HwGlyphAtlas.h"
#include "Technology/Code/DisplayDevices/Hardware/HwLineBatch.h"
#include "Technology/Code/DisplayDevices/Hardware/HwRenderer.h"
#include "tests/Technology/Code/DisplayDevices/RigMakers.h"

namespace HwRig {

using namespace Vandrel;
namespace D3D8 = Platform::D3D8;

using RigMakers::MeshVertex;

struct Parts : RigMakers::Makers<Parts> {
    HwContext myContext;
    HwResourceTable myTable;
    HwRenderer myRenderer;
    DrawQueue myQueue;
    HwLineBatch myLines;
    HwGlyphAtlas myAtlas;
    QueuedText myTexts;
    bool myReady = false;

    Parts(D3D8::IDirect3DDevice& device, const D3D8::Caps& caps, int32_t width, int32_t height, bool depth)
    {
        myContext.myDevice = &device;
        myContext.myViewport = PixelViewport{0, 0, width, height, 0.0f, 1.0f};
        myContext.myCaps = caps;
        myContext.myHasDepthBuffer = depth;
        myTable.SetDevice(&device, caps);
        myRenderer.SetSize(width, height);
        myRenderer.SetRangeFogSupported((caps.myRasterCaps & D3D8::PRASTERCAPS_FOGRANGE) != 0);
        myReady = myRenderer.Init(myContext) && myLines.CreateBuffer(device);
    }

    // Draws and empties the queue, then the lines, as the device's view does.
    int32_t RenderView()
    {
        int32_t triangles = 0;
        while (const DrawItem* item = myQueue.Next()) {
            myRenderer.DrawItem(myContext, *item, myTable);
            triangles += myRenderer.GetCounters().myTriangles;
        }
        myQueue.Reset(false);
        myLines.Flush(myContext, myRenderer.Cache());
        return triangles;
    }

    // Draws the queued texts, as the device's end of frame does.
    void DrawTexts()
    {
        myTexts.Flush([this](float x, float y, uint32_t colour, const std::string& text) {
            myAtlas.DrawText(myContext, myRenderer.Cache(), x, y, colour, text);
        });
    }
};

// Parts over a recording device of the default tables (640 x 480, eight blend stages,
// GREATEREQUAL alpha comparisons, range fog), with a depth buffer.
struct Recording {
    std::shared_ptr<D3D8::RecordingTables> myTables =
        std::make_shared<D3D8::RecordingTables>(D3D8::RecordingTables::Default());
    std::unique_ptr<D3D8::IDirect3D> myDirect3D = D3D8::MakeRecordingDirect3D(myTables);
    std::unique_ptr<D3D8::IDirect3DDevice> myDevice = MakeDevice();
    std::unique_ptr<Parts> myParts;

    explicit Recording(const D3D8::Caps* caps = nullptr)
        : myParts(std::make_unique<Parts>(*myDevice, caps ? *caps : myTables->myAdapters[0].myDevices[0].myCaps, 640,
                                          480, true))
    {
        myTables->myCalls.clear();
    }
    Parts& operator*() { return *myParts; }
    Parts* operator->() { return myParts.get(); }
    std::vector<std::string> Calls(const std::string& name) const { return myTables->CallsNamed(name); }
    uint32_t State(D3D8::RenderState state) const { return myTables->myRenderStates[state]; }
    uint32_t StageState(uint32_t stage, D3D8::StageState state) const { return myTables->myStageStates[stage][state]; }

private:
    std::unique_ptr<D3D8::IDirect3DDevice> MakeDevice()
    {
        D3D8::PresentParameters parameters;
        parameters.myBackBufferWidth = 640;
        parameters.myBackBufferHeight = 480;
        parameters.myBackBufferFormat = D3D8::FMT_X8R8G8B8;
        std::unique_ptr<D3D8::IDirect3DDevice> device;
        myDirect3D->CreateDevice(0, D3D8::DEVTYPE_HAL, nullptr, D3D8::CREATE_HARDWARE_VERTEXPROCESSING, parameters,
                                 device);
        return device;
    }
};

inline float FloatOf(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace HwRig
