// Writes videos as Motion-JPEG in an AVI file through FFmpeg's libraries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace Platform::DirectShow {

class AviWriter {
public:
    // Opens path for a video of width x height (even sides from 2 to 4096) at
    // framesPerSecond (1 to 120). Throws std::runtime_error when it cannot.
    AviWriter(const std::string& path, int32_t width, int32_t height, int32_t framesPerSecond);
    // Closes the file when Finish was not called (the file may then be incomplete).
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // One frame of width x height 0xAARRGGBB pixels, top row first; throws when it cannot.
    void WriteFrame(const std::vector<uint32_t>& pixels);
    // Flushes the encoder and writes the index; throws when it cannot.
    void Finish();

private:
    void Send(const AVFrame* frame);
    void Release();

    int32_t myWidth;
    int32_t myHeight;
    int64_t myFrameCount = 0;
    bool myFinished = false;
    AVFormatContext* myFormat = nullptr;
    AVCodecContext* myCodec = nullptr;
    AVFrame* myFrame = nullptr;
    AVPacket* myPacket = nullptr;
    SwsContext* myScaler = nullptr;
    int myStreamIndex = 0;
};

} // namespace Platform::DirectShow
