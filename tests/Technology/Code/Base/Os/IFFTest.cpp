// Tests of the IFF writer and reader.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/IFFReader.h"
#include "Technology/Code/Base/Os/IFFWriter.h"
#include "tests/Support/MemoryFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Tests writing and reading of IFF containers, which are held in memory files. Text, BigEndian,
// Concat, Chunk and Form build the expected bytes by hand, independently of the writer, so that a
// mistake shared by writer and reader can't hide. The writer tests compare whole files, most of
// them after the writer has been destroyed, since its destructor closes what is still open. The
// reader tests walk containers built by the helpers, and one reads back what the writer produced.
// The last test feeds damaged containers and compares the messages.
Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The casts keep the low byte of each shift: 16 becomes 00 00 00 10.
Bytes BigEndian(uint32_t value)
{
    return { uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value) };
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A chunk as it lies in a file: id, big-endian size, data, pad byte when odd.
Bytes Chunk(const std::string& id, const Bytes& data)
{
    // The size field holds the length without the pad. Three data bytes give size 3 but take 8 + 3
    // + 1 = 12 bytes.
    Bytes chunk = Concat({ Text(id), BigEndian(uint32_t(data.size())), data });
    if (data.size() % 2 != 0)
        chunk.push_back(0);
    return chunk;
}

Bytes Form(const std::string& type, const Bytes& chunks)
{
    // The type is the first part of the form's data and so counts into its size; an empty form has
    // size 4.
    return Chunk("FORM", Concat({ Text(type), chunks }));
}

std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        return error.GetMessage();
    }
    return "(no exception)";
}

TEST(IFFWriter, PatchesSizesAndPadsOddChunks)
{
    Support::MemoryFile file;
    {
        // The inner scope ends the writer before the comparison. Until then the form is still open
        // and its size isn't final.
        IFFWriter writer(file, "MODL");
        writer.BeginChunk("SURF");
        writer.GetChunk().Write("abc", 3);
        writer.EndChunk();
    }
    // The form counts its type, the chunk's header, its 3 bytes and the pad: 4 + 8 + 3 + 1.
    const Bytes expected = Concat({ Text("FORM"), BigEndian(16), Text("MODL"), Text("SURF"), BigEndian(3), Text("abc"), Bytes { 0 } });
    EXPECT_EQ(file.Bytes(), expected);
}

TEST(IFFWriter, NestedChunksCountIntoTheirParents)
{
    Support::MemoryFile file;
    {
        IFFWriter writer(file, "TEST");
        writer.BeginChunk("OUTR");
        writer.BeginChunk("INNR");
        writer.GetChunk().Write("x", 1);
        writer.EndChunk();
        // EndChunk closed INNR, so GetChunk now gives OUTR again and these bytes land after the
        // inner chunk.
        writer.GetChunk().Write("yz", 2);
        writer.EndChunk();
        writer.BeginChunk("EMPT");
        writer.EndChunk();
    }
    // INNR takes 8 + 1 + 1 = 10 bytes with its pad, and "yz" adds 2, so the size of OUTR is 12.
    const Bytes outer = Chunk("OUTR", Concat({ Chunk("INNR", Text("x")), Text("yz") }));
    EXPECT_EQ(file.Bytes(), Form("TEST", Concat({ outer, Chunk("EMPT", {}) })));
}

