// The hardware device's palettes: the palette numbers in use, and a palette kept by the
// platform under its number.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include "Platform/D3D8/D3D8.h"
#include "Technology/Code/DisplayDevices/Common/DevicePalette.h"

namespace Vandrel {

// The hardware palette numbers in use, from 1 to 16383.
class PaletteNumbers {
public:
    static constexpr uint32_t FIRST_NUMBER = 1;
    static constexpr uint32_t LAST_NUMBER = 16383;

    // The lowest free number, now in use; 0 when every number is in use.
    uint32_t Take();
    void Give(uint32_t number);
    bool IsInUse(uint32_t number) const { return myInUse.count(number) != 0; }

private:
    std::set<uint32_t> myInUse;
    uint32_t myLowestFree = FIRST_NUMBER; // every number below it is in use
};

// The hardware device's palette: a number the platform keeps the entries under.
class HwPalette {
public:
    // Takes the lowest free number and loads the 256 entries under it; null when every
    // number is in use, no entries are given or the platform refuses.
    static std::unique_ptr<HwPalette> Create(Platform::D3D8::IDirect3DDevice& device, PaletteNumbers& numbers,
                                             const ColourEntry* entries);
    // Gives the number back.
    ~HwPalette();
    HwPalette(const HwPalette&) = delete;
    HwPalette& operator=(const HwPalette&) = delete;

    // Loads entries over the part of first .. first + count - 1 inside the palette (the other
    // platform entries are read back first, so they stay as they were).
    void SetEntries(Platform::D3D8::IDirect3DDevice& device, int32_t first, int32_t count, const ColourEntry* entries);

    uint32_t GetNumber() const { return myNumber; }

private:
    HwPalette(PaletteNumbers& numbers, uint32_t number) : myNumbers(numbers), myNumber(number) {}

    PaletteNumbers& myNumbers;
    uint32_t myNumber;
};

} // namespace Vandrel
