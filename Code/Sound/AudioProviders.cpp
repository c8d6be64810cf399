// The 3D providers, chosen by their exact names.
#include "Code/Sound/AudioProviders.h"
#include "Platform/Win32/WinMessageBox.h"

namespace {

// Finds 3D providers by comparing the names the library lists with fixed texts, then hands out 3D
// sample handles counted against a limit per provider. SelectProviders comes first, and it turns
// to software only when no hardware provider opened. The voice limits must be set next, because
// they start at -1 and no voice counts as free until then. A caller keeps the onHardware answer of
// Allocate3DVoice and gives it back to Free3DVoice, so that the right count goes down.
struct HardwareKind {
    int myKind;
    const char* myName;
    // An attribute the provider must answer (not -1), or null.
    const char* myAttribute;
};

constexpr HardwareKind HARDWARE_KINDS[] = {
    { 2, "Aureal A3D 2.0 (TM)", "A3D technology interface" },
    { 3, "Aureal A3D Interactive (TM)", nullptr },
    { 4, "Creative Labs EAX 2 (TM)", "EAX2 environment size" },
    { 5, "Creative Labs EAX (TM)", "EAX environment size" },
    { 6, "DirectSound3D Hardware Support", nullptr },
    { 7, "Dolby Surround", nullptr },
};

// Kind 4 and 5 are tried before 3, so this is not numeric order; kind 7 is absent and opens only
// when asked for by its number.
constexpr int ANY_HARDWARE_ORDER[] = { 2, 4, 5, 3, 6 };

const char* const FULL_HRTF = "DirectSound3D 7+ Software - Full HRTF";
const char* const FAST_2D = "Miles Fast 2D Positional Audio";

} // namespace

Platform::Miles::Provider AudioProviders::OpenProviderByName(const std::string& name)
{
    for (const auto& [provider, providerName] : Platform::Miles::Enumerate3DProviders()) {
        if (providerName != name)
            continue;
        // A match that fails to open ends the search; a later entry of the same name is not tried.
        if (Platform::Miles::Open3DProvider(provider) != Platform::Miles::NO_ERROR)
            return 0;
        // The attribute is read from the opened provider, so one without voices has to be closed
        // again before 0 is returned.
        if (Platform::Miles::Provider3DAttribute(provider, Platform::Miles::MAX_SAMPLES_ATTRIBUTE) == 0) {
            Platform::Win32::MessageBox("No supported voices", providerName, Platform::Win32::MB_OK);
            Platform::Miles::Close3DProvider(provider);
            return 0;
        }
        return provider;
    }
    return 0;
}

Platform::Miles::Provider AudioProviders::OpenHardwareProvider(int kind)
{
    // The recursion goes one level deep, since the order list holds no ANY_KIND. A candidate that
    // fails leaves nothing open, so at most one provider is open at the end.
    if (kind == ANY_KIND) {
        for (const int each : ANY_HARDWARE_ORDER) {
            if (const Platform::Miles::Provider provider = OpenHardwareProvider(each))
                return provider;
        }
        return 0;
    }
    for (const HardwareKind& entry : HARDWARE_KINDS) {
        if (entry.myKind != kind)
            continue;
        const Platform::Miles::Provider provider = OpenProviderByName(entry.myName);
        // The name alone is not enough here: kind 4 also has to answer "EAX2 environment size". By
        // now the provider is open, so a refusal must close it.
        if (provider != 0 && entry.myAttribute != nullptr && Platform::Miles::Provider3DAttribute(provider, entry.myAttribute) == -1) {
            Platform::Miles::Close3DProvider(provider);
            return 0;
        }
        return provider;
    }
    // Kind 1 has no table entry and ends here, which is how it opens nothing.
    return 0;
}

