// Baseline JPEG encoding: colour conversion, the 8 x 8 cosine transform, quantisation and the
// Huffman coding of each block, with the markers a decoder needs.
#include "tools/InstallGen/JpegWriter.h"

#include "tools/InstallGen/InstallGen.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace InstallGen {

namespace {

// Encodes an image, supplied pixel by pixel through a callback, as a baseline JPEG held in memory
// and then written in one go. WriteJpeg puts the headers first, then cuts the image into 8 x 8
// blocks, and for each block BlockCoder transforms, quantises and Huffman-codes the luminance and
// the two colour differences. The bits go through one BitWriter into the same string as the
// headers, so the writer must be finished before the end marker is added. The tables in the
// headers must be the very ones BlockCoder uses, or a decoder would misread the data.
constexpr int ZIGZAG[64] = { 0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27,
    20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39,
    46, 53, 60, 61, 54, 47, 55, 62, 63 };

// The format's sample luminance table, in natural order.
constexpr int LUMINANCE[64] = { 16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57,
    69, 56, 14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64,
    78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99 };

// Entry i counts the codes of i + 1 bits. The counts must add up to the size of the value table,
// here 12, because BuildCodes reads that many symbols.
constexpr uint8_t DC_BITS[16] = { 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0 };
constexpr uint8_t DC_VALUES[12] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
constexpr uint8_t AC_BITS[16] = { 0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d };
// Each symbol holds a run of zeros in its high four bits and the size of the next value in its low
// four, which is how Encode looks them up.
constexpr uint8_t AC_VALUES[162] = { 0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51,
    0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24,
    0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35,
    0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4,
    0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5,
    0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5,
    0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa };

// The code is right-aligned in myBits; a length of 0 marks a symbol that the table does not
// contain.
struct HuffCode {
    uint16_t myBits = 0;
    int myLength = 0;
};

// The canonical codes of a table given as counts per length and symbols in code order.
std::array<HuffCode, 256> BuildCodes(const uint8_t (&bits)[16], const uint8_t* values)
{
    // Codes of one length count upwards, and a zero bit is appended on moving to the next length.
    // With DC_BITS, symbol 0 gets 00, symbols 1 to 5 get 010 to 110, and symbol 6 gets 1110.
    std::array<HuffCode, 256> codes {};
    uint16_t code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < bits[length - 1]; ++i)
            codes[values[k++]] = HuffCode { code++, length };
        code = static_cast<uint16_t>(code << 1);
    }
    return codes;
}

// Packs bits into bytes, highest bit first, and appends them to a string it refers to but does not
// own; that string must outlive it.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : myOut(out) {}
    void Put(const uint32_t bits, const int length)
    {
        for (int i = length - 1; i >= 0; --i) {
            myByte = static_cast<uint8_t>(myByte << 1 | ((bits >> i) & 1u));
            if (++myCount == 8)
                Flush();
        }
    }
    // Pads the last byte with ones.
    void Finish()
    {
        // Each Put advances myCount, and the eighth bit resets it through Flush; on a byte
        // boundary nothing is added.
        while (myCount != 0)
            Put(1, 1);
    }

private:
    void Flush()
    {
        myOut.push_back(static_cast<char>(myByte));
        // A 0xFF in the coded data would look like the start of a marker, so a zero byte follows
        // it, which decoders discard.
        if (myByte == 0xFF)
            myOut.push_back('\0');
        myByte = 0;
        myCount = 0;
    }
    std::string& myOut;
    uint8_t myByte = 0;
    int myCount = 0;
};

// The number of bits the magnitude needs: 0 gives 0, -5 gives 3 and 255 gives 8.
int Category(const int value)
{
    int magnitude = std::abs(value);
    int size = 0;
    while (magnitude > 0) {
        magnitude >>= 1;
        ++size;
    }
    return size;
}

void PutValue(BitWriter& writer, const HuffCode& code, const int value, const int size)
{
    writer.Put(code.myBits, code.myLength);
    // A negative value is sent as value - 1 cut to size bits, so its first bit is 0 while a
    // positive one starts with 1. With size 3, 5 is sent as 101 and -5 as 010. Zero has size 0 and
    // needs no bits beyond its code.
    if (size > 0)
        writer.Put(static_cast<uint32_t>(value < 0 ? value - 1 : value) & ((1u << size) - 1u), size);
}

