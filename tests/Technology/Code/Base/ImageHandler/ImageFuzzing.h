// The body of the image fuzz targets: bytes as an image file through the handler and a sampler.
#pragma once
#include "Technology/Code/Base/ImageHandler/BitmapSampler.h"
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace ImageFuzzing {

// One file per process, removed at exit.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& extension)
        : myPath((std::filesystem::temp_directory_path() / ("sorvanto-fuzz-" + std::to_string(std::random_device()()) + extension)).string())
    {
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(myPath, ignored);
    }
    const std::string& Write(const uint8_t* data, size_t size) const
    {
        std::ofstream out(myPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return myPath;
    }

private:
    std::string myPath;
};

// Set by libFuzzer's initialisation (LLVMFuzzerInitialize in the targets): each of its runs
// loads one way, picked by the input's size, so that a million runs fit in a session. The
// corpus driver never sets it and loads every seed every way.
inline bool& OneWayPerRun()
{
    static bool oneWay = false;
    return oneWay;
}

struct Way {
    uint32_t flags, scale, maxWidth, maxHeight;
};
constexpr Way WAYS[] = {
    { 0, 1, NO_SIZE_LIMIT, NO_SIZE_LIMIT }, { 0, 1, 64, 64 }, { 0, 2, 7, 5 },
    { LoadFlags::TEXTURE, 1, NO_SIZE_LIMIT, NO_SIZE_LIMIT }, { LoadFlags::TEXTURE, 1, 64, 64 }, { LoadFlags::TEXTURE, 2, 7, 5 },
};

// A reader may throw Exception for any input; anything else, or a wrong image, is a bug.
inline void LoadOneWay(const std::string& path, const Way& way)
{
    ImageHandler handler(ImageScale().RoundUpPow2(way.scale), way.maxWidth, way.maxHeight);
    BitmapSampler sampler;
    try {
        handler.Load(path, sampler.myImage, way.flags);
    } catch (const Exception&) {
        return;
    }
    const Image& image = *sampler.myImage;
    if (image.myPixels.size() != image.GetPitch() * image.myHeight)
        __builtin_trap();
    if (image.HasPalette() && image.myPalette.size() != Image::PALETTE_ENTRIES * Image::PALETTE_ENTRY_BYTES)
        __builtin_trap();
    const int32_t w = static_cast<int32_t>(sampler.GetWidth());
    const int32_t h = static_cast<int32_t>(sampler.GetHeight());
    volatile float sum = 0;
    for (const int32_t x : { -1, 0, w / 2, w - 1, w })
        for (const int32_t y : { -1, 0, h / 2, h - 1, h })
            sum = sum + sampler.GetColour(x, y).x + sampler.GetByte(x, y, 3);
}

inline int LoadEveryWay(const uint8_t* data, size_t size, const char* extension)
{
    static const ScratchFile file(extension);
    const std::string& path = file.Write(data, size);
    constexpr size_t WAY_COUNT = sizeof WAYS / sizeof WAYS[0];
    if (OneWayPerRun()) {
        LoadOneWay(path, WAYS[size % WAY_COUNT]);
        return 0;
    }
    for (const Way& way : WAYS)
        LoadOneWay(path, way);
    return 0;
}

// libFuzzer's hook, before the first run.
inline int PickOneWayPerRun()
{
    OneWayPerRun() = true;
    return 0;
}

} // namespace ImageFuzzing
