// The debug lines of the hardware device: 3D lines collected during a view and drawn after its
// queue, in batches of 50 through a small buffer that each batch discards.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/D3D8/D3D8.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Hardware/HwContext.h"
#include "Technology/Code/DisplayDevices/StateCache/RenderStateCache.h"

namespace Vandrel {

class HwLineBatch {
public:
    static constexpr uint32_t BATCH_LINES = 50;
    static constexpr uint32_t GROWTH = 50; // records added to the array whenever it is full
    static constexpr uint32_t BUFFER_VERTICES = 2 * BATCH_LINES;

    // A vertex of a line: its position (z already turned around) and packed colour.
    struct LineVertex {
        float myX, myY, myZ;
        uint32_t myColour;
    };
    struct LineRecord {
        LineVertex myFrom;
        LineVertex myTo;
    };

    // The line vertex buffer, at start-up and after every reset; false when it cannot be made.
    bool CreateBuffer(Platform::D3D8::IDirect3DDevice& device);
    // Before a reset.
    void ReleaseBuffer() { myBuffer.reset(); }

    // Appends a line; the engine's coordinates get their z turned around.
    void AddLine(const Vector& from, const Vector& to, const Colour& colourFrom, const Colour& colourTo);
    // Draws every line with the line state, in batches of BATCH_LINES, through the view and
    // projection the last draw left, then empties the array (keeping its storage). Without a
    // buffer the lines are dropped.
    void Flush(const HwContext& context, HardwareStateCache& cache);

    uint32_t GetCount() const { return myCount; }
    uint32_t GetCapacity() const { return static_cast<uint32_t>(myLines.size()); }
    const LineRecord& GetLine(uint32_t index) const { return myLines[index]; }

private:
    void ApplyLineState(const HwContext& context, HardwareStateCache& cache);

    std::vector<LineRecord> myLines; // the capacity; the first myCount are in use
    uint32_t myCount = 0;
    std::shared_ptr<Platform::D3D8::IVertexBuffer> myBuffer;
};

} // namespace Vandrel
