// The sound system's positional voices and listener.
#include "Code/Sound/SoundSystem.h"

// Keeps the positional voices in two lists and decides each frame which of them get a 3D voice.
// Play3D queues a voice in myPlaying3D. Update3DVoices parks endless loops that the listener
// cannot hear in myWaiting3D, brings them back when they are audible again, and erases stopped
// voices; StartQueued3DVoices then gives free 3D voices to the loudest queued ones. These passes
// run from Update, which already holds the lock, so they must not take it again.
AudioResult SoundSystem::Play3D(int sampleIndex, AudioDynamicData* data, uint32_t groupKey, const Voice3DParams& params)
{
    const std::lock_guard<std::mutex> lock(myLock);
    if (!myStarted)
        return AUDIO_ERROR_NOT_INITIALISED;
    if (data == nullptr)
        return AUDIO_ERROR_NO_DYNAMIC_DATA;
    // Both lists are searched, since a parked loop still uses its record. Unlike PlaySound this
    // does not update the voices first, so the record of an ended voice is refused until the next
    // update pass has erased it.
    for (const auto* list : { &myPlaying3D, &myWaiting3D }) {
        for (const auto& voice : *list) {
            if (&voice->Data() == data)
                return AUDIO_ERROR_DYNAMIC_DATA_IN_USE;
        }
    }
    SampleInfo* sample = TakeForQueue(sampleIndex, *data);
    if (sample == nullptr)
        return AUDIO_ERROR_NAME_NOT_FOUND;
    myPlaying3D.push_back(std::make_unique<Voice3D>(myOutput3D, *sample, groupKey, *data, params, myClock));
    return AUDIO_OK;
}

void SoundSystem::CreateListener(int listenerParam)
{
    // Stored even when a listener exists, so a repeated call changes the parameter that IsAudible
    // passes on and keeps the listener. Before the start no handles are opened; Startup does that
    // later.
    myListenerParam = listenerParam;
    if (myListener)
        return;
    myListener = std::make_unique<Listener3D>();
    if (IsStarted())
        OpenListeners();
}

void SoundSystem::DeleteListener()
{
    CloseListeners();
    myListener.reset();
}

// The pointer is kept, not owned: the source must stay alive until another one, or null, replaces
// it.
void SoundSystem::SetEmitterSource(EmitterSource* source)
{
    const std::lock_guard<std::mutex> lock(myLock);
    mySource = source == nullptr ? &myDefaultSource : source;
}

void SoundSystem::OpenListeners()
{
    myListener->myHardware = Platform::Miles::Open3DListener(myProviders.GetHardware());
    myListener->mySoftware = Platform::Miles::Open3DListener(myProviders.GetSoftware());
}

void SoundSystem::CloseListeners()
{
    // Shutdown calls this whether or not a listener was created.
    if (!myListener)
        return;
    Platform::Miles::Close3DListener(myListener->myHardware);
    Platform::Miles::Close3DListener(myListener->mySoftware);
    *myListener = Listener3D();
}

void SoundSystem::CopyListenerPlace() const
{
    // The source is asked with null in place of a voice, which here stands for the listener
    // itself.
    const EmitterVector position = mySource->GetPosition(nullptr);
    const EmitterVector velocity = mySource->GetVelocity(nullptr);
    EmitterVector face;
    EmitterVector up;
    mySource->GetOrientation(nullptr, face, up);
    // Velocities are scaled down for the library: a component of 5000 from the source is sent as
    // 5. Positions go through unscaled.
    constexpr float VELOCITY_UNIT = 0.001f;
    for (const Platform::Miles::Listener listener : { myListener->myHardware, myListener->mySoftware }) {
        if (listener == 0)
            continue;
        Platform::Miles::Set3DPosition(listener, position.myX, position.myY, position.myZ);
        Platform::Miles::Set3DOrientation(listener, face.myX, face.myY, face.myZ, up.myX, up.myY, up.myZ);
        Platform::Miles::Set3DVelocityVector(listener, velocity.myX * VELOCITY_UNIT, velocity.myY * VELOCITY_UNIT, velocity.myZ * VELOCITY_UNIT);
    }
}

bool SoundSystem::IsAudible(Voice3D& voice) const
{
    // Without a listener nothing is audible, so the next pass parks the endless loops and releases
    // all other voices.
    return myListener && mySource->IsAudible(voice, *myListener, myListenerParam);
}

void SoundSystem::Update3DVoices()
{
    for (auto voice = myPlaying3D.begin(); voice != myPlaying3D.end();) {
        if (IsAudible(**voice)) {
            (*voice)->Update(myClock, myMasterVolume);
        } else if ((*voice)->LoopsEndlessly()) {
            (*voice)->DropHandle();
            // voice++ steps to the next element before the splice moves the old one; afterwards
            // that iterator would walk the other list. The loop below visits the parked voice
            // again in this same pass.
            myWaiting3D.splice(myWaiting3D.end(), myPlaying3D, voice++);
            continue;
        } else {
            (*voice)->Release();
        }
        if ((*voice)->Data().myStatus == AudioDynamicData::STOPPED)
            voice = myPlaying3D.erase(voice);
        else
            ++voice;
    }
    for (auto voice = myWaiting3D.begin(); voice != myWaiting3D.end();) {
        // Only a voice that still loops endlessly comes back; the others stay here and are updated
        // until they stop.
        if ((*voice)->LoopsEndlessly() && IsAudible(**voice)) {
            // Marked queued so that StartQueued3DVoices, which runs later in the same frame, can
            // choose it.
            if ((*voice)->Data().myStatus != AudioDynamicData::PLAYING)
                (*voice)->Data().myStatus = AudioDynamicData::QUEUED;
            myPlaying3D.splice(myPlaying3D.end(), myWaiting3D, voice++);
            continue;
        }
        (*voice)->Update(myClock, myMasterVolume);
        if ((*voice)->Data().myStatus == AudioDynamicData::STOPPED)
            voice = myWaiting3D.erase(voice);
        else
            ++voice;
    }
}

void SoundSystem::StartQueued3DVoices()
{
    // One voice starts per turn. With queued loudness 0, 0.2 and 0.6 and two free voices, 0.6
    // starts first and 0.2 second. Equal values above 0 keep the earlier voice, while a choice of
    // exactly 0 gives way to the next one.
    while (myListener && myProviders.HasFree3DVoice()) {
        Voice3D* choice = nullptr;
        float loudest = 0.0f;
        for (const auto& voice : myPlaying3D) {
            if (voice->Data().myStatus != AudioDynamicData::QUEUED)
                continue;
            const float loudness = voice->LoudnessAt(*myListener);
            if (choice == nullptr || loudest == 0.0f || loudness > loudest) {
                choice = voice.get();
                loudest = loudness;
            }
        }
        if (choice == nullptr)
            return;
        choice->Start(myMasterVolume);
    }
    // Reached when no 3D voice is free or there is no listener; whatever is still queued gives up
    // in this frame.
    for (const auto& voice : myPlaying3D) {
        if (voice->Data().myStatus == AudioDynamicData::QUEUED)
            voice->GiveUp();
    }
}
