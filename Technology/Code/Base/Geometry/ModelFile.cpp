// The model file: an IFF form "MODL" of SURF, FACE, VERT and DREC chunks with little-endian data.
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/IFFReader.h"
#include "Technology/Code/Base/Os/IFFWriter.h"

#include <algorithm>

namespace Vandrel {

namespace {

// Reads little-endian values from one chunk's data and never past its end: a count that claims
// more than the chunk holds is "Malformed IFF file".
class ChunkCursor {
public:
    // Keeps the pointer without copying, so the chunk's data must outlive the cursor.
    ChunkCursor(const uint8_t* data, uint32_t size)
        : myData(data)
        , mySize(size)
    {
    }

    // Throws unless count more bytes remain.
    void Need(uint64_t count) const
    {
        // myPosition never passes mySize, so the subtraction cannot wrap, as adding count to the
        // position could. With size 10 and position 8, Need(4) compares 4 with 2 and throws.
        if (count > mySize - myPosition)
            THROW_EXCEPTION("Malformed IFF file");
    }
    uint32_t U32()
    {
        Need(4);
        const uint8_t* const p = myData + myPosition;
        myPosition += 4;
        // Built byte by byte, so the result does not depend on the machine's byte order: 01 02 00
        // 00 gives 513. The casts keep the top byte from being shifted into the sign bit of an
        // int.
        return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    uint16_t U16()
    {
        Need(2);
        const uint8_t* const p = myData + myPosition;
        myPosition += 2;
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    // count bytes in place.
    const uint8_t* Bytes(uint64_t count)
    {
        Need(count);
        const uint8_t* const p = myData + myPosition;
        // The cast loses nothing, because Need has just shown that count fits in the remaining
        // 32-bit size.
        myPosition += static_cast<uint32_t>(count);
        return p;
    }
    uint32_t Left() const { return mySize - myPosition; }

private:
    const uint8_t* myData;
    uint32_t mySize;
    uint32_t myPosition = 0;
};

// Gathers little-endian values for one write.
class ChunkBuilder {
public:
    // Returns the builder so that calls chain in the order the values appear in the file.
    ChunkBuilder& U32(uint32_t value)
    {
        myBytes.insert(myBytes.end(), { uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24) });
        return *this;
    }
    ChunkBuilder& U16(uint16_t value)
    {
        myBytes.insert(myBytes.end(), { uint8_t(value), uint8_t(value >> 8) });
        return *this;
    }
    // Does not empty the builder; a second call would write the same bytes again.
    void WriteTo(Os::IFile& stream) const { stream.Write(myBytes.data(), static_cast<uint32_t>(myBytes.size())); }

private:
    std::vector<uint8_t> myBytes;
};

// Chunks belong to the SURF chunk before them, so the last surface is the one being filled. The
// message goes through "%s" so that it is not itself read as a format.
Model::Surface& LastSurface(Model& model, const char* message)
{
    if (model.GetSurfaceCount() == 0)
        THROW_EXCEPTION("%s", message);
    return *model.GetSurface(model.GetSurfaceCount() - 1);
}

void ReadFaces(Model::Surface& surface, ChunkCursor& chunk)
{
    // Looks at indices, not at chunks seen: a FACE chunk with 0 triangles does not block a later
    // one.
    if (surface.GetIndexCount() != 0)
        THROW_EXCEPTION("got a FACE chunk, but surface already has faces");
    // The leading word is read only to step over it; Save writes 0 there.
    chunk.U32();
    // Widened before multiplying: 1,500,000,000 triangles make 4,500,000,000 indices, which would
    // wrap in 32 bits and slip past the check. Need then runs before the vector is allocated.
    const uint64_t indexCount = static_cast<uint64_t>(chunk.U32()) * 3;
    chunk.Need(indexCount * 2);
    std::vector<uint16_t> indices(indexCount);
    for (uint16_t& index : indices)
        index = chunk.U16();
    surface.SetIndices(static_cast<uint32_t>(indexCount), indices.data());
}

void ReadFrame(Model::Surface& surface, ChunkCursor& chunk)
{
    const uint32_t count = chunk.U32();
    const uint32_t format = chunk.U32();
    const uint32_t stride = chunk.U32();
    // The first frame fixes the surface's format and vertex count, and later frames must repeat
    // both.
    const bool first = surface.GetFrameCount() == 0;
    if (!first && (format != surface.GetVertexFormat() || count != surface.GetVertexCount()))
        THROW_EXCEPTION("frame has conflicting vertex info");
    // A stride of 0 (an unknown format) would make frames without vertices.
    if (stride == 0 || stride != VertexSizeForFormat(&format))
        THROW_EXCEPTION("Invalid VERT chunk");
    // Taken before the surface is touched, so a chunk that is too short throws without adding a
    // frame.
    const uint8_t* const data = chunk.Bytes(static_cast<uint64_t>(count) * stride);
    // Has to come before AddFrame and SetFrameVertices, which both take their stride from the
    // stored format; while that is unset they would make an empty frame.
    if (first)
        surface.Set(format, count);
    surface.SetFrameVertices(surface.AddFrame(), count, data);
}

void ReadDrawRecords(Model::Surface& surface, ChunkCursor& chunk)
{
    // Sizes come from the file: vectors grow only as far as the chunk holds data.
    constexpr uint32_t RECORD_MINIMUM = 16;
    // Sizes in the file, not in memory: a 4-byte triangle number plus six 2-byte indices make 16,
    // and three 2-byte indices make 6.
    constexpr uint32_t CHANGE_SIZE = 16;
    constexpr uint32_t TRIANGLE_SIZE = 6;
    const uint32_t recordCount = chunk.U32();
    std::vector<Model::DrawRecord> records;
    // The smallest record is four 32-bit values, so 40 bytes left reserve at most 2 records,
    // whatever the count claims.
    records.reserve(std::min(recordCount, chunk.Left() / RECORD_MINIMUM));
    // A count that is too high ends in an exception, because U32 throws once the chunk runs out.
    for (uint32_t r = 0; r < recordCount; ++r) {
        Model::DrawRecord& record = records.emplace_back();
        record.myVerticesAdded = chunk.U32();
        record.myTrianglesAdded = chunk.U32();
        const uint32_t changeCount = chunk.U32();
        // Checked before the resize, so a false count cannot cause a large allocation; the
        // triangles below follow the same order.
        chunk.Need(static_cast<uint64_t>(changeCount) * CHANGE_SIZE);
        record.myIndexChanges.resize(changeCount);
        for (auto& change : record.myIndexChanges) {
            change.myTriangle = chunk.U32();
            for (uint16_t& index : change.myCoarse)
                index = chunk.U16();
            for (uint16_t& index : change.myFine)
                index = chunk.U16();
        }
        const uint32_t triangleCount = chunk.U32();
        chunk.Need(static_cast<uint64_t>(triangleCount) * TRIANGLE_SIZE);
        record.myNewTriangles.resize(triangleCount);
        for (auto& triangle : record.myNewTriangles)
            for (uint16_t& index : triangle.myIndices)
                index = chunk.U16();
    }
    surface.SetDrawRecords(recordCount, records.data());
}

// Every index must address a vertex of its surface's frames.
void CheckIndices(const Model& model)
{
    for (uint32_t s = 0; s < model.GetSurfaceCount(); ++s) {
        const Model::Surface& surface = *model.GetSurface(s);
        const uint16_t* const indices = surface.GetIndexData();
        const uint32_t indexCount = indices ? surface.GetIndexCount() : 0;
        // Without a frame there are no vertices to address, so a single index is enough to make
        // the surface invalid.
        const uint32_t vertexCount = surface.GetFrameCount() > 0 ? surface.GetVertexCount() : 0;
        for (uint32_t i = 0; i < indexCount; ++i)
            if (indices[i] >= vertexCount)
                THROW_EXCEPTION("Invalid FACE chunk");
    }
}

} // namespace

void Model::Load(Os::IFile& stream)
{
    // Constructed before Clear, so if this throws, the model still has its old surfaces.
    IFFReader reader(stream, "MODL");
    Clear();
    while (reader.NextChunk()) {
        const std::string_view id = reader.GetChunkId();
        // The chunk's presence is all that counts; its data is not read.
        if (id == "SURF") {
            AddSurface();
            continue;
        }
        // Unknown chunks are passed over before a surface is looked for, so they may also stand
        // ahead of the first SURF.
        if (id != "FACE" && id != "VERT" && id != "DREC")
            continue;
        const char* const noSurface = id == "FACE" ? "FACE chunk without SURFace"
            : id == "VERT"                         ? "VERT chunk without SURFace"
                                                   : "DREC chunk without SURFace";
        Surface& surface = LastSurface(*this, noSurface);
        ChunkCursor chunk(reader.ReadChunk(), reader.GetChunkSize());
        if (id == "FACE")
            ReadFaces(surface, chunk);
        else if (id == "VERT")
            ReadFrame(surface, chunk);
        else
            ReadDrawRecords(surface, chunk);
    }
    // Has to wait for the end, because a surface's FACE chunk may come before its VERT chunks, as
    // it does in files from Save.
    CheckIndices(*this);
}

void Model::Save(Os::IFile& stream) const
{
    IFFWriter writer(stream, "MODL");
    for (const auto& surface : mySurfaces) {
        // SURF must come first for each surface, since Load attaches the chunks that follow to the
        // surface it opens.
        writer.BeginChunk("SURF");
        ChunkBuilder().U32(0).WriteTo(writer.GetChunk());
        writer.EndChunk();

        writer.BeginChunk("FACE");
        ChunkBuilder faces;
        // Counts from myIndices itself, so the full mesh is written whatever the draw records say.
        faces.U32(0).U32(static_cast<uint32_t>(surface->myIndices.size() / 3));
        for (const uint16_t index : surface->myIndices)
            faces.U16(index);
        faces.WriteTo(writer.GetChunk());
        writer.EndChunk();

        const uint32_t stride = surface->GetStride();
        for (const auto& frame : surface->myFrames) {
            // Never more vertices than the frame holds.
            const uint32_t count = stride == 0 ? 0
                : std::min<uint32_t>(surface->GetVertexCount(), static_cast<uint32_t>(frame.size() / stride));
            writer.BeginChunk("VERT");
            ChunkBuilder().U32(count).U32(surface->myVertexFormat).U32(stride).WriteTo(writer.GetChunk());
            // The count was capped by the frame's size, so this stays inside it. Vertex bytes go
            // out exactly as stored, and ReadFrame copies them back the same way.
            writer.GetChunk().Write(frame.data(), count * stride);
            writer.EndChunk();
        }

        // Omitted when there are no records, and the surface then loads with HasDrawRecords false.
        if (surface->HasDrawRecords()) {
            writer.BeginChunk("DREC");
            ChunkBuilder records;
            records.U32(static_cast<uint32_t>(surface->myDrawRecords.size()));
            for (const DrawRecord& record : surface->myDrawRecords) {
                // The order must match ReadDrawRecords, with each count ahead of its list so the
                // reader can check it before resizing. A record with both lists empty takes 16
                // bytes, the RECORD_MINIMUM used there.
                records.U32(record.myVerticesAdded).U32(record.myTrianglesAdded);
                records.U32(static_cast<uint32_t>(record.myIndexChanges.size()));
                for (const auto& change : record.myIndexChanges) {
                    records.U32(change.myTriangle);
                    for (const uint16_t index : change.myCoarse)
                        records.U16(index);
                    for (const uint16_t index : change.myFine)
                        records.U16(index);
                }
                records.U32(static_cast<uint32_t>(record.myNewTriangles.size()));
                for (const auto& triangle : record.myNewTriangles)
                    for (const uint16_t index : triangle.myIndices)
                        records.U16(index);
            }
            records.WriteTo(writer.GetChunk());
            writer.EndChunk();
        }
    }
}

} // namespace Vandrel
