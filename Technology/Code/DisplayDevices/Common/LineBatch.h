// The debug lines of both devices: 3D lines collected during a view and drawn after its queue
// with the line state, in batches of 50 through a small buffer that each batch overwrites.
// Written once over a device's draw seam (DrawSeam.h); HwLineBatch and SwLineBatch are its
// two instances.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/Direct3D/Direct3DTypes.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/DisplayDevices/Common/DrawSeam.h"
#include "Technology/Code/DisplayDevices/Common/FixedStates.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"

namespace Vandrel {

template <class Seam>
class LineBatch {
public:
    using Context = typename Seam::Context;
    using Cache = typename Seam::Cache;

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
    static_assert(sizeof(LineVertex) == 16 && sizeof(LineRecord) == 2 * sizeof(LineVertex), "XYZ | DIFFUSE");

    // The line vertex buffer, at start-up and after every reset or mode change; false when it
    // cannot be made.
    bool CreateBuffer(typename Seam::BufferMaker& maker)
    {
        myBuffer.reset();
        myBuffer = Seam::MakeBuffer(maker, Seam::LINE_FORMAT, BUFFER_VERTICES, sizeof(LineVertex));
        return myBuffer != nullptr;
    }
    // Before a reset or mode change.
    void ReleaseBuffer() { myBuffer.reset(); }

    // Appends a line; the engine's coordinates get their z turned around.
    void AddLine(const Vector& from, const Vector& to, const Colour& colourFrom, const Colour& colourTo)
    {
        if (myCount == myLines.size())
            myLines.resize(myLines.size() + GROWTH);
        myLines[myCount++] = LineRecord{VertexOf(from, colourFrom), VertexOf(to, colourTo)};
    }

    // Draws every line with the line state, in batches of BATCH_LINES, through the view and
    // projection the last draw left, then empties the array (keeping its storage). Without a
    // device or a buffer the lines are dropped.
    void Flush(const Context& context, Cache& cache)
    {
        if (myCount == 0)
            return;
        const uint32_t count = myCount;
        myCount = 0;
        if (!context.myDevice || !myBuffer)
            return;
        ApplyLineState(context, cache);
        Seam::BindBuffer(*context.myDevice, *myBuffer, Seam::LINE_FORMAT, sizeof(LineVertex));
        DrawInBatches<Seam>(*context.myDevice, *myBuffer, Platform::Direct3D::PT_LINELIST, myLines.data(),
                            2 * size_t{count}, sizeof(LineVertex), BUFFER_VERTICES);
    }

    uint32_t GetCount() const { return myCount; }
    uint32_t GetCapacity() const { return static_cast<uint32_t>(myLines.size()); }
    const LineRecord& GetLine(const uint32_t index) const { return myLines[index]; }

private:
    static LineVertex VertexOf(const Vector& position, const Colour& colour)
    {
        return LineVertex{position.x, position.y, -position.z, ColourToArgb(colour)};
    }

    // Unlit vertex colours in wireframe, depth-tested where there is a depth buffer, neither
    // blended nor alpha-tested, untextured, in world coordinates.
    static void ApplyLineState(const Context& context, Cache& cache)
    {
        namespace D3D = Platform::Direct3D;
        cache.SetTexture(0, nullptr);
        cache.SetRenderState(D3D::RS_COLORVERTEX, 1);
        cache.SetRenderState(D3D::RS_FILLMODE, D3D::FILL_WIREFRAME);
        cache.SetRenderState(D3D::RS_CULLMODE, D3D::CULL_NONE);
        FixedStates::PlainVertices(cache);
        if constexpr (Seam::INDEXED_VERTEX_BLEND)
            cache.SetRenderState(Seam::RS_INDEXEDVERTEXBLENDENABLE, 0);
        cache.SetRenderState(D3D::RS_DIFFUSEMATERIALSOURCE, D3D::MCS_COLOR1);
        cache.SetRenderState(D3D::RS_SPECULARMATERIALSOURCE, D3D::MCS_COLOR2);
        cache.SetRenderState(D3D::RS_AMBIENTMATERIALSOURCE, D3D::MCS_MATERIAL);
        cache.SetRenderState(D3D::RS_EMISSIVEMATERIALSOURCE, D3D::MCS_MATERIAL);
        cache.SetRenderState(D3D::RS_LIGHTING, 0);
        for (uint32_t stage = 0; stage < 2; ++stage) {
            cache.SetStageState(stage, D3D::TSS_COLOROP, D3D::TOP_DISABLE);
            cache.SetStageState(stage, D3D::TSS_ALPHAOP, D3D::TOP_DISABLE);
        }
        if (context.myHasDepthBuffer) {
            cache.SetRenderState(D3D::RS_ZWRITEENABLE, 1);
            cache.SetRenderState(D3D::RS_ZFUNC, D3D::CMP_LESSEQUAL);
        } else if constexpr (Seam::DEPTHLESS_LINES_ZWRITE_OFF) {
            cache.SetRenderState(D3D::RS_ZWRITEENABLE, 0);
        }
        cache.SetRenderState(D3D::RS_ALPHABLENDENABLE, 0);
        cache.SetRenderState(D3D::RS_SRCBLEND, D3D::BLEND_ONE);
        cache.SetRenderState(D3D::RS_DESTBLEND, D3D::BLEND_ONE);
        cache.SetRenderState(D3D::RS_ALPHATESTENABLE, 0);
        Seam::SetWhiteMaterial(*context.myDevice);
        cache.SetRenderState(D3D::RS_SPECULARENABLE, 0);
        typename Seam::Matrix identity;
        for (int i = 0; i < 4; ++i)
            identity.myM[i][i] = 1.0f;
        cache.SetTransform(Seam::TS_WORLD, identity);
    }

    std::vector<LineRecord> myLines; // the capacity; the first myCount are in use
    uint32_t myCount = 0;
    std::shared_ptr<typename Seam::Buffer> myBuffer;
};

} // namespace Vandrel
