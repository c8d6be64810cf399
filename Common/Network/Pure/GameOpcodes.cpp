// The game's two opcode sets.
#include "Common/Network/Pure/GameOpcodes.h"

// Each opcode set is one contiguous range plus one low unreliable kind; 115 and 116 belong to
// neither.
bool IsClientToServerOpcode(uint8_t opcode)
{
    return (opcode >= 103 && opcode <= 114) || opcode == MSG_INPUT_SINGLE;
}

bool IsServerToClientOpcode(uint8_t opcode)
{
    return (opcode >= 117 && opcode <= 145) || opcode == MSG_STATE_SINGLE;
}