class BlockCoder {
public:
    explicit BlockCoder(const std::array<int, 64>& quant)
        : myQuant(quant)
        , myDc(BuildCodes(DC_BITS, DC_VALUES))
        , myAc(BuildCodes(AC_BITS, AC_VALUES))
    {
    }

    // samples: the block's level-shifted values in natural order; previous: the component's last DC.
    void Encode(BitWriter& writer, const std::array<double, 64>& samples, int& previous) const
    {
        std::array<int, 64> coefficients {};
        Transform(samples, coefficients);
        const int dc = coefficients[0];
        // Only the difference from the component's previous block is coded. Samples within -128 to
        // 127 keep a DC within about 1024 of zero, so the difference needs at most 11 bits, the
        // largest category in DC_VALUES.
        PutValue(writer, myDc[static_cast<size_t>(Category(dc - previous))], dc - previous, Category(dc - previous));
        previous = dc;
        int run = 0;
        for (int k = 1; k < 64; ++k) {
            const int value = coefficients[static_cast<size_t>(k)];
            if (value == 0) {
                ++run;
                continue;
            }
            // A symbol can hold a run of at most 15, so 0xF0 stands for 16 zeros. A run of 20
            // before a value of size 3 becomes one 0xF0 and then symbol 0x43.
            for (; run > 15; run -= 16)
                writer.Put(myAc[0xF0].myBits, myAc[0xF0].myLength);
            const int size = Category(value);
            PutValue(writer, myAc[static_cast<size_t>(run << 4 | size)], value, size);
            run = 0;
        }
        // Symbol 0 ends the block early and stands for all the remaining zeros. If the last
        // coefficient is not zero, run is 0 here and the end symbol must be left out.
        if (run > 0)
            writer.Put(myAc[0].myBits, myAc[0].myLength);
    }

private:
    // The quantised coefficients in zigzag order.
    void Transform(const std::array<double, 64>& samples, std::array<int, 64>& out) const
    {
        const double pi = std::acos(-1.0);
        for (int k = 0; k < 64; ++k) {
            // k counts in zigzag order while myQuant is in natural order, hence the two indices.
            // Zigzag puts low frequencies first, which gathers the zeros into long runs at the
            // end.
            const int natural = ZIGZAG[k];
            const int u = natural % 8;
            const int v = natural / 8;
            double sum = 0.0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    sum += samples[static_cast<size_t>(y * 8 + x)] * std::cos((2 * x + 1) * u * pi / 16.0) *
                        std::cos((2 * y + 1) * v * pi / 16.0);
            const double cu = u == 0 ? std::sqrt(0.5) : 1.0;
            const double cv = v == 0 ? std::sqrt(0.5) : 1.0;
            // The factors make the transform orthonormal. A flat block of 50 sums to 3200, scales
            // to 400, and with a quantiser of 16 is stored as 25.
            out[static_cast<size_t>(k)] = static_cast<int>(std::lround(0.25 * cu * cv * sum / myQuant[static_cast<size_t>(natural)]));
        }
    }

    std::array<int, 64> myQuant;
    std::array<HuffCode, 256> myDc;
    std::array<HuffCode, 256> myAc;
};

// High byte first, as JPEG requires; word must fit in 16 bits.
void PutWord(std::string& out, const uint32_t word)
{
    out.push_back(static_cast<char>(word >> 8));
    out.push_back(static_cast<char>(word & 0xFF));
}

void PutBytes(std::string& out, const uint8_t* bytes, const size_t count)
{
    out.append(reinterpret_cast<const char*>(bytes), count);
}

std::array<int, 64> ScaledTable(const int32_t quality)
{
    // Keeping quality at 1 or more avoids a division by zero below.
    const int q = std::clamp(quality, 1, 100);
    // The scale is a percentage: quality 50 gives 100 and leaves the table as it is, 75 gives 50
    // and turns 16 into 8, and 100 gives 0.
    const int scale = q < 50 ? 5000 / q : 200 - 2 * q;
    std::array<int, 64> table {};
    for (int i = 0; i < 64; ++i)
        table[static_cast<size_t>(i)] = std::clamp((LUMINANCE[i] * scale + 50) / 100, 1, 255);
    return table;
}

