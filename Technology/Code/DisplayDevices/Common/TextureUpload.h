// Writing a texture description's pixels into the levels of a platform texture, the same on
// both devices.
#pragma once
#include <cstdint>
#include <functional>
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

namespace Vandrel {

// Locks a level for writing: its first row and the bytes from one row to the next; false when
// the level cannot be locked.
using LevelLock = std::function<bool(uint32_t level, void*& bits, int32_t& pitch)>;
using LevelUnlock = std::function<void(uint32_t level)>;

// One level: desc's rows copied as they are. Several: the float image of the pixels stored
// into each level, reduced between levels. bytesUploaded grows by the bytes of every level
// written. False when a lock fails, or several levels are asked of a format without a float
// image (P8); levels written before stay written.
bool UploadTexture(const TextureDesc& desc, uint32_t levelCount, const LevelLock& lock, const LevelUnlock& unlock,
                   uint32_t& bytesUploaded);

} // namespace Vandrel
