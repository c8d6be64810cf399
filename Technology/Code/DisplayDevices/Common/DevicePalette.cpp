// The devices' palettes.
#include "Technology/Code/DisplayDevices/Common/DevicePalette.h"
#include <algorithm>

namespace Vandrel {

namespace D3D8 = Platform::D3D8;
namespace DDraw7 = Platform::DDraw7;

namespace {

template <class Entry>
Entry Convert(const ColourEntry& entry)
{
    Entry converted;
    converted.myRed = entry.myRed;
    converted.myGreen = entry.myGreen;
    converted.myBlue = entry.myBlue;
    converted.myFlags = entry.myAlpha;
    return converted;
}

} // namespace

D3D8::PaletteEntry HardwarePaletteEntry(const ColourEntry& entry) { return Convert<D3D8::PaletteEntry>(entry); }

DDraw7::PaletteEntry SoftwarePaletteEntry(const ColourEntry& entry) { return Convert<DDraw7::PaletteEntry>(entry); }

PaletteRange ClampPaletteRange(const int32_t first, const int32_t count)
{
    const int64_t begin = std::max<int64_t>(first, 0);
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(first) + std::max(count, 0), PALETTE_SIZE);
    if (begin >= end)
        return {};
    return {static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin), static_cast<uint32_t>(begin - first)};
}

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
    const uint32_t number = numbers.Take();
    if (number == 0)
        return nullptr;
    if (D3D8::Failed(device.SetPaletteEntries(number, converted.data()))) {
        numbers.Give(number);
        return nullptr;
    }
    return std::unique_ptr<HwPalette>(new HwPalette(numbers, number));
}

HwPalette::~HwPalette() { myNumbers.Give(myNumber); }

void HwPalette::SetEntries(D3D8::IDirect3DDevice& device, const int32_t first, const int32_t count,
                           const ColourEntry* const entries)
{
    const PaletteRange range = ClampPaletteRange(first, count);
    if (!entries || range.myCount == 0)
        return;
    std::array<D3D8::PaletteEntry, PALETTE_SIZE> all = {};
    if (range.myCount != PALETTE_SIZE && D3D8::Failed(device.GetPaletteEntries(myNumber, all.data())))
        return;
    std::transform(entries + range.mySkip, entries + range.mySkip + range.myCount, all.begin() + range.myFirst,
                   HardwarePaletteEntry);
    device.SetPaletteEntries(myNumber, all.data());
}

std::unique_ptr<SwPalette> SwPalette::Create(DDraw7::IDirectDraw& directDraw, const ColourEntry* const entries)
{
    if (!entries)
        return nullptr;
    std::array<DDraw7::PaletteEntry, PALETTE_SIZE> converted;
    std::transform(entries, entries + PALETTE_SIZE, converted.begin(), SoftwarePaletteEntry);
    std::unique_ptr<SwPalette> palette(new SwPalette);
    if (DDraw7::Failed(directDraw.CreatePalette(DDraw7::PCAPS_8BIT | DDraw7::PCAPS_ALLOW256, converted.data(),
                                                palette->myPalette)) ||
        !palette->myPalette)
        return nullptr;
    return palette;
}

void SwPalette::SetEntries(const int32_t first, const int32_t count, const ColourEntry* const entries)
{
    const PaletteRange range = ClampPaletteRange(first, count);
    if (!entries || range.myCount == 0)
        return;
    std::array<DDraw7::PaletteEntry, PALETTE_SIZE> converted;
    std::transform(entries + range.mySkip, entries + range.mySkip + range.myCount, converted.begin(),
                   SoftwarePaletteEntry);
    myPalette->SetEntries(0, range.myFirst, range.myCount, converted.data());
}

} // namespace Vandrel
