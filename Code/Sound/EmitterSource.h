// Where positional voices and the listener are: the interface the sound system asks, and the
// default source, which puts everything at the origin, facing ahead, always audible.
#pragma once
#include "Platform/Miles/Miles.h"

class Voice3D;

// The listener: one library listener per open provider.
struct Listener3D {
    Platform::Miles::Listener myHardware = 0;
    Platform::Miles::Listener mySoftware = 0;
};

struct EmitterVector {
    float myX = 0.0f;
    float myY = 0.0f;
    float myZ = 0.0f;
};

class EmitterSource {
public:
    virtual ~EmitterSource() = default;
    // Called when a positional voice is destroyed.
    virtual void VoiceGone(const Voice3D& voice) = 0;
    // The position, velocity and orientation of a voice, or of the listener when voice is null.
    virtual EmitterVector GetPosition(const Voice3D* voice) = 0;
    virtual EmitterVector GetVelocity(const Voice3D* voice) = 0;
    virtual void GetOrientation(const Voice3D* voice, EmitterVector& face, EmitterVector& up) = 0;
    virtual bool IsAudible(const Voice3D& voice, const Listener3D& listener, int listenerParam) = 0;
    virtual float GetDistance(const Voice3D& voice, const Listener3D& listener) = 0;
};

class DefaultEmitterSource : public EmitterSource {
public:
    void VoiceGone(const Voice3D&) override {}
    EmitterVector GetPosition(const Voice3D*) override { return EmitterVector(); }
    EmitterVector GetVelocity(const Voice3D*) override { return EmitterVector(); }
    void GetOrientation(const Voice3D*, EmitterVector& face, EmitterVector& up) override
    {
        face = EmitterVector { 0.0f, 0.0f, 1.0f };
        up = EmitterVector { 0.0f, 1.0f, 0.0f };
    }
    bool IsAudible(const Voice3D&, const Listener3D&, int) override { return true; }
    float GetDistance(const Voice3D&, const Listener3D&) override { return 0.0f; }
};
