// The 3D providers the sound system opens at start-up: a hardware one by kind, else a software
// one, with their voice limits.
#pragma once
#include "Code/Sound/AudioResult.h"
#include "Platform/Miles/Miles.h"

#include <string>

class AudioProviders {
public:
    // Kind 0 of the hardware tries every hardware kind in a fixed order; kind 1 opens nothing.
    static constexpr int ANY_KIND = 0;

    // AUDIO_OK when a provider is open, else AUDIO_ERROR_NO_3D_PROVIDERS.
    AudioResult SelectProviders(int hardwareKind, int softwareKind, bool allowSoftware);
    void CloseProviders();
    // -1 asks for every voice the provider mixes; the limit is 0 when the provider is not open.
    void SetHardwareVoiceLimit(int request);
    void SetSoftwareVoiceLimit(int request);
    bool HasFree3DVoice() const;
    // A 3D handle from the hardware provider while it has voices left, else from the software
    // one; 0 when neither has.
    Platform::Miles::Sample3D Allocate3DVoice(bool& onHardware);
    void Free3DVoice(Platform::Miles::Sample3D handle, bool onHardware);

    Platform::Miles::Provider GetHardware() const { return myHardware; }
    Platform::Miles::Provider GetSoftware() const { return mySoftware; }
    int GetHardwareVoiceLimit() const { return myHardwareLimit; }
    int GetSoftwareVoiceLimit() const { return mySoftwareLimit; }

    // The provider of that exact name, opened; 0 when none opens or it has no voices (which is
    // shown in a box captioned with the provider's name).
    static Platform::Miles::Provider OpenProviderByName(const std::string& name);

private:
    static Platform::Miles::Provider OpenHardwareProvider(int kind);
    static Platform::Miles::Provider OpenSoftwareProvider(int kind);
    static void SetSpeakerType(Platform::Miles::Provider provider, int type);
    static void SetRoomType(Platform::Miles::Provider provider, int type);
    static int LimitFor(Platform::Miles::Provider provider, int request);

    Platform::Miles::Provider myHardware = 0;
    Platform::Miles::Provider mySoftware = 0;
    int myHardwareLimit = -1;
    int mySoftwareLimit = -1;
    int myHardwareInUse = 0;
    int mySoftwareInUse = 0;
};
