// A recording hardware graphics layer: every call is logged, answers come from tables, and
// resources are plain memory, so the hardware device runs without a GPU or a window.
#pragma once
#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>
#include "Platform/D3D8/D3D8.h"
#include "Platform/Direct3D/CallLog.h"

namespace Platform::D3D8 {

// What the recording layer answers and what it was told, shared by the object, its device
// and their resources.
struct RecordingTables : Direct3D::RecordedDevice<ITexture> {
    struct DeviceType {
        bool myPresent = true;
        Caps myCaps;
    };
    struct Adapter {
        AdapterIdentifier myIdentifier;
        DisplayMode myDesktop;
        std::vector<DisplayMode> myModes;
        DeviceType myDevices[2]; // HAL, REF
    };

    // One adapter with a 1024x768 X8R8G8B8 desktop, modes 640x480, 800x600 and 1024x768 in
    // X8R8G8B8 and R5G6B5 (each at 60 and 75 Hz), a HAL device with transform and lighting
    // and a REF device without; every format check succeeds except the compressed formats.
    static RecordingTables Default();

    std::vector<Adapter> myAdapters;
    bool myFailCreate = false;              // Direct3DCreate8 answers null
    bool myFailCreateDevice = false;        // CreateDevice fails
    std::deque<Result> myPresentResults;    // answered by Present before OK
    std::deque<Result> myCooperativeResults; // answered by TestCooperativeLevel before OK
    // Format checks; an empty function accepts.
    std::function<bool(uint32_t adapter, uint32_t type, Format display, Format backBuffer, bool windowed)>
        myCheckDeviceType;
    std::function<bool(uint32_t adapter, uint32_t type, Format adapterFormat, uint32_t usage, uint32_t resourceType,
                       Format format)>
        myCheckDeviceFormat;
    std::function<bool(uint32_t adapter, uint32_t type, Format adapterFormat, Format target, Format depth)>
        myCheckDepthStencilMatch;

    std::map<uint32_t, std::array<PaletteEntry, 256>> myPalettes;
    uint32_t myCurrentPalette = 0;
    PresentParameters myPresentParameters;
};

// Bytes per pixel of a format, 0 for formats without a fixed pixel size.
uint32_t BytesPerPixel(Format format);

// The graphics object over the tables.
std::unique_ptr<IDirect3D> MakeRecordingDirect3D(std::shared_ptr<RecordingTables> tables);

// A creator that makes recording objects over the tables (null while myFailCreate is set).
Creator RecordingCreator(std::shared_ptr<RecordingTables> tables);

// Installs a recording creator for its lifetime and restores the old one after.
class RecordingScope {
public:
    explicit RecordingScope(RecordingTables tables = RecordingTables::Default());
    ~RecordingScope();
    RecordingScope(const RecordingScope&) = delete;
    RecordingScope& operator=(const RecordingScope&) = delete;

    RecordingTables& Tables() { return *myTables; }

private:
    std::shared_ptr<RecordingTables> myTables;
    Creator myOld;
};

} // namespace Platform::D3D8
