// Texture uploads.
#include "Technology/Code/DisplayDevices/Common/TextureUpload.h"
#include <cstring>
#include "Technology/Code/DisplayDevices/Common/FloatImage.h"

namespace Vandrel {

namespace {

// Fills a texture's levels from the description's pixels through the caller's lock and unlock
// functions, adding to a running byte count. A single level is copied row by row as raw bytes;
// several levels go through a float image that is stored, then halved for the next level.
bool UploadOneLevel(const TextureDesc& desc, const uint32_t size, const LevelLock& lock, const LevelUnlock& unlock,
                    uint32_t& bytesUploaded)
{
    void* bits = nullptr;
    int32_t pitch = 0;
    if (!lock(0, bits, pitch) || !bits)
        return false;
    const size_t row = static_cast<size_t>(desc.myWidth) * size;
    const auto* const source = static_cast<const uint8_t*>(desc.myPixels);
    auto* const destination = static_cast<uint8_t*>(bits);
    // The pitch may differ from the row size, so rows are copied singly; source rows are packed
    // without gaps.
    for (uint32_t y = 0; y < desc.myHeight; ++y)
        std::memcpy(destination + static_cast<ptrdiff_t>(y) * pitch, source + y * row, row);
    unlock(0);
    bytesUploaded += static_cast<uint32_t>(row * desc.myHeight);
    return true;
}

} // namespace

bool UploadTexture(const TextureDesc& desc, const uint32_t levelCount, const LevelLock& lock,
                   const LevelUnlock& unlock, uint32_t& bytesUploaded)
{
    const uint32_t size = FloatImage::BytesPerPixel(desc.myFormat);
    if (size == 0 || !desc.myPixels)
        return false;
    if (levelCount <= 1)
        return UploadOneLevel(desc, size, lock, unlock, bytesUploaded);
    FloatImage image;
    if (!image.Load(desc.myPixels, desc.myWidth, desc.myHeight, desc.myFormat))
        return false;
    for (uint32_t level = 0; level < levelCount; ++level) {
        // Counted before the lock, so a level whose lock fails is still included.
        bytesUploaded += image.GetLevelWidth() * image.GetLevelHeight() * size;
        void* bits = nullptr;
        int32_t pitch = 0;
        if (!lock(level, bits, pitch) || !bits)
            return false;
        image.Store(bits, pitch);
        unlock(level);
        // Must follow the store, since level 0 needs the image at full size.
        image.Downsample();
    }
    return true;
}

} // namespace Vandrel
