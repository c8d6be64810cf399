// Colour tables and their ramps.
#include "Technology/Code/DisplayDevices/Common/ColourTable.h"
#include <algorithm>

namespace Vandrel {

namespace {

// Tables own a copy of the entries they are created from, and creation gives null when that copy
// fails. The number of entries then stays fixed; only their values change, each time with a new
// version. The software table keeps myRamps parallel to myEntries by rebuilding all ramps after a
// change of entries or of back-buffer format.
bool Copy(const ColourTableDesc& desc, std::vector<ColourEntry>& out)
{
    if (desc.myCount > 0 && !desc.myEntries)
        return false;
    out.assign(desc.myEntries, desc.myEntries + desc.myCount);
    return true;
}

} // namespace

std::unique_ptr<ColourTable> ColourTable::Create(const ColourTableDesc& desc)
{
    std::unique_ptr<ColourTable> table(new ColourTable);
    return Copy(desc, table->myEntries) ? std::move(table) : nullptr;
}

uint32_t ColourTable::NextVersion()
{
    static uint32_t theLast = 0;
    // One counter serves all tables. When it wraps round to 0 it steps on to 1, because 0 is never
    // a valid version.
    if (++theLast == 0)
        ++theLast;
    return theLast;
}

void ColourTable::SetEntries(const ColourEntry* const entries)
{
    // Null leaves both the entries and the version as they were.
    if (!entries)
        return;
    // The caller's array must hold at least as many entries as the table; no count is passed to
    // check it.
    std::copy(entries, entries + myEntries.size(), myEntries.begin());
    myVersion = NextVersion();
}

uint32_t ColourTable::GetSpriteColour(const int32_t index) const
{
    return SpriteColour(myEntries.data(), GetCount(), index);
}

std::unique_ptr<SwColourTable> SwColourTable::Create(const ColourTableDesc& desc, const ChannelMasks& backBuffer)
{
    std::unique_ptr<SwColourTable> table(new SwColourTable);
    if (!Copy(desc, table->myEntries))
        return nullptr;
    table->myBackBuffer = backBuffer;
    table->BuildRamps();
    return table;
}

void SwColourTable::SetEntries(const ColourEntry* const entries)
{
    // The base call comes first because the ramps are built from myEntries.
    ColourTable::SetEntries(entries);
    BuildRamps();
}

void SwColourTable::SetBackBufferFormat(const ChannelMasks& backBuffer)
{
    // The entries do not change here, so the version stays the same.
    myBackBuffer = backBuffer;
    BuildRamps();
}

const ColourRamp* SwColourTable::GetRamp(const int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < myRamps.size() ? &myRamps[index] : nullptr;
}

void SwColourTable::BuildRamps()
{
    // This destroys the old ramps, so a pointer from GetRamp must not be kept across a change of
    // entries or format.
    myRamps.clear();
    // Room for all ramps at once, so that these large objects are not copied as the vector grows.
    myRamps.reserve(myEntries.size());
    for (const ColourEntry& entry : myEntries)
        myRamps.emplace_back(entry, myBackBuffer);
}

} // namespace Vandrel
