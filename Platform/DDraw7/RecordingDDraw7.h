// A recording software graphics layer: every call is logged, answers come from tables, and
// surfaces and vertex buffers are plain memory, so the software device runs without a window.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>
#include "Platform/DDraw7/DDraw7.h"
#include "Platform/Direct3D/CallLog.h"

namespace Platform::DDraw7 {

// What the recording layer answers and what it was told.
struct RecordingTables : Direct3D::RecordedDevice<ISurface> {
    // A 1024x768 32-bit desktop, modes 640x480, 800x600 and 1024x768 at 8, 16 and 32 bits,
    // one RGB device rendering 16 and 32 bits with range fog, the texture formats R5G6B5,
    // X1R5G5B5, A1R5G5B5, A4R4G4B4, A8R8G8B8, X8R8G8B8 and P8, and a 16-bit depth format.
    static RecordingTables Default();

    bool myFailCreate = false;
    uint32_t myVidMemTotal = 16u << 20;
    uint32_t myTextureMemTotal = 16u << 20;
    Caps myDriverCaps;
    Caps myEmulationCaps;
    SurfaceDesc myDesktop;
    std::vector<SurfaceDesc> myModes;
    std::vector<DeviceDesc> myDevices;
    std::vector<PixelFormat> myTextureFormats;
    std::vector<PixelFormat> myZBufferFormats;
    bool myPrimaryLost = false;             // IsLost of a primary surface answers lost
    bool myFailRestore = false;

    uint32_t myCooperativeLevel = 0;
    // The entries of every palette made, by the id its CreatePalette call logs.
    std::map<uint32_t, std::array<PaletteEntry, 256>> myPalettes;
};

// Bytes of one vertex of a vertex-format code.
uint32_t VertexSize(uint32_t vertexFormat);

std::unique_ptr<IDirectDraw> MakeRecordingDirectDraw(std::shared_ptr<RecordingTables> tables);

// A creator that makes recording surface managers over the tables (null while myFailCreate is set).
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

} // namespace Platform::DDraw7
