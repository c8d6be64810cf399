// The recording layers' call log.
#include "Platform/Direct3D/CallLog.h"

namespace Platform::Direct3D {

std::string CallArgument(const uint32_t value) { return std::to_string(value); }
std::string CallArgument(const int32_t value) { return std::to_string(value); }
std::string CallArgument(const bool value) { return value ? "1" : "0"; }
// Written with six decimals, so 0.5 is logged as "0.500000"; expected lines must match that.
std::string CallArgument(const float value) { return std::to_string(value); }

// With a count of 2, the next two calls of that name fail and the third succeeds; the entry then
// stays at 0.
bool CallLog::ShouldFail(const std::string& name)
{
    const auto found = myFailCalls.find(name);
    if (found == myFailCalls.end() || found->second <= 0)
        return false;
    --found->second;
    return true;
}

std::vector<std::string> CallLog::CallsNamed(const std::string& name) const
{
    std::vector<std::string> calls;
    // The space is part of the comparison, so "SetTexture" does not pick up "SetTextureStageState
    // 0 1 4". The equality test catches calls logged without arguments, such as "SetMaterial".
    for (const std::string& call : myCalls)
        if (call == name || call.compare(0, name.size() + 1, name + ' ') == 0)
            calls.push_back(call);
    return calls;
}

} // namespace Platform::Direct3D
