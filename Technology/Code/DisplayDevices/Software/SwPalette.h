// The software device's palette: a 256-entry platform palette.
#pragma once
#include <memory>
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/DisplayDevices/Common/DevicePalette.h"

namespace Vandrel {

// The software device's palette: a 256-entry platform palette.
class SwPalette {
public:
    // Null when no entries are given or the platform refuses.
    static std::unique_ptr<SwPalette> Create(Platform::DDraw7::IDirectDraw& directDraw, const ColourEntry* entries);

    // Loads entries over the part of first .. first + count - 1 inside the palette.
    void SetEntries(int32_t first, int32_t count, const ColourEntry* entries);

    const std::shared_ptr<Platform::DDraw7::IPalette>& GetPlatformPalette() const { return myPalette; }

private:
    std::shared_ptr<Platform::DDraw7::IPalette> myPalette;
};

} // namespace Vandrel
