// The "Game" block, registered at start-up in its file order.
#include "Code/Game/GamePreferences.h"

#include "Code/Preferences/Preferences.h"

namespace {

const GamePreferences& Block()
{
    static const GamePreferences theBlock = [] {
        GetPreferences().RegisterBlock(__FILE__, "Game");
        GamePreferences block{};
        block.myStateSeconds = RegisterFloat(0.0f);
        block.myUiKeyboardOff = RegisterBool(false);
        block.myQuitAtOnce = RegisterBool(false);
        block.myPollSeconds = RegisterFloat(0.0f);
        block.myUnused = RegisterFloat(0.0f);
        block.myDebugEndKey = RegisterBool(false);
        return block;
    }();
    return theBlock;
}

// The block exists from static initialisation on, so that the files bind to it.
[[maybe_unused]] const bool theRegistered = (Block(), true);

} // namespace

const GamePreferences& GetGamePreferences() { return Block(); }
