// The start-up joystick census.
#include "Technology/Code/Input/JoystickCensus.h"

#include <algorithm>
#include <vector>
#include "Technology/Code/Input/win32/Manager.h"

namespace Input {

namespace {

// Creates the devices that an enumeration mask finds, then polls the numbered joysticks to learn
// which of them work. The count returned here bounds the numbers that CreateJoysticks visits.
int CreateEach(Manager& manager, const uint32_t mask)
{
    std::vector<Descriptor> found;
    const int count = manager.EnumDevices(found, mask);
    for (const Descriptor& descriptor : found)
        manager.CreateDevice(descriptor);
    return count;
}

} // namespace

JoystickCensus CreateJoysticks(Manager& manager)
{
    const int created = CreateEach(manager, MASK_GAMEPADS) + CreateEach(manager, MASK_JOYSTICKS);
    // Joysticks beyond the manager's limit get no number and are not polled.
    const int numbered = std::min(created, Manager::MAX_JOYSTICKS);
    JoystickCensus census;
    census.myUsable = numbered;
    for (int n = 0; n < numbered; ++n) {
        Joystick* const joystick = manager.GetJoystick(n);
        joystick->Poll();
        if (!joystick->IsValid()) {
            // With three numbered and number 1 invalid, myUsable ends at 2, myValid at 5 and
            // myFirstValid at 0.
            --census.myUsable;
            continue;
        }
        census.myValid |= 1u << n;
        if (census.myFirstValid < 0)
            census.myFirstValid = n;
    }
    return census;
}

} // namespace Input
