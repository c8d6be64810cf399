// The table of drawable vertex formats.
#include "Technology/Code/DisplayDevices/Device/VertexFormats.h"
#include <algorithm>
#include <array>
#include <utility>
#include "Technology/Code/Base/Geometry/VertexFormat.h"

namespace Vandrel {

namespace {

// Engine flags and platform code: position (plain, pre-transformed or with blend weights),
// normal 0x10, colours 0x40 and 0x80, one to three texture sets from 0x100.
constexpr std::array<std::pair<uint32_t, uint32_t>, VERTEX_FORMAT_COUNT> FORMATS = {{
    {0x0, 0x002},        {0x10, 0x012},       {0x20, 0x042},       {0x30, 0x052},       {0x70, 0x0D2},
    {0x10000, 0x102},    {0x10010, 0x112},    {0x10011, 0x118},    {0x10012, 0x11A},    {0x10014, 0x11C},
    {0x10018, 0x11E},    {0x10020, 0x142},    {0x10030, 0x152},    {0x10070, 0x1D2},    {0x20010, 0x212},
    {0x20011, 0x218},    {0x20012, 0x21A},    {0x20014, 0x21C},    {0x20018, 0x21E},    {0x20020, 0x242},
    {0x20030, 0x252},    {0x20070, 0x2D2},    {0x20072, 0x2DA},    {0x40010, 0x312},    {0x40030, 0x352},
    {0x40070, 0x3D2},    {0x10010000, 0x104}, {0x10010020, 0x144}, {0x20010010, 0x116}, {0x20020010, 0x216},
}};

} // namespace

uint32_t PlatformVertexFormat(const uint32_t engineFormat)
{
    const auto found = std::find_if(FORMATS.begin(), FORMATS.end(),
                                    [engineFormat](const auto& entry) { return entry.first == engineFormat; });
    return found == FORMATS.end() ? 0 : found->second;
}

uint32_t VertexStride(const uint32_t engineFormat)
{
    return PlatformVertexFormat(engineFormat) ? VertexSizeForFormat(&engineFormat) : 0;
}

} // namespace Vandrel
