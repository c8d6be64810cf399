// Colour tables, the tints of sprite sets: the entries (both devices), and on the software
// device a converted ramp per entry for its palette blits.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Technology/Code/DisplayDevices/Common/ColourRamp.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

namespace Vandrel {

class ColourTable {
public:
    // A copy of the description's entries; null when it has entries but no array.
    static std::unique_ptr<ColourTable> Create(const ColourTableDesc& desc);
    virtual ~ColourTable() = default;

    // Replaces the values of the existing entries from entries (as many as the table has).
    virtual void SetEntries(const ColourEntry* entries);

    uint32_t GetCount() const { return static_cast<uint32_t>(myEntries.size()); }
    const std::vector<ColourEntry>& GetEntries() const { return myEntries; }
    // A sprite's packed colour: entry index as (alpha << 24) | (red << 16) | (green << 8) | blue;
    // opaque white for an index outside the table.
    uint32_t GetSpriteColour(int32_t index) const;
    // Never 0, and different for every table and after every change of entries, so that what was
    // built from a table can tell whether it still holds.
    uint32_t GetVersion() const { return myVersion; }

protected:
    ColourTable() = default;
    static uint32_t NextVersion();

    std::vector<ColourEntry> myEntries;
    uint32_t myVersion = NextVersion();
};

// The software device's table, with one ramp per entry in the back buffer's format.
class SwColourTable : public ColourTable {
public:
    static std::unique_ptr<SwColourTable> Create(const ColourTableDesc& desc, const ChannelMasks& backBuffer);

    void SetEntries(const ColourEntry* entries) override;
    // Converts every ramp again for a new back-buffer format (after a mode change).
    void SetBackBufferFormat(const ChannelMasks& backBuffer);

    // Null for an index outside the table.
    const ColourRamp* GetRamp(int32_t index) const;

private:
    void BuildRamps();

    ChannelMasks myBackBuffer;
    std::vector<ColourRamp> myRamps;
};

} // namespace Vandrel
