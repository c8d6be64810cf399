// What attaches to the software layer's surfaces: the 256-entry palette, the clipper that
// names the window a primary surface shows in, and the gamma control of that window.
#pragma once
#include <array>
#include <cstdint>
#include "Platform/DDraw7/DDraw7.h"

namespace Platform::DDraw7 {

// Palette capability that makes the entries' flags byte the alpha of palette-index textures.
constexpr uint32_t PCAPS_ALPHA = 0x400;

class MemoryPalette : public IPalette {
public:
    // entries: 256 entries, or null for all black.
    MemoryPalette(uint32_t flags, const PaletteEntry* entries);

    // ERR_INVALIDPARAMS, changing nothing, for a range past entry 255 or null entries.
    Result SetEntries(uint32_t flags, uint32_t first, uint32_t count, const PaletteEntry* entries) override;

    const std::array<PaletteEntry, 256>& Entries() const { return myEntries; }
    bool HasAlpha() const { return (myFlags & PCAPS_ALPHA) != 0; }
    // Changes with every SetEntries, so that readers of the entries know when to look again.
    uint64_t Version() const { return myVersion; }

private:
    uint32_t myFlags;
    std::array<PaletteEntry, 256> myEntries = {};
    uint64_t myVersion = 1;
};

class WindowClipper : public IClipper {
public:
    Result SetHWnd(uint32_t flags, WindowHandle window) override;
    WindowHandle Window() const { return myWindow; }

private:
    WindowHandle myWindow = nullptr;
};

// The window's gamma ramp, through the video driver; drivers without gamma ramps fail.
class WindowGammaControl : public IGammaControl {
public:
    explicit WindowGammaControl(WindowHandle window) : myWindow(window) {}
    Result SetGammaRamp(uint32_t flags, const GammaRamp& ramp) override;
    Result GetGammaRamp(uint32_t flags, GammaRamp& out) override;

private:
    WindowHandle myWindow;
};

} // namespace Platform::DDraw7
