// The 3D providers the layer offers: by default one software provider over OpenAL's own
// positional mixing.
#include "Platform/Miles/MilesState.h"

namespace Platform::Miles {

namespace {

// OpenAL Soft mixes 256 sources; the rest are left to 2D samples and the music.
constexpr int32_t DEFAULT_3D_VOICES = 64;

std::vector<ProviderInfo>& Offered(State& state)
{
    if (!state.myProvidersChosen) {
        state.myProviders = DefaultProviders();
        state.myProvidersChosen = true;
    }
    return state.myProviders;
}

// Providers are numbered from 1 in the offered order.
const ProviderInfo* Find(State& state, Provider provider)
{
    const std::vector<ProviderInfo>& providers = Offered(state);
    return provider >= 1 && provider <= providers.size() ? &providers[provider - 1] : nullptr;
}

} // namespace

std::vector<ProviderInfo> DefaultProviders()
{
    return { ProviderInfo { "Miles Fast 2D Positional Audio", { { MAX_SAMPLES_ATTRIBUTE, DEFAULT_3D_VOICES } } } };
}

void SetOfferedProviders(const std::vector<ProviderInfo>& providers)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    state.myOpenProviders.clear();
    state.myProviders = providers;
    state.myProvidersChosen = true;
}

std::vector<std::pair<Provider, std::string>> Enumerate3DProviders()
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    std::vector<std::pair<Provider, std::string>> list;
    const std::vector<ProviderInfo>& providers = Offered(state);
    for (size_t i = 0; i < providers.size(); ++i) {
        list.emplace_back(static_cast<Provider>(i + 1), providers[i].myName);
    }
    return list;
}

int32_t Open3DProvider(Provider provider)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (Find(state, provider) == nullptr || state.myOpenProviders.count(provider) != 0) {
        SetLastError(state, "The 3D provider cannot be opened.");
        return ERROR_FAILED;
    }
    state.myOpenProviders.insert(provider);
    return NO_ERROR;
}

void Close3DProvider(Provider provider)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    state.myOpenProviders.erase(provider);
}

int32_t Provider3DAttribute(Provider provider, const std::string& name)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    const ProviderInfo* info = Find(state, provider);
    if (info == nullptr || state.myOpenProviders.count(provider) == 0)
        return -1;
    const auto found = info->myAttributes.find(name);
    return found == info->myAttributes.end() ? -1 : found->second;
}

void Set3DSpeakerType(Provider, int32_t)
{
    // Our output is always the stereo pair the driver was opened with.
}

void Set3DRoomType(Provider, int32_t)
{
    // No room effects: OpenAL's reverb is not used.
}

} // namespace Platform::Miles