TEST(IFFWriter, DeclaredSizeBoundsTheChunk)
{
    Support::MemoryFile file;
    IFFWriter writer(file, "TEST");
    writer.BeginChunk("SIZE", 8);
    auto& chunk = static_cast<IFFWriter::ChunkFile&>(writer.GetChunk());
    // Position 8 is the end of the chunk and still allowed; 9 is the first one outside.
    EXPECT_NO_THROW(chunk.MoveTo(8));
    EXPECT_EQ(MessageOf([&] { chunk.MoveTo(9); }), "Attempt to move outside chunk bounds!");
    EXPECT_EQ(MessageOf([&] { chunk.MoveTo(-1); }), "Attempt to move outside chunk bounds!");
    // Goes back to the start so that the 9 bytes overrun the declared 8 by just one.
    chunk.Seek(0);
    EXPECT_EQ(MessageOf([&] { chunk.Write("123456789", 9); }), "Attempt to move outside chunk bounds!");
    // The declared size is reported although no write has succeeded.
    EXPECT_EQ(chunk.GetSize(), 8u);
    char buffer[1];
    EXPECT_EQ(MessageOf([&] { chunk.Read(buffer, 1); }), "IFFWriter::ChunkFile::ReadN - not implemented!");
    EXPECT_EQ(MessageOf([&] { chunk.ReadSome(buffer, 1); }), "IFFWriter::ChunkFile::ReadN - not implemented!");
}

TEST(IFFWriter, SeeksWithinAChunkLandInTheParent)
{
    Support::MemoryFile file;
    {
        IFFWriter writer(file, "TEST");
        writer.BeginChunk("DATA");
        Os::IFile& chunk = writer.GetChunk();
        chunk.Write("aaaa", 4);
        chunk.Seek(1);
        chunk.Write("b", 1);
        // Positions count from the start of the chunk's data. The seek to 1 replaced the second
        // "a", and writing inside the chunk didn't shorten it, so the end is still 4 and "c" makes
        // it 5.
        chunk.SeekEnd();
        chunk.Write("c", 1);
        EXPECT_EQ(chunk.Tell(), 5u);
        EXPECT_EQ(chunk.GetSize(), 5u);
        writer.EndChunk();
    }
    EXPECT_EQ(file.Bytes(), Form("TEST", Chunk("DATA", Text("abaac"))));
}

TEST(IFFWriter, ClosesChunksLeftOpen)
{
    Support::MemoryFile file;
    {
        IFFWriter writer(file, "TEST");
        writer.BeginChunk("OPEN");
        writer.GetChunk().Write("ab", 2);
    }
    EXPECT_EQ(file.Bytes(), Form("TEST", Chunk("OPEN", Text("ab"))));
}

TEST(IFFReader, WalksChunksSkippingUnreadOnesAndPads)
{
    Support::MemoryFile file(Form("MODL", Concat({ Chunk("ODD_", Text("abc")), Chunk("NONE", {}), Chunk("LAST", Text("xy")) })));
    IFFReader reader(file, "MODL");
    EXPECT_EQ(reader.GetFormType(), "MODL");
    ASSERT_TRUE(reader.NextChunk());
    EXPECT_EQ(reader.GetChunkId(), "ODD_");
    EXPECT_EQ(reader.GetChunkSize(), 3u);
    // ODD_ was never read, so this step has to pass its 3 bytes and the pad. Without the pad the
    // next id would be read one byte early.
    ASSERT_TRUE(reader.NextChunk());
    EXPECT_EQ(reader.GetChunkId(), "NONE");
    EXPECT_EQ(reader.GetChunkSize(), 0u);
    ASSERT_TRUE(reader.NextChunk());
    EXPECT_EQ(reader.GetChunkId(), "LAST");
    // The data has no terminator, so the length must be given.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.ReadChunk()), 2), "xy");
    EXPECT_FALSE(reader.NextChunk());
}

TEST(IFFReader, BufferIsReusedUntilTooSmall)
{
    Support::MemoryFile file(Form("MODL", Concat({ Chunk("TINY", Bytes(10, 1)), Chunk("HUGE", Bytes(5000, 2)), Chunk("TINY", Bytes(10, 3)) })));
    IFFReader reader(file, "MODL");
    ASSERT_TRUE(reader.NextChunk());
    const uint8_t* const first = reader.ReadChunk();
    EXPECT_EQ(reader.GetBufferCapacity(), 2048u);
    // Asking again for the same chunk returns the same pointer with its data unchanged.
    EXPECT_EQ(reader.ReadChunk(), first);
    EXPECT_EQ(first[9], 1);
    ASSERT_TRUE(reader.NextChunk());
    EXPECT_EQ(reader.ReadChunk()[4999], 2);
    // A chunk too big for the buffer makes it grow to exactly that size. Pointers from earlier
    // chunks must not be used after this.
    EXPECT_EQ(reader.GetBufferCapacity(), 5000u);
    ASSERT_TRUE(reader.NextChunk());
    EXPECT_EQ(reader.ReadChunk()[0], 3);
    // The buffer keeps its larger size for the small chunk that follows.
    EXPECT_EQ(reader.GetBufferCapacity(), 5000u);
    EXPECT_FALSE(reader.NextChunk());
}

