// The JPEG decoder over libjpeg-turbo, with an error handler that jumps back instead of exiting.
#include "Platform/Jpeg/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace Platform::Jpeg {

namespace {

// Progressive images keep every coefficient in memory; past this the decode fails. As much as
// the largest image the readers make.
constexpr long MAX_DECODER_MEMORY = 64L * 1024 * 1024;

// Real progressive files have about ten scans; thousands of tiny ones only cost time.
constexpr int MAX_SCANS = 100;

struct ErrorManager {
    jpeg_error_mgr myBase;
    std::jmp_buf myJump;
    char myMessage[JMSG_LENGTH_MAX];
};

// libjpeg's own handler would exit the process.
[[noreturn]] void JumpOnError(j_common_ptr info)
{
    ErrorManager* const errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->myMessage);
    std::longjmp(errors->myJump, 1);
}

// Called as the decoder reads; stops a file that goes on scan after scan.
void LimitScans(j_common_ptr info)
{
    const auto* const decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number <= MAX_SCANS)
        return;
    ErrorManager* const errors = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(errors->myMessage, sizeof errors->myMessage, "more than %d scans", MAX_SCANS);
    std::longjmp(errors->myJump, 1);
}

// Huffman coding spends at least one bit on every block of every component, in the first scan
// that reaches it; arithmetic coding can spend less, so nothing is said of it.
bool CanHoldBlocks(const jpeg_decompress_struct& info, const uint32_t inputBytes)
{
    if (info.arith_code)
        return true;
    uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += uint64_t { info.comp_info[c].width_in_blocks } * info.comp_info[c].height_in_blocks;
    return blocks <= uint64_t { inputBytes } * 8;
}

// Warnings (a file cut short, corrupt data) are counted by libjpeg and otherwise kept quiet.
void IgnoreMessage(j_common_ptr)
{
}

uint32_t FactorOf(ReadMode mode)
{
    switch (mode) {
    case ReadMode::WHOLE:
        return 1;
    case ReadMode::HALF:
        return 2;
    case ReadMode::QUARTER:
        return 4;
    case ReadMode::EIGHTH:
        return 8;
    default:
        return 0;
    }
}

J_COLOR_SPACE ColourSpaceOf(ColourMode mode)
{
    switch (mode) {
    case ColourMode::RGB:
        return JCS_EXT_BGR;
    case ColourMode::BGR:
        return JCS_EXT_RGB;
    case ColourMode::RGBA:
        return JCS_EXT_RGBA;
    }
    return JCS_UNKNOWN;
}

uint32_t ChannelsOf(ColourMode mode)
{
    return mode == ColourMode::RGBA ? 4 : 3;
}

} // namespace

class Context {
public:
    jpeg_decompress_struct myInfo {};
    ErrorManager myErrors {};
    jpeg_progress_mgr myProgress {};
    bool myCreated = false;
    bool myHeaderRead = false;
    bool myDecoded = false;
    // After an error libjpeg's state is undefined: nothing more is asked of it.
    bool myFailed = false;
};

Properties::Properties() = default;
Properties::~Properties()
{
    Free(*this);
}

