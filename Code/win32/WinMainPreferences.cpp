// The "WinMain" block: two options that nothing reads, kept so that the file's lines keep
// their positions.
#include "Code/Preferences/Preferences.h"

namespace {

[[maybe_unused]] const bool theRegistered = [] {
    GetPreferences().RegisterBlock(__FILE__, "WinMain");
    RegisterInt(0);
    RegisterInt(0);
    return true;
}();

} // namespace