TEST(IFFReader, ReadsWhatTheWriterWrote)
{
    Support::MemoryFile file;
    {
        IFFWriter writer(file, "MODL");
        // One odd and one even length, so writer and reader must agree on the pad between them.
        for (const char* text : { "one", "four" }) {
            writer.BeginChunk("TEXT");
            writer.GetChunk().Write(text, uint32_t(std::string(text).size()));
            writer.EndChunk();
        }
    }
    // The writer leaves the position elsewhere, and the reader starts wherever the file stands.
    file.SeekStart();
    IFFReader reader(file, "MODL");
    std::vector<std::string> texts;
    while (reader.NextChunk())
        texts.emplace_back(reinterpret_cast<const char*>(reader.ReadChunk()), reader.GetChunkSize());
    EXPECT_EQ(texts, (std::vector<std::string> { "one", "four" }));
}

TEST(IFFReader, RejectsDamagedContainers)
{
    // The sizes sit close to the limits. A form of 16 spends 4 on its type and 8 on a chunk
    // header, which leaves 4, so a chunk of 5 doesn't fit even though the stream holds 8 more
    // bytes. A form of 15 leaves exactly the 3 data bytes and no room for the pad. A size of
    // 0xFFFFFFFF would wrap to 0 if the pad were added in 32 bits.
    const struct {
        const char* name;
        Bytes bytes;
        const char* message;
    } cases[] = {
        { "not a form", Concat({ Text("RIFF"), BigEndian(4), Text("MODL") }), "Not an IFF FORM" },
        { "other type", Form("WAVE", {}), "Not a FORM MODL" },
        { "form size below 4", Concat({ Text("FORM"), BigEndian(2), Text("MO") }), "Malformed IFF file" },
        { "form size 0xFFFFFFFF", Concat({ Text("FORM"), BigEndian(0xFFFFFFFF), Text("MODL") }), "Malformed IFF file" },
        { "form past the stream", Concat({ Text("FORM"), BigEndian(20), Text("MODL"), Chunk("SURF", Bytes(4)) }), "Malformed IFF file" },
        { "partial chunk header", Concat({ Text("FORM"), BigEndian(8), Text("MODL"), Text("SURF") }), "Malformed IFF file" },
        { "chunk past the form", Concat({ Text("FORM"), BigEndian(16), Text("MODL"), Text("SURF"), BigEndian(5), Bytes(8) }), "Malformed IFF file" },
        { "pad past the form", Concat({ Text("FORM"), BigEndian(15), Text("MODL"), Text("SURF"), BigEndian(3), Bytes(3) }), "Malformed IFF file" },
        { "chunk size 0xFFFFFFFF", Concat({ Text("FORM"), BigEndian(16), Text("MODL"), Text("SURF"), BigEndian(0xFFFFFFFF), Bytes(4) }), "Malformed IFF file" },
        { "cut in the header", Text("FORM"), "Insufficient data read (eof)." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Support::MemoryFile file(c.bytes);
        // The reader is made inside the action, so errors from its constructor are caught as well
        // as those from walking the chunks.
        EXPECT_EQ(MessageOf([&] {
            IFFReader reader(file, "MODL");
            while (reader.NextChunk())
                reader.ReadChunk();
        }), c.message);
    }
}

} // namespace
