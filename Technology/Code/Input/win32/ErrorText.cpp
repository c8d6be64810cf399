// The texts of the input layer's results.
#include "Technology/Code/Input/win32/ErrorText.h"

#include <iterator>
#include "Technology/Code/Input/Exception.h"

namespace Input {

namespace DI = Platform::DInput8;

namespace {

// A result code paired with its text. Both members are constant expressions, so the table is built
// at compile time and a lookup works even while static objects are still being constructed.
struct Text {
    DI::Result myResult;
    // Points at a string literal, which lives as long as the program, so nothing owns or frees it.
    const char* myText;
};

// DirectInput gives several names to one value: NOTATTACHED, BUFFEROVERFLOW, PROPNOEFFECT and
// NOEFFECT are one code, as are OTHERAPPHASPRIO, READONLY and HANDLEEXISTS. The number alone
// cannot tell which was meant, so such a code has a single row whose text gives each meaning. A
// second row for the same value would never be reached, because the search stops at the first
// match; otherwise the order of the rows is free.
constexpr Text TEXTS[] = {
    {DI::OK, "The operation completed successfully."},
    {DI::BUFFEROVERFLOW,
     "NOTATTACHED: The device exists but is not currently attached. BUFFEROVERFLOW: The device buffer overflowed "
     "and some input was lost. PROPNOEFFECT: The change in device properties had no effect. NOEFFECT: The "
     "operation had no effect."},
    {DI::POLLEDDEVICE, "The device is a polled device: buffered data and notifications come only when it is polled."},
    {DI::DOWNLOADSKIPPED, "The parameters of the effect were updated but the effect was not downloaded."},
    {DI::EFFECTRESTARTED, "The effect was stopped, its parameters updated, and it was restarted."},
    {DI::TRUNCATED, "The parameters of the effect were beyond the device's capabilities and were truncated."},
    {DI::SETTINGSNOTSAVED, "The action map was applied, but its settings could not be saved."},
    {DI::TRUNCATEDANDRESTARTED, "The parameters were truncated and the effect was restarted."},
    {DI::WRITEPROTECT, "A setting was not saved because it is write-protected."},
    {DI::PENDING, "Data is not yet available."},
    {DI::ERR_UNSUPPORTED, "The function called is not supported at this time."},
    {DI::ERR_NOINTERFACE, "The object does not support the interface asked for."},
    {DI::ERR_GENERIC, "An undetermined error occurred inside the input subsystem."},
    {DI::ERR_NOAGGREGATION, "This object does not support aggregation."},
    {DI::ERR_DEVICENOTREG, "The device or device instance is not registered with the input subsystem."},
    {DI::ERR_INSUFFICIENTPRIVS, "Unable to change the device mapping because of insufficient privileges."},
    {DI::ERR_DEVICEFULL, "The device is full."},
    {DI::ERR_MOREDATA, "Not all the requested information fitted into the buffer."},
    {DI::ERR_NOTDOWNLOADED, "The effect is not downloaded."},
    {DI::ERR_HASEFFECTS, "The device cannot be reinitialised because effects are attached to it."},
    {DI::ERR_NOTEXCLUSIVEACQUIRED, "The operation requires the device to be acquired in exclusive mode."},
    {DI::ERR_INCOMPLETEEFFECT, "The effect could not be downloaded because essential information is missing."},
    {DI::ERR_NOTBUFFERED, "The device is not buffered: set the buffer size to receive buffered data."},
    {DI::ERR_EFFECTPLAYING, "The parameters were updated in memory but not downloaded because the effect is playing."},
    {DI::ERR_UNPLUGGED, "The operation could not be completed because the device is not plugged in."},
    {DI::ERR_REPORTFULL, "More information was requested to be sent than can be sent to the device."},
    {DI::ERR_MAPFILEFAIL, "An error occurred while reading or writing the action mapping file for the device."},
    {DI::ERR_OBJECTNOTFOUND, "The requested object does not exist."},
    {DI::ERR_OTHERAPPHASPRIO,
     "OTHERAPPHASPRIO: Another application has a higher priority level, preventing this call from succeeding. "
     "READONLY: The specified property cannot be changed. HANDLEEXISTS: The device already has an event "
     "notification associated with it."},
    {DI::ERR_NOTACQUIRED, "The operation cannot be performed unless the device is acquired."},
    {DI::ERR_OUTOFMEMORY, "The input subsystem could not allocate sufficient memory to complete the call."},
    {DI::ERR_NOTINITIALIZED, "This object has not been initialised."},
    {DI::ERR_INPUTLOST, "Access to the input device has been lost. It must be reacquired."},
    {DI::ERR_INVALIDPARAM, "An invalid parameter was passed to the returning function, or the object was not in a "
                           "state that permitted the function to be called."},
    {DI::ERR_BADDRIVERVER, "The object could not be created because of an incompatible driver version or mismatched "
                           "or incomplete driver components."},
    {DI::ERR_ACQUIRED, "The operation cannot be performed while the device is acquired."},
    {DI::ERR_OLDDIRECTINPUTVERSION, "The application requires a newer version of the input subsystem."},
    {DI::ERR_BETADIRECTINPUTVERSION, "The application was written for an unsupported prerelease version of the "
                                     "input subsystem."},
    {DI::ERR_ALREADYINITIALIZED, "This object is already initialised."},
};
// Adding or removing a row stops the build until this count is changed with it, so a row cannot be
// lost unnoticed.
static_assert(std::size(TEXTS) == 39);

} // namespace

// Looks the code up by a linear search and returns a copy of the text as a string of its own.
// Success codes have rows too, so a text does not mean that the call failed.
std::string ErrorText(const DI::Result result)
{
    for (const Text& text : TEXTS) {
        // Compares the whole value, not just whether it failed, so two different failure codes are
        // never taken for each other.
        if (text.myResult == result)
            return text.myText;
    }
    return {};
}

// INPUT_THROW_IF_FAILED passes the file and line of the place where it is written, so the
// exception names the failing call and not this function.
void ThrowIfFailed(const DI::Result result, const char* const file, const int line)
{
    // A result that does not count as failed returns quietly, even when the table has a text for
    // it. A failed code without a row still throws, with an empty text. The text goes in as an
    // argument to "%s", so a percent sign in it would not be read as a format.
    if (DI::Failed(result))
        throw Exception(file, line, "%s", ErrorText(result).c_str());
}

} // namespace Input
