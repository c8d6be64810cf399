// The hardware device's palettes.
#include "Technology/Code/DisplayDevices/Hardware/HwPalette.h"
#include <algorithm>
#include <array>

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

// The search starts at myLowestFree and steps over consecutive used numbers. With 1, 2 and 4 in
// use it gives 3; the next call starts at 4, finds it used and gives 5.
uint32_t PaletteNumbers::Take()
{
    uint32_t number = myLowestFree;
    for (auto used = myInUse.lower_bound(number); used != myInUse.end() && *used == number; ++used)
        ++number;
    if (number > LAST_NUMBER)
        return 0;
    myInUse.insert(number);
    myLowestFree = number + 1;
    return number;
}

void PaletteNumbers::Give(const uint32_t number)
{
    // A number that is not in use erases nothing and leaves the lowest free number alone, so
    // giving one back twice in a row is harmless.
    if (myInUse.erase(number))
        myLowestFree = std::min(myLowestFree, number);
}

std::unique_ptr<HwPalette> HwPalette::Create(D3D8::IDirect3DDevice& device, PaletteNumbers& numbers,
                                             const ColourEntry* const entries)
{
    if (!entries)
        return nullptr;
    std::array<D3D8::PaletteEntry, PALETTE_SIZE> converted;
    std::transform(entries, entries + PALETTE_SIZE, converted.begin(), HardwarePaletteEntry);
    // From here on the number is taken, so a refusal by the platform has to give it back.
    const uint32_t number = numbers.Take();
    if (number == 0)
        return nullptr;
    if (D3D8::Failed(device.SetPaletteEntries(number, converted.data()))) {
        numbers.Give(number);
        return nullptr;
    }
    return std::unique_ptr<HwPalette>(new HwPalette(numbers, number));
}

// The destructor uses the number set by reference, so that set must outlive the palette.
HwPalette::~HwPalette() { myNumbers.Give(myNumber); }

void HwPalette::SetEntries(D3D8::IDirect3DDevice& device, const int32_t first, const int32_t count,
                           const ColourEntry* const entries)
{
    const PaletteRange range = ClampPaletteRange(first, count);
    if (!entries || range.myCount == 0)
        return;
    std::array<D3D8::PaletteEntry, PALETTE_SIZE> all = {};
    // A full replacement needs no read-back. If a partial one cannot read, it stops, as loading
    // the zeroed array would wipe the other entries.
    if (range.myCount != PALETTE_SIZE && D3D8::Failed(device.GetPaletteEntries(myNumber, all.data())))
        return;
    std::transform(entries + range.mySkip, entries + range.mySkip + range.myCount, all.begin() + range.myFirst,
                   HardwarePaletteEntry);
    device.SetPaletteEntries(myNumber, all.data());
}

} // namespace Vandrel