void PutHeaders(std::string& out, const uint32_t width, const uint32_t height, const std::array<int, 64>& quant)
{
    PutWord(out, 0xFFD8);
    const uint8_t jfif[] = { 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0 };
    PutBytes(out, jfif, sizeof(jfif));
    PutWord(out, 0xFFDB);
    // Segment lengths count their own two bytes but not the marker: 2 + 1 + 64 here.
    PutWord(out, 67);
    out.push_back('\0');
    for (int k = 0; k < 64; ++k)
        out.push_back(static_cast<char>(quant[static_cast<size_t>(ZIGZAG[k])]));
    PutWord(out, 0xFFC0);
    PutWord(out, 17);
    out.push_back(8);
    // Height comes before width in this segment.
    PutWord(out, height);
    PutWord(out, width);
    out.push_back(3);
    for (uint8_t component = 1; component <= 3; ++component) {
        // 0x11 means one block per component in each unit, so colour is not subsampled; the final
        // 0 selects the one quantisation table.
        const uint8_t sampling[] = { component, 0x11, 0 };
        PutBytes(out, sampling, sizeof(sampling));
    }
    PutWord(out, 0xFFC4);
    // Each 17 is a table's class byte and its 16 counts, making 210 in all.
    PutWord(out, 2 + 17 + sizeof(DC_VALUES) + 17 + sizeof(AC_VALUES));
    out.push_back(0x00);
    PutBytes(out, DC_BITS, sizeof(DC_BITS));
    PutBytes(out, DC_VALUES, sizeof(DC_VALUES));
    out.push_back(0x10);
    PutBytes(out, AC_BITS, sizeof(AC_BITS));
    PutBytes(out, AC_VALUES, sizeof(AC_VALUES));
    // All three components use the Huffman tables numbered 0, and the scan covers coefficients 0
    // to 63 in one pass.
    const uint8_t scan[] = { 0xFF, 0xDA, 0, 12, 3, 1, 0, 2, 0, 3, 0, 0, 63, 0 };
    PutBytes(out, scan, sizeof(scan));
}

// Luminance and the two colour differences of an ARGB pixel, shifted to centre on 0.
std::array<double, 3> Ycc(const uint32_t argb)
{
    const double r = (argb >> 16) & 0xFF;
    const double g = (argb >> 8) & 0xFF;
    const double b = argb & 0xFF;
    // Only luminance needs the shift, as the colour differences already centre on 0: white gives
    // 127, 0, 0.
    return { 0.299 * r + 0.587 * g + 0.114 * b - 128.0, -0.168736 * r - 0.331264 * g + 0.5 * b,
        0.5 * r - 0.418688 * g - 0.081312 * b };
}

} // namespace

void WriteJpeg(const std::string& root, const std::string& relativePath, const uint32_t width, const uint32_t height,
    const int32_t quality, const std::function<uint32_t(uint32_t, uint32_t)>& pixel)
{
    // The header holds each side in 16 bits, and a zero side would make width - 1 or height - 1
    // wrap round.
    if (width == 0 || height == 0 || width > 65535 || height > 65535)
        THROW_EXCEPTION("A JPEG of %u x %u pixels cannot be written.", width, height);
    const std::array<int, 64> quant = ScaledTable(quality);
    std::string out;
    PutHeaders(out, width, height, quant);
    const BlockCoder coder(quant);
    BitWriter writer(out);
    // One DC predictor per component, carried from block to block across the whole image.
    int previous[3] = {};
    for (uint32_t top = 0; top < height; top += 8)
        for (uint32_t left = 0; left < width; left += 8) {
            std::array<std::array<double, 64>, 3> blocks {};
            for (uint32_t y = 0; y < 8; ++y)
                for (uint32_t x = 0; x < 8; ++x) {
                    // Edges repeat into the padding of a partial block.
                    const std::array<double, 3> ycc = Ycc(pixel(std::min(left + x, width - 1), std::min(top + y, height - 1)));
                    for (size_t c = 0; c < 3; ++c)
                        blocks[c][y * 8 + x] = ycc[c];
                }
            // The components follow one another block by block, in the order the scan header lists
            // them.
            for (size_t c = 0; c < 3; ++c)
                coder.Encode(writer, blocks[c], previous[c]);
        }
    writer.Finish();
    PutWord(out, 0xFFD9);
    WriteFile(root, relativePath, out);
}

} // namespace InstallGen
