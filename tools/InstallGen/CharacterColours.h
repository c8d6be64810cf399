// The player characters' own colours, which their models and their score-panel icons share.
#pragma once
#include <cstdint>

namespace InstallGen {

struct CharacterColours {
    const char* myName;
    uint32_t myMain;
    uint32_t myAccent;
};

// Round and green; tall and pink in a skirt; small and orange with a cap; purple with a tall hat
// and glasses; tiny and pale blue with a great head.
constexpr CharacterColours GUBBO { "Gubbo", 0xFF3CB43C, 0xFF1E6E1E };
constexpr CharacterColours GUBBINA { "Gubbina", 0xFFE0509A, 0xFFFFC0E0 };
constexpr CharacterColours GUB_JNR { "Gub_Jnr", 0xFFF08C1E, 0xFF8C4A0A };
constexpr CharacterColours PROFESSOR_GUB { "ProfessorGub", 0xFF8A46C8, 0xFF3C1E5A };
constexpr CharacterColours BABY_GUB { "BabyGub", 0xFF8CC8F0, 0xFFFFFFFF };
constexpr CharacterColours PLAYER_CHARACTERS[] = { GUBBO, GUBBINA, GUB_JNR, PROFESSOR_GUB, BABY_GUB };

} // namespace InstallGen
