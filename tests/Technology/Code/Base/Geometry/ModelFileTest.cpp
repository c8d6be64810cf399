// Tests of the model file: its byte layout, round trips and the rejection of damaged files.
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Support/MemoryFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Vandrel::Model;
using Bytes = std::vector<uint8_t>;

// Little-endian chunk data, as the model file holds them.
struct Data {
    Bytes myBytes;
    // Shifts put the low byte first whatever the byte order of the host: 0x00010020 becomes 20 00
    // 01 00. Returning the object lets a chunk be written as one chain of calls.
    Data& U32(uint32_t v)
    {
        myBytes.insert(myBytes.end(), { uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) });
        return *this;
    }
    Data& U16(uint16_t v)
    {
        myBytes.insert(myBytes.end(), { uint8_t(v), uint8_t(v >> 8) });
        return *this;
    }
    // Copies the bit pattern through memcpy, which the aliasing rules allow, so 1.0f is stored as
    // 00 00 80 3F.
    Data& F32(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    Data& Zeros(size_t count)
    {
        myBytes.insert(myBytes.end(), count, 0);
        return *this;
    }
};

// The IFF framing: four-character id, big-endian size, data, pad byte when odd.
Bytes Chunk(const std::string& id, const Bytes& data)
{
    Bytes chunk(id.begin(), id.end());
    // The size counts the data alone, without the eight header bytes or the pad byte. Three data
    // bytes give a size of 3 but a chunk of 12 bytes.
    const uint32_t size = uint32_t(data.size());
    chunk.insert(chunk.end(), { uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size) });
    chunk.insert(chunk.end(), data.begin(), data.end());
    if (size % 2 != 0)
        chunk.push_back(0);
    return chunk;
}

// The form type belongs to the data of FORM, so the outer size is 4 plus the padded chunks. With
// no chunks the file is 12 bytes long.
Bytes ModelFile(const std::vector<Bytes>& chunks)
{
    Bytes body = { 'M', 'O', 'D', 'L' };
    for (const Bytes& chunk : chunks)
        body.insert(body.end(), chunk.begin(), chunk.end());
    return Chunk("FORM", body);
}

// One zero word, 12 bytes with the header. The FACE, VERT and DREC chunks that follow belong to
// this surface until the next SURF.
Bytes Surf()
{
    return Chunk("SURF", Data().U32(0).myBytes);
}

// Writes a zero word, the triangle count and the 16-bit indices, 14 bytes for one triangle. The
// count is the number of indices divided by three, so pass whole triangles.
Bytes Face(const std::vector<uint16_t>& indices)
{
    Data data;
    data.U32(0).U32(uint32_t(indices.size() / 3));
    for (const uint16_t index : indices)
        data.U16(index);
    return Chunk("FACE", data.myBytes);
}

// A frame of format 0 (positions only).
Bytes Vert(uint32_t count, uint32_t format = 0, uint32_t stride = 12)
{
    // The count is widened before the multiplication so the product can't wrap at 32 bits. Format
    // and stride are written as given, even when they don't match, which the rejection tests rely
    // on.
    return Chunk("VERT", Data().U32(count).U32(format).U32(stride).Zeros(size_t(count) * stride).myBytes);
}

Bytes Save(const Model& model)
{
    Support::MemoryFile file;
    model.Save(file);
    return file.Bytes();
}

void Load(Model& model, const Bytes& bytes)
{
    Support::MemoryFile file(bytes);
    model.Load(file);
}

// Returns the message of the Exception that loading throws. Pass a model to look at what it holds
// after the failure; otherwise a local one is filled and dropped.
std::string LoadError(const Bytes& bytes, Model* model = nullptr)
{
    Model local;
    try {
        Load(model ? *model : local, bytes);
    } catch (const Exception& error) {
        return error.GetMessage();
    }
    // Differs from each expected message, so a damaged file that loads without complaint still
    // fails the comparison.
    return "(no exception)";
}