Platform::Miles::Provider AudioProviders::OpenSoftwareProvider(int kind)
{
    switch (kind) {
    case 0:
        // Only kind 0 has a second choice; the other kinds stand or fall with one name.
        if (const Platform::Miles::Provider provider = OpenProviderByName(FULL_HRTF))
            return provider;
        return OpenProviderByName(FAST_2D);
    case 2:
        return OpenProviderByName("RAD Game Tools RSX 3D Audio");
    case 3:
        return OpenProviderByName(FAST_2D);
    case 4:
        return OpenProviderByName(FULL_HRTF);
    case 5:
        return OpenProviderByName("DirectSound3D 7+ Software - Light HRTF");
    default:
        return 0;
    }
}

AudioResult AudioProviders::SelectProviders(int hardwareKind, int softwareKind, bool allowSoftware)
{
    // The handle is overwritten without closing the one it held, so CloseProviders must come
    // before a second selection.
    myHardware = OpenHardwareProvider(hardwareKind);
    if (myHardware == 0 && allowSoftware)
        mySoftware = OpenSoftwareProvider(softwareKind);
    for (const Platform::Miles::Provider provider : { myHardware, mySoftware }) {
        if (provider != 0) {
            SetSpeakerType(provider, 0);
            SetRoomType(provider, 0);
        }
    }
    return myHardware != 0 || mySoftware != 0 ? AUDIO_OK : AUDIO_ERROR_NO_3D_PROVIDERS;
}

void AudioProviders::CloseProviders()
{
    for (Platform::Miles::Provider* provider : { &myHardware, &mySoftware }) {
        if (*provider != 0)
            Platform::Miles::Close3DProvider(*provider);
        *provider = 0;
    }
    // With the limits back at -1, the test 0 < -1 fails and no voice is handed out until limits
    // are set again.
    myHardwareLimit = -1;
    mySoftwareLimit = -1;
    myHardwareInUse = 0;
    mySoftwareInUse = 0;
}

void AudioProviders::SetSpeakerType(Platform::Miles::Provider provider, int type)
{
    Platform::Miles::Set3DSpeakerType(provider, type);
}

void AudioProviders::SetRoomType(Platform::Miles::Provider provider, int type)
{
    Platform::Miles::Set3DRoomType(provider, type);
}

int AudioProviders::LimitFor(Platform::Miles::Provider provider, int request)
{
    if (provider == 0)
        return 0;
    const int supported = Platform::Miles::Provider3DAttribute(provider, Platform::Miles::MAX_SAMPLES_ATTRIBUTE);
    // If the provider supports 32, a request of 16 gives 16, while 64 or -1 gives 32.
    return request != -1 && supported >= request ? request : supported;
}

void AudioProviders::SetHardwareVoiceLimit(int request)
{
    myHardwareLimit = LimitFor(myHardware, request);
}

void AudioProviders::SetSoftwareVoiceLimit(int request)
{
    mySoftwareLimit = LimitFor(mySoftware, request);
}

bool AudioProviders::HasFree3DVoice() const
{
    return myHardwareInUse < myHardwareLimit || mySoftwareInUse < mySoftwareLimit;
}

Platform::Miles::Sample3D AudioProviders::Allocate3DVoice(bool& onHardware)
{
    onHardware = myHardwareInUse < myHardwareLimit;
    // An unopened software provider has limit 0 or -1, so a count of 0 already stops here and its
    // null handle is never used.
    if (!onHardware && mySoftwareInUse >= mySoftwareLimit)
        return 0;
    const Platform::Miles::Sample3D handle = Platform::Miles::Allocate3DSampleHandle(onHardware ? myHardware : mySoftware);
    // Only a handle really obtained is counted, so a refusal by the library leaves the counts
    // right.
    if (handle != 0)
        ++(onHardware ? myHardwareInUse : mySoftwareInUse);
    return handle;
}

void AudioProviders::Free3DVoice(Platform::Miles::Sample3D handle, bool onHardware)
{
    Platform::Miles::Release3DSampleHandle(handle);
    --(onHardware ? myHardwareInUse : mySoftwareInUse);
}
