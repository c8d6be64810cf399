// The layer's keyboard.
#include "Platform/DInput8/KeyboardDevice.h"

#include <SDL2/SDL.h>
#include "Platform/DInput8/DeviceIds.h"
#include "Platform/Win32/WinKeyboard.h"

namespace Platform::DInput8 {

namespace {

// The one system keyboard uses the same identifier for instance and product, and CreateDevice
// matches on it.
DeviceInstance KeyboardInstance()
{
    DeviceInstance info;
    info.myInstance = GUID_SYS_KEYBOARD;
    info.myProduct = GUID_SYS_KEYBOARD;
    info.myDevType = DEVTYPE_KEYBOARD;
    info.myInstanceName = KEYBOARD_NAME;
    info.myProductName = KEYBOARD_NAME;
    return info;
}

// The SDL scancode of a key code, 0 (unknown) for none.
int SdlOfKey(const uint32_t key)
{
    // Key codes of 256 and above become unknown here and are not passed to the lookup.
    return key < 256 ? Win32::SdlScancodeOfScanCode(key) : SDL_SCANCODE_UNKNOWN;
}

} // namespace

KeyboardDevice::KeyboardDevice() : BufferedDevice(KeyboardInstance(), DataFormat::KEYBOARD) {}

// Leaves the feed while the object is still a KeyboardDevice; once the base destructor runs, a
// call to Feed would no longer reach this override.
KeyboardDevice::~KeyboardDevice()
{
    LeaveFeed();
}

Result KeyboardDevice::GetKeyName(const uint32_t key, std::u16string& out)
{
    const int sdl = SdlOfKey(key);
    if (sdl == SDL_SCANCODE_UNKNOWN)
        return ERR_OBJECTNOTFOUND;
    const char* const name = SDL_GetScancodeName(static_cast<SDL_Scancode>(sdl));
    out.clear();
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended: 0xE9
    // becomes 0x00E9, not 0xFFE9.
    for (const char* c = name; *c != '\0'; ++c)
        out.push_back(static_cast<unsigned char>(*c));
    return OK;
}

Result KeyboardDevice::GetScanCode(const uint32_t key, uint32_t& out)
{
    if (SdlOfKey(key) == SDL_SCANCODE_UNKNOWN)
        return ERR_OBJECTNOTFOUND;
    // Codes with the top bit set are extended keys and get the 0xE0 prefix byte instead: 0x9D
    // gives 0xE000 | 0x1D = 0xE01D, while 0x1D stays 0x1D.
    out = key < 0x80 ? key : 0xE000u | (key & 0x7Fu);
    return OK;
}

void KeyboardDevice::Feed(const SDL_Event& event, const uint32_t timeStamp, const uint32_t sequence)
{
    if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || event.key.repeat != 0)
        return;
    const uint32_t key = Win32::ScanCodeOfSdlScancode(event.key.keysym.scancode);
    if (key == 0)
        return;
    Append(ObjectData{key, event.type == SDL_KEYDOWN ? KEY_DOWN : 0u, timeStamp, sequence, 0});
}

} // namespace Platform::DInput8
