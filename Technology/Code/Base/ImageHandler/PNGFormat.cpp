// The PNG reader and writer. libpng reports errors by jumping back, so every stretch of libpng
// calls runs in a small function of its own that sets the jump point and owns nothing.
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "Technology/Code/Base/ImageHandler/PixelOrder.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/File.h"
#include "Technology/Code/Base/Os/FileServices.h"

#include <csetjmp>
#include <limits>
#include <png.h>

namespace {

// Decodes PNG streams into images and encodes images back. Decode checks the signature, reads the
// header, turns it and the load flags into a Plan, applies that plan as libpng transforms and only
// then allocates pixels and reads the rows. Encode works the other way: it picks a colour type,
// repacks the pixels in file order and writes them row by row. The helpers report libpng errors as
// false, and Decode and Encode turn that into exceptions once no libpng call is active. That order
// matters, because a jump skips destructors.
constexpr uint32_t SIGNATURE_BYTES = 8;

// Stream callbacks: nothing may unwind through libpng, so failures become libpng errors.
void ReadFromStream(png_structp png, png_bytep data, size_t length)
{
    // The stream takes a 32-bit length; a longer request is failed, since cutting it would hand
    // libpng fewer bytes than it asked for.
    bool failed = length > std::numeric_limits<uint32_t>::max();
    if (!failed) {
        try {
            static_cast<Os::IFile*>(png_get_io_ptr(png))->Read(data, static_cast<uint32_t>(length), true);
        } catch (...) {
            failed = true;
        }
    }
    // Raised only after the catch block has ended: png_error leaves by longjmp, which must not
    // jump out of a handler that still holds its exception.
    if (failed)
        png_error(png, "Read Error");
}

void WriteToStream(png_structp png, png_bytep data, size_t length)
{
    bool failed = length > std::numeric_limits<uint32_t>::max();
    if (!failed) {
        try {
            static_cast<Os::IFile*>(png_get_io_ptr(png))->Write(data, static_cast<uint32_t>(length));
        } catch (...) {
            failed = true;
        }
    }
    // As in ReadFromStream, the jump waits until the handler is finished.
    if (failed)
        png_error(png, "Write Error");
}

void FlushStream(png_structp png)
{
    bool failed = false;
    try {
        static_cast<Os::IFile*>(png_get_io_ptr(png))->Flush();
    } catch (...) {
        failed = true;
    }
    if (failed)
        png_error(png, "Write Error");
}

// Owns the two libpng read structures, so every throw in Decode frees them. The constructor either
// makes both or throws.
class ReadStruct {
public:
    explicit ReadStruct(const std::string& path)
    {
        // With null error functions libpng uses its default handler, which jumps to the point set
        // through png_jmpbuf.
        myPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (myPng == nullptr)
            THROW_EXCEPTION("%s: Failed to create png_read_struct.", path.c_str());
        myInfo = png_create_info_struct(myPng);
        if (myInfo == nullptr) {
            // The destructor does not run when the constructor throws, so the first structure is
            // freed by hand.
            png_destroy_read_struct(&myPng, nullptr, nullptr);
            THROW_EXCEPTION("%s: Failed to create png_info_struct.", path.c_str());
        }
    }
    ~ReadStruct() { png_destroy_read_struct(&myPng, &myInfo, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;

    png_structp myPng = nullptr;
    png_infop myInfo = nullptr;
};

// The writing counterpart of ReadStruct. It does not throw; a failed creation leaves myInfo null,
// and Encode has to ask IsReady before using it.
class WriteStruct {
public:
    WriteStruct()
    {
        myPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (myPng != nullptr)
            myInfo = png_create_info_struct(myPng);
    }
    ~WriteStruct() { png_destroy_write_struct(&myPng, &myInfo); }
    WriteStruct(const WriteStruct&) = delete;
    WriteStruct& operator=(const WriteStruct&) = delete;
    // The info structure is created only when the first one exists, so this one test covers both.
    bool IsReady() const { return myInfo != nullptr; }

    png_structp myPng = nullptr;
    png_infop myInfo = nullptr;
};

struct Header {
    png_uint_32 myWidth = 0;
    png_uint_32 myHeight = 0;
    int myBitDepth = 0;
    int myColourType = 0;
    // Samples per pixel as stored, before any transform.
    int myChannels = 0;
};

// What a read makes of a PNG: its layout in memory as libpng hands it over.
struct Plan {
    PixelFormat myFormat; // grey, R, G, B or R, G, B, A bytes
    // Unpacks palette indices to colours and grey of 1, 2 or 4 bits to whole bytes.
    bool myExpand = false;
    // Adds a fourth byte of 255, which makes the pixel opaque.
    bool myFiller = false;
    // Drops an alpha channel that the format has no byte for.
    bool myStripAlpha = false;
};

// Deflate turns one stored byte into at most 1032: a file shorter than that part of its rows
// cannot fill them.
constexpr uint64_t MAX_DEFLATE_RATIO = 1032;

bool CanHoldRows(const Header& header, uint64_t fileBytes)
{
    // Rows are stored in whole bytes: 10 pixels of 1-bit grey are 10 bits and take (10 + 7) / 8 =
    // 2 bytes.
    const uint64_t bits = uint64_t { header.myWidth } * uint64_t(header.myChannels) * uint64_t(header.myBitDepth);
    // Example: 1000 rows of 100 RGB pixels are 300000 bytes, so a file of 290 bytes (299280 at
    // most) is refused and one of 291 passes.
    return fileBytes * MAX_DEFLATE_RATIO >= uint64_t { header.myHeight } * ((bits + 7) / 8);
}

bool ReadHeader(png_structp png, png_infop info, Header& header)
{
    // setjmp returns a second time, with a nonzero value, when a libpng call below fails. The jump
    // point is good only while this function runs, so each helper sets its own.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    png_get_IHDR(png, info, &header.myWidth, &header.myHeight, &header.myBitDepth, &header.myColourType, nullptr, nullptr, nullptr);
    header.myChannels = png_get_channels(png, info);
    return true;
}

// False for the colour types not read: grey with alpha, and anything unknown.
bool PlanFor(const Header& header, uint32_t loadFlags, Plan& plan)
{
    const bool addAlpha = (loadFlags & LoadFlags::ADD_ALPHA) != 0;
    const PixelFormat rgb = MakePixelFormat(3, PixelFormat::RED_LOW, 8, 8, 8, 0);
    const PixelFormat rgba = MakePixelFormat(4, PixelFormat::RED_LOW | PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    switch (header.myColourType) {
    case PNG_COLOR_TYPE_GRAY:
        plan.myFormat = MakePixelFormat(1, PixelFormat::GREY, 8, 0, 0, 0);
        plan.myExpand = header.myBitDepth < 8;
        // Expanding grey can turn a transparency chunk into an alpha channel, which would not fit
        // the one-byte format.
        plan.myStripAlpha = true;
        return true;
    case PNG_COLOR_TYPE_PALETTE:
    case PNG_COLOR_TYPE_RGB:
        plan.myExpand = header.myColourType == PNG_COLOR_TYPE_PALETTE;
        // Either the fourth byte is wanted and filled in, or any alpha is removed, so the pixel
        // size always matches the format chosen below.
        plan.myFiller = addAlpha;
        plan.myStripAlpha = !addAlpha;
        plan.myFormat = addAlpha ? rgba : rgb;
        return true;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        plan.myFormat = rgba;
        return true;
    default:
        return false;
    }
}

// Transparency chunks and 16-bit channels would make rows longer than the plan's format.
bool ApplyPlan(png_structp png, png_infop info, const Plan& plan)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (plan.myExpand)
        png_set_expand(png);
    if (plan.myFiller)
        png_set_filler(png, 255, PNG_FILLER_AFTER);
    if (plan.myStripAlpha)
        png_set_strip_alpha(png);
    png_set_strip_16(png);
    // Has to be asked for before the update below; png_read_image then merges the passes of an
    // interlaced file into full rows.
    png_set_interlace_handling(png);
    // Makes the info structure describe the rows after the transforms, which is what RowsMatch
    // compares.
    png_read_update_info(png, info);
    return true;
}

// The last check before libpng writes through bare row pointers. libpng does not know the size of
// the buffer, so a row longer than the image's pitch would run past it.
bool RowsMatch(png_structp png, png_infop info, const Image& image)
{
    return png_get_bit_depth(png, info) == 8 && png_get_channels(png, info) == image.myFormat.myBytesPerPixel
        && png_get_rowbytes(png, info) == image.GetPitch();
}

bool ReadRows(png_structp png, png_bytepp rows)
{
    // On a truncated or damaged file some rows may already be filled; Decode throws and the image
    // is dropped with them.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

// The pointers only borrow the pixels, so the buffer must neither move nor be freed while they are
// in use. With a pitch of 300, row 2 starts at byte 600.
std::vector<png_bytep> RowPointers(uint8_t* pixels, uint32_t height, size_t pitch)
{
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = pixels + y * pitch;
    return rows;
}

// The colour type an image is written with; false when PNG cannot hold it.
bool ColourTypeFor(const PixelFormat& format, int& colourType)
{
    if (format.myOrderFlags & PixelFormat::GREY) {
        colourType = PNG_COLOR_TYPE_GRAY;
        return format.myRedBits == 8 && format.myBytesPerPixel == 1;
    }
    if (format.myOrderFlags & PixelFormat::PALETTE)
        return false;
    // Channels are copied as whole bytes later, so layouts such as 5, 6 and 5 bits are refused.
    if (format.myRedBits != 8 || format.myGreenBits != 8 || format.myBlueBits != 8)
        return false;
    if (format.myAlphaBits == 8 && format.myBytesPerPixel == 4) {
        colourType = PNG_COLOR_TYPE_RGB_ALPHA;
        return true;
    }
    // Four-byte pixels without alpha bits are accepted as well; FileOrderPixels leaves their
    // fourth byte out. The type is set even when the result is false, so the result has to be
    // tested first.
    colourType = PNG_COLOR_TYPE_RGB;
    return format.myAlphaBits == 0 && (format.myBytesPerPixel == 3 || format.myBytesPerPixel == 4);
}

// The pixels in the file's order: R, G, B(, A), or grey as it is.
std::vector<uint8_t> FileOrderPixels(const Image& image, int colourType)
{
    if (colourType == PNG_COLOR_TYPE_GRAY)
        return image.myPixels;
    // The places are byte offsets within a pixel. For pixels stored as B, G, R, red is taken from
    // byte 2 and comes out first.
    const ChannelPlaces places = PlacesOf(image.myFormat);
    const bool alpha = colourType == PNG_COLOR_TYPE_RGB_ALPHA;
    const size_t count = size_t { image.myWidth } * image.myHeight;
    const size_t bytes = image.myFormat.myBytesPerPixel;
    std::vector<uint8_t> out;
    out.reserve(count * (alpha ? 4 : 3));
    for (size_t p = 0; p < count; ++p) {
        const uint8_t* const pixel = image.myPixels.data() + p * bytes;
        out.push_back(pixel[places.myRed]);
        out.push_back(pixel[places.myGreen]);
        out.push_back(pixel[places.myBlue]);
        if (alpha)
            out.push_back(pixel[places.myAlpha]);
    }
    return out;
}

// The caller owns the row pointers and the pixels behind them, so a jump back to this function
// leaks nothing.
bool WriteImage(png_structp png, png_infop info, Os::IFile& stream, const Image& image, int colourType, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &stream, WriteToStream, FlushStream);
    // The depth can be fixed at 8 because ColourTypeFor lets only 8-bit channels through.
    png_set_IHDR(png, info, image.myWidth, image.myHeight, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

[[noreturn]] void ThrowSaveFailure()
{
    THROW_EXCEPTION("Unable to save PNG file.");
}

} // namespace

std::unique_ptr<Image> PNGFormat::Decode(Os::IFile& stream, const std::string& path, uint32_t loadFlags)
{
    png_byte signature[SIGNATURE_BYTES];
    stream.Read(signature, SIGNATURE_BYTES, true);
    // Tested before any libpng structure exists, so another kind of file gets its own message.
    if (png_sig_cmp(signature, 0, SIGNATURE_BYTES) != 0)
        THROW_EXCEPTION("%s not a PNG file.", path.c_str());

    const ReadStruct read(path);
    png_set_read_fn(read.myPng, &stream, ReadFromStream);
    // The signature has already been taken from the stream; without this call libpng would look
    // for it in the bytes that follow.
    png_set_sig_bytes(read.myPng, SIGNATURE_BYTES);
    Header header;
    if (!ReadHeader(read.myPng, read.myInfo, header))
        THROW_EXCEPTION("%s: LibPng error.", path.c_str());
    Plan plan;
    if (!PlanFor(header, loadFlags, plan))
        THROW_EXCEPTION("%s: Unsupported PNG pixel format.", path.c_str());
    if (!ApplyPlan(read.myPng, read.myInfo, plan))
        THROW_EXCEPTION("%s: LibPng error.", path.c_str());

    // Checked with the planned format, not the stored one: a palette image of one byte per pixel
    // needs three or four in memory. It comes before the next test, so an oversized claim is
    // reported as too large.
    CheckPixelSize(plan.myFormat, header.myWidth, header.myHeight, path);
    // Done before the allocation, so a tiny file cannot make the reader reserve memory for rows it
    // has no data for.
    if (!CanHoldRows(header, stream.GetSize()))
        THROW_EXCEPTION("%s: LibPng error.", path.c_str());
    auto image = std::make_unique<Image>();
    AllocatePixels(*image, plan.myFormat, header.myWidth, header.myHeight, path);
    if (!RowsMatch(read.myPng, read.myInfo, *image))
        THROW_EXCEPTION("%s: Unsupported PNG pixel format.", path.c_str());
    // Taken after the allocation; the image's pixels must not be resized until ReadRows is done.
    std::vector<png_bytep> rows = RowPointers(image->myPixels.data(), image->myHeight, image->GetPitch());
    if (!ReadRows(read.myPng, rows.data()))
        THROW_EXCEPTION("%s: LibPng error.", path.c_str());

    // libpng delivers R, G, B(, A); this brings the bytes into the order that the load flags ask
    // for. One-byte grey has no channels to reorder.
    if (image->myFormat.myBytesPerPixel > 1)
        RearrangePixels(*image, ReaderFormat(image->myFormat.myBytesPerPixel, loadFlags));
    return image;
}

bool PNGFormat::Load(std::unique_ptr<Image>& image, const std::string& path, uint32_t loadFlags)
{
    const std::unique_ptr<Os::StdioFile> stream = FileServices::Instance().OpenFile(path);
    try {
        // Assigned only once Decode has returned, so a failure leaves the caller's image alone.
        image = Decode(*stream, path, loadFlags);
    } catch (const Exception& error) {
        throw Exception(error);
    }
    return true;
}

void PNGFormat::Encode(const Image& image, Os::IFile& stream)
{
    int colourType = 0;
    // The size test matters because the repacking below reads as many pixels as the width and
    // height promise.
    if (!ColourTypeFor(image.myFormat, colourType) || image.myPixels.size() != image.GetPitch() * image.myHeight)
        ThrowSaveFailure();
    std::vector<uint8_t> pixels = FileOrderPixels(image, colourType);
    // Taken from the repacked pixels, since the image's own pitch can differ: 10 four-byte pixels
    // without alpha shrink from 40 bytes to 30. A height of 0 divides by 1 here, and libpng then
    // rejects the empty image.
    const size_t pitch = pixels.size() / (image.myHeight == 0 ? 1 : image.myHeight);
    std::vector<png_bytep> rows = RowPointers(pixels.data(), image.myHeight, pitch);
    const WriteStruct write;
    if (!write.IsReady() || !WriteImage(write.myPng, write.myInfo, stream, image, colourType, rows.data()))
        ThrowSaveFailure();
}

void PNGFormat::Save(const Image& image, const std::string& path)
{
    int colourType = 0;
    // Asked before the file is opened, because CREATE_ALWAYS empties an existing file; a format
    // that cannot be written leaves it intact.
    if (!ColourTypeFor(image.myFormat, colourType))
        ThrowSaveFailure();
    try {
        Os::File file(path, Platform::Win32::GENERIC_WRITE, Platform::Win32::CREATE_ALWAYS);
        Encode(image, file);
        // The save counts as done only when closing succeeds too.
        if (!file.Close())
            ThrowSaveFailure();
    } catch (...) {
        // Also catches the failure thrown just above and exceptions from the file, so callers see
        // one message whatever the cause.
        ThrowSaveFailure();
    }
}
