// The vertex formats a display device draws: the engine's vertex-format flags, the
// platform's vertex-format code of each and its stride.
#pragma once
#include <cstdint>

namespace Vandrel {

constexpr int32_t VERTEX_FORMAT_COUNT = 30;

// The platform code of a known format; 0 for any other.
uint32_t PlatformVertexFormat(uint32_t engineFormat);

// Bytes per vertex of a known format; 0 for any other (a mesh of such a format is not drawn).
uint32_t VertexStride(uint32_t engineFormat);

} // namespace Vandrel