TEST(ModelFile, SaveWritesTheLayout)
{
    Model model(1);
    Model::Surface& surface = *model.GetSurface(0);
    surface.Set(0, 3);
    const float positions[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    surface.SetFrameVertices(surface.AddFrame(), 3, positions);
    const uint16_t indices[3] = { 0, 2, 1 };
    surface.SetIndices(3, indices);

    // The expected bytes are put together by hand rather than by the model: three vertices of
    // format 0 with stride 12, then 36 bytes of floats. FACE comes before VERT in the saved order.
    Data vertex;
    vertex.U32(3).U32(0).U32(12);
    for (const float f : positions)
        vertex.F32(f);
    const Bytes expected = ModelFile({ Surf(), Face({ 0, 2, 1 }), Chunk("VERT", vertex.myBytes) });
    // FACE holds 14 bytes, so a pad byte follows it.
    EXPECT_EQ(expected.size(), 8u + 4 + 12 + 22 + 56);
    EXPECT_EQ(Save(model), expected);
}

// A model with everything the file holds: two surfaces, frames, indices and draw records.
void BuildRichModel(Model& model)
{
    model.MakeSphere(2.0f, 1, 1);
    Model::Surface& sphere = *model.GetSurface(0);
    const uint32_t frame = sphere.AddFrame();
    // Gives the second frame a different value in each float, 170 to 179 for vertex 17, so a
    // misplaced vertex or a mixed-up frame can't compare equal.
    for (uint32_t v = 0; v < sphere.GetVertexCount(); ++v)
        for (int f = 0; f < 10; ++f)
            sphere.GetVertex(frame, v)[f] = float(v * 10 + f);
    Model::DrawRecord first;
    first.myVerticesAdded = 3;
    first.myTrianglesAdded = 2;
    first.myIndexChanges.push_back({ 5, { 1, 2, 3 }, { 4, 5, 6 } });
    first.myIndexChanges.push_back({ 9, { 7, 8, 9 }, { 10, 11, 12 } });
    first.myNewTriangles.push_back({ { 13, 14, 15 } });
    // Leaves the counts and the index changes at their defaults, so the round trip also covers a
    // record with an empty list next to a filled one.
    Model::DrawRecord second;
    second.myNewTriangles.push_back({ { 16, 17, 0 } });
    const Model::DrawRecord records[2] = { first, second };
    sphere.SetDrawRecords(2, records);

    Model::Surface& colours = *model.AddSurface();
    colours.Set(0x00010020, 3);
    const uint32_t only = colours.AddFrame();
    // Format 0x00010020 has a stride of 12 + 4 + 8 = 24, so byte 23 is the last byte of the first
    // vertex. It shows that a vertex is kept to its end as raw bytes.
    colours.GetFrameData(only)[23] = 0xAB;
    const uint16_t indices[3] = { 2, 1, 0 };
    colours.SetIndices(3, indices);
}

TEST(ModelFile, RoundTripsByteForByte)
{
    Model original;
    BuildRichModel(original);
    const Bytes saved = Save(original);

    // Starts with five surfaces, so the count of two below shows that Load replaces the old
    // contents instead of adding to them.
    Model loaded(5);
    Load(loaded, saved);
    ASSERT_EQ(loaded.GetSurfaceCount(), 2u);
    for (uint32_t s = 0; s < 2; ++s) {
        const Model::Surface& a = *original.GetSurface(s);
        const Model::Surface& b = *loaded.GetSurface(s);
        EXPECT_EQ(b.GetVertexFormat(), a.GetVertexFormat());
        EXPECT_EQ(b.GetVertexCount(), a.GetVertexCount());
        ASSERT_EQ(b.GetFrameCount(), a.GetFrameCount());
        // Compares bytes instead of floats, which also catches changes that float equality hides,
        // such as 0 turning into -0.
        for (uint32_t f = 0; f < a.GetFrameCount(); ++f)
            EXPECT_EQ(0, std::memcmp(a.GetFrameData(f), b.GetFrameData(f), size_t(a.GetVertexCount()) * a.GetStride()));
        // Must stop the test on a mismatch, because memcmp below reads as many indices from b as a
        // has.
        ASSERT_EQ(b.GetIndexCount(), a.GetIndexCount());
        EXPECT_EQ(0, std::memcmp(a.GetIndexData(), b.GetIndexData(), a.GetIndexCount() * 2));
        ASSERT_EQ(b.HasDrawRecords(), a.HasDrawRecords());
    }
    const Model::Surface& sphere = *loaded.GetSurface(0);
    ASSERT_EQ(sphere.GetDrawRecordCount(), 2u);
    EXPECT_TRUE(sphere.GetDrawRecords()[0] == original.GetSurface(0)->GetDrawRecords()[0]);
    EXPECT_TRUE(sphere.GetDrawRecords()[1] == original.GetSurface(0)->GetDrawRecords()[1]);
    // Saving again covers whatever the comparisons above leave out, such as the order of the
    // chunks.
    EXPECT_EQ(Save(loaded), saved);
}

TEST(ModelFile, UnknownChunksAreSkipped)
{
    Model model;
    // NAME and XTRA have odd sizes, 3 and 5, so skipping them has to include the pad byte or the
    // next id is read one byte off. One stands before the first SURF and one inside a surface.
    Load(model, ModelFile({ Chunk("NAME", { 'b', 'o', 'x' }), Surf(), Chunk("XTRA", Bytes(5, 7)), Vert(3), Face({ 0, 1, 2 }) }));
    ASSERT_EQ(model.GetSurfaceCount(), 1u);
    EXPECT_EQ(model.GetSurface(0)->GetVertexCount(), 3u);
    EXPECT_EQ(model.GetSurface(0)->GetTriangleCount(), 1u);
}

TEST(ModelFile, DamagedFilesAreRejected)
{
    const Bytes bigDrec = Data().U32(0xFFFFFFFF).myBytes;
    // Each message tells which check has to reject the file. The index cases put FACE before VERT
    // or leave VERT out, so indices can only be judged once the surface's chunks are read. "Wrong
    // stride" gives 44 where the format needs 12 + 12 + 16 = 40. The VERT count 0x40000000 times
    // 12 has its low 32 bits all zero, so a size worked out in 32 bits would seem to fit the
    // chunk.
    const struct {
        const char* name;
        Bytes file;
        const char* message;
    } cases[] = {
        { "other form type", Chunk("FORM", { 'M', 'O', 'D', 'X' }), "Not a FORM MODL" },
        { "FACE before SURF", ModelFile({ Face({ 0, 0, 0 }) }), "FACE chunk without SURFace" },
        { "second FACE", ModelFile({ Surf(), Vert(3), Face({ 0, 1, 2 }), Face({ 0, 1, 2 }) }), "got a FACE chunk, but surface already has faces" },
        { "VERT before SURF", ModelFile({ Vert(3) }), "VERT chunk without SURFace" },
        { "DREC before SURF", ModelFile({ Chunk("DREC", Data().U32(0).myBytes) }), "DREC chunk without SURFace" },
        { "other vertex count", ModelFile({ Surf(), Vert(3), Vert(4) }), "frame has conflicting vertex info" },
        { "other format", ModelFile({ Surf(), Vert(1), Vert(1, 0x10, 24) }), "frame has conflicting vertex info" },
        { "wrong stride", ModelFile({ Surf(), Vert(1, 0x00020010, 44) }), "Invalid VERT chunk" },
        { "unknown format, stride 0", ModelFile({ Surf(), Vert(5, 0x12345, 0) }), "Invalid VERT chunk" },
        { "unknown format, stride 12", ModelFile({ Surf(), Vert(1, 0x40, 12) }), "Invalid VERT chunk" },
        { "index past the vertices", ModelFile({ Surf(), Face({ 0, 1, 3 }), Vert(3) }), "Invalid FACE chunk" },
        { "indices without vertices", ModelFile({ Surf(), Face({ 0, 0, 0 }) }), "Invalid FACE chunk" },
        { "FACE count past the chunk", ModelFile({ Surf(), Chunk("FACE", Data().U32(0).U32(2).U16(0).U16(1).U16(2).myBytes) }), "Malformed IFF file" },
        { "FACE without its count", ModelFile({ Surf(), Chunk("FACE", Data().U32(0).myBytes) }), "Malformed IFF file" },
        { "VERT count past the chunk", ModelFile({ Surf(), Chunk("VERT", Data().U32(0x40000000).U32(0).U32(12).Zeros(12).myBytes) }), "Malformed IFF file" },
        { "DREC count past the chunk", ModelFile({ Surf(), Chunk("DREC", bigDrec) }), "Malformed IFF file" },
        { "DREC changes past the chunk", ModelFile({ Surf(), Chunk("DREC", Data().U32(1).U32(0).U32(0).U32(0x10000000).Zeros(16).U32(0).myBytes) }), "Malformed IFF file" },
        { "DREC triangles past the chunk", ModelFile({ Surf(), Chunk("DREC", Data().U32(1).U32(0).U32(0).U32(0).U32(3).Zeros(12).myBytes) }), "Malformed IFF file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadError(c.file), c.message);
    }
}

TEST(ModelFile, FailedLoadKeepsWhatWasRead)
{
    Model model;
    // The second surface's format 0x10 needs a stride of 24 but the chunk says 12.
    EXPECT_EQ(LoadError(ModelFile({ Surf(), Vert(3), Surf(), Vert(2, 0x10, 12) }), &model), "Invalid VERT chunk");
    // Loading isn't rolled back: the first surface keeps its vertices, and the second exists but
    // has no frame, since its chunk was refused before one was added.
    ASSERT_EQ(model.GetSurfaceCount(), 2u);
    EXPECT_EQ(model.GetSurface(0)->GetVertexCount(), 3u);
    EXPECT_EQ(model.GetSurface(1)->GetFrameCount(), 0u);
}

TEST(ModelFile, EmptyModelRoundTrips)
{
    const Model empty;
    const Bytes saved = Save(empty);
    EXPECT_EQ(saved, ModelFile({}));
    // Starts with three surfaces so that loading an empty file has something to remove.
    Model loaded(3);
    Load(loaded, saved);
    EXPECT_EQ(loaded.GetSurfaceCount(), 0u);
}

} // namespace