namespace {

// Each of these runs libjpeg under its own jump point and holds nothing that needs destroying.
bool CreateDecoder(Context& context, const uint8_t* input, uint32_t size)
{
    context.myInfo.err = jpeg_std_error(&context.myErrors.myBase);
    context.myErrors.myBase.error_exit = JumpOnError;
    context.myErrors.myBase.output_message = IgnoreMessage;
    if (setjmp(context.myErrors.myJump))
        return false;
    jpeg_create_decompress(&context.myInfo);
    context.myCreated = true;
    context.myInfo.mem->max_memory_to_use = MAX_DECODER_MEMORY;
    context.myProgress.progress_monitor = LimitScans;
    context.myInfo.progress = &context.myProgress;
    jpeg_mem_src(&context.myInfo, input, size);
    return true;
}

bool ReadHeader(Context& context)
{
    if (setjmp(context.myErrors.myJump))
        return false;
    return jpeg_read_header(&context.myInfo, TRUE) == JPEG_HEADER_OK;
}

bool ScaledSize(Context& context, uint32_t factor, uint32_t& width, uint32_t& height)
{
    if (setjmp(context.myErrors.myJump))
        return false;
    context.myInfo.scale_num = 1;
    context.myInfo.scale_denom = factor;
    jpeg_calc_output_dimensions(&context.myInfo);
    width = context.myInfo.output_width;
    height = context.myInfo.output_height;
    return true;
}

bool Decode(Context& context, uint8_t* output, size_t pitch)
{
    if (setjmp(context.myErrors.myJump))
        return false;
    jpeg_start_decompress(&context.myInfo);
    while (context.myInfo.output_scanline < context.myInfo.output_height) {
        JSAMPROW row = output + context.myInfo.output_scanline * pitch;
        if (jpeg_read_scanlines(&context.myInfo, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&context.myInfo);
    return true;
}

// After the header the input stands at the first scan's coded data. A file that ends there, or
// goes on with a marker, holds nothing to decode, whatever size its frame claims; a 0xFF
// followed by 0x00 is a coded 0xFF.
bool HasScanData(const jpeg_decompress_struct& info)
{
    const JOCTET* const next = info.src->next_input_byte;
    const size_t left = info.src->bytes_in_buffer;
    return left > 0 && (next[0] != 0xFF || (left > 1 && next[1] == 0x00));
}

bool Fail(Properties& properties)
{
    properties.myError = properties.myContext->myErrors.myMessage;
    if (properties.myError.empty())
        properties.myError = "no image in the data";
    properties.myContext->myFailed = true;
    return false;
}

// The context when it may still be used; null otherwise.
Context* Usable(const Properties& properties)
{
    Context* const context = properties.myContext.get();
    return context != nullptr && !context->myFailed && !context->myDecoded ? context : nullptr;
}

} // namespace

bool Initialise(Properties& properties)
{
    Free(properties);
    properties.myContext = std::make_unique<Context>();
    properties.myError.clear();
    if (!CreateDecoder(*properties.myContext, properties.myInput, properties.myInputSize)) {
        Fail(properties);
        Free(properties);
        return false;
    }
    return true;
}

bool OutputSize(const Properties& properties, ReadMode mode, uint32_t& width, uint32_t& height)
{
    Context* const context = Usable(properties);
    const uint32_t factor = FactorOf(mode);
    if (context == nullptr || !context->myHeaderRead || factor == 0)
        return false;
    return ScaledSize(*context, factor, width, height);
}

bool Read(Properties& properties, ReadMode mode)
{
    Context* const context = Usable(properties);
    if (context == nullptr)
        return false;
    if (mode == ReadMode::PARAMETERS) {
        if (context->myHeaderRead)
            return true;
        if (!ReadHeader(*context))
            return Fail(properties);
        if (!HasScanData(context->myInfo)) {
            properties.myError = "no scan data in the image";
            context->myFailed = true;
            return false;
        }
        // Refused before anyone makes room for its pixels.
        if (!CanHoldBlocks(context->myInfo, properties.myInputSize)) {
            properties.myError = "an image larger than its data can hold";
            context->myFailed = true;
            return false;
        }
        context->myHeaderRead = true;
        properties.myJpegWidth = context->myInfo.image_width;
        properties.myJpegHeight = context->myInfo.image_height;
        return true;
    }
    if (!context->myHeaderRead || FactorOf(mode) == 0) {
        properties.myError = "the parameters are not read";
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    if (!OutputSize(properties, mode, width, height))
        return Fail(properties);
    if (properties.myOutput == nullptr || width != properties.myOutputWidth || height != properties.myOutputHeight
        || properties.myChannels != ChannelsOf(properties.myColourMode)) {
        properties.myError = "output does not suit the image";
        return false;
    }
    context->myInfo.out_color_space = ColourSpaceOf(properties.myColourMode);
    context->myDecoded = true;
    const size_t pitch = size_t { width } * properties.myChannels + properties.myOutputPadding;
    if (!Decode(*context, properties.myOutput, pitch))
        return Fail(properties);
    return true;
}

void Free(Properties& properties)
{
    if (properties.myContext && properties.myContext->myCreated)
        jpeg_destroy_decompress(&properties.myContext->myInfo);
    properties.myContext.reset();
}

} // namespace Platform::Jpeg
