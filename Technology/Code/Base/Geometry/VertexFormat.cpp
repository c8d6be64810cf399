// The stride table of the known vertex formats.
#include "Technology/Code/Base/Geometry/VertexFormat.h"

// Maps a format word to its bytes per vertex by exact match, so a new combination of flags needs a
// case here before it has a size. A combination that is not listed, such as VERTEX_SECOND_COLOUR
// alone, gives 0, and so does VERTEX_FORMAT_UNSET.
uint32_t VertexSizeForFormat(const uint32_t* format)
{
    switch (*format) {
    case 0x00000000: return 12;
    case 0x00000010: return 24;
    case 0x00000020: return 16;
    case 0x00000030: return 28;
    case 0x00000070: return 32;
    case 0x00010000: return 20;
    case 0x00010010: return 32;
    case 0x00010011: return 40;
    case 0x00010012: return 44;
    case 0x00010014: return 48;
    case 0x00010018: return 52;
    case 0x00010020: return 24;
    case 0x00010030: return 36;
    case 0x00010070: return 40;
    case 0x00020010: return 40;
    case 0x00020011: return 48;
    case 0x00020012: return 52;
    case 0x00020014: return 56;
    case 0x00020018: return 60;
    case 0x00020020: return 32;
    case 0x00020030: return 44;
    case 0x00020070: return 48;
    // The largest entry shows how a size adds up: position 12, normal 12, two colours of 4 each,
    // two texture pairs 16 and blend data 12 make 60.
    case 0x00020072: return 60;
    case 0x00040010: return 48;
    case 0x00040030: return 52;
    case 0x00040070: return 56;
    case 0x10010000: return 24;
    case 0x10010020: return 28;
    case 0x20010010: return 36;
    case 0x20020010: return 44;
    default: return 0;
    }
}
