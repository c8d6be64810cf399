// The WAV header reader: what it accepts, and the headers it refuses or cuts to the file.
#include "Code/Sound/WavFile.h"
#include "Platform/Miles/WavInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using WavFile::Append16;
using WavFile::Append32;

// Builds WAV files in memory, piece by piece, and checks what the header reader makes of them.
// Chunks are joined behind a format chunk and wrapped in a RIFF header, and a table of such files
// runs through one parameterised test. A separate test hands the reader just the start of a larger
// file.
std::string Chunk(const std::string& id, uint32_t declaredSize, const std::string& body)
{
    std::string out = id;
    // The declared size is independent of the body, so that a case can claim more than it holds.
    Append32(out, declaredSize);
    return out + body;
}

std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    std::string body;
    Append16(body, tag);
    Append16(body, channels);
    Append32(body, rate);
    // Bytes a second, then bytes a frame: 22050 Hz, one channel and 16 bits give 44100 and 2.
    Append32(body, rate * channels * bits / 8);
    Append16(body, static_cast<uint16_t>(channels * bits / 8));
    Append16(body, bits);
    return Chunk("fmt ", 16, body);
}

std::string Riff(const std::string& chunks)
{
    std::string out = "RIFF";
    // The RIFF size counts the four letters of WAVE as well as the chunks, but not its own eight
    // bytes.
    Append32(out, static_cast<uint32_t>(chunks.size() + 4));
    return out + "WAVE" + chunks;
}

// The length and offset are compared only for valid files; the refused ones carry zeros.
struct Case {
    const char* myName;
    std::string myFile;
    bool myValid;
    uint32_t myDataLength;
    size_t myDataOffset;

    // Makes googletest print the case's name in place of the raw bytes of the struct.
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.myName; }
};

class WavInfoCases : public testing::TestWithParam<Case> {};

TEST_P(WavInfoCases, ReadsOrRefuses)
{
    const Case& c = GetParam();
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.myFile.data());
    Platform::Miles::WavInfo info;
    // The bytes at hand and the size of the whole file are passed separately. Here they are equal.
    EXPECT_EQ(Platform::Miles::ReadWavInfo(bytes, c.myFile.size(), c.myFile.size(), info), c.myValid);
    if (c.myValid) {
        EXPECT_EQ(info.myDataLength, c.myDataLength);
        EXPECT_EQ(info.myDataOffset, c.myDataOffset);
    }
}

// Three frames of 16-bit mono, but only one and a half of 16-bit stereo, which is why
// PartFrameDropped expects 4 bytes.
const std::string SIX_BYTES(6, '\x10');

// The data starts at 12 + 24 + 8 = 44: RIFF header, format chunk, data chunk's header. A LIST
// chunk of 3 bytes adds 8 + 3 and one byte of padding, which makes 56.
INSTANTIATE_TEST_SUITE_P(Headers, WavInfoCases,
    testing::Values(Case { "Mono16", Riff(Format(1, 1, 22050, 16) + Chunk("data", 6, SIX_BYTES)), true, 6, 44 },
        Case { "Stereo8", Riff(Format(1, 2, 44100, 8) + Chunk("data", 6, SIX_BYTES)), true, 6, 44 },
        // An odd chunk is padded to an even size before the next one.
        Case { "OddListChunkSkipped", Riff(Format(1, 1, 8000, 8) + Chunk("LIST", 3, "abc") + '\0' + Chunk("data", 6, SIX_BYTES)), true, 6, 56 },
        Case { "DataPastFileIsCut", Riff(Format(1, 1, 22050, 16) + Chunk("data", 1000000, SIX_BYTES)), true, 6, 44 },
        Case { "PartFrameDropped", Riff(Format(1, 2, 22050, 16) + Chunk("data", 6, SIX_BYTES)), true, 4, 44 },
        Case { "NoChannels", Riff(Format(1, 0, 22050, 16) + Chunk("data", 6, SIX_BYTES)), false, 0, 0 },
        Case { "ThreeChannels", Riff(Format(1, 3, 22050, 16) + Chunk("data", 6, SIX_BYTES)), false, 0, 0 },
        Case { "RateZero", Riff(Format(1, 1, 0, 16) + Chunk("data", 6, SIX_BYTES)), false, 0, 0 },
        Case { "TwelveBits", Riff(Format(1, 1, 22050, 12) + Chunk("data", 6, SIX_BYTES)), false, 0, 0 },
        Case { "NotPcm", Riff(Format(3, 1, 22050, 16) + Chunk("data", 6, SIX_BYTES)), false, 0, 0 },
        Case { "DataBeforeFormat", Riff(Chunk("data", 6, SIX_BYTES) + Format(1, 1, 22050, 16)), false, 0, 0 },
        Case { "NoData", Riff(Format(1, 1, 22050, 16)), false, 0, 0 },
        Case { "ChunkPastFile", Riff(Chunk("LIST", 0xFFFFFFF0u, "ab") + Format(1, 1, 22050, 16)), false, 0, 0 },
        Case { "ShortFormat", Riff(Chunk("fmt ", 8, "12345678") + Chunk("data", 6, SIX_BYTES)), false, 0, 0 },
        Case { "TruncatedFormat", Riff(Format(1, 1, 22050, 16)).substr(0, 30), false, 0, 0 },
        Case { "NotRiff", "RIFX" + Riff(Format(1, 1, 22050, 16)).substr(4), false, 0, 0 },
        Case { "Empty", std::string(), false, 0, 0 }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.myName); });

TEST(WavInfo, ReadsAHeaderFromThePrefixOfALargerFile)
{
    const std::string file = Riff(Format(1, 1, 22050, 16) + Chunk("data", 1000, std::string(1000, '\0')));
    Platform::Miles::WavInfo info;
    // Only 64 of the 1044 bytes are at hand. The data length must be cut by the file's size and
    // not by this prefix, so it stays 1000.
    ASSERT_TRUE(Platform::Miles::ReadWavInfo(reinterpret_cast<const uint8_t*>(file.data()), 64, file.size(), info));
    EXPECT_EQ(info.myDataLength, 1000u);
    EXPECT_EQ(info.myRate, 22050u);
}

} // namespace
