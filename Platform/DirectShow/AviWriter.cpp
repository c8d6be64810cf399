// The Motion-JPEG AVI writer: ARGB frames converted to full-range 4:2:0, encoded and muxed.
#include "Platform/DirectShow/AviWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}
#include <stdexcept>

namespace Platform::DirectShow {

namespace {

// Also bounds the source pitch: 4096 pixels of four bytes make rows of at most 16384 bytes.
constexpr int32_t MAX_SIDE = 4096;

// A throw inside the constructor's try block lands in its catch, which frees what was made so far;
// one from WriteFrame or Finish leaves the members to the destructor.
void Check(const bool good, const std::string& what)
{
    if (!good)
        throw std::runtime_error("AVI writer: " + what);
}

} // namespace

AviWriter::AviWriter(const std::string& path, const int32_t width, const int32_t height,
                     const int32_t framesPerSecond)
    : myWidth(width), myHeight(height)
{
    // 4:2:0 halves the colour planes in both directions, hence the even sides. Nothing is
    // allocated yet, so these checks can stand outside the try block.
    Check(width >= 2 && height >= 2 && width <= MAX_SIDE && height <= MAX_SIDE && width % 2 == 0 && height % 2 == 0,
          "bad size");
    Check(framesPerSecond >= 1 && framesPerSecond <= 120, "bad frame rate");
    // The converter's note on full-range formats is no failure.
    av_log_set_level(AV_LOG_ERROR);
    try {
        Check(avformat_alloc_output_context2(&myFormat, nullptr, "avi", path.c_str()) >= 0 && myFormat,
              "no AVI muxer");
        const AVCodec* const encoder = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        Check(encoder != nullptr, "no Motion-JPEG encoder");
        AVStream* const stream = avformat_new_stream(myFormat, nullptr);
        myCodec = avcodec_alloc_context3(encoder);
        myFrame = av_frame_alloc();
        myPacket = av_packet_alloc();
        Check(stream && myCodec && myFrame && myPacket, "out of memory");
        myStreamIndex = stream->index;
        myCodec->width = width;
        myCodec->height = height;
        myCodec->pix_fmt = AV_PIX_FMT_YUVJ420P;
        // One tick is one frame, which lets WriteFrame use its plain frame counter as the
        // timestamp: at 25 frames per second, frame 50 falls at 2 s.
        myCodec->time_base = AVRational{1, framesPerSecond};
        myCodec->framerate = AVRational{framesPerSecond, 1};
        // Asks for a constant quantiser of 3 instead of a bit rate; FF_QP2LAMBDA turns it into the
        // lambda units global_quality is measured in. Like the other codec settings, it must be in
        // place before avcodec_open2.
        myCodec->flags |= AV_CODEC_FLAG_QSCALE;
        myCodec->global_quality = FF_QP2LAMBDA * 3;
        if (myFormat->oformat->flags & AVFMT_GLOBALHEADER)
            myCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(myCodec, encoder, nullptr) >= 0, "the encoder does not open");
        Check(avcodec_parameters_from_context(stream->codecpar, myCodec) >= 0, "no stream parameters");
        stream->time_base = myCodec->time_base;
        Check(avio_open(&myFormat->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0, "cannot write " + path);
        Check(avformat_write_header(myFormat, nullptr) >= 0, "cannot write the header");
        myFrame->format = myCodec->pix_fmt;
        myFrame->width = width;
        myFrame->height = height;
        Check(av_frame_get_buffer(myFrame, 0) >= 0, "out of memory");
        myScaler = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUVJ420P, SWS_BICUBIC,
                                  nullptr, nullptr, nullptr);
        Check(myScaler != nullptr, "no colour converter");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the partly built
        // state is freed here.
        Release();
        throw;
    }
}

AviWriter::~AviWriter()
{
    if (!myFinished && myFormat && myFormat->pb)
        av_write_trailer(myFormat);
    Release();
}

void AviWriter::Release()
{
    // sws_freeContext leaves the pointer as it was, unlike the av free functions below, so it is
    // cleared by hand. That lets Release run again from the destructor after Finish.
    sws_freeContext(myScaler);
    myScaler = nullptr;
    av_frame_free(&myFrame);
    av_packet_free(&myPacket);
    avcodec_free_context(&myCodec);
    if (myFormat) {
        if (myFormat->pb)
            avio_closep(&myFormat->pb);
        avformat_free_context(myFormat);
        myFormat = nullptr;
    }
}

void AviWriter::Send(const AVFrame* const frame)
{
    // A null frame tells the encoder that no more will come, and the loop then drains what it
    // still holds.
    Check(avcodec_send_frame(myCodec, frame) >= 0, "the encoder refuses a frame");
    for (;;) {
        const int received = avcodec_receive_packet(myCodec, myPacket);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return;
        Check(received >= 0, "the encoder fails");
        // The muxer may choose another stream time base when the header is written. With 1/25 in
        // the codec and 1/50 in the stream, timestamp 3 becomes 6.
        av_packet_rescale_ts(myPacket, myCodec->time_base, myFormat->streams[myStreamIndex]->time_base);
        myPacket->stream_index = myStreamIndex;
        Check(av_interleaved_write_frame(myFormat, myPacket) >= 0, "cannot write a frame");
    }
}

void AviWriter::WriteFrame(const std::vector<uint32_t>& pixels)
{
    Check(!myFinished, "already finished");
    Check(pixels.size() == static_cast<size_t>(myWidth) * myHeight, "a frame of the wrong size");
    // The encoder may still hold a reference to the last picture's buffers; this gives the frame
    // its own before they are overwritten.
    Check(av_frame_make_writable(myFrame) >= 0, "out of memory");
    // On a little-endian machine 0xAARRGGBB lies in memory as blue, green, red, alpha, which is
    // the BGRA layout the scaler was made for.
    const uint8_t* const planes[4] = {reinterpret_cast<const uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
    const int pitches[4] = {myWidth * 4, 0, 0, 0};
    sws_scale(myScaler, planes, pitches, 0, myHeight, myFrame->data, myFrame->linesize);
    myFrame->pts = myFrameCount++;
    Send(myFrame);
}

void AviWriter::Finish()
{
    Check(!myFinished, "already finished");
    // The encoder must be emptied before the trailer, since no packet can follow it.
    Send(nullptr);
    Check(av_write_trailer(myFormat) >= 0, "cannot write the index");
    myFinished = true;
    Release();
}

} // namespace Platform::DirectShow
