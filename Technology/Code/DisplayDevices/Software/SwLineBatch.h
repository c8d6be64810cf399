// The debug lines of the software device: 3D lines collected during a view and drawn after its
// queue, in batches of 50 through a small system-memory vertex buffer.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Software/SwRenderer.h"

namespace Vandrel {

class SwLineBatch {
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

    // The line vertex buffer, at start-up and after every mode change; false when it cannot be made.
    bool CreateBuffer(Platform::DDraw7::IDirect3D& direct3D);
    void ReleaseBuffer() { myBuffer.reset(); }

    // Appends a line; the engine's coordinates get their z turned around.
    void AddLine(const Vector& from, const Vector& to, const Colour& colourFrom, const Colour& colourTo);
    // Draws every line with the line state, through the view and projection the last draw
    // left, then empties the array (keeping its storage). Without a buffer the lines are dropped.
    void Flush(const SwContext& context, SoftwareStateCache& cache);

    uint32_t GetCount() const { return myCount; }

private:
    void ApplyLineState(const SwContext& context, SoftwareStateCache& cache);

    std::vector<LineRecord> myLines; // the capacity; the first myCount are in use
    uint32_t myCount = 0;
    std::shared_ptr<Platform::DDraw7::IVertexBuffer> myBuffer;
};

} // namespace Vandrel
